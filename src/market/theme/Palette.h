#pragma once

#include <QColor>

// The terminal's one dark theme. A rise is red and a fall is green everywhere.
// Each colour is built once and shared.
namespace Palette {

// The window background.
const QColor &bg();
// Raised surfaces: inputs, the search field, the chart toolbar.
const QColor &panel();
// Dividers and idle outlines: white at 0.08.
const QColor &line();
// Secondary text and a change of zero.
const QColor &muted();
// Active, selected and focused controls.
const QColor &accent();
// A rise (a positive change).
const QColor &red();
// A fall (a negative change).
const QColor &green();

// Named colours of indicator lines and warnings, as the platform's dark appearance has them.
const QColor &yellow();
const QColor &purple();
const QColor &cyan();
const QColor &orange();
const QColor &white();
const QColor &blue();

// The colour of a change by its sign alone: red above zero, green below, muted for zero
// and for NaN (which is neither).
const QColor &move(double change);

} // namespace Palette
