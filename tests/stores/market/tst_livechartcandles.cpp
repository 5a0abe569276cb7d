/*
 * Feeds the same quotes to LiveChartCandles, which updates a drawn candle list in place, and to
 * ContractHistoryData::displayed, which builds the list anew, and requires equal bars after each
 * quote. Each side carries its own LiveCandleState, and the minute and hour cases compare those as
 * well. A second test repeats this for a long day history with a price adjustment.
 */
#include "CandleBuilders.h"
#include "QuoteBuilders.h"
#include "SessionBars.h"
#include "platform/FixedDate.h"
#include "stores/market/LiveChartCandles.h"

#include <QtTest>

namespace {

// Oldest first, one bar per calendar day up to 2024-05-07, the day before the quotes in
// adjustedDayCandles.
QList<Candle> dayBars(int count)
{
    QList<Candle> candles;
    const QDate last(2024, 5, 7);
    for (int i = count - 1; i >= 0; --i) {
        const double price = 10 + (i % 13);
        candles.append(bar(FixedDate::formatDay(last.addDays(-i)), price, price + 1, price - 1, price, 1000));
    }
    return candles;
}

// High and low stay at 3530 and 3490 unless `last` lies beyond them, so the quotes of one run
// differ only in time, price and volume.
Quote tick(const QString &symbol, const QString &stamp, double last, double volume)
{
    return quoteAt(symbol, stamp, last, 3500, std::max(3530.0, last), std::min(3490.0, last), volume);
}

} // namespace

// Redrawing only the newest bars must draw exactly what redrawing everything draws.
class TestLiveChartCandles : public QObject
{
    Q_OBJECT

private slots:
    void drawsWhatAFullRedrawDraws_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Period>("period");
        QTest::addColumn<bool>("withOlderAndMinutes");
        QTest::newRow("stock five minutes") << "sh600000" << Period::five << false;
        QTest::newRow("future five minutes, older contracts, minute repair") << "nf_RB2410" << Period::five << true;
        QTest::newRow("future hour bars") << "nf_RB2410" << Period::hour << true;
    }

    void drawsWhatAFullRedrawDraws()
    {
        QFETCH(QString, symbol);
        QFETCH(Period, period);
        QFETCH(bool, withOlderAndMinutes);
        const Instrument instrument{symbol, symbol};
        ContractHistoryData history;
        history.current = fiveMinuteSessionBars(100);
        // With fewer bars, redrawing the tip could cover most of the list and agreement would
        // prove little.
        QVERIFY(history.current.size() > 2 * LiveChartCandles::tipSize);
        if (withOlderAndMinutes) {
            history.older = {bar("2023-01-03 09:05:00", 1, 1, 1, 1), bar("2023-01-03 09:10:00", 2, 2, 2, 2)};
            for (int m = 31; m <= 37; ++m)
                history.minuteCandles.append(
                    bar(QStringLiteral("2024-05-07 10:%1:00").arg(m), 3500, 3502, 3499, 3501, 10));
        }

        LiveChartCandles chart;
        LiveCandleState live;
        LiveCandleState reference;
        QList<Candle> shown;
        // The fourth quote repeats the third; the last steps back from 10:41 to 10:40, with less
        // volume.
        const QList<Quote> quotes{tick(symbol, "2024-05-07 10:34:00", 3520, 5000),
                                  tick(symbol, "2024-05-07 10:36:10", 3521, 5100),
                                  tick(symbol, "2024-05-07 10:37:00", 3525, 5200),
                                  tick(symbol, "2024-05-07 10:37:00", 3525, 5200),
                                  tick(symbol, "2024-05-07 10:41:00", 3510, 5300),
                                  tick(symbol, "2024-05-07 10:40:00", 3511, 5250)};
        for (const Quote &quote : quotes) {
            // update changes the list in place, so the old one is kept to tell whether a change
            // was due.
            const QList<Candle> before = shown;
            const QList<Candle> expected = history.displayed(quote, instrument, period, reference);
            const bool changed = chart.update(shown, history, quote, instrument, period, live);
            QCOMPARE(shown, expected);
            QCOMPARE(changed, before != expected);
            QCOMPARE(live, reference);
        }

        // A list drawn by someone else is redrawn whole.
        shown = shown.first(10);
        QVERIFY(chart.update(shown, history, quotes.last(), instrument, period, live));
        QCOMPARE(shown, history.displayed(quotes.last(), instrument, period, reference));
    }

    void adjustedDayCandles()
    {
        const Instrument instrument{"sh600519", "贵州茅台"};
        ContractHistoryData history;
        history.current = dayBars(3000);
        StockAdjustment adjustment;
        // Prices before 2020-06-01 are halved, later ones stay. The 3000 bars begin in 2016 and so
        // span both stretches.
        adjustment.factors = {{"1900-01-01", 2, 0}, {"2020-06-01", 1, 0}};
        history.adjustment = adjustment;
        LiveChartCandles chart;
        LiveCandleState live;
        LiveCandleState reference;
        QList<Candle> shown;
        const QList<std::pair<double, bool>> steps{{30.0, true}, {31.0, true}, {31.0, false}};
        for (const auto &[last, changes] : steps) {
            const Quote quote = quoteAt("sh600519", "2024-05-08 10:00:00", last, 29, 32, 28, 500);
            QCOMPARE(chart.update(shown, history, quote, instrument, Period::day, live), changes);
            QCOMPARE(shown, history.displayed(quote, instrument, Period::day, reference));
        }
        // The oldest bar closes at 10 + 2999 % 13 = 19 and must be drawn at 9.5, far behind the
        // tip.
        QCOMPARE(shown.first().close, history.current.first().close / 2);
    }
};

QTEST_GUILESS_MAIN(TestLiveChartCandles)
#include "tst_livechartcandles.moc"
