#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <cstdlib>

// Pixel checks for painting and widget tests. Header-only: it needs Qt Gui, and Widgets for
// snapshot(), which only tests that link the widget library see.

// `top` composited over the opaque `bottom`.
inline QColor over(const QColor &top, const QColor &bottom)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// Equal within one step per channel (blending rounds).
inline bool near(const QColor &actual, const QColor &expected, int tolerance = 1)
{
    return std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

inline QString describe(const QColor &colour)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

#if __has_include(<QWidget>)
#include <QWidget>

// The widget as drawn, at one image pixel per widget pixel.
inline QImage snapshot(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}
#endif

// Whether any pixel of `area` is within `tolerance` of `colour`.
inline bool containsColour(const QImage &image, const QRect &area, const QColor &colour, int tolerance = 1)
{
    const QRect within = area & image.rect();
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (near(image.pixelColor(x, y), colour, tolerance))
                return true;
    return false;
}

// The pixel of `area` with the highest channel sum: the core of a text's strokes. Small text
// rarely covers a whole pixel, so it is a few steps short of the text colour.
inline QColor brightest(const QImage &image, const QRect &area)
{
    QColor best;
    int bestSum = -1;
    const QRect within = area & image.rect();
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.red() + colour.green() + colour.blue() > bestSum) {
                bestSum = colour.red() + colour.green() + colour.blue();
                best = colour;
            }
        }
    return best;
}

#define QCOMPARE_COLOUR(actual, expected)                                                                    \
    QVERIFY2(near((actual), (expected)),                                                                      \
             qPrintable(describe(actual) + QStringLiteral(" instead of ") + describe(expected)))
