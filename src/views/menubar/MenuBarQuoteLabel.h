#pragma once

#include <QImage>
#include <QString>

// The ticker's title image: the name and the change in fixed columns, "DEV" before them in a
// development build. Only the coverage counts: the texts are opaque black on transparency,
// and the caller tints the image. Sizes are device-independent pixels.
namespace MenuBarQuoteLabel {

inline constexpr double nameFontSize = 13;
inline constexpr double maximumNameWidth = 91;
inline constexpr double height = 18;
inline constexpr double changeColumnWidth = 52;

// The whole image's width for the name.
int width(const QString &name, bool development);
// The size the change is drawn at: 13, else the first of 12.5 … 8.5 at which it fits its
// column, else 8 (and then cut with "…").
double changeFontSize(const QString &change);

// `ratio` is the device pixel ratio of the screen it shows on.
QImage image(const QString &name, const QString &change, bool development, qreal ratio);

} // namespace MenuBarQuoteLabel
