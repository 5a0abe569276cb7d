#include "views/charts/CandlePlotPainter.h"

#include "market/instruments/Instrument.h"
#include "market/theme/Palette.h"
#include "market/theme/PriceFormat.h"
#include "sources/futures/PriceLimitMarks.h"
#include "views/charts/AnchoredText.h"
#include "views/charts/ChartStroke.h"
#include "views/charts/MovingAverageColor.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalTypography.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double textBox = 1000;
// The tallest volume bar's share of the plot height.
constexpr double volumeShare = 0.17;

// Offset k of the window reads index lower + k of `values`, if it holds one.
std::optional<double> valueAt(const QList<std::optional<double>> &values, qsizetype index)
{
    return index >= 0 && index < values.size() ? values[index] : std::nullopt;
}

const IndicatorLine *findLine(const QList<IndicatorLine> &lines, QStringView id)
{
    const auto it = std::find_if(lines.cbegin(), lines.cend(), [id](const IndicatorLine &l) { return l.id == id; });
    return it == lines.cend() ? nullptr : &*it;
}

void paintGrid(QPainter &painter, const CandlePlotScene &scene, double ratio)
{
    const CandlePlotGeometry &g = scene.geometry;
    painter.setPen(chartStroke(Palette::line(), 1, {3, 4}, ratio));
    for (int j = 0; j < CandlePlotGeometry::gridLines; ++j)
        painter.drawLine(QPointF(0, g.gridY(j)), QPointF(g.w, g.gridY(j)));
    painter.setFont(TerminalTypography::monospaced(10));
    painter.setPen(Palette::muted());
    for (int j = 0; j < CandlePlotGeometry::gridLines; ++j)
        drawAnchoredText(painter, g.gridLabel(j, scene.priceDecimals), QPointF(g.w + 8, g.gridY(j)), TextAnchor::leading);
}

// Rectangles in one colour, without antialiasing: on whole device pixels they take the raster
// engine's plain fill, far cheaper than blending the spans of a rasterised shape.
void fillRects(QPainter &painter, const QList<QRectF> &rects, const QColor &colour)
{
    for (const QRectF &rect : rects)
        painter.fillRect(rect, colour);
}

// Volume bars at half opacity. Below the price pane only the background lies under them, so
// they are filled opaque in their colour mixed with it: a translucent bar is blended row by row,
// and the raster engine hands every bar taller than about 95 device rows to its thread pool.
// A small plot's price pane reaches into the volume pane: there the bars are blended.
void paintVolumes(QPainter &painter, const std::array<QList<QRectF>, 3> &volumes,
                  const std::array<const QColor *, 3> &colours, const CandlePlotScene &scene)
{
    const CandlePlotGeometry &g = scene.geometry;
    const double H = g.size.height();
    const bool clear = H - CandlePlotGeometry::volumeBase - volumeShare * H >= CandlePlotGeometry::top + g.h;
    for (int d = 0; d < 3; ++d) {
        const QColor colour = faded(*colours[d], 0.5);
        fillRects(painter, volumes[d], clear ? over(colour, scene.background) : colour);
    }
}

void paintCandles(QPainter &painter, const CandlePlotScene &scene)
{
    const CandlePlotGeometry &g = scene.geometry;
    const qsizetype count = std::min(scene.window.size(), scene.layout.positions.size());
    double maxVolume = 1;
    for (qsizetype k = 0; k < count; ++k)
        maxVolume = std::max(maxVolume, scene.candles[scene.window.lower + k].volume);

    // Rise, fall, flat: one rectangle list each for wicks (one point wide), bodies and volume bars.
    std::array<QList<QRectF>, 3> wicks, bodies, volumes;
    const double H = g.size.height();
    const double width = std::max(0.6 * g.step, 1.0);
    // A body no wider than its wick is one rectangle with it, centred on the slot: half the
    // fills when thousands of candles are visible.
    const bool narrow = 0.6 * g.step <= 1;
    for (qsizetype k = 0; k < count; ++k) {
        const Candle &c = scene.candles[scene.window.lower + k];
        const int direction = c.close > c.open ? 0 : c.close < c.open ? 1 : 2;
        const double xc = g.slotCentre(scene.layout.positions[k]);
        const double yOpen = g.y(c.open);
        const double yClose = g.y(c.close);
        const QRectF body(narrow ? xc - 0.5 : xc - 0.3 * g.step, std::min(yOpen, yClose), width,
                          std::max(std::abs(yOpen - yClose), 1.0));
        const QRectF wick(xc - 0.5, g.y(c.high), 1, g.y(c.low) - g.y(c.high));
        if (narrow) {
            bodies[direction].append(body | wick);
        } else {
            wicks[direction].append(wick);
            bodies[direction].append(body);
        }
        if (g.volumeShown) {
            const double v = c.volume / maxVolume * H * volumeShare;
            volumes[direction].append(QRectF(body.left(), H - CandlePlotGeometry::volumeBase - v, width, v));
        }
    }
    const std::array<const QColor *, 3> colours{&Palette::red(), &Palette::green(), &Palette::muted()};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int d = 0; d < 3; ++d)
        fillRects(painter, wicks[d], *colours[d]);
    for (int d = 0; d < 3; ++d)
        fillRects(painter, bodies[d], *colours[d]);
    if (g.volumeShown)
        paintVolumes(painter, volumes, colours, scene);
    painter.restore();
}

// A wide antialiased polyline goes through Qt's joining stroker and is filled as one outline,
// several times slower than its segments drawn as separate lines, which the raster engine
// rasterises directly. Square caps reach half the width past each end, so every corner stays
// covered. A dashed line stays one polyline to keep its dash phase; at one device pixel or less
// the thin-line stroker is fast already.
void strokeLine(QPainter &painter, const QList<QPointF> &points, bool wide, bool dashed)
{
    if (!wide || dashed) {
        painter.drawPolyline(points.constData(), int(points.size()));
        return;
    }
    QPen pen = painter.pen();
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    QList<QLineF> segments;
    segments.reserve(points.size() - 1);
    for (qsizetype i = 1; i < points.size(); ++i)
        segments.append(QLineF(points[i - 1], points[i]));
    painter.drawLines(segments);
}

void paintLines(QPainter &painter, const CandlePlotScene &scene, double ratio)
{
    const CandlePlotGeometry &g = scene.geometry;
    const qsizetype count = std::min(scene.window.size(), scene.layout.positions.size());
    // One device pixel or less takes the raster engine's own thin-line stroker.
    const bool wide = scene.lineWidth * ratio > 1;
    QList<QPointF> points;
    for (const IndicatorLine &line : scene.lines) {
        points.clear();
        for (qsizetype k = 0; k < count; ++k)
            if (const std::optional<double> value = valueAt(line.values, scene.window.lower + k))
                points.append(QPointF(g.slotCentre(scene.layout.positions[k]), g.y(*value)));
        // A single point has no segment to stroke.
        if (points.size() < 2)
            continue;
        painter.setPen(chartStroke(maColor(line.colorIndex), scene.lineWidth,
                                   line.dashed ? QList<qreal>{4, 3} : QList<qreal>{}, ratio));
        painter.setBrush(Qt::NoBrush);
        strokeLine(painter, points, wide, line.dashed);
    }
}

void paintSwitchMarks(QPainter &painter, const CandlePlotScene &scene, double ratio)
{
    const QList<CandlePlotPainter::SwitchMark> marks = CandlePlotPainter::switchMarks(scene);
    if (marks.isEmpty())
        return;
    const CandlePlotGeometry &g = scene.geometry;
    painter.setPen(chartStroke(white(0.14), 0.5, {2, 5}, ratio));
    for (const CandlePlotPainter::SwitchMark &mark : marks)
        painter.drawLine(QPointF(mark.x, CandlePlotGeometry::top), QPointF(mark.x, g.size.height() - 20));
    painter.setFont(TerminalTypography::monospaced(9));
    painter.setPen(faded(Palette::muted(), 0.7));
    for (const CandlePlotPainter::SwitchMark &mark : marks)
        if (mark.label)
            painter.drawText(QRectF(mark.x + 4, g.h + 4 - textBox, textBox, textBox), Qt::AlignLeft | Qt::AlignBottom,
                             *mark.label);
}

void paintLastPrice(QPainter &painter, const CandlePlotScene &scene, double ratio)
{
    const CandlePlotGeometry &g = scene.geometry;
    const Candle &last = scene.candles[scene.window.upper - 1];
    const QColor &colour = Palette::move(last.close - last.open);
    const double y = g.y(last.close);
    painter.setPen(chartStroke(faded(colour, 0.5), 1, {3, 4}, ratio));
    painter.drawLine(QPointF(0, y), QPointF(g.w, y));
    painter.fillRect(QRectF(g.w + 3, y - 9, 62, 18), Palette::bg());
    painter.setFont(TerminalTypography::monospaced(10, QFont::DemiBold));
    painter.setPen(colour);
    drawAnchoredText(painter, price(last.close, scene.priceDecimals), QPointF(g.w + 8, y), TextAnchor::leading);
}

void paintTimes(QPainter &painter, const CandlePlotScene &scene)
{
    const QStringList &times = scene.layout.times;
    if (times.isEmpty())
        return;
    const CandlePlotGeometry &g = scene.geometry;
    const double y = g.size.height() - 5;
    painter.setFont(TerminalTypography::system(10));
    painter.setPen(Palette::muted());
    drawAnchoredText(painter, times.first(), QPointF(0, y), TextAnchor::leading);
    drawAnchoredText(painter, times.last(), QPointF(g.w, y), TextAnchor::trailing);
}

} // namespace

namespace CandlePlotPainter {

QList<SwitchMark> switchMarks(const CandlePlotScene &scene)
{
    QList<SwitchMark> marks;
    const CandlePlotGeometry &g = scene.geometry;
    const qsizetype count = std::min(scene.window.size(), scene.layout.positions.size());
    double lastLabelX = -100;
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype i = scene.window.lower + k;
        if (i <= 0)
            continue;
        const std::optional<QString> &symbol = scene.candles[i].sourceSymbol;
        if (!symbol || symbol == scene.candles[i - 1].sourceSymbol)
            continue;
        SwitchMark mark{g.slotLeft(scene.layout.positions[k]), std::nullopt};
        if (mark.x - lastLabelX >= 65 && mark.x + 60 < g.w) {
            mark.label = Instrument{*symbol, QString()}.code();
            lastLabelX = mark.x;
        }
        marks.append(mark);
    }
    return marks;
}

QPainterPath band(const CandlePlotScene &scene)
{
    const IndicatorLine *upper = findLine(scene.lines, u"BOLL上");
    const IndicatorLine *lower = findLine(scene.lines, u"BOLL下");
    if (!upper || !lower)
        return {};
    const CandlePlotGeometry &g = scene.geometry;
    const qsizetype count = std::min(scene.window.size(), scene.layout.positions.size());
    QList<QPointF> top;
    QList<QPointF> bottom;
    for (qsizetype k = 0; k < count; ++k) {
        const std::optional<double> up = valueAt(upper->values, scene.window.lower + k);
        const std::optional<double> down = valueAt(lower->values, scene.window.lower + k);
        if (!up || !down)
            continue;
        const double x = g.slotCentre(scene.layout.positions[k]);
        top.append(QPointF(x, g.y(*up)));
        bottom.append(QPointF(x, g.y(*down)));
    }
    QPainterPath path;
    if (top.isEmpty())
        return path;
    path.moveTo(top.first());
    for (qsizetype k = 1; k < top.size(); ++k)
        path.lineTo(top[k]);
    for (qsizetype k = bottom.size() - 1; k >= 0; --k)
        path.lineTo(bottom[k]);
    path.closeSubpath();
    return path;
}

void paint(QPainter &painter, const CandlePlotScene &scene)
{
    const double ratio = deviceRatio(painter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintGrid(painter, scene, ratio);
    if (scene.bandFill)
        painter.fillPath(band(scene), faded(Palette::blue(), 0.08));
    paintCandles(painter, scene);
    paintLines(painter, scene, ratio);
    paintSwitchMarks(painter, scene, ratio);
    const CandlePlotGeometry &g = scene.geometry;
    if (scene.atLatest && !scene.window.isEmpty())
        paintLastPrice(painter, scene, ratio);
    if (scene.atLatest)
        PriceLimitMarks::draw(painter, scene.priceLimits, g.lower, g.lower + g.spread,
                              QRectF(0, CandlePlotGeometry::top, g.w, g.h), scene.priceDecimals);
    paintTimes(painter, scene);
    painter.restore();
}

} // namespace CandlePlotPainter
