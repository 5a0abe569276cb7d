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

// `colour` at its opacity over the opaque `background`: the opaque colour it blends to.
inline QColor over(const QColor &colour, const QColor &background)
{
    const double a = colour.alphaF();
    return QColor::fromRgbF(float(colour.redF() * a + background.redF() * (1 - a)),
                            float(colour.greenF() * a + background.greenF() * (1 - a)),
                            float(colour.blueF() * a + background.blueF() * (1 - a)));
}
