/*
 * Draws a short name and a change figure as glyph outlines on a transparent image. width() and
 * image() add up the same parts, an optional marker column, a gap, the name, a gap and the change
 * column, and both take the name's share from nameColumnWidth, so the two must be changed
 * together. image() asks changeFontSize for the change's size and passes each text to drawColumn,
 * which cuts, centres and clips it within its own rectangle.
 */
#include "views/menubar/MenuBarQuoteLabel.h"

#include "views/theme/TerminalTypography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace MenuBarQuoteLabel {

namespace {

constexpr double leftInset = 1;
constexpr double columnGap = 2;
constexpr double rightInset = 1;
constexpr double markerColumn = 24;
constexpr double midLine = height / 2;
constexpr double smallestChangeSize = 8;

const QFont &markerFont()
{
    static const QFont font = TerminalTypography::system(9);
    return font;
}

const QFont &nameFont()
{
    static const QFont font = TerminalTypography::system(int(nameFontSize));
    return font;
}

// The system face's digits all have one advance, so it serves as the monospaced-digit face.
// Fonts take whole pixels: the change is laid out at 13 and scaled to its size.
const QFont &changeFont()
{
    static const QFont font = TerminalTypography::system(13, QFont::Medium);
    return font;
}

// Rounds the advance up to a whole pixel and keeps it within 1 to 91: 40.2 gives 41, and an empty
// name still gets a column 1 wide.
double nameColumnWidth(const QString &name)
{
    static const QFontMetricsF metrics(nameFont());
    return std::clamp(std::ceil(metrics.horizontalAdvance(name)), 1.0, maximumNameWidth);
}

// One text left-aligned in its column, cut to it, its ink centred on the mid-line. `scale`
// draws a text laid out in `font` at that fraction of its size.
void drawColumn(QPainter &painter, const QRectF &column, QString text, const QFont &font, double scale = 1)
{
    const QFontMetricsF metrics(font);
    // The text is measured unscaled, so the column is enlarged instead: at a scale of 8 / 13 a
    // column of 52 has room for 84.5.
    const double room = column.width() / scale;
    if (metrics.horizontalAdvance(text) > room) {
        const QString cut = metrics.elidedText(text, Qt::ElideRight, room);
        // When nothing is left after eliding, the whole text stays and the clip below cuts it.
        if (!cut.isEmpty())
            text = cut;
    }
    QPainterPath outline;
    outline.addText(0, 0, font, text);
    const QRectF ink = outline.boundingRect();
    // An empty or blank text has no ink to centre, so it leaves before the painter's state is
    // touched.
    if (ink.isEmpty())
        return;
    painter.save();
    painter.setClipRect(column);
    // The move comes before the scaling, so the ink's centre, known in unscaled units, has to be
    // multiplied by the scale here.
    painter.translate(column.left(), midLine - ink.center().y() * scale);
    painter.scale(scale, scale);
    painter.fillPath(outline, Qt::black);
    painter.restore();
}

} // namespace

int width(const QString &name, bool development)
{
    // A name 40 wide gives 2 + 40 + 2 + 52 = 96, or 120 with the marker column.
    return int((development ? markerColumn : 0) + columnGap + nameColumnWidth(name) + columnGap + changeColumnWidth);
}

double changeFontSize(const QString &change)
{
    static const QFontMetricsF metrics(changeFont());
    const double advance = metrics.horizontalAdvance(change);
    double size = 13;
    // An advance of 60 at size 13 needs 53.1 at 11.5 and 50.8 at 11, so 11 is returned. The break
    // at 8 ends the search for texts that never fit.
    while (advance * size / 13 > changeColumnWidth) {
        size -= 0.5;
        if (size <= smallestChangeSize)
            break;
    }
    return size;
}

QImage image(const QString &name, const QString &change, bool development, qreal ratio)
{
    const double marker = development ? markerColumn : 0;
    const double nameWidth = nameColumnWidth(name);
    const double total = marker + columnGap + nameWidth + columnGap + changeColumnWidth;
    // Rounding up keeps a fractional last row or column. The ratio is set before the painter
    // opens, so that all drawing below is in device-independent pixels.
    QImage canvas(int(std::ceil(total * ratio)), int(std::ceil(height * ratio)), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);

    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (development)
        drawColumn(painter, QRectF(leftInset, 0, marker - 4, height), QStringLiteral("DEV"), markerFont());
    drawColumn(painter, QRectF(leftInset + marker, 0, nameWidth, height), name, nameFont());
    // Counted from the right edge, this leaves exactly columnGap after the name: with a name 40
    // wide and no marker, the name ends at 41 and the change starts at 43.
    const double changeLeft = total - rightInset - changeColumnWidth;
    drawColumn(painter, QRectF(changeLeft, 0, changeColumnWidth, height), change, changeFont(),
               changeFontSize(change) / 13);
    painter.end();
    return canvas;
}

} // namespace MenuBarQuoteLabel
