#pragma once

#include <QColor>

// The colour of indicator line `index` (counted from 0): yellow, purple, cyan, orange, white,
// blue, then round again. A negative index counts as its distance from 0.
const QColor &maColor(qint64 index);
