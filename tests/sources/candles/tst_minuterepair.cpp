/*
 * Checks how the running bar of a five-minute chart is patched from one-minute bars when it is
 * missing or flat, and when such a patch may be tried. The functions of MinuteCandleRepair run
 * from tables: end finds the bucket of a stamp, needsSupplement judges the bar held there, and
 * reconcile builds a better one. MinuteRepairSchedule remembers its last attempt, so its tests
 * make a chain of calls on one object with made-up instants, and the order of those calls matters.
 * Bars are stamped with the end of their span, and the expected values rely on that.
 */
#include "CandleBuilders.h"
#include "QuoteBuilders.h"
#include "sources/candles/MinuteCandleRepair.h"
#include "sources/candles/MinuteRepairSchedule.h"

#include <QTest>

namespace {

Candle minute(const QString &clock, double open, double high, double low, double close, double volume)
{
    return bar(QStringLiteral("2024-05-07 ") + clock, open, high, low, close, volume);
}

// Every case trades at 3500.
Quote quote(const QString &symbol, const QString &stamp)
{
    return quoteAt(symbol, stamp, 3500);
}

const QString rb = QStringLiteral("nf_RB2410");

using namespace std::chrono_literals;

// A steady instant some way into the clock's life.
const SteadyTime t0 = SteadyTime(100h);

// A history whose newest bar ends at 10:00.
const QList<Candle> &beforeTen()
{
    // Only the newest bar carries nf_RB2410. Rebuilt bars are expected with it even when no quote
    // is given, so it has to come from this history.
    static const QList<Candle> candles{bar("2024-05-07 09:55:00", 3490, 3496, 3488, 3495, 70),
                                       bar("2024-05-07 10:00:00", 3495, 3501, 3494, 3500, 60, "nf_RB2410")};
    return candles;
}

const QList<Candle> &minutesToFive()
{
    // The first and last minutes are decoys: with 3400, 3600 and a large volume, taking in either
    // would show in low, high and volume. The four between them fold to 3500, 3509, 3496, 3501 and
    // a volume of 10 + 20 + 30 + 40 = 100.
    static const QList<Candle> minutes{
        minute("10:00:00", 3400, 3600, 3400, 3500, 999), // the previous bucket's last minute
        minute("10:01:00", 3500, 3504, 3499, 3503, 10),  minute("10:02:00", 3503, 3509, 3502, 3507, 20),
        minute("10:03:00", 3507, 3508, 3496, 3498, 30),  minute("10:04:00", 3498, 3502, 3497, 3501, 40),
        minute("10:05:00", 3501, 3600, 3400, 3550, 500), // after the quote's minute
    };
    return minutes;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for its
// namesake. Rename both of a pair together, or the test loses its rows.
class TestMinuteRepair : public QObject
{
    Q_OBJECT

private slots:
    void bucketEnd_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<Period>("period");
        QTest::addColumn<QString>("end"); // empty: none

        // A stamp on a boundary belongs to the bucket it closes, so 10:05:00 stays; one second
        // more moves on to 10:10:00.
        QTest::newRow("on a boundary") << "2024-05-07 10:05:00" << Period::five << "2024-05-07 10:05:00";
        QTest::newRow("a second after") << "2024-05-07 10:05:01" << Period::five << "2024-05-07 10:10:00";
        QTest::newRow("fifteen minutes") << "2024-05-07 10:03:20" << Period::fifteen << "2024-05-07 10:15:00";
        QTest::newRow("hour") << "2024-05-07 10:03:20" << Period::hour << "2024-05-07 11:00:00";
        QTest::newRow("hour past midnight") << "2024-05-07 23:30:00" << Period::hour << "2024-05-08 00:00:00";
        QTest::newRow("five past midnight") << "2024-12-31 23:58:00" << Period::five << "2025-01-01 00:00:00";
        // Day and week use pieces of 240 minutes here, not calendar days or weeks: 10:03:20 lies
        // between 08:00 and 12:00, and 21:00:00 between 20:00 and midnight.
        QTest::newRow("day: 240 minutes from UTC") << "2024-05-07 10:03:20" << Period::day << "2024-05-07 12:00:00";
        QTest::newRow("week: 240 minutes from UTC") << "2024-05-07 21:00:00" << Period::week << "2024-05-08 00:00:00";
        QTest::newRow("short stamp") << "2024-05-07 10:05" << Period::five << "";
        QTest::newRow("no such day") << "2024-02-30 10:05:00" << Period::five << "";
        QTest::newRow("empty") << "" << Period::five << "";
    }

    void bucketEnd()
    {
        QFETCH(QString, stamp);
        QFETCH(Period, period);
        QFETCH(QString, end);
        // An empty text in the table stands for nullopt; an optional holding an empty string would
        // not match.
        QCOMPARE(MinuteCandleRepair::end(stamp, period), end.isEmpty() ? std::nullopt : std::optional(end));
    }

    void needsSupplement_data()
    {
        QTest::addColumn<QList<Candle>>("candles");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<Period>("period");
        QTest::addColumn<bool>("needed");

        const Candle flat = bar("2024-05-07 10:05:00", 3500, 3500, 3500, 3500, 120);
        const Candle sound = bar("2024-05-07 10:05:00", 3500, 3502, 3499, 3501, 120);
        // The quote belongs to the bar ending 10:05:00 while the newest held bar ends at 10:00:00,
        // so the running bar is missing.
        QTest::newRow("bar missing") << beforeTen() << "2024-05-07 10:03:20" << Period::five << true;
        QTest::newRow("bar flat") << QList<Candle>{flat} << "2024-05-07 10:03:20" << Period::five << true;
        QTest::newRow("bar sound") << QList<Candle>{sound} << "2024-05-07 10:03:20" << Period::five << false;
        // Flat means that all four prices agree. This bar closes where it opened but ranged from
        // 3499 to 3502, so it is left alone.
        QTest::newRow("open equals close but a range")
            << QList<Candle>{bar("2024-05-07 10:05:00", 3500, 3502, 3499, 3500)} << "2024-05-07 10:03:20" << Period::five
            << false;
        // This bar is flat too, but it ends after the quote's bucket, so an older quote asks for
        // no repair.
        QTest::newRow("held bar is newer") << QList<Candle>{bar("2024-05-07 10:10:00", 1, 1, 1, 1)}
                                           << "2024-05-07 10:03:20" << Period::five << false;
        QTest::newRow("no candles") << QList<Candle>{} << "2024-05-07 10:03:20" << Period::five << false;
        QTest::newRow("unreadable stamp") << beforeTen() << "10:03:20" << Period::five << false;
        for (Period other : {Period::fifteen, Period::hour, Period::day, Period::week})
            QTest::addRow("%s", qPrintable(Periods::rawValue(other)))
                << beforeTen() << "2024-05-07 10:03:20" << other << false;
    }

    void needsSupplement()
    {
        QFETCH(QList<Candle>, candles);
        QFETCH(QString, stamp);
        QFETCH(Period, period);
        QFETCH(bool, needed);
        QCOMPARE(MinuteCandleRepair::needsSupplement(candles, stamp, period), needed);
    }

    void reconcile_data()
    {
        QTest::addColumn<QList<Candle>>("candles");
        QTest::addColumn<QList<Candle>>("minutes");
        QTest::addColumn<Period>("period");
        QTest::addColumn<QString>("stamp"); // empty: no quote
        QTest::addColumn<QList<Candle>>("expected");

        // A quote at 10:03:20 lies in the minute that ends at 10:04:00, so that minute still
        // counts and 10:05 does not. The close is that minute's 3501, not the quote's 3500.
        const Candle rebuilt = bar("2024-05-07 10:05:00", 3500, 3509, 3496, 3501, 100, "nf_RB2410");
        QTest::newRow("missing bar rebuilt up to the quote's minute")
            << beforeTen() << minutesToFive() << Period::five << "2024-05-07 10:03:20" << beforeTen() + QList<Candle>{rebuilt};
        QList<Candle> shuffled = minutesToFive();
        // Reversing touches this copy only; the shared list keeps its order for the rows below.
        std::reverse(shuffled.begin(), shuffled.end());
        QTest::newRow("minutes in any order") << beforeTen() << shuffled << Period::five << "2024-05-07 10:03:20"
                                              << beforeTen() + QList<Candle>{rebuilt};
        // 10:03:00 is itself the end of a minute, so the fold stops there: volume 10 + 20 + 30 =
        // 60 and close 3498.
        QTest::newRow("quote on a whole minute") << beforeTen() << minutesToFive() << Period::five << "2024-05-07 10:03:00"
                                                 << beforeTen() + QList<Candle>{
                                                        bar("2024-05-07 10:05:00", 3500, 3509, 3496, 3498, 60, "nf_RB2410")};
        // Without 10:00 and 10:01 the start of the bucket is not covered. A bar begun at 10:02
        // would have the wrong open and too little volume, so the history comes back unchanged.
        QTest::newRow("minutes start late") << beforeTen() << minutesToFive().sliced(2) << Period::five
                                            << "2024-05-07 10:03:20" << beforeTen();
        QTest::newRow("no minutes") << beforeTen() << QList<Candle>{} << Period::five << "2024-05-07 10:03:20" << beforeTen();
        QTest::newRow("fifteen minutes untouched") << beforeTen() << minutesToFive() << Period::fifteen
                                                   << "2024-05-07 10:03:20" << beforeTen();
        QTest::newRow("without a quote the newest minute stands in")
            << beforeTen() << minutesToFive().first(4) << Period::five << ""
            << beforeTen() + QList<Candle>{bar("2024-05-07 10:05:00", 3500, 3509, 3496, 3498, 60, "nf_RB2410")};

        const QList<Candle> flat{bar("2024-05-07 10:05:00", 3500, 3500, 3500, 3500, 120)};
        const QList<Candle> early{minute("10:01:00", 3501, 3512, 3500, 3505, 30), minute("10:02:00", 3505, 3506, 3498, 3499, 30),
                                  minute("10:03:00", 3499, 3503, 3499, 3500, 30)};
        // The minutes supply open 3501, high 3512 and low 3498, but their volume of 30 + 30 + 30 =
        // 90 is below the 120 already held, so 120 stays.
        QTest::newRow("flat bar rebuilt, its close and volume kept")
            << flat << early << Period::five << "2024-05-07 10:02:30"
            << QList<Candle>{bar("2024-05-07 10:05:00", 3501, 3512, 3498, 3500, 120)};
        QList<Candle> busy = early;
        for (Candle &m : busy)
            m.volume = 50;
        // Now 50 + 50 + 50 = 150 exceeds the held 120 and replaces it.
        QTest::newRow("flat bar takes the larger minute volume")
            << flat << busy << Period::five << "2024-05-07 10:02:30"
            << QList<Candle>{bar("2024-05-07 10:05:00", 3501, 3512, 3498, 3500, 150)};
        QTest::newRow("repair that would stay flat")
            << flat << QList<Candle>{minute("10:01:00", 3500, 3500, 3500, 3500, 5), minute("10:02:00", 3500, 3500, 3500, 3500, 5)}
            << Period::five << "2024-05-07 10:02:30" << flat;
    }

    void reconcile()
    {
        QFETCH(QList<Candle>, candles);
        QFETCH(QList<Candle>, minutes);
        QFETCH(Period, period);
        QFETCH(QString, stamp);
        QFETCH(QList<Candle>, expected);
        const std::optional<Quote> q = stamp.isEmpty() ? std::nullopt : std::optional(quote(rb, stamp));
        QCOMPARE(MinuteCandleRepair::reconcile(candles, minutes, period, q), expected);
    }

    void missingBarRetriedEveryFiveSeconds()
    {
        MinuteRepairSchedule schedule;
        const Instrument instrument{rb, "螺纹钢"};
        const Quote q = quote(rb, "2024-05-07 10:03:20");
        QVERIFY(schedule.shouldAttempt(beforeTen(), instrument, Period::five, q, t0));
        // The key joins symbol, period text and the end of the quote's bucket, so it stays the
        // same while quotes fall in one bar.
        QCOMPARE(schedule.key, QString("nf_RB2410:5 分:2024-05-07 10:05:00"));
        QCOMPARE(schedule.lastQuoteStamp, q.stamp);

        // One millisecond short of the pause. A refusal must not move lastAttempt, or the next
        // call at t0 + 5s would come only 1 ms later and be refused as well.
        QVERIFY(!schedule.shouldAttempt(beforeTen(), instrument, Period::five, quote(rb, "2024-05-07 10:03:24"),
                                        t0 + 4999ms));
        QVERIFY(schedule.shouldAttempt(beforeTen(), instrument, Period::five, q, t0 + 5s));
        QCOMPARE(schedule.lastAttempt, t0 + 5s);
        // The pause now counts from the attempt at t0 + 5s: t0 + 7s is two seconds on, t0 + 10s is
        // exactly five.
        QVERIFY(!schedule.shouldAttempt(beforeTen(), instrument, Period::five, q, t0 + 7s));
        QVERIFY(schedule.shouldAttempt(beforeTen(), instrument, Period::five, q, t0 + 10s));
    }

    // Unlike a missing bar, a flat one needs two things for a second attempt: a quote with another
    // stamp and the end of the pause. With the same quote even an hour of waiting is not enough.
    void flatBarRetriedOnlyForANewQuote()
    {
        MinuteRepairSchedule schedule;
        const Instrument instrument{rb, "螺纹钢"};
        const QList<Candle> flat{bar("2024-05-07 10:05:00", 3500, 3500, 3500, 3500, 120)};
        const Quote q = quote(rb, "2024-05-07 10:03:20");
        QVERIFY(schedule.shouldAttempt(flat, instrument, Period::five, q, t0));
        QVERIFY(!schedule.shouldAttempt(flat, instrument, Period::five, q, t0 + 5s));
        QVERIFY(!schedule.shouldAttempt(flat, instrument, Period::five, q, t0 + 3600s));
        const Quote newer = quote(rb, "2024-05-07 10:03:40");
        QVERIFY(schedule.shouldAttempt(flat, instrument, Period::five, newer, t0 + 3601s));
        // A new quote alone does not lift the 5 s pause.
        QVERIFY(!schedule.shouldAttempt(flat, instrument, Period::five, quote(rb, "2024-05-07 10:03:41"),
                                        t0 + 3602s));
    }

    void newKeyTriedAtOnce()
    {
        MinuteRepairSchedule schedule;
        const Instrument instrument{rb, "螺纹钢"};
        QVERIFY(schedule.shouldAttempt(beforeTen(), instrument, Period::five, quote(rb, "2024-05-07 10:03:20"), t0));
        // One second past 10:05:00 the quote falls in the bucket ending 10:10:00. That makes a new
        // key, which is not held back by the attempt a second earlier.
        QVERIFY(schedule.shouldAttempt(beforeTen(), instrument, Period::five, quote(rb, "2024-05-07 10:05:01"),
                                       t0 + 1s));
        QCOMPARE(schedule.key, QString("nf_RB2410:5 分:2024-05-07 10:10:00"));
        const QString au = QStringLiteral("nf_AU2412");
        QVERIFY(schedule.shouldAttempt(beforeTen(), Instrument{au, "黄金"}, Period::five,
                                       quote(au, "2024-05-07 10:05:02"), t0 + 2s));
        QCOMPARE(schedule.key, QString("nf_AU2412:5 分:2024-05-07 10:10:00"));

        // Only five-minute bars are ever repaired, so another period is no new key but a refusal.
        QVERIFY(!schedule.shouldAttempt(beforeTen(), Instrument{au, "黄金"}, Period::fifteen,
                                        quote(au, "2024-05-07 10:05:03"), t0 + 3s));
        QCOMPARE(schedule.key, QString("nf_AU2412:5 分:2024-05-07 10:10:00"));
    }

    // Each row departs in one respect from a call that would be granted, so a refusal can be
    // traced to that condition.
    void refusals_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QList<Candle>>("source");
        QTest::addColumn<Period>("period");
        QTest::addColumn<QString>("quoteSymbol"); // empty: no quote

        QTest::newRow("overseas future") << "hf_CL" << beforeTen() << Period::five << "hf_CL";
        QTest::newRow("stock") << "sh600000" << beforeTen() << Period::five << "sh600000";
        QTest::newRow("no quote") << rb << beforeTen() << Period::five << "";
        QTest::newRow("quote of another contract") << rb << beforeTen() << Period::five << "nf_RB2501";
        QTest::newRow("hour chart") << rb << beforeTen() << Period::hour << rb;
        QTest::newRow("bar already sound") << rb << QList<Candle>{bar("2024-05-07 10:05:00", 3500, 3502, 3499, 3501)}
                                           << Period::five << rb;
        QTest::newRow("no candles") << rb << QList<Candle>{} << Period::five << rb;
    }

    void refusals()
    {
        QFETCH(QString, symbol);
        QFETCH(QList<Candle>, source);
        QFETCH(Period, period);
        QFETCH(QString, quoteSymbol);
        const std::optional<Quote> q =
            quoteSymbol.isEmpty() ? std::nullopt : std::optional(quote(quoteSymbol, "2024-05-07 10:03:20"));
        MinuteRepairSchedule schedule;
        QVERIFY(!schedule.shouldAttempt(source, Instrument{symbol, symbol}, period, q, t0));
        // A refusal leaves no trace in the schedule; otherwise it could delay the first valid
        // attempt or use up its quote.
        const MinuteRepairSchedule fresh;
        QCOMPARE(schedule.key, fresh.key);
        QCOMPARE(schedule.lastAttempt, fresh.lastAttempt);
        QCOMPARE(schedule.lastQuoteStamp, fresh.lastQuoteStamp);
    }
};

// The tests need no window, so a QCoreApplication is enough. The moc include below is required
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestMinuteRepair)
#include "tst_minuterepair.moc"
