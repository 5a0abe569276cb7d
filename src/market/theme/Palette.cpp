/*
 * Hands out the theme's colours as references to function-local objects, each built on its first
 * request. The references stay good until the program shuts down, and callers own nothing. move()
 * picks one of three by the sign of a change.
 */
#include "market/theme/Palette.h"

namespace Palette {

const QColor &bg()
{
    static const QColor colour = QColor::fromRgbF(0.035f, 0.043f, 0.05f, 1.0f);
    return colour;
}

const QColor &panel()
{
    static const QColor colour = QColor::fromRgbF(0.065f, 0.075f, 0.087f, 1.0f);
    return colour;
}

const QColor &line()
{
    // The last component is opacity, so the result on screen depends on what lies beneath the
    // line.
    static const QColor colour = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.08f);
    return colour;
}

const QColor &muted()
{
    static const QColor colour = QColor::fromRgbF(0.56f, 0.6f, 0.65f, 1.0f);
    return colour;
}

const QColor &accent()
{
    static const QColor colour = QColor::fromRgbF(0.79f, 0.98f, 0.3f, 1.0f);
    return colour;
}

const QColor &red()
{
    static const QColor colour = QColor::fromRgbF(1.0f, 0.32f, 0.38f, 1.0f);
    return colour;
}

const QColor &green()
{
    static const QColor colour = QColor::fromRgbF(0.18f, 0.8f, 0.61f, 1.0f);
    return colour;
}

const QColor &yellow()
{
    // Written as integers from 0 to 255; with no fourth argument the colour is opaque.
    static const QColor colour(255, 214, 10);
    return colour;
}

const QColor &purple()
{
    static const QColor colour(191, 90, 242);
    return colour;
}

const QColor &cyan()
{
    static const QColor colour(100, 210, 255);
    return colour;
}

const QColor &orange()
{
    static const QColor colour(255, 159, 10);
    return colour;
}

const QColor &white()
{
    static const QColor colour(255, 255, 255);
    return colour;
}

const QColor &blue()
{
    static const QColor colour(10, 132, 255);
    return colour;
}

const QColor &move(double change)
{
    // Both tests fail for 0, -0.0 and NaN, which therefore reach the last return.
    if (change > 0)
        return red();
    if (change < 0)
        return green();
    return muted();
}

} // namespace Palette
