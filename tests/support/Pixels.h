#pragma once

#include "views/theme/Opacity.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <cstdlib>

// Pixel checks for painting and widget tests. Header-only: it needs Qt Gui, and Widgets for
// snapshot(), which only tests that link the widget library see.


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

// How many pixels of `area` are within `tolerance` of `colour`.
inline int pixelsNear(const QImage &image, const QRect &area, const QColor &colour, int tolerance = 1)
{
    int count = 0;
    const QRect within = area & image.rect();
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            count += near(image.pixelColor(x, y), colour, tolerance);
    return count;
}

// Whether any pixel of `area` is within `tolerance` of `colour`.
inline bool containsColour(const QImage &image, const QRect &area, const QColor &colour, int tolerance = 1)
{
    return pixelsNear(image, area, colour, tolerance) > 0;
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

// A chart label as the user should see it: `text` in `font` and `colour`, the middle of its left
// edge (or of its right edge, when `trailing`) at `anchor`. Paint the expected picture with it
// and compare an area with samePixels().
inline void drawLabel(QPainter &painter, const QString &text, const QFont &font, const QColor &colour, QPointF anchor,
                      bool trailing = false)
{
    const QFontMetricsF metrics(font);
    const double x = trailing ? anchor.x() - metrics.horizontalAdvance(text) : anchor.x();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(x, anchor.y() + (metrics.ascent() - metrics.descent()) / 2), text);
}

// The lengths of the runs of lit and of dark pixels 0 to `count` − 1 alternately, the first run
// a lit one; the last, unfinished run is left out. For measuring dashes.
template <typename Lit>
QList<int> runLengths(int count, Lit lit)
{
    QList<int> runs;
    bool on = true;
    int length = 0;
    for (int i = 0; i < count; ++i) {
        const bool pixel = lit(i);
        if (pixel == on) {
            ++length;
            continue;
        }
        runs.append(length);
        on = pixel;
        length = 1;
    }
    return runs;
}

// How many pixels of `area` differ by more than `tolerance` per channel.
inline int differingPixels(const QImage &actual, const QImage &expected, const QRect &area, int tolerance = 1)
{
    int count = 0;
    const QRect within = area & actual.rect() & expected.rect();
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (!near(actual.pixelColor(x, y), expected.pixelColor(x, y), tolerance))
                ++count;
    return count;
}

#define QCOMPARE_COLOUR(actual, expected)                                                                    \
    QVERIFY2(near((actual), (expected)),                                                                      \
             qPrintable(describe(actual) + QStringLiteral(" instead of ") + describe(expected)))
