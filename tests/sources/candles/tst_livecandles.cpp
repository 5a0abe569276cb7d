/*
 * Checks how a live quote is laid over downloaded candles in day, week and minute charts. The
 * table-driven cases use LiveCandles::merge, where the result follows from the arguments alone.
 * The state cases call merge repeatedly on one LiveCandleState, which carries the newest quote and
 * a tail of live bars per period from call to call, so the order of calls matters and later
 * expectations contain prices from earlier quotes. The last cases cover LiveMinuteTail directly:
 * how it overlays a download and how many bars it keeps.
 */
#include "CandleBuilders.h"
#include "QuoteBuilders.h"
#include "platform/FixedDate.h"
#include "sources/candles/LiveCandleState.h"
#include "sources/candles/LiveCandles.h"
#include "sources/candles/LiveMinuteTail.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Bars at 10 with volume 10 at the given times of one day.
QList<Candle> session(const QString &day, const QStringList &clocks)
{
    // Bars keep the order of the clocks given; nothing is sorted, so callers list them in
    // ascending order.
    QList<Candle> result;
    for (const QString &clock : clocks)
        result.append(bar(day + u' ' + clock, 10, 10, 10, 10, 10));
    return result;
}

// The session figures most cases share; a case names the ones it is about.
Quote quote(const QString &symbol, const QString &stamp, double last, double volume = 1200, double open = 10,
            double high = 10.8, double low = 9.9)
{
    // The price and volume that cases vary come early in this helper, so the arguments are put
    // back into the order open, high, low, volume here.
    return quoteAt(symbol, stamp, last, open, high, low, volume);
}

Instrument instrument(const QString &symbol)
{
    return Instrument{symbol, symbol};
}

// Comparisons with NaN are false, so a check such as "volume < 0" lets it through; that is why it
// gets rows of its own.
const double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

class TestLiveCandles : public QObject
{
    Q_OBJECT

private slots:
    void dayChart_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QList<Candle>>("candles");
        QTest::addColumn<Quote>("quote");
        QTest::addColumn<QList<Candle>>("expected");

        const Candle may3 = bar("2024-05-03", 9.5, 9.9, 9.4, 9.8, 900);
        const Candle may6 = bar("2024-05-06", 9.8, 10.2, 9.7, 10, 800);
        const QList<Candle> history{may3, may6};
        const QString sh = QStringLiteral("sh600000");
        // Carries the default session figures: open 10, high 10.8, low 9.9 and volume 1200.
        const Quote afternoon = quote(sh, "2024-05-06 14:30:00", 10.5);

        // The day bar is replaced, not widened: the downloaded open 9.8 and low 9.7 give way to 10
        // and 9.9 from the quote.
        QTest::newRow("quote of the newest day") << sh << history << afternoon
                                                 << QList<Candle>{may3, bar("2024-05-06", 10, 10.8, 9.9, 10.5, 1200)};
        QTest::newRow("quote of a new day") << sh << QList<Candle>{may3} << afternoon
                                            << QList<Candle>{may3, bar("2024-05-06", 10, 10.8, 9.9, 10.5, 1200)};
        QTest::newRow("first bar") << sh << QList<Candle>{} << afternoon
                                   << QList<Candle>{bar("2024-05-06", 10, 10.8, 9.9, 10.5, 1200)};
        // A quote older than the newest bar is dropped, not inserted before it.
        QTest::newRow("older day") << sh << QList<Candle>{may3} << quote(sh, "2024-05-02 14:30:00", 10.5)
                                   << QList<Candle>{may3};
        // A last price outside the session range stretches the range: the high goes from 10.8 to
        // 11. This differs from the rows below, where the open contradicts the high or low and the
        // whole quote is refused.
        QTest::newRow("last above the high") << sh << history << quote(sh, "2024-05-06 14:30:00", 11)
                                             << QList<Candle>{may3, bar("2024-05-06", 10, 11, 9.9, 11, 1200)};
        QTest::newRow("last below the low") << sh << history << quote(sh, "2024-05-06 14:30:00", 9.5)
                                            << QList<Candle>{may3, bar("2024-05-06", 10, 10.8, 9.5, 9.5, 1200)};
        QTest::newRow("low above open") << sh << history << quote(sh, "2024-05-06 14:30:00", 10.5, 1200, 10, 10.8, 10.2)
                                        << history;
        QTest::newRow("open above high") << sh << history << quote(sh, "2024-05-06 14:30:00", 10.5, 1200, 11, 10.8, 9.9)
                                         << history;
        QTest::newRow("volume below 0") << sh << history << quote(sh, "2024-05-06 14:30:00", 10.5, -1) << history;
        QTest::newRow("volume not finite") << sh << history << quote(sh, "2024-05-06 14:30:00", 10.5, notANumber) << history;
        // Low 0, open 0 and high 10.8 are in a consistent order, so it has to be the zero price
        // itself that rules this quote out.
        QTest::newRow("open 0") << sh << history << quote(sh, "2024-05-06 14:30:00", 10.5, 1200, 0, 10.8, 0) << history;
        QTest::newRow("last 0") << sh << history << quote(sh, "2024-05-06 14:30:00", 0) << history;
        QTest::newRow("last NaN") << sh << history << quote(sh, "2024-05-06 14:30:00", notANumber) << history;
        QTest::newRow("another symbol") << sh << history << quote("sh600001", "2024-05-06 14:30:00", 10.5) << history;
        // Hour 24 is out of range, so the quote cannot be assigned to a day.
        QTest::newRow("unreadable stamp") << sh << history << quote(sh, "2024-05-06 24:30:00", 10.5) << history;
        // The downloaded bar names the contract nf_RB2405, but the replaced day bar carries
        // nf_RB0. Minute charts do the opposite and keep the contract, see "new bar keeps the
        // contract".
        QTest::newRow("stitched history takes the instrument's symbol")
            << "nf_RB0" << QList<Candle>{bar("2024-05-06", 3500, 3510, 3490, 3505, 10, "nf_RB2405")}
            << quote("nf_RB0", "2024-05-06 14:30:00", 3520, 900, 3500, 3530, 3480)
            << QList<Candle>{bar("2024-05-06", 3500, 3530, 3480, 3520, 900, "nf_RB0")};
        // Shanghai 03:30 is 15:30 of the previous day in New York.
        QTest::newRow("US day follows New York") << "gb_aapl" << history
                                                 << quote("gb_aapl", "2024-05-07 03:30:00", 10.5)
                                                 << QList<Candle>{may3, bar("2024-05-06", 10, 10.8, 9.9, 10.5, 1200)};

        const QString nf = QStringLiteral("nf_RB2410");
        const Candle rb6 = bar("2024-05-06", 3500, 3510, 3490, 3505, 500);
        const Candle rbNight = bar("2024-05-06 夜盘", 3505, 3512, 3500, 3508, 100);
        // Prices and volume are the same for each stamp, so the differences between the futures
        // rows come from the time alone.
        const auto rbQuote = [&](const QString &stamp) { return quote(nf, stamp, 3520, 700, 3506, 3525, 3501); };
        // `night` and `may7` differ just in their time label, which shows which session a quote
        // was assigned to.
        const Candle night = bar("2024-05-06 夜盘", 3506, 3525, 3501, 3520, 700);
        const Candle may7 = bar("2024-05-07", 3506, 3525, 3501, 3520, 700);
        QTest::newRow("night session opens its own bar") << nf << QList<Candle>{rb6} << rbQuote("2024-05-06 21:05:00")
                                                         << QList<Candle>{rb6, night};
        // At 00:30 the calendar says 7 May, but the bar is still labelled with the evening of 6
        // May.
        QTest::newRow("after midnight belongs to the evening") << nf << QList<Candle>{rb6} << rbQuote("2024-05-07 00:30:00")
                                                               << QList<Candle>{rb6, night};
        QTest::newRow("05:59 still night") << nf << QList<Candle>{rb6} << rbQuote("2024-05-07 05:59:59")
                                           << QList<Candle>{rb6, night};
        // Together with the row above this fixes the boundary: 05:59:59 is night, 06:00:00 is day.
        // The next row fixes the other end at 20:00:00.
        QTest::newRow("06:00 is the day") << nf << QList<Candle>{rb6} << rbQuote("2024-05-07 06:00:00")
                                          << QList<Candle>{rb6, may7};
        QTest::newRow("20:00 already night") << nf << QList<Candle>{rb6} << rbQuote("2024-05-06 20:00:00")
                                             << QList<Candle>{rb6, night};
        QTest::newRow("night bar updated") << nf << QList<Candle>{rb6, rbNight} << rbQuote("2024-05-07 00:30:00")
                                           << QList<Candle>{rb6, night};
        // The night bar stays as downloaded and the day gets a bar of its own after it.
        QTest::newRow("morning opens the day") << nf << QList<Candle>{rb6, rbNight} << rbQuote("2024-05-07 09:05:00")
                                               << QList<Candle>{rb6, rbNight, may7};
        QTest::newRow("morning without a night bar") << nf << QList<Candle>{rb6} << rbQuote("2024-05-07 09:05:00")
                                                     << QList<Candle>{rb6, may7};
        // Quote and night bar share the date 6 May, but the afternoon comes before the evening.
        // The quote changes neither the night bar nor the day bar in front of it.
        QTest::newRow("day quote older than the night bar")
            << nf << QList<Candle>{rb6, rbNight} << rbQuote("2024-05-06 14:59:00") << QList<Candle>{rb6, rbNight};

        const QString hf = QStringLiteral("hf_CL");
        const Candle cl6 = bar("2024-05-06", 78, 79, 77, 78.5, 500);
        // For this symbol a quote may update the newest bar but not add one: neither a later day
        // nor an empty chart gets a bar.
        QTest::newRow("overseas future never opens a day") << hf << QList<Candle>{cl6}
                                                           << quote(hf, "2024-05-07 10:00:00", 78.8, 300, 78, 79, 77.5)
                                                           << QList<Candle>{cl6};
        QTest::newRow("overseas future without bars") << hf << QList<Candle>{}
                                                      << quote(hf, "2024-05-07 10:00:00", 78.8, 300, 78, 79, 77.5)
                                                      << QList<Candle>{};
        // The last price 79.5 lifts the high above the quoted 79, and volume 0 counts as not
        // given, so the 500 of the bar remains.
        QTest::newRow("overseas volume 0 keeps the bar's") << hf << QList<Candle>{cl6}
                                                           << quote(hf, "2024-05-06 22:00:00", 79.5, 0, 78, 79, 77.5)
                                                           << QList<Candle>{bar("2024-05-06", 78, 79.5, 77.5, 79.5, 500)};
        QTest::newRow("overseas volume given") << hf << QList<Candle>{cl6}
                                               << quote(hf, "2024-05-06 22:00:00", 78.8, 300, 78, 79, 77.5)
                                               << QList<Candle>{bar("2024-05-06", 78, 79, 77.5, 78.8, 300)};
    }

    void dayChart()
    {
        QFETCH(QString, symbol);
        QFETCH(QList<Candle>, candles);
        // This local hides the quote() helper for the rest of the function.
        QFETCH(Quote, quote);
        QFETCH(QList<Candle>, expected);
        QCOMPARE(LiveCandles::merge(candles, quote, instrument(symbol), Period::day), expected);
    }

    void weekChartFoldsTheMergedDays()
    {
        // Monday to Wednesday come from the history and Thursday from the quote. The week opens at
        // 10, its high is 11 from the quote, its low 9.8 from Monday, its close 10.9 and its
        // volume 3 * 100 + 400 = 700.
        const QList<Candle> days{bar("2024-05-06", 10, 10.4, 9.8, 10.2, 100), bar("2024-05-07", 10.2, 10.5, 10, 10.3, 100),
                                 bar("2024-05-08", 10.3, 10.6, 10.1, 10.4, 100)};
        const auto weeks = LiveCandles::merge(days, quote("sh600000", "2024-05-09 14:00:00", 10.9, 400, 10.4, 11, 10.3),
                                              instrument("sh600000"), Period::week);
        QCOMPARE(weeks, QList<Candle>{bar("2024-05-06", 10, 11, 9.8, 10.9, 700)});
        // Folding into weeks happens without a quote as well.
        QCOMPARE(LiveCandles::merge(days, std::nullopt, instrument("sh600000"), Period::week).size(), 1);
    }

    void minuteChart_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Period>("period");
        QTest::addColumn<QList<Candle>>("candles");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QList<Candle>>("expected");

        const QString sh = QStringLiteral("sh600000");
        // Minute bars are stamped with their end: the 10:35 bar covers the time after 10:30:00 up
        // to 10:35:00.
        const Candle b1030 = bar("2024-05-07 10:30:00", 10, 10.2, 9.9, 10.1, 50);
        const Candle b1035 = bar("2024-05-07 10:35:00", 10.1, 10.3, 10, 10.2, 40);
        const QList<Candle> today{b1030, b1035};
        // The earlier day tells which bar times exist. After 10:35 it has 10:40 here, but 11:00 in
        // `gap`.
        const QList<Candle> knowsSlot = session("2024-05-06", {"10:30:00", "10:35:00", "10:40:00"}) + today;
        const QList<Candle> gap = session("2024-05-06", {"10:30:00", "10:35:00", "11:00:00"}) + today;
        // A new bar starts with the last price in all four places and volume 0, since the quote
        // gives the volume of the session, not of the bar.
        const auto fresh = [](const QString &time) { return bar(time, 10.5, 10.5, 10.5, 10.5, 0); };

        // 10:33:20 lies in the 10:35 bar, so the close becomes 10.5 and the high rises from 10.3
        // to 10.5. Low and volume stay.
        QTest::newRow("inside the newest bar") << sh << Period::five << today << "2024-05-07 10:33:20"
                                               << QList<Candle>{b1030, bar("2024-05-07 10:35:00", 10.1, 10.5, 10, 10.5, 40)};
        // The start of a span is exclusive: 10:30:00 still belongs to the bar before the newest
        // one, which a quote no longer changes.
        QTest::newRow("on the previous bar's end") << sh << Period::five << today << "2024-05-07 10:30:00" << today;
        // With no previous bar to mark the start, the span is one period long: 10:35 minus five
        // minutes, so 10:30:01 is inside and 10:30:00 in the next row is not.
        QTest::newRow("single bar, within its span")
            << sh << Period::five << QList<Candle>{b1035} << "2024-05-07 10:30:01"
            << QList<Candle>{bar("2024-05-07 10:35:00", 10.1, 10.5, 10, 10.5, 40)};
        QTest::newRow("single bar, before its span") << sh << Period::five << QList<Candle>{b1035}
                                                     << "2024-05-07 10:30:00" << QList<Candle>{b1035};
        QTest::newRow("next slot known from an earlier day") << sh << Period::five << knowsSlot << "2024-05-07 10:36:10"
                                                             << knowsSlot + QList<Candle>{fresh("2024-05-07 10:40:00")};
        // The next known slot, 11:00, is 23 min 50 s away, more than a five-minute bar can cover,
        // so no bar is added.
        QTest::newRow("next known slot too far") << sh << Period::five << gap << "2024-05-07 10:36:10" << gap;
        // The time has no seconds and cannot be read as a stamp, so there is nothing to measure
        // the quote against and the bars come back unchanged.
        QTest::newRow("unreadable newest time") << sh << Period::five << QList<Candle>{bar("2024-05-07 10:35", 1, 1, 1, 1)}
                                                << "2024-05-07 10:36:10"
                                                << QList<Candle>{bar("2024-05-07 10:35", 1, 1, 1, 1)};
        QTest::newRow("no bars") << sh << Period::five << QList<Candle>{} << "2024-05-07 10:36:10" << QList<Candle>{};

        const QList<Candle> morning = session("2024-05-06", {"11:25:00", "11:30:00", "13:05:00", "13:10:00"})
                                      + session("2024-05-07", {"11:25:00", "11:30:00"});
        // The slot after 11:30 is 13:05, four minutes ahead of the quote. At 12:00 in the next row
        // it is 65 minutes ahead and nothing opens.
        QTest::newRow("lunch break ends at 13:05") << sh << Period::five << morning << "2024-05-07 13:01:00"
                                                   << morning + QList<Candle>{fresh("2024-05-07 13:05:00")};
        QTest::newRow("quote during lunch") << sh << Period::five << morning << "2024-05-07 12:00:00" << morning;

        const QList<Candle> hours = session("2024-05-06", {"10:30:00", "11:30:00", "14:00:00", "15:00:00"})
                                    + session("2024-05-07", {"10:30:00", "11:30:00"});
        // The next slot is two hours ahead, more than the period, and still opens: the limit of
        // one period seen in the shorter charts does not hold for the hour chart.
        QTest::newRow("hour chart across lunch") << sh << Period::hour << hours << "2024-05-07 12:00:00"
                                                 << hours + QList<Candle>{fresh("2024-05-07 14:00:00")};
        const QList<Candle> closed = hours + session("2024-05-07", {"14:00:00", "15:00:00"});
        // The earlier day knows no slot after 15:00, so a quote after the close adds nothing.
        QTest::newRow("hour chart after the close") << sh << Period::hour << closed << "2024-05-07 15:10:00" << closed;
        const QList<Candle> afternoon = session("2024-05-07", {"11:30:00", "14:00:00"});
        // The span begins at the end of the previous bar, 11:30, not one hour before 14:00. A
        // quote at 12:00 therefore raises the newest bar to 10.5.
        QTest::newRow("hour bar after lunch takes a lunch quote")
            << sh << Period::hour << afternoon << "2024-05-07 12:00:00"
            << QList<Candle>{afternoon[0], bar("2024-05-07 14:00:00", 10, 10.5, 10, 10.5, 10)};

        // After 10:30 the known slot is 11:00. The limit is 15 * 60 = 900 s: 1000 s ahead is too
        // far, 840 s is near enough.
        const QList<Candle> quarters = session("2024-05-06", {"10:30:00", "11:00:00"}) + session("2024-05-07", {"10:30:00"});
        QTest::newRow("fifteen minutes, 1000 s before the next slot")
            << sh << Period::fifteen << quarters << "2024-05-07 10:43:20" << quarters;
        QTest::newRow("fifteen minutes, 840 s before the next slot")
            << sh << Period::fifteen << quarters << "2024-05-07 10:46:00"
            << quarters + QList<Candle>{fresh("2024-05-07 11:00:00")};

        // The search for a slot wraps round the day: after 23:55 comes 00:00, and the new bar must
        // carry the date of the following day.
        const QList<Candle> late = session("2024-05-06", {"00:00:00", "23:50:00", "23:55:00"});
        QTest::newRow("slot after midnight") << "nf_RB2410" << Period::five << late << "2024-05-06 23:58:00"
                                             << late + QList<Candle>{fresh("2024-05-07 00:00:00")};
        QList<Candle> stitched = knowsSlot;
        stitched.last().sourceSymbol = QStringLiteral("nf_RB2405");
        // The new bar takes its contract from the bar before it, not from the instrument.
        Candle stitchedFresh = fresh("2024-05-07 10:40:00");
        stitchedFresh.sourceSymbol = QStringLiteral("nf_RB2405");
        QTest::newRow("new bar keeps the contract") << "nf_RB0" << Period::five << stitched << "2024-05-07 10:36:10"
                                                    << stitched + QList<Candle>{stitchedFresh};
        // Shanghai 22:33:20 is 10:33:20 in New York (daylight time).
        QTest::newRow("US chart in New York time") << "gb_aapl" << Period::five << today << "2024-05-07 22:33:20"
                                                   << QList<Candle>{b1030, bar("2024-05-07 10:35:00", 10.1, 10.5, 10, 10.5, 40)};
    }

    void minuteChart()
    {
        QFETCH(QString, symbol);
        QFETCH(Period, period);
        QFETCH(QList<Candle>, candles);
        QFETCH(QString, stamp);
        QFETCH(QList<Candle>, expected);
        // The quote also carries session figures such as high 10.8 and volume 1200. They must not
        // reach a minute bar, which takes just the last price 10.5.
        QCOMPARE(LiveCandles::merge(candles, quote(symbol, stamp, 10.5), instrument(symbol), period), expected);
    }

    void heldQuoteWinsOverAnOlderOne()
    {
        const QString sh = QStringLiteral("sh600000");
        const QList<Candle> history = session("2024-05-07", {"10:30:00", "10:35:00"});
        LiveCandleState state;
        const Quote newer = quote(sh, "2024-05-07 10:34:00", 10.6);
        // The drawn bars do not matter here; the call makes the state hold the newer quote.
        state.merge(history, newer, instrument(sh), Period::five, std::nullopt);

        // This quote is a minute older than the held one, so the held quote is drawn again and the
        // price 10.1 leaves no trace.
        auto drawn = state.merge(history, quote(sh, "2024-05-07 10:33:00", 10.1), instrument(sh), Period::five, std::nullopt);
        QCOMPARE(drawn.last(), bar("2024-05-07 10:35:00", 10, 10.6, 10, 10.6, 10));
        QCOMPARE(state.latestQuote, newer);

        // An equal stamp replaces; the live high survives through the tail.
        drawn = state.merge(history, quote(sh, "2024-05-07 10:34:00", 10.4), instrument(sh), Period::five, std::nullopt);
        // The close follows the replacement down to 10.4, but the high of 10.6 was really traded
        // and stays.
        QCOMPARE(drawn.last(), bar("2024-05-07 10:35:00", 10, 10.6, 10, 10.4, 10));
        QCOMPARE(state.latestQuote->last, 10.4);
    }

    void liveBarLastsUntilTheHistoryHasIt()
    {
        const QString sh = QStringLiteral("sh600000");
        // The 10:40 bar of the earlier day makes that slot known, so a quote after 10:35 can open
        // it.
        const QList<Candle> history = session("2024-05-06", {"10:40:00"}) + session("2024-05-07", {"10:30:00", "10:35:00"});
        LiveCandleState state;
        auto drawn = state.merge(history, quote(sh, "2024-05-07 10:36:10", 10.5), instrument(sh), Period::five, std::nullopt);
        QCOMPARE(drawn.last(), bar("2024-05-07 10:40:00", 10.5, 10.5, 10.5, 10.5, 0));

        drawn = state.merge(history, quote(sh, "2024-05-07 10:37:00", 10.7), instrument(sh), Period::five, std::nullopt);
        // One more than the history, not two: the second quote goes into the live bar opened by
        // the first, although the history still lacks it.
        QCOMPARE(drawn.size(), history.size() + 1);
        QCOMPARE(drawn.last(), bar("2024-05-07 10:40:00", 10.5, 10.7, 10.5, 10.7, 0));
        drawn = state.merge(history, quote(sh, "2024-05-07 10:37:30", 10.3), instrument(sh), Period::five, std::nullopt);
        // Open 10.5 is from the first quote, high 10.7 from the second, low and close 10.3 from
        // the third.
        QCOMPARE(drawn.last(), bar("2024-05-07 10:40:00", 10.5, 10.7, 10.3, 10.3, 0));

        // The download now has the bar; live extremes it missed are kept, its volume is taken.
        const QList<Candle> reloaded = history + QList<Candle>{bar("2024-05-07 10:40:00", 10.5, 10.6, 10.4, 10.6, 300)};
        drawn = state.merge(reloaded, quote(sh, "2024-05-07 10:38:00", 10.55), instrument(sh), Period::five, std::nullopt);
        QCOMPARE(drawn.size(), reloaded.size());
        // Downloaded high 10.6 and low 10.4 are widened to the live 10.7 and 10.3, the close is
        // the quote's 10.55 and the volume is the downloaded 300.
        QCOMPARE(drawn.last(), bar("2024-05-07 10:40:00", 10.5, 10.7, 10.3, 10.55, 300));
        // The tail now holds just this merged bar, not the finished bars before it.
        QCOMPARE(state.intervals.at(Period::five).tail, QList<Candle>{drawn.last()});
    }

    void unusableQuoteKeepsTheFiveMinuteTail()
    {
        const QString sh = QStringLiteral("sh600000");
        const QList<Candle> history = session("2024-05-06", {"10:40:00"}) + session("2024-05-07", {"10:30:00", "10:35:00"});
        LiveCandleState state;
        const auto live = state.merge(history, quote(sh, "2024-05-07 10:36:10", 10.5), instrument(sh), Period::five,
                                      std::nullopt);
        // A full copy, so the comparison at the end shows that neither unusable quote altered the
        // state in any compared field.
        const LiveCandleState before = state;
        // The quote is newer and higher, but it belongs to another symbol, so the live bar is
        // drawn as before.
        QCOMPARE(state.merge(history, quote("sh600001", "2024-05-07 10:37:00", 11), instrument(sh), Period::five,
                             std::nullopt),
                 live);
        QCOMPARE(state.merge(history, std::nullopt, instrument(sh), Period::five, std::nullopt), live);
        QCOMPARE(state, before);
    }

    void unusableQuoteResetsOtherCharts()
    {
        const QString sh = QStringLiteral("sh600000");
        const QList<Candle> history = session("2024-05-06", {"14:00:00"}) + session("2024-05-07", {"10:30:00", "11:30:00"});
        LiveCandleState state;
        // 13:10 falls before the known 14:00 slot, so the hour chart gains one live bar for the
        // reset below to remove.
        QCOMPARE(state.merge(history, quote(sh, "2024-05-07 13:10:00", 10.5), instrument(sh), Period::hour, std::nullopt)
                     .size(),
                 history.size() + 1);
        QVERIFY(!state.intervals.empty());
        // Set by hand with marker values, because only its survival matters here.
        state.openingTrade = LiveCandleState::OpeningTrade{"x", "y", 1};

        // A last price of 0 makes the quote unusable. Where the five-minute chart would keep its
        // live bar, the hour chart falls back to the plain history and forgets the held quote and
        // the tails.
        QCOMPARE(state.merge(history, quote(sh, "2024-05-07 13:20:00", 0), instrument(sh), Period::hour, std::nullopt),
                 history);
        QCOMPARE(state.symbol, sh);
        QVERIFY(!state.latestQuote);
        QVERIFY(state.intervals.empty());
        QVERIFY(state.supplementedIntervals.empty());
        QVERIFY(state.openingTrade); // only a new instrument clears it
    }

    void selectResetsOnlyForAnotherInstrument()
    {
        LiveCandleState state;
        state.merge(session("2024-05-07", {"10:30:00", "10:35:00"}), quote("sh600000", "2024-05-07 10:34:00", 10.5),
                    instrument("sh600000"), Period::five, std::nullopt);
        // This field and the next are filled by hand so that the comparisons below cover them too.
        state.supplementedIntervals.insert(Period::five);
        state.openingTrade = LiveCandleState::OpeningTrade{"x", "y", 1};
        const LiveCandleState held = state;
        state.select(instrument("sh600000"));
        QCOMPARE(state, held);

        state.select(instrument("sh600001"));
        // Equal to a new state except for the symbol, so switching instruments must leave nothing
        // behind.
        LiveCandleState expected;
        expected.symbol = QStringLiteral("sh600001");
        QCOMPARE(state, expected);
    }

    void openingTrade_data()
    {
        QTest::addColumn<QString>("secondStamp");
        QTest::addColumn<double>("secondVolume");
        QTest::addColumn<double>("thirdLast");
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<bool>("drawn");

        // The newest bar ends at 10:35:00 and the first quote is from 10:34:58. The second comes 4
        // s later, just past the end, with the volume up from 1000 to 1010, and is recorded as a
        // possible opening trade.
        QTest::newRow("confirmed at another price") << "2024-05-07 10:35:02" << 1010.0 << 3503.0 << true << true;
        // The trade is recorded, but a third quote at the same 3502 does not bring the bar onto
        // the chart; the price has to move.
        QTest::newRow("confirmed at the same price") << "2024-05-07 10:35:02" << 1010.0 << 3502.0 << true << false;
        // Six seconds between the quotes are too many to take the second one as the opening trade;
        // four were accepted above.
        QTest::newRow("6 s after the previous quote") << "2024-05-07 10:35:04" << 1010.0 << 3503.0 << false << false;
        // Without a rise in volume no trade took place between the quotes, so there is nothing to
        // record.
        QTest::newRow("volume unchanged") << "2024-05-07 10:35:02" << 1000.0 << 3503.0 << false << false;
    }

    void openingTrade()
    {
        QFETCH(QString, secondStamp);
        QFETCH(double, secondVolume);
        QFETCH(double, thirdLast);
        QFETCH(bool, recorded);
        QFETCH(bool, drawn);

        const QString nf = QStringLiteral("nf_RB2410");
        const QList<Candle> history{bar("2024-05-07 10:30:00", 3495, 3500, 3490, 3498, 80),
                                    bar("2024-05-07 10:35:00", 3498, 3501, 3496, 3500, 60)};
        // The minute bars end at 10:35 as well, and the history has no earlier day to name a 10:40
        // slot. A bar after 10:35 can therefore come from the opening trade alone.
        QList<Candle> minutes;
        for (const char *clock : {"10:31:00", "10:32:00", "10:33:00", "10:34:00", "10:35:00"})
            minutes.append(bar(QStringLiteral("2024-05-07 ") + QLatin1String(clock), 3498, 3501, 3496, 3500, 12));
        // The first merge below supplies the earlier quote that the second is measured against in
        // time and volume.
        LiveCandleState state;
        state.merge(history, quote(nf, "2024-05-07 10:34:58", 3500, 1000), instrument(nf), Period::five, minutes);

        auto result = state.merge(history, quote(nf, secondStamp, 3502, secondVolume), instrument(nf), Period::five, minutes);
        // Even a recorded trade is not drawn yet; it waits for a further quote.
        QCOMPARE(result.last().time, QString("2024-05-07 10:35:00"));
        // The record names the end of the bar to open, 10:35 plus five minutes, then the stamp and
        // the price of the second quote.
        const std::optional<LiveCandleState::OpeningTrade> trade =
            recorded ? std::optional(LiveCandleState::OpeningTrade{"2024-05-07 10:40:00", secondStamp, 3502}) : std::nullopt;
        QCOMPARE(state.openingTrade, trade);

        result = state.merge(history, quote(nf, "2024-05-07 10:35:05", thirdLast, secondVolume + 5), instrument(nf),
                             Period::five, minutes);
        if (drawn) {
            // The bar opens at the recorded 3502, not at the third quote's 3503, which becomes
            // high and close.
            QCOMPARE(result.last(), bar("2024-05-07 10:40:00", 3502, 3503, 3502, 3503, 0));
            QVERIFY(state.supplementedIntervals.contains(Period::five));
        } else {
            QCOMPARE(result.last().time, QString("2024-05-07 10:35:00"));
        }
        // Drawing the bar does not use up the record.
        QCOMPARE(state.openingTrade, trade);
    }

    void repairedBarGivesWayToTheDownload()
    {
        const QString nf = QStringLiteral("nf_RB2410");
        const QList<Candle> history{bar("2024-05-07 09:55:00", 3495, 3500, 3490, 3498, 80),
                                    bar("2024-05-07 10:00:00", 3498, 3501, 3496, 3500, 60)};
        // These three minutes lie inside the five-minute bar ending at 10:05, which the history
        // does not have yet.
        const QList<Candle> minutes{bar("2024-05-07 10:01:00", 3500, 3512, 3499, 3505, 10),
                                    bar("2024-05-07 10:02:00", 3505, 3506, 3497, 3501, 20),
                                    bar("2024-05-07 10:03:00", 3501, 3504, 3500, 3503, 30)};
        LiveCandleState state;
        auto drawn = state.merge(history, quote(nf, "2024-05-07 10:02:30", 3502), instrument(nf), Period::five, minutes);
        // Built from the minutes: open 3500 of the first, high 3512, low 3497, volume 10 + 20 + 30
        // = 60. The close is the last price 3502 of the quote.
        QCOMPARE(drawn.last(), bar("2024-05-07 10:05:00", 3500, 3512, 3497, 3502, 60));
        QVERIFY(state.supplementedIntervals.contains(Period::five));

        // The reloaded history has a sound bar: the repaired one and its extremes are dropped.
        const QList<Candle> reloaded = history + QList<Candle>{bar("2024-05-07 10:05:00", 3500, 3505, 3495, 3502, 90)};
        drawn = state.merge(reloaded, quote(nf, "2024-05-07 10:03:10", 3503), instrument(nf), Period::five, minutes);
        // High 3505 and low 3495 are the downloaded ones; the repaired high 3512 is gone. Extremes
        // of a live bar that was not repaired are kept instead, see
        // liveBarLastsUntilTheHistoryHasIt.
        QCOMPARE(drawn.last(), bar("2024-05-07 10:05:00", 3500, 3505, 3495, 3503, 90));
        QVERIFY(state.supplementedIntervals.empty());
    }

    void retainingTailLaysTheTailOverTheEnd()
    {
        const QList<Candle> downloaded = session("2024-05-07", {"10:30:00", "10:35:00"});
        // The tail shares 10:35 with the download and reaches one bar further.
        const LiveMinuteTail tail{{bar("2024-05-07 10:35:00", 10, 11, 9, 10.5, 3), bar("2024-05-07 10:40:00", 10.5, 10.5, 10.5, 10.5)}};
        // At the shared time the bar of the tail wins, and 10:40 is appended after it.
        QCOMPARE(tail.retainingTail(downloaded), QList<Candle>{downloaded[0]} + tail.tail);
        QCOMPARE(tail.retainingTail({}), tail.tail);
        // This download ends at 10:45, after the tail's 10:40, so it is returned as it is, even
        // for the 10:40 bar that both have.
        const QList<Candle> newer = session("2024-05-07", {"10:40:00", "10:45:00"});
        QCOMPARE(tail.retainingTail(newer), newer);
    }

    void tailIsCapped_data()
    {
        QTest::addColumn<Period>("period");
        QTest::addColumn<int>("capacity");
        // One day of bars plus one: 24 * 60 / 5 + 1 = 289, and likewise 96 + 1 for fifteen minutes
        // and 24 + 1 for the hour.
        QTest::newRow("five minutes") << Period::five << 289;
        QTest::newRow("fifteen minutes") << Period::fifteen << 97;
        QTest::newRow("hour") << Period::hour << 25;
    }

    void tailIsCapped()
    {
        QFETCH(Period, period);
        QFETCH(int, capacity);
        const QDateTime start = *FixedDate::parseStamp(u"2024-05-01 00:00:00", FixedDate::shanghai());
        QList<Candle> candles;
        // 300 bars exceed the largest capacity of 289, so the cap takes effect in each row.
        for (int i = 0; i < 300; ++i)
            candles.append(bar(FixedDate::formatStamp(start.addSecs(qint64(i) * 60 * Periods::scale(period)),
                                                      FixedDate::shanghai()),
                               10, 10, 10, 10));
        LiveMinuteTail tail;
        // The quote is for another symbol and changes no bar, which leaves the cap as the one
        // effect to be seen.
        const auto result = tail.merge(candles, quote("sh600001", "2024-05-07 10:00:00", 10), instrument("sh600000"),
                                       period, candles.first().time);
        // The cap applies to what is stored, not to what is returned: the chart still gets its 300
        // bars.
        QCOMPARE(result, candles);
        // The newest bars are kept; with five minutes the oldest 300 - 289 = 11 are dropped.
        QCOMPARE(tail.tail, candles.last(capacity));
    }
};

QTEST_GUILESS_MAIN(TestLiveCandles)
#include "tst_livecandles.moc"
