/*
 * Checks how repeated downloads of one day's minute points are merged into a stored series, and
 * how live prices are laid over it for display. The tests of the merge state build short series
 * with small helpers, feed them in a fixed sequence to a fresh state and compare what comes back.
 * Merging changes the stored series, while displaying only adds a live minute to the returned copy
 * and remembers it. The sequence matters: whether a changed minute is taken depends on which
 * downloads came before and whether something broke their chain. The rules for sorting minutes and
 * accepting a quote are checked directly, through tables of symbols, times and stamps.
 */
#include "QuoteBuilders.h"
#include "sources/intraday/IntradayMergeState.h"
#include "sources/intraday/LiveIntraday.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

// The four instruments cover different trading clocks. The share and the index future sort by
// plain clock time, gold has a night session that opens the trading day, and crude runs past
// midnight into the next calendar day.
const Instrument share{"sh600519", "贵州茅台"};
const Instrument gold{"nf_AU0", "沪金连续"};
const Instrument stockIndexFuture{"nf_IF0", "沪深300连续"};
const Instrument crude{"hf_CL", "纽约原油"};

// Volume comes before average here, but the point's own fields are in the opposite order, so check
// the position when passing both. Pass std::nullopt for a minute that lacks one of them; leaving
// the argument out gives 100 or 10. The id 0 is provisional until series() numbers the points.
IntradayPoint point(const QString &time, double price, std::optional<double> volume = 100,
                    std::optional<double> average = 10.0)
{
    return IntradayPoint{0, time, price, average, volume};
}

// Points numbered in the order given, as a parser hands them over.
IntradaySeries series(const QString &day, QList<IntradayPoint> points)
{
    // The list was taken by value, so numbering it leaves the caller's points untouched.
    for (qsizetype i = 0; i < points.size(); ++i)
        points[i].id = int(i);
    return IntradaySeries{day, points};
}

// One point per minute at 10 with volume 100, from `first` on.
IntradaySeries minutes(const QString &day, const QStringList &times)
{
    // The averages are 10 as well, from the default in point(), which is why later expectations
    // list 10.0 for untouched minutes.
    QList<IntradayPoint> points;
    for (const QString &time : times)
        points.append(point(time, 10));
    return series(day, points);
}

// Times are returned in stored order, so comparing the lists checks the sorting as well as which
// minutes exist.
QStringList timesOf(const IntradaySeries &s)
{
    QStringList times;
    for (const IntradayPoint &p : s.points)
        times.append(p.time);
    return times;
}

// A merge inserts and sorts points, so ids carried over from a download would no longer match.
// True for a series without points.
bool idsArePositions(const IntradaySeries &s)
{
    for (qsizetype i = 0; i < s.points.size(); ++i) {
        if (s.points.at(i).id != i)
            return false;
    }
    return true;
}

// A missing minute or missing series gives a point with id -1 and price 0 instead of a crash, so
// the comparison in the test fails with readable values. Some tables use the price 0 on purpose to
// expect that a minute is absent.
IntradayPoint at(const std::optional<IntradaySeries> &s, const QString &time)
{
    if (s) {
        for (const IntradayPoint &p : s->points) {
            if (p.time == time)
                return p;
        }
    }
    return IntradayPoint{-1, QString(), 0, std::nullopt, std::nullopt};
}

const QStringList morning{"09:30", "09:31", "09:32", "09:33", "09:34", "09:35"};
const QString today = QStringLiteral("2024-05-06");

// A day whose minute 09:31 has the given price; the rest at 10 with volume 100.
IntradaySeries withMinute31(const QStringList &times, double price)
{
    // Changes the second point whatever its time is, so the list needs at least two entries. With
    // times starting at 09:58 the changed minute is 09:59.
    IntradaySeries s = minutes(today, times);
    s.points[1].price = price;
    return s;
}

} // namespace

// Qt Test runs the private slots one by one on the same object. A slot ending in _data fills a
// table, and the slot with the same name without that ending runs once per row. The merge state is
// therefore a local variable in the tests, so nothing leaks from one row or test to the next.
class TestIntradayMerge : public QObject
{
    Q_OBJECT

private slots:
    // Finished minutes change only when two downloads in a row agree; once agreed they are final.
    void confirmationSequence()
    {
        IntradayMergeState state;
        QVERIFY(!state.series);

        IntradaySeries first = minutes(today, morning);
        first.points[5].volume = 10; // 09:35 still forming
        std::optional<IntradaySeries> shown = state.merge(first, share);
        QVERIFY(shown);
        QCOMPARE(timesOf(*shown), morning);
        // The first download has nothing to be compared with, so it is taken over whole, including
        // the last minute with its low volume.
        QCOMPARE(*shown, first);
        QCOMPARE(state.series, shown);

        // 09:31 comes back with another price and 09:35 has finished with another volume:
        // neither changes yet; the rest is confirmed.
        IntradaySeries second = withMinute31(morning + QStringList{"09:36"}, 10.5);
        second.points[5].volume = 120;
        shown = state.merge(second, share);
        QCOMPARE(shown->points.size(), 7);
        QVERIFY(idsArePositions(*shown));
        // The first download said 10 and the second says 10.5, so no two in a row agree on a new
        // value and the shown 10 stays.
        QCOMPARE(at(shown, "09:31").price, 10.0);
        // 09:35 was the last minute of the first download, but 09:36 now follows it, so it is
        // treated as finished and needs confirmation too.
        QCOMPARE(at(shown, "09:35").volume, 10.0);
        QCOMPARE(at(shown, "09:36"), (IntradayPoint{6, "09:36", 10, 10.0, 100.0}));

        // The third download agrees with the second: 09:31 and 09:35 take the new values.
        // 09:32, confirmed by the second download, stays even though this one differs.
        IntradaySeries third = withMinute31(morning + QStringList{"09:36", "09:37"}, 10.5);
        third.points[5].volume = 120;
        // The first two downloads both had 10 for 09:32, which made it final. The 11 must have no
        // effect from here on.
        third.points[2].price = 11;
        shown = state.merge(third, share);
        QCOMPARE(at(shown, "09:31").price, 10.5);
        QCOMPARE(at(shown, "09:35").volume, 120.0);
        QCOMPARE(at(shown, "09:32").price, 10.0);
        QCOMPARE(shown->points.size(), 8);

        // Final minutes ignore even two agreeing downloads.
        for (int round = 0; round < 2; ++round) {
            IntradaySeries later = withMinute31(morning + QStringList{"09:36", "09:37", "09:38"}, 9.5);
            // The larger volume matters: a smaller one would be refused as poorer data anyway, and
            // the test would not show that finality is what holds the minute.
            later.points[1].volume = 500;
            later.points[2].price = 11;
            later.points[5].volume = 120;
            shown = state.merge(later, share);
        }
        QCOMPARE(at(shown, "09:31").price, 10.5);
        QCOMPARE(at(shown, "09:31").volume, 100.0);
        QCOMPARE(at(shown, "09:32").price, 10.0);
        // Finality holds single minutes, not the series: 09:38 is still added at the end.
        QCOMPARE(timesOf(*shown).last(), "09:38");
        QVERIFY(idsArePositions(*shown));
    }

    // The minute still forming follows every download, and also shows when its values only grow.
    void formingMinuteFollowsDownload()
    {
        IntradayMergeState state;
        IntradaySeries download = minutes(today, {"09:30", "09:31"});
        state.merge(download, share);
        // 09:31 is the last point and so still forming. One download is enough to change it,
        // without a second that agrees.
        download.points[1] = point("09:31", 10.2, 300, 10.1);
        QCOMPARE(at(state.merge(download, share), "09:31"), (IntradayPoint{1, "09:31", 10.2, 10.1, 300.0}));
        // The volume stays at 300 while price and average fall. An equal volume is enough for the
        // forming minute to be replaced; only a smaller one counts as poorer.
        download.points[1] = point("09:31", 9.8, 300, 10.05);
        QCOMPARE(at(state.merge(download, share), "09:31"), (IntradayPoint{1, "09:31", 9.8, 10.05, 300.0}));
    }

    void poorerMinuteNeverReplacesShown_data()
    {
        // The shown minute has volume 100 and average 10, so 99 is just below it. The rows with
        // volume 200 show that a missing average rules the minute out even when the volume has
        // grown.
        QTest::addColumn<bool>("forming");
        QTest::addColumn<std::optional<double>>("volume");
        QTest::addColumn<std::optional<double>>("average");
        const std::optional<double> none;
        QTest::newRow("finished, smaller volume") << false << std::optional<double>(99) << std::optional<double>(10);
        QTest::newRow("finished, volume lost") << false << none << std::optional<double>(10);
        QTest::newRow("finished, average lost") << false << std::optional<double>(200) << none;
        QTest::newRow("forming, smaller volume") << true << std::optional<double>(99) << std::optional<double>(10);
        QTest::newRow("forming, volume lost") << true << none << std::optional<double>(10);
        QTest::newRow("forming, average lost") << true << std::optional<double>(200) << none;
    }

    void poorerMinuteNeverReplacesShown()
    {
        QFETCH(bool, forming);
        QFETCH(std::optional<double>, volume);
        QFETCH(std::optional<double>, average);
        // Position decides whether a minute is forming: 09:31 is forming when it is last and
        // finished once 09:32 follows.
        const QStringList times = forming ? QStringList{"09:30", "09:31"} : QStringList{"09:30", "09:31", "09:32"};
        IntradayMergeState state;
        state.merge(minutes(today, times), share);
        IntradaySeries poorer = minutes(today, times);
        // The price 12 differs from the shown 10, so taking over any part of the poorer minute
        // would be visible in the comparison.
        poorer.points[1] = point("09:31", 12, volume, average);
        std::optional<IntradaySeries> shown;
        // Two agreeing downloads would confirm an ordinary change; these never count.
        for (int round = 0; round < 3; ++round)
            shown = state.merge(poorer, share);
        QCOMPARE(at(shown, "09:31"), (IntradayPoint{1, "09:31", 10, 10.0, 100.0}));
    }

    // Stale downloads leave the shown series alone and break the chain of confirmation,
    // as does a failed download.
    void staleDownloadIgnored_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("earlier day") << "earlier day";
        QTest::newRow("same day ending earlier") << "ending earlier";
        QTest::newRow("no points") << "empty";
        QTest::newRow("failed download") << "interrupted";
    }

    void staleDownloadIgnored()
    {
        QFETCH(QString, kind);
        const QStringList times{"09:58", "09:59", "10:00", "10:01", "10:02"};
        IntradayMergeState state;
        // Kept for comparison: after the stale or failed download both the returned and the stored
        // series must still equal this.
        const std::optional<IntradaySeries> before = state.merge(minutes(today, times), share);

        if (kind == u"interrupted") {
            state.interruptConfirmation();
        } else {
            // The second point, 09:59, gets the price 7, so a stale download that was taken over
            // by mistake would be noticed.
            IntradaySeries stale = withMinute31(times, 7);
            if (kind == u"earlier day")
                stale.day = "2024-05-03";
            else if (kind == u"ending earlier")
                stale.points.removeLast(); // ends at 10:01 while 10:02 is shown
            else
                stale.points.clear();
            // An ignored download still returns the series shown so far, not an empty result.
            QCOMPARE(state.merge(stale, share), before);
        }
        QCOMPARE(state.series, before);

        // The same values again confirm nothing after the break: two later agreeing downloads
        // can still change 09:59.
        state.merge(minutes(today, times), share);
        const IntradaySeries changed = withMinute31(times, 10.5);
        // Since the break the downloads gave 10, 10.5 and 10.5 for 09:59. Only the last two agree
        // on a change, so the first check still sees 10 and the second sees 10.5.
        QCOMPARE(at(state.merge(changed, share), "09:59").price, 10.0);
        QCOMPARE(at(state.merge(changed, share), "09:59").price, 10.5);
    }

    void laterDayReplacesEverything()
    {
        IntradayMergeState state;
        const QStringList times{"09:30", "09:31", "09:32"};
        state.merge(minutes(today, times), share);
        state.merge(minutes(today, times), share); // 09:30 and 09:31 final
        QVERIFY(state.display(quoteAt(share.symbol, "2024-05-06 09:40:00", 11), share));
        // No quote is passed here, so the 09:40 price comes from the state, which remembered it
        // from the call before.
        QCOMPARE(at(state.display(std::nullopt, share), "09:40").price, 11.0);

        IntradaySeries next = withMinute31({"09:30", "09:31"}, 12);
        next.day = "2024-05-07";
        // After the swap 09:31 comes first, and the next line gives it the wrong id 7. This
        // separates the two things done to a new day's download: the order is kept, but the ids
        // are renumbered.
        next.points.swapItemsAt(0, 1);
        next.points[0].id = 7;
        const std::optional<IntradaySeries> shown = state.merge(next, share);
        // Adopted as downloaded, ids renumbered.
        QCOMPARE(timesOf(*shown), (QStringList{"09:31", "09:30"}));
        QVERIFY(idsArePositions(*shown));
        QCOMPARE(at(shown, "09:31").price, 12.0);
        // The old day's live minute is gone.
        QCOMPARE(timesOf(*state.display(std::nullopt, share)), (QStringList{"09:30", "09:31"}));

        // Yesterday's final minutes mean nothing today.
        IntradaySeries changed = minutes("2024-05-07", {"09:30", "09:31", "09:32"});
        changed.points[0].price = 13;
        state.merge(changed, share);
        // The new day's downloads gave 10, 13 and 13 for 09:30. If yesterday's final mark had been
        // carried over, the price could not have reached 13.
        QCOMPARE(at(state.merge(changed, share), "09:30").price, 13.0);
    }

    void otherSymbolStartsOver()
    {
        IntradayMergeState state;
        state.merge(minutes(today, {"09:30", "09:31"}), share);
        // A copy of the whole state. Asking to display another instrument must return nothing and
        // also leave no trace, such as a remembered live price of 500.
        const IntradayMergeState before = state;
        QVERIFY(!state.display(quoteAt(gold.symbol, "2024-05-06 09:31:00", 500), gold));
        QVERIFY(!state.displayValidated(500, QString("2024-05-06 09:31:00"), gold));
        QVERIFY(state == before);

        // A matching quote alone is not enough: without a merged series there is nothing to add
        // the live minute to.
        QVERIFY(!IntradayMergeState().display(quoteAt(share.symbol, "2024-05-06 09:31:00", 10), share));
        QVERIFY(IntradayMergeState() == IntradayMergeState());

        // A download of another instrument replaces everything, even of an earlier day.
        const IntradaySeries goldDay = minutes("2024-05-03", {"21:00", "21:01"});
        // For the same instrument 2024-05-03 would be stale next to 2024-05-06. The change of
        // symbol is checked before the day can matter.
        QCOMPARE(state.merge(goldDay, gold), goldDay);
        // The state now belongs to gold, so the share it held before gets nothing back.
        QVERIFY(!state.display(std::nullopt, share));
        // Nothing accepted yet for a new symbol whose first download is empty.
        QVERIFY(!state.merge(IntradaySeries{today, {}}, share));
    }

    // Owners may store a day without points; it shows nothing, so the next download takes its place.
    void storedDayWithoutPoints()
    {
        IntradayMergeState state;
        state.merge(minutes(today, {"09:30"}), share);
        // The stored day is later than the day of the download below. With points in it, the
        // download would be refused as an earlier day.
        state.series = IntradaySeries{"2024-05-07", {}};
        // A quote that fits the day adds no minute, because there is no last minute to place it
        // after. The empty series is returned as it is.
        QCOMPARE(state.display(quoteAt(share.symbol, "2024-05-07 09:31:00", 10), share), state.series);
        const IntradaySeries download = minutes(today, {"09:30", "09:31"});
        QCOMPARE(state.merge(download, share), download);
    }

    // Downloads come back in trading order whatever order their minutes arrive in.
    void mergedMinutesSortInTradingOrder_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("night session")
            << gold.symbol << QStringList{"21:00", "23:59", "00:00", "02:30", "09:00", "15:00"};
        QTest::newRow("day-only product")
            << stockIndexFuture.symbol << QStringList{"00:00", "02:30", "09:00", "15:00", "21:00", "23:59"};
    }

    void mergedMinutesSortInTradingOrder()
    {
        QFETCH(QString, symbol);
        QFETCH(QStringList, expected);
        const Instrument instrument{symbol, symbol};
        IntradayMergeState state;
        // The first download is taken over as it arrives, without sorting. The second one, which
        // repeats 21:00 and 02:30, is needed to reach the merge that sorts.
        state.merge(minutes("2024-05-07", {"21:00", "02:30"}), instrument);
        const std::optional<IntradaySeries> shown =
            state.merge(minutes("2024-05-07", {"09:00", "02:30", "21:00", "00:00", "23:59", "15:00"}), instrument);
        QCOMPARE(timesOf(*shown), expected);
        QVERIFY(idsArePositions(*shown));
    }

    void order_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("firstMinute");
        QTest::addColumn<QString>("time");
        QTest::addColumn<qint64>("expected");
        // The expected numbers are minutes since midnight, with 1440 added for night-session
        // contracts when the time is before 20:00. So 21:00 gives 21 * 60 = 1260, 00:30 gives 30 +
        // 1440 = 1470, and 19:59 gives 1199 + 1440 = 2639.
        QTest::newRow("night 21:00") << gold.symbol << "21:00" << "21:00" << qint64(1260);
        QTest::newRow("night 00:30") << gold.symbol << "21:00" << "00:30" << qint64(1470);
        QTest::newRow("night 09:00") << gold.symbol << "21:00" << "09:00" << qint64(1980);
        QTest::newRow("night from 20:00") << gold.symbol << "21:00" << "20:00" << qint64(1200);
        QTest::newRow("night 19:59 wraps") << gold.symbol << "21:00" << "19:59" << qint64(2639);
        // Text that is not a minute counts as 0, which is before 20:00 and so becomes 1440.
        QTest::newRow("night, no minute wraps") << gold.symbol << "21:00" << "x" << qint64(1440);
        QTest::newRow("dated night contract") << "nf_rb2410" << "21:00" << "00:30" << qint64(1470);
        QTest::newRow("day-only 09:30") << stockIndexFuture.symbol << "09:30" << "09:30" << qint64(570);
        QTest::newRow("day-only 21:00") << stockIndexFuture.symbol << "09:30" << "21:00" << qint64(1260);
        // The symbol has the same prefix as the night contracts but is treated as day-only, so
        // 00:30 stays 30.
        QTest::newRow("day-only product list") << "nf_jd2409" << "09:00" << "00:30" << qint64(30);
        // For overseas contracts the first minute of the series is the dividing line, not 20:00.
        // 05:59 is before 06:00, so it becomes 359 + 1440 = 1799 and sorts after 23:59 at 1439.
        QTest::newRow("overseas 05:59 after 23:59") << crude.symbol << "06:00" << "05:59" << qint64(1799);
        QTest::newRow("overseas 23:59") << crude.symbol << "06:00" << "23:59" << qint64(1439);
        QTest::newRow("overseas start") << crude.symbol << "06:00" << "06:00" << qint64(360);
        // Without a readable first minute there is no line to compare with, so 05:59 stays at 359.
        QTest::newRow("overseas, empty series") << crude.symbol << "" << "05:59" << qint64(359);
        QTest::newRow("overseas, first no minute") << crude.symbol << "--" << "05:59" << qint64(359);
        QTest::newRow("share") << share.symbol << "09:30" << "13:00" << qint64(780);
        QTest::newRow("share, no minute") << share.symbol << "09:30" << "9:30:00" << qint64(0);
        QTest::newRow("US stock after midnight") << "gb_aapl" << "09:30" << "00:30" << qint64(30);
        // 35791394 * 60 + 7 is 2147483647, the largest 32-bit signed value. The time is one minute
        // earlier, so 1440 is added to it, and the sum only fits because it is computed in 64
        // bits.
        QTest::newRow("absurd text cannot overflow")
            << crude.symbol << "35791394:07" << "35791394:06" << qint64(2147483646) + 1440;
    }

    void order()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, firstMinute);
        QFETCH(QString, time);
        QFETCH(qint64, expected);
        // The extra point at 23:59 shows that the start is read from the first point. Were the
        // last one used, 06:00 in the overseas row would wrap to 1800 instead of 360.
        const IntradaySeries s =
            firstMinute.isEmpty() ? IntradaySeries{today, {}} : minutes(today, {firstMinute, "23:59"});
        QCOMPARE(LiveIntraday::order(time, Instrument{symbol, symbol}, s), expected);
    }

    void livePrice_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<IntradaySeries>("shown");
        QTest::addColumn<Quote>("live");
        QTest::addColumn<bool>("accepted");
        const auto row = [](const char *name, const Instrument &instrument, const IntradaySeries &s,
                            const QString &stamp, bool accepted, double last = 10.5) {
            QTest::newRow(name) << instrument.symbol << s << quoteAt(instrument.symbol, stamp, last) << accepted;
        };
        const IntradaySeries shareDay = minutes(today, {"09:30", "14:30"});
        row("share, same day", share, shareDay, "2024-05-06 14:31:05", true);
        // Only the minute is compared, not the seconds: 14:30:59 falls in the last shown minute,
        // 14:30, and is accepted, while 14:29:59 is too early.
        row("share, the forming minute", share, shareDay, "2024-05-06 14:30:59", true);
        row("share, previous day", share, shareDay, "2024-05-05 14:31:05", false);
        row("share, before the last minute", share, shareDay, "2024-05-06 14:29:59", false);
        row("share, stamp without minute", share, shareDay, "2024-05-06 14:3", false);
        row("share, stamp of date only", share, shareDay, "2024-05-06", false);
        row("share, unreadable minute", share, shareDay, "2024-05-06 ab:cd:00", false);
        row("share, unreadable day", share, shareDay, "2024-05-xx 14:31:05", false);
        row("share, no price", share, shareDay, "2024-05-06 14:31:05", false, 0);
        row("share, NaN", share, shareDay, "2024-05-06 14:31:05", false, std::numeric_limits<double>::quiet_NaN());
        row("share, infinite", share, shareDay, "2024-05-06 14:31:05", false, std::numeric_limits<double>::infinity());
        row("share, empty series", share, IntradaySeries{today, {}}, "2024-05-06 14:31:05", false);
        // 22:31 in Beijing is 10:31 in New York during daylight saving.
        row("US stock, New York time", Instrument{"gb_aapl", "Apple"}, minutes(today, {"09:30", "10:30"}),
            "2024-05-06 22:31:00", true);

        // 2024-05-10 is a Friday; 2024-05-13 the Monday its evening session belongs to.
        const IntradaySeries mondayNight = minutes("2024-05-13", {"21:00", "21:04"});
        // An evening quote belongs to the next trading day, and the weekend is skipped: Friday
        // evening counts for Monday. Thursday evening counts for Friday, so the next row is
        // refused.
        row("night, Friday evening for Monday", gold, mondayNight, "2024-05-10 21:05:00", true);
        row("night, Thursday evening for Monday", gold, mondayNight, "2024-05-09 21:05:00", false);
        row("night, Friday evening for Friday's day", gold, minutes("2024-05-10", {"21:00", "09:00", "15:00"}),
            "2024-05-10 21:05:00", false);
        row("night, evening, series at 20:00", gold, minutes("2024-05-13", {"20:00"}), "2024-05-10 20:01:00", true);
        row("night, evening of the same day", gold, minutes("2024-05-10", {"21:00", "21:04"}), "2024-05-10 21:05:00",
            false);
        const IntradaySeries afterMidnight = minutes("2024-05-13", {"21:00", "00:29"});
        // Saturday 00:30 continues Friday's evening session and so still belongs to Monday. It
        // also comes after the last minute: 1470 against 1469 for 00:29.
        row("night, Saturday small hours for Monday", gold, afterMidnight, "2024-05-11 00:30:00", true);
        row("night, small hours of the day", gold, minutes("2024-05-07", {"21:00", "00:29"}), "2024-05-07 00:30:00",
            true);
        row("night, small hours three days before", gold, afterMidnight, "2024-05-10 00:30:00", false);
        // By 03:01 the stamp's own date is the trading day, so a quote from Monday is not one for
        // Tuesday.
        row("night, 03:00 belongs to the day", gold, minutes("2024-05-07", {"21:00", "03:00"}),
            "2024-05-06 03:01:00", false);
        // Day and session fit here, but 02:59 is 1619 and the shown 03:00 is 1620, so the quote is
        // behind the series.
        row("night, before the last minute", gold, minutes("2024-05-07", {"03:00"}), "2024-05-07 02:59:00", false);
        row("night, day session", gold, minutes("2024-05-07", {"21:00", "09:59"}), "2024-05-07 10:00:00", true);
        row("night, day session of the day before", gold, minutes("2024-05-07", {"21:00", "09:59"}),
            "2024-05-06 10:00:00", false);
        row("day-only, same day", stockIndexFuture, minutes(today, {"09:30"}), "2024-05-06 09:31:00", true);
        row("day-only, evening before", stockIndexFuture, minutes(today, {"09:30"}), "2024-05-05 21:00:00", false);

        // The overseas day starts at 06:00 and runs past midnight. A stamp from the next date fits
        // only while its time is before that start: 00:30 does, 10:00 already belongs to the next
        // session. Two dates later never fits.
        const IntradaySeries overseasDay = minutes(today, {"06:00", "23:59"});
        row("overseas, after midnight next day", crude, overseasDay, "2024-05-07 00:30:00", true);
        row("overseas, after midnight two days on", crude, overseasDay, "2024-05-08 00:30:00", false);
        row("overseas, same day", crude, minutes(today, {"06:00", "09:59"}), "2024-05-06 10:00:00", true);
        row("overseas, next day before the start", crude, minutes(today, {"06:00", "09:59"}), "2024-05-07 10:00:00",
            false);
    }

    void livePrice()
    {
        QFETCH(QString, symbol);
        QFETCH(IntradaySeries, shown);
        QFETCH(Quote, live);
        QFETCH(bool, accepted);
        const Instrument instrument{symbol, symbol};
        // Refused rows expect an empty result, so the NaN row never compares NaN with itself,
        // which would be unequal.
        QCOMPARE(LiveIntraday::livePrice(shown, live, instrument), accepted ? std::optional<double>(live.last)
                                                                           : std::nullopt);
    }

    void livePriceNeedsTheInstrumentsQuote()
    {
        const IntradaySeries s = minutes(today, {"09:30"});
        QVERIFY(!LiveIntraday::livePrice(s, std::nullopt, share));
        // The stamp and price would fit the series, so the differing symbol alone is the reason
        // for the refusal.
        QVERIFY(!LiveIntraday::livePrice(s, quoteAt("sh600000", "2024-05-06 09:31:00", 10), share));
    }

    // Live quotes add the minute the download does not have yet, and move it until a newer stamp.
    void liveMinuteAppended()
    {
        IntradayMergeState state;
        const IntradaySeries download = minutes(today, {"14:29", "14:30"});
        state.merge(download, share);

        std::optional<IntradaySeries> shown = state.display(quoteAt(share.symbol, "2024-05-06 14:31:05", 11), share);
        QCOMPARE(timesOf(*shown), (QStringList{"14:29", "14:30", "14:31"}));
        // A quote supplies only a price here, so the added minute has neither volume nor average.
        QCOMPARE(shown->points.last(), (IntradayPoint{2, "14:31", 11, std::nullopt, std::nullopt}));
        QCOMPARE(state.series, download); // showing never changes the stored series

        shown = state.display(quoteAt(share.symbol, "2024-05-06 14:31:40", 11.5), share);
        QCOMPARE(at(shown, "14:31").price, 11.5);
        // 14:31:20 is older than the 14:31:40 already recorded, so the late quote cannot move the
        // price back to 9.
        shown = state.display(quoteAt(share.symbol, "2024-05-06 14:31:20", 9), share);
        QCOMPARE(at(shown, "14:31").price, 11.5);
        // A quote that does not belong leaves the last live price in place.
        shown = state.display(quoteAt(share.symbol, "2024-05-07 09:30:00", 9), share);
        QCOMPARE(at(shown, "14:31").price, 11.5);
        QVERIFY(idsArePositions(*shown));

        // Once downloads have moved past it, the live minute is a finished one: it keeps what
        // was shown until two downloads agree on it.
        IntradaySeries later = series(today, {point("14:29", 10), point("14:30", 10), point("14:31", 11.2, 80),
                                              point("14:32", 11.3)});
        state.merge(later, share);
        // Volume and average stay empty too. The download's 80 and 10 are not mixed into the shown
        // minute before the whole minute is confirmed.
        QCOMPARE(at(state.display(std::nullopt, share), "14:31"),
                 (IntradayPoint{2, "14:31", 11.5, std::nullopt, std::nullopt}));
        state.merge(later, share);
        QCOMPARE(at(state.display(std::nullopt, share), "14:31"), (IntradayPoint{2, "14:31", 11.2, 10.0, 80.0}));
    }

    // The live price on the download's forming minute keeps that minute's volume and average,
    // also when the next download brings new ones.
    void liveFormingMinuteKeepsDownloadedVolume()
    {
        IntradayMergeState state;
        IntradaySeries download = series(today, {point("14:29", 10), point("14:30", 10.1, 500, 10.2)});
        state.merge(download, share);
        std::optional<IntradaySeries> shown = state.display(quoteAt(share.symbol, "2024-05-06 14:30:30", 10.7), share);
        QCOMPARE(shown->points.last(), (IntradayPoint{1, "14:30", 10.7, 10.2, 500.0}));

        download.points[1] = point("14:30", 10.3, 600, 10.25);
        state.merge(download, share);
        shown = state.display(std::nullopt, share);
        // The new download says 10.3 for 14:30, but the remembered live price 10.7 still covers
        // it, while average and volume move on to 10.25 and 600.
        QCOMPARE(shown->points.last(), (IntradayPoint{1, "14:30", 10.7, 10.25, 600.0}));
    }

    // A finished minute keeps showing what was first shown for it until downloads confirm new values.
    void unconfirmedMinuteKeepsWhatWasShown()
    {
        IntradayMergeState state;
        const QStringList times{"09:30", "09:31", "09:32"};
        state.merge(minutes(today, times), share);
        // Displaying between merges, as a chart would, must not count as a confirmation or
        // otherwise change what the next merge decides.
        QCOMPARE(at(state.display(std::nullopt, share), "09:31").price, 10.0);
        const IntradaySeries changed = withMinute31(times + QStringList{"09:33"}, 10.5);
        state.merge(changed, share);
        QCOMPARE(at(state.display(std::nullopt, share), "09:31").price, 10.0);
        state.merge(changed, share);
        QCOMPARE(at(state.display(std::nullopt, share), "09:31").price, 10.5);
    }

    void displayValidated_data()
    {
        // The last two columns name a minute and the price expected there. An expected 0 means the
        // minute must not exist, since at() returns price 0 when it finds none.
        QTest::addColumn<std::optional<double>>("price");
        QTest::addColumn<std::optional<QString>>("stamp");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<double>("expected");
        // The typed parameters do real work: Qt Test requires the streamed types to match the
        // declared columns exactly, so 12 and std::nullopt have to become optionals before they
        // are streamed.
        const auto row = [](const char *name, std::optional<double> price, std::optional<QString> stamp,
                            const QString &minute, double expected) {
            QTest::newRow(name) << price << stamp << minute << expected;
        };
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        // Before each row a price 11 is recorded at "2024-05-06 14:31:10".
        row("newer minute", 12, QString("2024-05-06 14:32:00"), "14:32", 12);
        row("equal stamp accepted", 12, QString("2024-05-06 14:31:10"), "14:31", 12);
        row("older stamp", 12, QString("2024-05-06 14:31:05"), "14:31", 11);
        // The stamp is newer than the recorded one, but without a usable price no 14:32 minute is
        // added. The same holds for the NaN, infinite, zero and negative rows.
        row("no price", std::nullopt, QString("2024-05-06 14:32:00"), "14:32", 0);
        row("NaN", nan, QString("2024-05-06 14:32:00"), "14:32", 0);
        row("infinite", infinity, QString("2024-05-06 14:32:00"), "14:32", 0);
        row("zero", 0, QString("2024-05-06 14:32:00"), "14:32", 0);
        row("negative", -1, QString("2024-05-06 14:32:00"), "14:32", 0);
        row("no stamp", 12, std::nullopt, "14:31", 11);
        row("short stamp", 12, QString("2024-05-06 14:3"), "14:31", 11);
        row("stamp without minute", 12, QString("2024-05-06 xx:yy:00"), "14:31", 11);
        // The extended-hours panel passes prices of any day; only the stamp order counts.
        row("later day", 12, QString("2024-05-07 08:00:00"), "08:00", 12);
    }

    void displayValidated()
    {
        QFETCH(std::optional<double>, price);
        QFETCH(std::optional<QString>, stamp);
        QFETCH(QString, minute);
        QFETCH(double, expected);
        IntradayMergeState state;
        state.merge(minutes(today, {"14:29", "14:30"}), share);
        // Puts the live minute 14:31 after the downloaded 14:30, so the row's own call meets a
        // recorded price and stamp.
        QVERIFY(state.displayValidated(11, QString("2024-05-06 14:31:10"), share));
        const std::optional<IntradaySeries> shown = state.displayValidated(price, stamp, share);
        QVERIFY(shown);
        QCOMPARE(at(shown, minute).price, expected);
        // Moving on to a new minute must not drop the one before: after a price of 12 at 14:32,
        // the live minute 14:31 stays in the series with 11.
        QCOMPARE(at(shown, "14:31").price, minute == u"14:31" ? expected : 11.0);
        QVERIFY(idsArePositions(*shown));
        // What was not recorded does not come back later either.
        QCOMPARE(state.displayValidated(std::nullopt, std::nullopt, share), shown);
    }
};

// Creates a main function with a QCoreApplication, so the test runs without a display. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestIntradayMerge)
#include "tst_intradaymerge.moc"
