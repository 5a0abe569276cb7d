/*
 * Checks the geometry, colours and spoken labels computed for the small intraday and candle
 * charts, without painting anything. Builders make a day of minutes or a list of candles,
 * `CompactChartShapes` turns them into coordinates for a given canvas, and the tests compare these
 * with values worked out by hand. Both charts keep 4 pixels free above and below, but only the
 * intraday chart widens its price range.
 */
#include "CandleBuilders.h"
#include "IntradayBuilders.h"
#include "market/theme/Palette.h"
#include "views/monitor/CompactChartShapes.h"

#include <QTest>

namespace {

const Instrument moutai{QStringLiteral("sh600519"), QStringLiteral("贵州茅台")};
const Instrument apple{QStringLiteral("gb_aapl"), QStringLiteral("苹果")};
// Intraday lines run from x = 2 to 198 and prices use y = 4 to 96, a height of 92. Y grows
// downwards, so the highest price has the smallest y.
const QSizeF canvas(200, 100);
// Where a flat range sits: the bottom inset plus the 5 % widening.
const double flatY = 100 - 4 - (100 - 8) / 22.0;

// Makes candles on consecutive dates from 1 April 2024, oldest first. High 12 and low 9 are the
// same in all of them, so the price range does not depend on the count.
QList<Candle> days(int count, double open = 10, double close = 11)
{
    QList<Candle> candles;
    for (int i = 0; i < count; ++i)
        candles.append(bar(QDate(2024, 4, 1).addDays(i).toString(Qt::ISODate), open, 12, 9, close));
    return candles;
}

} // namespace

class TestCompactChartShapes : public QObject
{
    Q_OBJECT

private slots:
    // For a flat price of 100 the range is stretched to the least span, 0.02. Widened by 0.001
    // each way it spans 0.022, which puts the price 1/22 of the height above the bottom: 96 - 92 /
    // 22 is about 91.82.
    void equalPriceAndReferenceSitOnOneLineNearTheBottom()
    {
        const auto shape = CompactChartShapes::intraday(dayOf("2024-05-08", {minuteAt("09:30", 100)}), moutai, 100, canvas);
        // A failed QVERIFY leaves the test, so the optionals are not dereferenced when empty.
        QVERIFY(shape.referenceY && shape.lastY);
        QCOMPARE(*shape.referenceY, flatY);
        QCOMPARE(*shape.lastY, flatY);
        // One sample: no segment to stroke, but the last-price line.
        QCOMPARE(shape.line.size(), 1);
        QCOMPARE(shape.colour, Palette::muted());
        QCOMPARE(CompactChartShapes::minimumSpan(100), 0.02);
        // The least span has a floor of 0.01, so a negative price still gives a usable, positive
        // range.
        QCOMPARE(CompactChartShapes::minimumSpan(-3), 0.01);
    }

    void aReferenceWithoutPointsDrawsOnlyTheDashedLine()
    {
        const auto shape = CompactChartShapes::intraday(dayOf("2024-05-08", {}), moutai, 100, canvas);
        QVERIFY(shape.referenceY);
        QCOMPARE(*shape.referenceY, flatY);
        QVERIFY(shape.line.isEmpty());
        QCOMPARE(shape.lastY, std::nullopt);
        QCOMPARE(shape.colour, Palette::muted());
    }

    void theLineSpansTheWholeDayAndTakesTheColourOfTheMove()
    {
        // The two samples are the first and last minute of the trading day, so they must land on
        // the left and right insets.
        const auto series = dayOf("2024-05-08", {minuteAt("09:30", 10), minuteAt("15:00", 12)});
        const auto rising = CompactChartShapes::intraday(series, moutai, 11, canvas);
        QCOMPARE(rising.line.first().x(), 2.0);
        QCOMPARE(rising.line.last().x(), 198.0);
        // 10 … 12, widened by 0.1 each way.
        QCOMPARE(rising.line.first().y(), (1 - 0.1 / 2.2) * 92 + 4);
        // The range is 9.9 to 12.1. Price 12 lies 2.1 above its bottom, so y is about 8.18, while
        // price 10 lies 0.1 above it, at about 91.82.
        QCOMPARE(rising.line.last().y(), (1 - 2.1 / 2.2) * 92 + 4);
        QCOMPARE(rising.colour, Palette::red());
        // The colour compares the last price with the reference: 12 is above 11, so red, and below
        // 13, so green.
        QCOMPARE(CompactChartShapes::intraday(series, moutai, 13, canvas).colour, Palette::green());
        // Without a reference: cyan, the range from the prices alone.
        const auto plain = CompactChartShapes::intraday(series, moutai, std::nullopt, canvas);
        QCOMPARE(plain.colour, Palette::cyan());
        QCOMPARE(plain.referenceY, std::nullopt);
        QCOMPARE(plain.line.first().y(), (1 - 0.1 / 2.2) * 92 + 4);
        QCOMPARE(plain.lastY, std::optional(plain.line.last().y()));
    }

    // The canvas is divided into 20 slots however few candles there are. At 200 pixels a slot is
    // 10 wide, so centres lie at 5, 15 and so on up to 45 for the fifth candle.
    void fewCandlesFillTheirSlotsFromTheLeftAndManyShowTheNewest20()
    {
        const auto five = CompactChartShapes::candles(days(5), canvas);
        QCOMPARE(five.size(), 5);
        QCOMPARE(five.first().x, 5.0);
        QCOMPARE(five.last().x, 45.0);
        QVERIFY(five.last().body.right() <= canvas.width() / 4);
        // The body takes 60 % of its slot: 0.6 × 10 = 6.
        QCOMPARE(five.first().body.width(), 6.0);
        QCOMPARE(five.first().colour, Palette::red());
        // The high of 12 and the low of 9 are the whole range, so the wicks touch both insets
        // exactly.
        QCOMPARE(five.first().highY, 4.0);
        QCOMPARE(five.first().lowY, 96.0);

        const QList<Candle> thirty = days(30);
        const QList<Candle> shown = CompactChartShapes::shownCandles(thirty);
        QCOMPARE(shown.size(), 20);
        // Of 30 candles the 10 oldest are dropped, so the first one shown is index 10 and the
        // order stays oldest first.
        QCOMPARE(shown.first().time, thirty.at(10).time);
        QCOMPARE(shown.last().time, thirty.last().time);
        QCOMPARE(CompactChartShapes::shownCandles(days(5)).size(), 5);
    }

    void flatCandlesKeepAVisibleBody()
    {
        const auto doji = CompactChartShapes::candles({bar("2024-05-08", 10, 12, 9, 10)}, canvas);
        // Open equals close, which would give a body of no height; it is raised to one pixel.
        QCOMPARE(doji.first().body.height(), 1.0);
        QCOMPARE(doji.first().colour, Palette::muted());
        // Here the whole range is zero. The positions must still be finite, and they fall on the
        // bottom inset.
        const auto flat = CompactChartShapes::candles({bar("2024-05-08", 10, 10, 10, 10), bar("2024-05-09", 10, 10, 10, 10)},
                                                      canvas);
        for (const auto &candle : flat) {
            QCOMPARE(candle.highY, 96.0);
            QCOMPARE(candle.lowY, 96.0);
            QCOMPARE(candle.body.top(), 96.0);
        }
        // Narrow canvases still draw a body a pixel wide.
        QCOMPARE(CompactChartShapes::candles(days(1), QSizeF(20, 50)).first().body.width(), 1.0);
    }

    void theChartsReadTheirLatestValues()
    {
        const auto series = dayOf("2024-05-08", {minuteAt("09:30", 10.4), minuteAt("09:31", 10.52)});
        QCOMPARE(CompactChartShapes::intradayLabel(series, moutai), QStringLiteral("当日分时，最新价格 10.52"));
        // An empty day still gets a label, with a dash for the price. The wording also depends on
        // the instrument: the US stock's label speaks of the regular session.
        QCOMPARE(CompactChartShapes::intradayLabel(dayOf("2024-05-08", {}), apple),
                 QStringLiteral("常规交易时段分时，最新价格 —"));
        QCOMPARE(CompactChartShapes::candleLabel(CompactChartShapes::shownCandles(days(25, 10, 10.5))),
                 QStringLiteral("最近 20 根日 K，最新收盘价 10.50"));
    }
};

// No application object is needed, since nothing here creates a widget or runs an event loop.
QTEST_APPLESS_MAIN(TestCompactChartShapes)
#include "tst_compactchartshapes.moc"
