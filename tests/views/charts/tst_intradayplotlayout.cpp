/*
 * Checks how an intraday price plot turns samples and a widget size into pixels and back. Each
 * test puts samples on a fixed axis of five minutes and builds an IntradayPlotLayout from that
 * timeline, an optional reference price, a volume switch and a size. It then reads the scale and
 * sizes from the layout itself, or passes the layout on to intradayGrid or intradayHoverTarget.
 * Tests share only constants, so they do not depend on their order.
 */
#include "IntradayBuilders.h"
#include "views/charts/IntradayHover.h"
#include "views/charts/IntradayPlotLayout.h"
#include "views/charts/IntradayPriceMarks.h"

#include <QTest>
#include <cmath>
#include <limits>

// Test data columns pass through Qt's meta-type system, so the optional types used in the tables
// are declared to it here.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Five slots have four gaps between them, so a plot 100 wide has a slot width of 25. The hover
// positions below rely on that number.
const QStringList fiveMinutes{"09:30", "09:31", "09:32", "09:33", "09:34"};

// A plot 100 wide (after the gutter) and 200 high.
const QSizeF plotSize(IntradayPlotLayout::gutter + 100, 200);

// Gives each listed time a flat price of 10 and no average. The axis stays at five minutes
// whatever is passed, so leaving a time out makes a gap in the samples, not a shorter axis.
IntradayTimeline fiveOf(const QStringList &times, std::optional<double> volume = 100)
{
    QList<IntradayPoint> points;
    for (const QString &time : times)
        points.append(minuteAt(time, 10, std::nullopt, volume));
    return placedOn(fiveMinutes, {dayOf("2024-03-01", points)});
}

// A day without samples, so that the reference alone decides the scale. It must stay below
// fiveMinutes, because objects at namespace scope in one source file are initialised in the order
// of their definition.
const IntradayTimeline noTimeline = placedOn(fiveMinutes, {dayOf("2024-03-01", {})});

} // namespace

class TestIntradayPlotLayout : public QObject
{
    Q_OBJECT

private slots:
    // The rows expect a centre and an equal distance to both sides. That distance is 1.08 times
    // the furthest drawn value from the centre, but at least a thousandth of the centre: 0.01
    // around 10.
    void scaleCentresOnTheReferenceOrTheDrawnRange_data()
    {
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<std::optional<double>>("average");
        QTest::addColumn<std::optional<double>>("reference");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("nothing: around 1") << QList<double>{} << std::optional<double>() << std::optional<double>()
                                           << 0.999 << 1.001;
        QTest::newRow("nothing with reference 10")
            << QList<double>{} << std::optional<double>() << std::optional<double>(10) << 9.99 << 10.01;
        QTest::newRow("flat at the reference")
            << QList<double>{10, 10} << std::optional<double>() << std::optional<double>(10) << 9.99 << 10.01;
        // The middle of 9 and 11 is 10 and the furthest price is 1 away, which gives 8.92 to
        // 11.08.
        QTest::newRow("range middle with headroom")
            << QList<double>{9, 11} << std::optional<double>() << std::optional<double>() << 10 - 1.08 << 10 + 1.08;
        // Price 10 and average 12 are both drawn, so the centre is 11, not the price.
        QTest::newRow("averages widen it")
            << QList<double>{10} << std::optional<double>(12) << std::optional<double>() << 11 - 1.08 << 11 + 1.08;
        // The reference replaces the middle of the range as centre. Price 10.5 is 0.5 away, so
        // both sides get 0.54, even though nothing is drawn below 10.
        QTest::newRow("symmetric about the reference")
            << QList<double>{10.5} << std::optional<double>() << std::optional<double>(10) << 10 - 0.54
            << 10 + 0.54;
        // A centre of 0 with nothing off it would give a spread of 0.
        QTest::newRow("reference 0, no samples")
            << QList<double>{} << std::optional<double>() << std::optional<double>(0) << -0.001 << 0.001;
        QTest::newRow("only zeros") << QList<double>{0, 0} << std::optional<double>() << std::optional<double>()
                                    << -0.001 << 0.001;
        // Must give the same bounds as the row without a reference; a NaN used as centre would
        // spread into both bounds.
        QTest::newRow("NaN reference counts as none")
            << QList<double>{9, 11} << std::optional<double>() << std::optional<double>(nan) << 10 - 1.08
            << 10 + 1.08;
    }

    void scaleCentresOnTheReferenceOrTheDrawnRange()
    {
        QFETCH(QList<double>, prices);
        QFETCH(std::optional<double>, average);
        QFETCH(std::optional<double>, reference);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QList<IntradayPoint> points;
        // A price takes the slot of its position in the row, so a row can hold five prices at
        // most.
        for (qsizetype i = 0; i < prices.size(); ++i)
            points.append(minuteAt(fiveMinutes[i], prices[i], average));
        const IntradayPlotLayout layout(placedOn(fiveMinutes, {dayOf("2024-03-01", points)}), reference, true,
                                        plotSize);
        QVERIFY(qAbs(layout.scale().lower - lower) < 1e-9);
        QVERIFY(qAbs(layout.scale().upper() - upper) < 1e-9);
        // Price 0 lies far outside most of these ranges, yet its position must still be a finite
        // number.
        QVERIFY(std::isfinite(layout.y(0)));
    }

    void gridWritesPercentagesOnlyAgainstAPositiveReference()
    {
        const IntradayPlotLayout withTen(noTimeline, 10, true, plotSize);
        // Marks run from the upper bound down to the lower one, so index 2 of the five is the
        // centre. The minimum spread around 10 puts the ends at 10.01 and 9.99, which is 0.1%
        // either way.
        const QList<IntradayPriceMark> grid = intradayGrid(withTen, 2);
        QCOMPARE(grid.size(), 5);
        QCOMPARE(grid.first().price, "10.01");
        QCOMPARE(grid.first().percent, "+0.10%");
        QCOMPARE(grid.last().price, "9.99");
        QCOMPARE(grid.last().percent, "-0.10%");
        // A flat series at the reference runs along the middle grid line.
        QCOMPARE(grid[2].y, withTen.y(10));
        QCOMPARE(grid.first().y, IntradayPlotLayout::top);
        QCOMPARE(grid.last().y, IntradayPlotLayout::top + withTen.plotHeight());

        // A percentage needs something other than 0 to divide by, so neither a missing reference
        // nor one of 0 may produce one.
        for (const std::optional<double> reference : {std::optional<double>(), std::optional<double>(0)})
            for (const IntradayPriceMark &mark : intradayGrid(IntradayPlotLayout(noTimeline, reference, true, plotSize), 2))
                QVERIFY(!mark.percent);
    }

    // With volume shown, the price area of a plot 200 high is 200 * 0.74 - 12 = 136; without it,
    // 160. Both dimensions stop at 1, so later divisions by them stay valid.
    void geometryFollowsSizeAndVolume_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<std::optional<double>>("volume");
        QTest::addColumn<bool>("showVolume");
        QTest::addColumn<double>("plotWidth");
        QTest::addColumn<double>("plotHeight");
        QTest::newRow("squeezed width") << QSizeF(100, 200) << std::optional<double>(5) << true << 1.0
                                        << 200 * 0.74 - 12;
        QTest::newRow("volume shown") << plotSize << std::optional<double>(5) << true << 100.0 << 200 * 0.74 - 12;
        QTest::newRow("volume off") << plotSize << std::optional<double>(5) << false << 100.0 << 160.0;
        // Volumes that are all 0 leave nothing to draw, so the prices get the full height, just as
        // when the samples have no volume.
        QTest::newRow("all volumes 0") << plotSize << std::optional<double>(0) << true << 100.0 << 160.0;
        QTest::newRow("no volumes") << plotSize << std::optional<double>() << true << 100.0 << 160.0;
        // 10 * 0.74 - 12 is negative, so the height falls back to 1.
        QTest::newRow("tiny") << QSizeF(10, 10) << std::optional<double>(5) << true << 1.0 << 1.0;
    }

    void geometryFollowsSizeAndVolume()
    {
        QFETCH(QSizeF, size);
        QFETCH(std::optional<double>, volume);
        QFETCH(bool, showVolume);
        QFETCH(double, plotWidth);
        QFETCH(double, plotHeight);
        const IntradayPlotLayout layout(fiveOf(fiveMinutes, volume), std::nullopt, showVolume, size);
        QCOMPARE(layout.plotWidth(), plotWidth);
        QVERIFY(qAbs(layout.plotHeight() - plotHeight) < 1e-9);
        // The first and last slots sit on the plot's edges, hence four gaps for five slots.
        QCOMPARE(layout.slotWidth(), plotWidth / 4);
    }

    // An axis is treated as having at least two slots, which leaves one gap of the full width.
    // Counting gaps as slots minus one would otherwise give -1 here.
    void emptyAxisStillHasTwoSlots()
    {
        const IntradayPlotLayout layout(IntradayTimeline(QList<IntradayTimelineSample>(), QStringList(), QStringList()), std::nullopt, true, plotSize);
        QCOMPARE(layout.slotWidth(), 100.0);
    }

    // In these rows, clears means that no target comes back at all. Otherwise index is the
    // position in the sample list, not on the axis, and pointer tells whether the target carries
    // the mouse position.
    void hoverSelectsTheNearestSlot_data()
    {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<bool>("clears");
        QTest::addColumn<std::optional<int>>("index");
        QTest::addColumn<bool>("pointer");
        // Slot width 25, price area from y 12 to 12 + 136.
        QTest::newRow("left edge") << fiveMinutes << QPointF(0, 50) << false << std::optional<int>(0) << true;
        QTest::newRow("right edge") << fiveMinutes << QPointF(100, 50) << false << std::optional<int>(4) << true;
        // 37.5 / 25 = 1.5, which goes up to slot 2.
        QTest::newRow("half rounds away from zero")
            << fiveMinutes << QPointF(37.5, 50) << false << std::optional<int>(2) << true;
        QTest::newRow("left of the plot") << fiveMinutes << QPointF(-1, 50) << true << std::optional<int>() << false;
        QTest::newRow("right of the plot") << fiveMinutes << QPointF(101, 50) << true << std::optional<int>() << false;
        // Above or below the price area a sample is still selected by its x, but the pointer is
        // left out. Both borders, y 12 and y 148, still count as inside.
        QTest::newRow("top inset") << fiveMinutes << QPointF(25, 11) << false << std::optional<int>(1) << false;
        QTest::newRow("top of the prices") << fiveMinutes << QPointF(25, 12) << false << std::optional<int>(1) << true;
        QTest::newRow("bottom of the prices")
            << fiveMinutes << QPointF(25, 148) << false << std::optional<int>(1) << true;
        QTest::newRow("over the volume") << fiveMinutes << QPointF(25, 149) << false << std::optional<int>(1) << false;
        // 50 / 25 is slot 2, the absent 09:32. The index is empty, but there is still a target
        // because the pointer is over the prices.
        QTest::newRow("missing minute keeps the pointer")
            << QStringList{"09:30", "09:31", "09:33", "09:34"} << QPointF(50, 50) << false << std::optional<int>()
            << true;
        // 75 / 25 is slot 3, but with 09:32 absent, 09:33 is the third sample and has index 2.
        QTest::newRow("after a gap, the sample index")
            << QStringList{"09:30", "09:31", "09:33", "09:34"} << QPointF(75, 50) << false << std::optional<int>(2)
            << true;
    }

    void hoverSelectsTheNearestSlot()
    {
        QFETCH(QStringList, times);
        QFETCH(QPointF, at);
        QFETCH(bool, clears);
        QFETCH(std::optional<int>, index);
        QFETCH(bool, pointer);
        const IntradayPlotLayout layout(fiveOf(times), std::nullopt, true, plotSize);
        const std::optional<IntradayHoverTarget> target = intradayHoverTarget(layout, at);
        QCOMPARE(!target, clears);
        // An empty target has no fields to compare, and reading them would be undefined behaviour.
        if (!target)
            return;
        QCOMPARE(target->index, index);
        // The pointer comes back exactly as given; only the index snaps to a slot.
        QCOMPARE(target->pointer, pointer ? std::optional<QPointF>(at) : std::nullopt);
    }

    void endedHoverClears()
    {
        const IntradayPlotLayout layout(fiveOf(fiveMinutes), std::nullopt, true, plotSize);
        QVERIFY(!intradayHoverTarget(layout, std::nullopt));
    }

    void pointerPriceInvertsTheScale()
    {
        const IntradayPlotLayout layout(fiveOf(fiveMinutes), 10, true, plotSize);
        // Flat prices at the reference give the narrowest scale, 9.99 to 10.01, and 10.004 lies
        // off its centre, so a flipped or shifted inverse would show.
        QVERIFY(qAbs(layout.priceAt(layout.y(10.004)) - 10.004) < 1e-12);
        QCOMPARE(layout.priceAt(IntradayPlotLayout::top), layout.scale().upper());
    }
};

// No application object is needed for this arithmetic. The include that follows brings in the moc
// output, which a Q_OBJECT class defined in a source file requires.
QTEST_APPLESS_MAIN(TestIntradayPlotLayout)
#include "tst_intradayplotlayout.moc"
