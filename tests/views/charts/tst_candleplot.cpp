/*
 * Paints candle plots into images and checks the pixels, along with the geometry and the paths
 * behind them. Plot carries most tests: it lays out a series, builds the geometry from that
 * layout, and paints the scene over black in its constructor, so a test can read the image at
 * once. Tests that need a call of their own go straight to CandlePlotGeometry or
 * CandlePlotPainter. Many run at device ratios 1 and 2, because dash lengths, stroke widths and
 * text must scale with the ratio. Positions are in points and are multiplied by the ratio only
 * when a pixel is read.
 */
#include "CandleBuilders.h"
#include "Pixels.h"
#include "market/theme/Palette.h"
#include "views/charts/CandlePlotPainter.h"
#include "views/charts/MovingAverageColor.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalTypography.h"

#include <QPainter>
#include <QTest>
#include <cstdlib>

namespace {

// The price pane is 800 wide, which leaves 65 points at the right for the price gutter. The round
// width gives whole slots: 20 candles take 40 points each.
const QSizeF plotSize(865, 400);

// `colour` at its opacity over black.
QColor overBlack(const QColor &colour)
{
    return QColor::fromRgbF(float(colour.redF() * colour.alphaF()), float(colour.greenF() * colour.alphaF()),
                            float(colour.blueF() * colour.alphaF()));
}

// A rise from 10 to 12, a fall from 12 to 10 and a flat bar at 11, all with the same high and low.
// Volumes halve from bar to bar, so the first one sets the scale of the volume bars.
QList<Candle> threeDirections()
{
    return {bar("2025-06-02", 10, 12.5, 9.5, 12, 1000), bar("2025-06-03", 12, 12.5, 9.5, 10, 500),
            bar("2025-06-04", 11, 12.5, 9.5, 11, 250)};
}

QStringList timesOf(const QList<Candle> &candles)
{
    return times(candles);
}

// Paints a plot of `candles` over black at `ratio`.
struct Plot
{
    Plot(QList<Candle> all, double ratio, bool atLatest = true, std::optional<PriceLimits> limits = std::nullopt,
         QList<IndicatorLine> indicatorLines = {})
        : candles(std::move(all))
        , lines(std::move(indicatorLines))
        , layout(timesOf(candles))
        , geometry(CandlePlotGeometry::make(plotSize, true, candles, window(), lines, layout))
    {
        // The image is sized in device pixels, and the device pixel ratio then lets the painter
        // work in points. RGB32 keeps no alpha, so translucent colours are read back already
        // blended with the black fill.
        image = QImage((plotSize * ratio).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        QPainter painter(&image);
        CandlePlotPainter::paint(painter, scene(atLatest, limits));
    }
    IndexRange window() const { return {0, candles.size()}; }
    CandlePlotScene scene(bool atLatest, std::optional<PriceLimits> limits = std::nullopt) const
    {
        return CandlePlotScene{geometry, candles, window(), layout, lines, true, 1.0, atLatest, limits, 2, Qt::black};
    }
    // Truncation picks the device pixel that contains the point: x = 10.6 is column 10 at ratio 1
    // and column 21 at ratio 2.
    QColor at(double x, double y) const
    {
        const double r = image.devicePixelRatio();
        return image.pixelColor(int(x * r), int(y * r));
    }

    // Members are initialised in this declared order, whatever the constructor's list says. The
    // layout reads candles, and the geometry reads candles, lines and layout, so these must stay
    // above what uses them.
    QList<Candle> candles;
    QList<IndicatorLine> lines;
    CandleAxisLayout layout;
    CandlePlotGeometry geometry;
    QImage image;
};

IndicatorLine line(const QString &id, QList<std::optional<double>> values)
{
    return IndicatorLine{id, std::move(values), 5, false};
}

// 20 candles on 800: 40 per slot. Switches at candles 0 (first: never), 5, 6 and 19.
QList<Candle> contractSeries()
{
    QList<Candle> candles;
    for (int i = 0; i < 20; ++i) {
        // RB2405 lasts for a single candle, which puts two switches only one slot apart, at 5 × 40
        // = 200 and 6 × 40 = 240.
        const QString source = i < 5 ? QStringLiteral("nf_RB2401") : i == 5 ? QStringLiteral("nf_RB2405")
                             : i < 19                             ? QStringLiteral("nf_RB2409")
                                                                  : QStringLiteral("nf_RB2501");
        candles.append(bar(QStringLiteral("t%1").arg(i, 2, 10, QChar(u'0')), 10, 11, 9, 10, 0, source));
    }
    return candles;
}

// The white coverage of device row `row` over columns `from` to `to`, in device pixels at
// full opacity.
double whiteCoverage(const QImage &image, int row, int from, int to)
{
    // Summing over the columns makes the result independent of how antialiasing spreads a thin
    // stroke. White at 0.14 and half a point wide adds up to 0.07 at ratio 1, whether it falls in
    // one column or is shared by two.
    double sum = 0;
    for (int x = from; x <= to; ++x) {
        const QColor c = image.pixelColor(x, row);
        // Only grey: the grid's colour is not.
        if (c.red() == c.green() && c.green() == c.blue())
            sum += c.redF();
    }
    return sum;
}

} // namespace

class TestCandlePlot : public QObject
{
    Q_OBJECT

private slots:
    void geometry_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("volume");
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("h");
        // The pane starts at y = 12, so h is b − 12: 292 − 12 = 280. Without volume the pane
        // reaches down to 374 and h grows to 362.
        QTest::newRow("with volume") << plotSize << true << 800.0 << 292.0 << 280.0;
        QTest::newRow("without volume") << plotSize << false << 800.0 << 374.0 << 362.0;
        // A widget narrower than the gutter would give a negative width. Both w and h stop at 1,
        // which keeps divisions by them defined, while b is left at 20 − 26 = −6.
        QTest::newRow("too small") << QSizeF(40, 20) << false << 1.0 << -6.0 << 1.0;
    }

    void geometry()
    {
        QFETCH(QSizeF, size);
        QFETCH(bool, volume);
        QFETCH(double, w);
        QFETCH(double, b);
        QFETCH(double, h);
        const CandlePlotGeometry g = CandlePlotGeometry::make(size, volume, {}, {}, {}, CandleAxisLayout({}));
        QCOMPARE(g.w, w);
        QCOMPARE(g.b, b);
        QCOMPARE(g.h, h);
    }

    void priceRange()
    {
        // Equal prices give a range of zero, which could not be scaled. It is opened by 0.01 on
        // both sides, to 9.99 and 10.01, so the price 10 sits in the middle at y = 12 + 140 = 152.
        const QList<Candle> flat{bar("a", 10, 10, 10, 10), bar("b", 10, 10, 10, 10)};
        const CandlePlotGeometry g =
            CandlePlotGeometry::make(plotSize, true, flat, {0, 2}, {}, CandleAxisLayout(times(flat)));
        QVERIFY(qFuzzyCompare(g.lower, 9.99));
        QVERIFY(qFuzzyCompare(g.spread, 0.02));
        QCOMPARE(g.gridLabel(0, 2), QStringLiteral("10.01"));
        QCOMPARE(g.gridLabel(4, 2), QStringLiteral("9.99"));
        QCOMPARE(g.y(10), 12 + 0.5 * 280);

        // Without candles there is still a usable scale, so the grid can be drawn and labelled:
        // 1.08 at the top and a dash at the bottom.
        const CandlePlotGeometry none = CandlePlotGeometry::make(plotSize, true, {}, {}, {}, CandleAxisLayout({}));
        QCOMPARE(none.gridLabel(0, 2), QStringLiteral("1.08"));
        QCOMPARE(none.gridLabel(4, 2), QStringLiteral("—"));

        // Line values inside the window widen the range; a line shorter than the candles is read safely.
        const IndicatorLine shortLine = line(QStringLiteral("MA5"), {20.0});
        // The candles stay at 10 and the line reaches 20, a span of 10. The margin is 8% of that
        // span, so the top becomes 20.8. The second candle has no line value to read.
        const CandlePlotGeometry widened =
            CandlePlotGeometry::make(plotSize, true, flat, {0, 2}, {shortLine}, CandleAxisLayout(times(flat)));
        QVERIFY(qFuzzyCompare(widened.lower + widened.spread, 20 + 0.08 * 10));
    }

    void candlesByDirection_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::newRow("ratio 1") << 1.0;
        QTest::newRow("ratio 2") << 2.0;
    }

    void candlesByDirection()
    {
        QFETCH(double, ratio);
        const Plot plot(threeDirections(), ratio);
        const CandlePlotGeometry &g = plot.geometry;
        // Inside each body, beside the wick.
        const auto body = [&](int k, double price) { return plot.at(g.slotCentre(k) + 0.2 * g.step, g.y(price)); };
        QCOMPARE_COLOUR(body(0, 11), Palette::red());
        QCOMPARE_COLOUR(body(1, 11), Palette::green());

        // The flat body is one point high: its coverage down the column adds up to one point.
        const double x = g.slotCentre(2) + 0.2 * g.step;
        double coverage = 0;
        for (int row = 0; row < plot.image.height(); ++row) {
            const double y = row / ratio;
            // The limits leave out the top and bottom edges of the price pane and the volume bars
            // below it.
            if (y > 12 && y < 12 + g.h)
                coverage += plot.image.pixelColor(int(x * ratio), row).redF() / Palette::muted().redF();
        }
        // The body may straddle device rows, with part of its colour in each, so the sum is
        // checked instead of single pixels. One point is 1 row at ratio 1 and 2 rows at ratio 2.
        QVERIFY2(qAbs(coverage - ratio) < 0.1, qPrintable(QString::number(coverage)));

        // Volume bars stand on H − 22, at half opacity; the largest is 0.17 H high.
        const double base = plotSize.height() - 22;
        QCOMPARE_COLOUR(plot.at(g.slotCentre(0), base - 1), overBlack(faded(Palette::red(), 0.5)));
        // The base is 400 − 22 = 378 and the tallest bar is 0.17 × 400 = 68 high, so it tops out
        // at 310. The samples at 311 and 308 lie on either side of that edge.
        QCOMPARE_COLOUR(plot.at(g.slotCentre(0), base - 0.17 * 400 + 1), overBlack(faded(Palette::red(), 0.5)));
        QCOMPARE_COLOUR(plot.at(g.slotCentre(0), base - 0.17 * 400 - 2), QColor(Qt::black));
        QCOMPARE_COLOUR(plot.at(g.slotCentre(1), base - 1), overBlack(faded(Palette::green(), 0.5)));
        QCOMPARE_COLOUR(plot.at(g.slotCentre(0), base + 1), QColor(Qt::black));
    }

    // 1600 candles on 800 points leave half a point per slot. Bodies that shrank with the slot
    // would let the background show through; kept at one point they overlap into a solid band.
    void narrowSlotsKeepBodiesOnePointWide()
    {
        QList<Candle> many;
        for (int i = 0; i < 1600; ++i)
            many.append(bar(QStringLiteral("t%1").arg(i, 5, 10, QChar(u'0')), 10, 12, 8, 11));
        const Plot plot(many, 1);
        QVERIFY(plot.geometry.step < 1);
        // Every column of the price pane at the body's height is covered in full.
        const double y = plot.geometry.y(10.5);
        for (int x = 2; x < 790; x += 37)
            QCOMPARE_COLOUR(plot.at(x, y), Palette::red());
    }

    void gridDashesKeepTheirLength_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("on");
        QTest::addColumn<int>("off");
        QTest::newRow("ratio 1") << 1.0 << 3 << 4;
        QTest::newRow("ratio 2") << 2.0 << 6 << 8;
    }

    void gridDashesKeepTheirLength()
    {
        QFETCH(double, ratio);
        QFETCH(int, on);
        QFETCH(int, off);
        // With no candles there are no bodies, wicks or volume bars to join the dashes in the
        // sampled row.
        const Plot plot({}, ratio);
        // The top grid line is centred on y = 12: the device row just above it is inside the stroke.
        const int row = int(12 * ratio) - 1;
        // The first run has to be a lit one, so the dash pattern must start at x = 0. At ratio 2
        // the same 3 on and 4 off become 6 and 8 device pixels.
        const QList<int> runs = runLengths(60, [&](int x) { return plot.image.pixelColor(x, row).red() > 0; });
        QVERIFY(runs.size() >= 4);
        QCOMPARE(runs[0], on);
        QCOMPARE(runs[1], off);
        QCOMPARE(runs[2], on);
    }

    void wideLinesHaveNoGaps_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("lineWidth");
        QTest::newRow("ratio 1, width 3") << 1.0 << 3.0;
        QTest::newRow("ratio 2, width 2") << 2.0 << 2.0;
    }

    // A long zigzag: every corner and the middle of every segment, the last included, lie
    // inside the stroke.
    void wideLinesHaveNoGaps()
    {
        QFETCH(double, ratio);
        QFETCH(double, lineWidth);
        // The scene is built by hand because Plot fixes the line width at 1 and the volume pane as
        // shown.
        QList<Candle> candles;
        QList<std::optional<double>> values;
        for (int i = 0; i < 61; ++i) {
            candles.append(bar(QStringLiteral("t%1").arg(i, 2, 10, QChar(u'0')), 11, 14, 8, 11));
            // Alternating between 10.9 and 11.1 turns the line at every inner candle, so a stroke
            // whose segments do not meet at the corners would show a hole there.
            values.append(i % 2 ? 11.1 : 10.9);
        }
        const QList<IndicatorLine> lines{IndicatorLine{QStringLiteral("MA5"), values, 0, false}};
        const CandleAxisLayout layout(times(candles));
        const IndexRange window{0, candles.size()};
        const CandlePlotGeometry g = CandlePlotGeometry::make(plotSize, false, candles, window, lines, layout);
        QImage image((plotSize * ratio).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        QPainter painter(&image);
        CandlePlotPainter::paint(painter,
                                 CandlePlotScene{g, candles, window, layout, lines, true, lineWidth, false, {}, 2});
        // Painting has to be finished before the image is read.
        painter.end();

        const auto at = [&](QPointF p) { return image.pixelColor(int(p.x() * ratio), int(p.y() * ratio)); };
        const auto point = [&](qsizetype k) { return QPointF(g.slotCentre(double(k)), g.y(*values[k])); };
        for (qsizetype k = 1; k < candles.size(); ++k) {
            QCOMPARE_COLOUR(at((point(k - 1) + point(k)) / 2), maColor(0));
            // The last point is the end of the stroke rather than a corner, and a sample there
            // would sit on its edge. The middle of the last segment is still checked above.
            if (k + 1 < candles.size())
                QCOMPARE_COLOUR(at(point(k)), maColor(0));
        }
    }

    void lastPriceAndLimitsOnlyAtTheLatest()
    {
        const PriceLimits limits{12.2, 9.8};
        const Plot latest(threeDirections(), 1, true);
        const Plot browsing(threeDirections(), 1, false);
        const CandlePlotGeometry &g = latest.geometry;
        // The boxed close in the gutter.
        const QPointF box(g.w + 60, g.y(11) - 7);
        QCOMPARE_COLOUR(latest.at(box.x(), box.y()), Palette::bg());
        QCOMPARE_COLOUR(browsing.at(box.x(), box.y()), QColor(Qt::black));

        // Both limits lie inside the candles' own range of 9.5 to 12.5, so they have a place on
        // the pane. They must change the picture at the latest candle and leave it identical while
        // browsing.
        QVERIFY(Plot(threeDirections(), 1, true, limits).image != latest.image);
        QCOMPARE(Plot(threeDirections(), 1, false, limits).image, browsing.image);
    }

    void switchMarksAreThinDashedLines_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::newRow("ratio 1") << 1.0;
        QTest::newRow("ratio 2") << 2.0;
    }

    // The mark at x = 200 (between two candles' bodies): white at 0.14, half a point wide, dashed
    // 2 on and 5 off from y = 12, ending by H − 20.
    void switchMarksAreThinDashedLines()
    {
        // The mark stands on the slot edge at 200, and three points on either side are enough to
        // catch the whole stroke without reaching a body.
        QFETCH(double, ratio);
        const Plot plot(contractSeries(), ratio);
        const int from = int(197 * ratio);
        const int to = int(203 * ratio);
        const auto row = [&](double y) { return int(y * ratio); };
        // Clear of the grid lines at 12 and 82.
        for (int r = row(15); r < row(75); ++r) {
            const double y = r / ratio;
            // Dashes repeat every 7 points from y = 12: y = 19 and 20 are lit, 21 to 25 are the
            // gap.
            const bool dash = std::fmod(y - 12, 7) < 2;
            const double opacity = whiteCoverage(plot.image, r, from, to) / 0.14;
            if (dash)
                QVERIFY2(qAbs(opacity - 0.5 * ratio) < 0.06,
                         qPrintable(QStringLiteral("row %1: %2").arg(r).arg(opacity)));
            else
                QVERIFY2(opacity < 0.01, qPrintable(QStringLiteral("row %1 lit in a gap").arg(r)));
        }
        // The last dash, 376 to 378, and nothing below it.
        QVERIFY(whiteCoverage(plot.image, row(377), from, to) > 0);
        for (int r = row(378); r < plot.image.height(); ++r)
            QCOMPARE(whiteCoverage(plot.image, r, from, to), 0.0);
    }

    void lastPriceMarkShowsTheCloseInTheColourOfTheCandle_data()
    {
        QTest::addColumn<double>("open");
        QTest::addColumn<double>("close");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("rise") << 10.0 << 11.004 << "11.00" << Palette::red();
        // The label rounds instead of cutting off: 10.015 reads as 10.02, and 11.004 in the row
        // above as 11.00.
        QTest::newRow("fall") << 11.0 << 10.015 << "10.02" << Palette::green();
        QTest::newRow("unchanged") << 10.5 << 10.5 << "10.50" << Palette::muted();
    }

    // The close in its colour on a box of the background, over the gutter at the close's height.
    void lastPriceMarkShowsTheCloseInTheColourOfTheCandle()
    {
        QFETCH(double, open);
        QFETCH(double, close);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        for (const double ratio : {1.0, 2.0}) {
            QList<Candle> candles = threeDirections();
            // Only the last candle changes. It keeps its time, and the high and low match the
            // other bars, so the price scale is the same in every row.
            candles.last() = bar(candles.last().time, open, 12.5, 9.5, close);
            const Plot plot(candles, ratio);
            const CandlePlotGeometry &g = plot.geometry;
            const double y = g.y(close);
            const QRectF box(g.w + 3, y - 9, 62, 18);

            // The mark is drawn a second time from the stated box, font and position, and the two
            // images must agree, which also pins down how the text is rendered.
            QImage expected(plot.image.size(), plot.image.format());
            expected.setDevicePixelRatio(ratio);
            expected.fill(Qt::black);
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillRect(box, Palette::bg());
            drawLabel(painter, text, TerminalTypography::monospaced(10, QFont::DemiBold), colour, QPointF(g.w + 8, y));
            painter.end();
            // One device pixel is left out on every side, because the box edges may fall between
            // pixels and blend with what lies around them.
            const QRect inside((box.topLeft() * ratio).toPoint() + QPoint(1, 1),
                               (box.bottomRight() * ratio).toPoint() - QPoint(1, 1));
            QCOMPARE(differingPixels(plot.image, expected, inside), 0);
        }
    }

    // The first time at the left edge, the last ending at the plot's right edge, 5 above the bottom.
    void axisTimesAtBothEnds()
    {
        for (const double ratio : {1.0, 2.0}) {
            const Plot plot(threeDirections(), ratio);
            const CandlePlotGeometry &g = plot.geometry;
            const double y = plotSize.height() - 5;
            QImage expected(plot.image.size(), plot.image.format());
            expected.setDevicePixelRatio(ratio);
            expected.fill(Qt::black);
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            const QFont font = TerminalTypography::system(10);
            drawLabel(painter, QStringLiteral("2025-06-02"), font, Palette::muted(), QPointF(0, y));
            drawLabel(painter, QStringLiteral("2025-06-04"), font, Palette::muted(), QPointF(g.w, y), true);
            painter.end();
            const QRect strip(0, int((plotSize.height() - 16) * ratio), plot.image.width(), int(16 * ratio));
            // The strip spans the full width, so this also shows that the middle date gets no
            // label.
            QCOMPARE(differingPixels(plot.image, expected, strip), 0);
            // Two blank strips would match as well; finding the text colour proves that the labels
            // were really drawn.
            QVERIFY(containsColour(plot.image, strip, Palette::muted(), 40));
        }
    }

    void bandNeedsBothLines()
    {
        const QList<Candle> candles = threeDirections();
        const QList<IndicatorLine> both{line(QStringLiteral("BOLL上"), {12.0, std::nullopt, 12.0}),
                                        line(QStringLiteral("BOLL下"), {10.0, 10.0, 10.0})};
        const Plot plot(candles, 1, true, std::nullopt, both);
        const QPainterPath band = CandlePlotPainter::band(plot.scene(true));
        // Offsets 0 and 2 only: two points along the top, two back along the bottom.
        QCOMPARE(band.elementCount(), 5);
        QCOMPARE(band.boundingRect().left(), plot.geometry.slotCentre(0));
        QCOMPARE(band.boundingRect().right(), plot.geometry.slotCentre(2));

        const Plot upperOnly(candles, 1, true, std::nullopt, {both[0]});
        QVERIFY(CandlePlotPainter::band(upperOnly.scene(true)).isEmpty());
        // Both lines have a value somewhere, but at no offset together. The lower one is also
        // shorter than the candles, which must count as missing.
        const QList<IndicatorLine> neverBoth{line(QStringLiteral("BOLL上"), {12.0, std::nullopt, std::nullopt}),
                                             line(QStringLiteral("BOLL下"), {std::nullopt, 10.0})};
        const Plot apart(candles, 1, true, std::nullopt, neverBoth);
        QVERIFY(CandlePlotPainter::band(apart.scene(true)).isEmpty());
    }

    void contractSwitchMarks()
    {
        const QList<Candle> candles = contractSeries();
        const Plot plot(candles, 1);
        const QList<CandlePlotPainter::SwitchMark> marks = CandlePlotPainter::switchMarks(plot.scene(true));
        // Switches at candles 5, 6 and 19 give x = 200, 240 and 760. Only the first carries a
        // label: the second follows it by one slot, and the third is one slot from the right edge.
        const QList<CandlePlotPainter::SwitchMark> expected{{200, QStringLiteral("RB2405")},
                                                            {240, std::nullopt},
                                                            {760, std::nullopt}};
        QCOMPARE(marks.size(), expected.size());
        for (qsizetype i = 0; i < marks.size(); ++i) {
            QCOMPARE(marks[i].x, expected[i].x);
            QCOMPARE(marks[i].label, expected[i].label);
        }

        // A candle without a contract after one with it is no switch; the next with one is.
        QList<Candle> gap = candles.mid(0, 7);
        // Candles 0 to 4 and candle 6 now share a contract, with none at candle 5. The single mark
        // at candle 6 shows that the comparison is with the candle just before, not with the last
        // known contract.
        gap[5].sourceSymbol.reset();
        gap[6].sourceSymbol = QStringLiteral("nf_RB2401");
        const Plot gapPlot(gap, 1);
        const QList<CandlePlotPainter::SwitchMark> gapMarks = CandlePlotPainter::switchMarks(gapPlot.scene(true));
        QCOMPARE(gapMarks.size(), 1);
        QCOMPARE(gapMarks[0].x, gapPlot.geometry.slotLeft(6));
    }
};

// Fonts and text drawing need a QGuiApplication, so the guiless main is not enough here.
QTEST_MAIN(TestCandlePlot)
#include "tst_candleplot.moc"
