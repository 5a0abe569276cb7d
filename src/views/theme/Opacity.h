#pragma once

#include <QColor>

// `colour` with its opacity multiplied by `opacity`.
inline QColor faded(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

// White at `opacity`, the kit's fill and text colour for most states.
inline QColor white(double opacity)
{
    return faded(Qt::white, opacity);
}
