#pragma once

#include <QColor>

// The terminal's one dark theme. A rise is red and a fall is green everywhere.
// Each colour is built once and shared.
namespace Palette {

// The window background.
const QColor &bg();
// A rise (a positive change).
const QColor &red();
// A fall (a negative change).
const QColor &green();

} // namespace Palette
