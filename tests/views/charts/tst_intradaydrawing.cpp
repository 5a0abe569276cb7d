/*
 * Tests the drawing of the intraday chart at two levels: the geometry worked out from a layout,
 * and the pixels painted from it. A test places sessions on a list of minutes to get a timeline,
 * then builds an IntradayPlotLayout from it with an optional reference price, a volume switch and
 * a size. The geometry tests hand that layout to the functions for line pieces, volume bars, axis
 * labels and the latest price. The pixel tests paint into an image and look at places derived from
 * the same layout. Only constants are shared between tests.
 */
#include "IntradayBuilders.h"
#include "Pixels.h"
#include "market/theme/Palette.h"
#include "views/charts/IntradayAxis.h"
#include "views/charts/IntradayColours.h"
#include "views/charts/IntradayLinePieces.h"
#include "views/charts/IntradayPlotPainter.h"
#include "views/charts/IntradayPriceMarks.h"
#include "views/charts/IntradayVolumeBars.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalTypography.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

// Registers the type of the reference column, since QTest passes row values through the metatype
// system.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

const QStringList threeMinutes{"09:30", "09:31", "09:32"};
// With the gutter added, the plot itself is 100 wide, which gives round slot positions: six slots
// lie 100 / 5 = 20 apart and three lie 50 apart.
const QSizeF plotSize(IntradayPlotLayout::gutter + 100, 200);

IntradaySeries day(const QString &date, const QList<IntradayPoint> &points)
{
    return dayOf(date, points);
}

// Copies the polygons into plain nested lists, so that QCOMPARE can set them against expected
// values written as brace lists.
QList<QList<QPointF>> asLists(const QList<QPolygonF> &pieces)
{
    QList<QList<QPointF>> lists;
    for (const QPolygonF &piece : pieces)
        lists.append(QList<QPointF>(piece.cbegin(), piece.cend()));
    return lists;
}

// Paints the whole canvas at the layout's own size. The limits are optional, so a test can paint
// one layout with and without them and compare.
QImage paintedCanvas(const IntradayPlotLayout &layout, const std::optional<PriceLimits> &limits = std::nullopt)
{
    QImage image(layout.width(), layout.height(), QImage::Format_ARGB32_Premultiplied);
    // The fill has to come first: a new QImage holds uninitialised memory, and the translucent
    // volume bars blend with whatever lies under them.
    image.fill(Palette::bg());
    QPainter painter(&image);
    IntradayPlotPainter::paintCanvas(painter, layout, 2, limits);
    // Ended before the image is converted, so that all drawing has reached it.
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

// A pixel mostly covered by the cyan price line (a 1.2 line covers no pixel fully).
bool cyanIn(const QImage &image, const QRect &area)
{
    // bottom() and right() of a QRect are the last pixels inside it, hence the inclusive
    // comparisons.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The price line's colour: blue and green high, red well below blue.
            if (c.blue() > 150 && c.green() > 120 && c.red() < c.blue() - 80)
                return true;
        }
    return false;
}

} // namespace

class TestIntradayDrawing : public QObject
{
    Q_OBJECT

private slots:
    void linesBreakAtDaysAndMissingAverages()
    {
        const IntradayTimeline timeline =
            placedOn(threeMinutes, {day("2024-02-29", {minuteAt("09:30", 10, 10), minuteAt("09:32", 11, 10.5)}),
                                    day("2024-03-01", {minuteAt("09:30", 12, 12), minuteAt("09:31", 13),
                                                       minuteAt("09:32", 14, 13)})});
        // Two days of three minutes give slots 0 to 5. A minute without data keeps its slot, so
        // the second day starts at slot 3.
        const IntradayPlotLayout layout(timeline, std::nullopt, true, plotSize);
        // Expected points come from the layout's own scaling, so this test is about where lines
        // break and not about where they lie.
        const auto point = [&](int slot, double price) { return QPointF(layout.x(slot), layout.y(price)); };

        // The missing 09:31 of the first day is bridged; the day change starts a new piece.
        QCOMPARE(asLists(intradayLinePieces(layout, IntradayLine::price)),
                 (QList<QList<QPointF>>{{point(0, 10), point(2, 11)}, {point(3, 12), point(4, 13), point(5, 14)}}));
        // The average gap at 09:31 of the second day breaks only the average line.
        QCOMPARE(asLists(intradayLinePieces(layout, IntradayLine::average)),
                 (QList<QList<QPointF>>{{point(0, 10), point(2, 10.5)}, {point(3, 12)}, {point(5, 13)}}));
    }

    void volumeBarsStandOnTheBaseColouredByTheMinutesChange()
    {
        const IntradayTimeline timeline = placedOn(
            threeMinutes, {day("2024-02-29", {minuteAt("09:30", 10, {}, 50), minuteAt("09:31", 11, {}, 100),
                                              minuteAt("09:32", 10.5, {}, 25)}),
                           day("2024-03-01", {minuteAt("09:30", 12, {}, 100), minuteAt("09:31", 12, {})})});
        const IntradayPlotLayout layout(timeline, std::nullopt, true, plotSize);
        const QList<IntradayVolumeBar> bars = intradayVolumeBars(layout);
        QCOMPARE(bars.size(), 5);

        // Each minute is compared with the one before it on the same day: 11 after 10 is red, 10.5
        // after 11 is green and a repeated 12 is muted. The first minute of a day has no
        // predecessor, so the second day opens muted although 12 is above 10.5.
        const QList<QColor> colours{Palette::muted(), Palette::red(), Palette::green(), Palette::muted(),
                                    Palette::muted()};
        // The largest volume, 100, gets the full 32 and the rest scale with it: 50 gives 16 and 25
        // gives 8. A minute without volume still has a bar, of height 0.
        const QList<double> heights{16, 32, 8, 32, 0};
        const double slotWidth = layout.slotWidth();
        for (qsizetype i = 0; i < bars.size(); ++i) {
            QCOMPARE(bars[i].colour, faded(colours[i], 0.6));
            QCOMPARE(bars[i].rect.bottom(), 176.0);
            QCOMPARE(bars[i].rect.height(), heights[i]);
            // This holds for the first bar too: at the left edge it is moved to the right, not
            // cut.
            QCOMPARE(bars[i].rect.width(), 0.6 * slotWidth);
        }
        // The first bar is clamped at the left edge.
        QCOMPARE(bars[0].rect.left(), 0.0);
        // Bars are centred on their slot. Slot 1 lies at 20 and the bar is 0.6 * 20 = 12 wide, so
        // it starts at 20 - 6 = 14.
        QCOMPARE(bars[1].rect.left(), slotWidth - 0.3 * slotWidth);

        QVERIFY(intradayVolumeBars(IntradayPlotLayout(timeline, std::nullopt, false, plotSize)).isEmpty());
    }

    void thinBarsKeepOnePoint()
    {
        QList<IntradayPoint> points;
        const QStringList minutes = IntradayTimeline::stockMinutes();
        for (const QString &time : minutes)
            points.append(minuteAt(time, 10, {}, 1));
        // All minutes of a trading day share 50 points here, so 0.6 of a slot is less than one
        // point and the width is held at 1 instead.
        const IntradayPlotLayout layout(placedOn(minutes, {day("2024-03-01", points)}), std::nullopt, true,
                                        QSizeF(IntradayPlotLayout::gutter + 50, 200));
        QCOMPARE(intradayVolumeBars(layout).first().rect.width(), 1.0);
    }

    void axisLabelsOneDayOrOnePerDay()
    {
        using Anchor = TextAnchor;
        const QStringList five{"09:30", "09:31", "09:32", "09:33", "09:34"};
        // The session holds no points, so the labels come from the list of minutes alone. One day
        // shows its first, middle and last minute, with the outer two anchored to keep their text
        // inside the plot.
        const IntradayAxis one = IntradayAxis::of(IntradayPlotLayout(placedOn(five, {day("2024-03-01", {})}),
                                                                     std::nullopt, true, plotSize));
        QCOMPARE(one.labels, (QList<IntradayAxisLabel>{{"09:30", QPointF(0, 195), Anchor::leading},
                                                        {"09:32", QPointF(50, 195), Anchor::centre},
                                                        {"09:34", QPointF(100, 195), Anchor::trailing}}));
        QVERIFY(one.separators.isEmpty());

        // With one minute the first, middle and last are the same entry, so its text appears three
        // times.
        const IntradayAxis single = IntradayAxis::of(IntradayPlotLayout(placedOn({"09:30"}, {day("2024-03-01", {})}),
                                                                        std::nullopt, true, plotSize));
        QCOMPARE(single.labels.size(), 3);
        for (const IntradayAxisLabel &label : single.labels)
            QCOMPARE(label.text, "09:30");

        // Without minutes, or without days as in the next check, there is nothing to label, and no
        // first or last entry may be looked up.
        QVERIFY(IntradayAxis::of(IntradayPlotLayout(placedOn({}, {day("2024-03-01", {})}), std::nullopt, true,
                                                    plotSize))
                    .labels.isEmpty());
        QVERIFY(IntradayAxis::of(IntradayPlotLayout(placedOn(five, {}), std::nullopt, true, plotSize))
                    .labels.isEmpty());

        // Three days of five minutes: 15 slots, 14 gaps over 100 points.
        const IntradayPlotLayout threeDays(
            placedOn(five, {day("2024-02-28", {}), day("2024-02-29", {}), day("2024-03-01", {})}), std::nullopt,
            true, plotSize);
        const IntradayAxis three = IntradayAxis::of(threeDays);
        const double w = 100.0 / 14;
        // A separator stands on the first slot of each later day, 5 and 10. With w at about 7.14
        // these lie near 35.7 and 71.4.
        QCOMPARE(three.separators, (QList<double>{5 * w, 10 * w}));
        // Several days get one label each, the date without its year, centred on the middle slot
        // of the day: 2, 5 + 2 = 7 and 10 + 2 = 12.
        QCOMPARE(three.labels, (QList<IntradayAxisLabel>{{"02-28", QPointF(2 * w, 195), Anchor::centre},
                                                          {"02-29", QPointF(7 * w, 195), Anchor::centre},
                                                          {"03-01", QPointF(12 * w, 195), Anchor::centre}}));
        // Limit marks stand over the last day alone.
        QCOMPARE(threeDays.todayArea(), QRectF(10 * w, 12, 100 - 10 * w, threeDays.plotHeight()));
    }

    void latestPriceTakesTheColourOfItsChange_data()
    {
        QTest::addColumn<double>("last");
        QTest::addColumn<std::optional<double>>("reference");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<std::optional<QString>>("percent");
        // The change is measured against the reference: (10.52 - 10) / 10 = 5.20%. A rise is red
        // and a fall green.
        QTest::newRow("rise") << 10.52 << std::optional<double>(10) << Palette::red() << std::optional<QString>("+5.20%");
        QTest::newRow("fall") << 9.5 << std::optional<double>(10) << Palette::green()
                              << std::optional<QString>("-5.00%");
        // No change still has a percentage, written with a plus sign, in the muted colour. A
        // missing reference differs: it has no percentage and takes the price line's colour.
        QTest::newRow("unchanged") << 10.0 << std::optional<double>(10) << Palette::muted()
                                   << std::optional<QString>("+0.00%");
        QTest::newRow("no reference") << 10.0 << std::optional<double>() << IntradayColours::price()
                                      << std::optional<QString>();
        // A percentage of 0 would need a division by zero, so this reference counts as missing.
        QTest::newRow("reference 0") << 10.0 << std::optional<double>(0) << IntradayColours::price()
                                     << std::optional<QString>();
    }

    void latestPriceTakesTheColourOfItsChange()
    {
        QFETCH(double, last);
        QFETCH(std::optional<double>, reference);
        QFETCH(QColor, colour);
        QFETCH(std::optional<QString>, percent);
        const IntradayPlotLayout layout(
            placedOn(threeMinutes, {day("2024-03-01", {minuteAt("09:30", 10), minuteAt("09:31", last)})}), reference,
            true, plotSize);
        const std::optional<IntradayLatestPrice> latest = intradayLatestPrice(layout, 2);
        QVERIFY(latest);
        QCOMPARE(latest->colour, colour);
        QCOMPARE(latest->mark.percent, percent);
        QCOMPARE(latest->mark.y, layout.y(last));

        // A session without points has no latest price, even when a reference is known.
        QVERIFY(!intradayLatestPrice(IntradayPlotLayout(placedOn(threeMinutes, {day("2024-03-01", {})}), reference,
                                                        true, plotSize),
                                     2));
    }

    void canvasBridgesMinutesButNotDays()
    {
        // Two days of three minutes on 100 points: slots 20 apart; the first day lacks 09:31.
        const IntradayPlotLayout layout(
            placedOn(threeMinutes, {day("2024-02-29", {minuteAt("09:30", 10), minuteAt("09:32", 10)}),
                                    day("2024-03-01", {minuteAt("09:30", 10), minuteAt("09:31", 10)})}),
            std::nullopt, false, plotSize);
        const QImage image = paintedCanvas(layout);
        // The prices are all 10, so the line is horizontal and one height serves the three probes
        // below.
        const int y = int(layout.y(10));
        QVERIFY2(cyanIn(image, QRect(18, y - 1, 4, 3)), "the missing minute is bridged");
        // The first day ends at x = 40 and the second begins at 60, so columns 45 to 54 keep clear
        // of both line ends.
        QVERIFY2(!cyanIn(image, QRect(45, y - 1, 10, 3)), "no segment across the day change");
        QVERIFY2(cyanIn(image, QRect(68, y - 1, 4, 3)), "today's line");
    }

    void canvasPaintsVolumeBarsAtTheirOpacity()
    {
        const IntradayPlotLayout layout(
            placedOn(threeMinutes, {day("2024-03-01", {minuteAt("09:30", 10, {}, 100), minuteAt("09:31", 11, {}, 100),
                                                       minuteAt("09:32", 10, {}, 100)})}),
            std::nullopt, true, plotSize);
        const QImage image = paintedCanvas(layout);
        // Slots 50 apart, bars 30 wide and 32 high on y = 176.
        QCOMPARE_COLOUR(image.pixelColor(5, 170), over(faded(Palette::muted(), 0.6), Palette::bg()));
        // The second bar runs from 50 - 15 = 35 to 65, so column 45 lies well inside it, away from
        // softened edges.
        QCOMPARE_COLOUR(image.pixelColor(45, 170), over(faded(Palette::red(), 0.6), Palette::bg()));
        QCOMPARE_COLOUR(image.pixelColor(95, 170), over(faded(Palette::green(), 0.6), Palette::bg()));
        // Row 178 is below the base at 176, so the bar must not reach it.
        QCOMPARE_COLOUR(image.pixelColor(45, 178), Palette::bg());
    }

    void priceCrosshairReadsThePriceUnderThePointer_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<std::optional<double>>("reference");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("percent");
        QTest::addColumn<QColor>("colour");
        // 10.01 / 9.9 is about 1.0111, hence +1.11%.
        QTest::newRow("above the reference") << 10.01 << std::optional<double>(9.9) << "10.01"
                                             << std::optional<QString>("+1.11%") << Palette::red();
        // 9.95 / 10.02 is about 0.9930, hence -0.70%.
        QTest::newRow("below") << 9.95 << std::optional<double>(10.02) << "9.95" << std::optional<QString>("-0.70%")
                               << Palette::green();
        // The empty colour is a filler: without a percentage the test neither draws nor looks for
        // it.
        QTest::newRow("no reference") << 10.0 << std::optional<double>() << "10.00" << std::optional<QString>()
                                      << QColor();
    }

    // Over the gutter at the pointer's height: a box of the panel colour, the price under the
    // pointer in white and, against a reference, its change in the change's colour at the right.
    void priceCrosshairReadsThePriceUnderThePointer()
    {
        QFETCH(double, price);
        QFETCH(std::optional<double>, reference);
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, percent);
        QFETCH(QColor, colour);
        const IntradayPlotLayout layout(
            placedOn(threeMinutes, {day("2024-03-01", {minuteAt("09:30", 9.9), minuteAt("09:31", 10.1)})}), reference,
            false, plotSize);
        // Turns the price into a height, which the crosshair has to turn back into the same price,
        // shown with two decimals.
        const double y = layout.y(price);
        QImage image(plotSize.toSize(), QImage::Format_RGB32);
        image.fill(Palette::bg());
        QPainter painter(&image);
        IntradayPlotPainter::paintPriceCrosshair(painter, layout, QPointF(40, y), 2);
        painter.end();

        const double right = layout.width();
        const QRectF box(layout.plotWidth() + 3, y - 9, right - layout.plotWidth() - 3, 18);
        // The wanted result is drawn by hand into a second image of the same size and format.
        // Comparing the two keeps the test independent of the fonts on the machine.
        QImage expected(image.size(), image.format());
        expected.fill(Palette::bg());
        QPainter expectedPainter(&expected);
        expectedPainter.setRenderHint(QPainter::Antialiasing);
        expectedPainter.fillRect(box, Palette::panel());
        drawLabel(expectedPainter, text, TerminalTypography::monospaced(10), Qt::white, QPointF(layout.plotWidth() + 8, y));
        if (percent)
            drawLabel(expectedPainter, *percent, TerminalTypography::monospaced(10, QFont::DemiBold), colour,
                      QPointF(right, y), true);
        expectedPainter.end();
        // The box can begin and end on a fraction of a pixel, where its edges are blended, so the
        // comparison leaves out one pixel on each side.
        const QRect inside(box.toAlignedRect().adjusted(1, 1, -1, -1));
        QCOMPARE(differingPixels(image, expected, inside), 0);
        QCOMPARE_COLOUR(image.pixelColor(inside.topLeft()), Palette::panel());
        // Two images could also agree because the percentage is missing from both, so its colour
        // is looked for as well.
        if (percent)
            QVERIFY(containsColour(image, inside, colour, 40));
    }

    void limitMarksOnlyAppearWithLimits()
    {
        // Without a reference the latest price takes the price line's colour, and the volume bars
        // are off, so neither can bring the red that is searched for below.
        const IntradayPlotLayout layout(
            placedOn(threeMinutes, {day("2024-03-01", {minuteAt("09:30", 10), minuteAt("09:31", 10.02)})}), std::nullopt,
            false, plotSize);
        const QImage without = paintedCanvas(layout);
        const QImage with = paintedCanvas(layout, PriceLimits{10.02, 9.98});
        // The search starts at x = 100, where the plot ends, so it looks at the gutter.
        QVERIFY(containsColour(with, QRect(100, 0, 118, 200), Palette::red(), 40));
        QVERIFY(!containsColour(without, QRect(100, 0, 118, 200), Palette::red(), 40));
    }
};

// Drawing text needs the fonts of a GUI application object, so the guiless main will not do here.
QTEST_MAIN(TestIntradayDrawing)
#include "tst_intradaydrawing.moc"
