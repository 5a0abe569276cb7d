#pragma once

#include <QFont>

// The shared fonts. Sizes are device-independent pixels. Each font is built once and shared.
namespace TerminalTypography {

// Headings: 14, semibold.
const QFont &title();
// Body text and text inputs: 12.
const QFont &body();
// Every control label and key-cap action label: 11, medium.
const QFont &control();
// Small notes: 10.
const QFont &caption();

// The system family at another size, for views whose Part names one.
QFont system(int pixelSize, QFont::Weight weight = QFont::Normal);
// The monospaced family, for numbers and key caps.
QFont monospaced(int pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace TerminalTypography
