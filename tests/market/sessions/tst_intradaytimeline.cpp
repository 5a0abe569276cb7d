/*
 * Checks the time axis behind an intraday chart. The minute labels of one trading day come from
 * the product's schedule or from labels passed in, and are widened by labels found in the points.
 * Each point then gets a slot: the index of its day times the number of labels, plus the position
 * of its label. Several days therefore lie side by side at equal width. Methods ending in _data
 * fill the rows for the test of the same name.
 */
#include "market/sessions/IntradayTimeline.h"

#include <QMap>
#include <QTest>

namespace {

// A session whose points sit at the given minutes, numbered in order.
IntradaySeries session(const QString &day, const QStringList &times)
{
    IntradaySeries series{day, {}};
    // The size is read before the append, so the first point gets id 0 and price 10, the second id
    // 1 and price 10.01. Points that share a label can still be told apart.
    for (const QString &time : times)
        series.points.append({int(series.points.size()), time, 10 + series.points.size() * 0.01, std::nullopt, 100});
    return series;
}

Instrument instrument(const QString &symbol) { return {symbol, symbol}; }

// Expected labels by index.
using Labels = QMap<int, QString>;

} // namespace

class TestIntradayTimeline : public QObject
{
    Q_OBJECT

private slots:
    void minute_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<int>>("expected");
        // Hours times 60 plus minutes: 9 * 60 + 30 = 570.
        QTest::newRow("morning open") << "09:30" << std::optional<int>(570);
        QTest::newRow("night open") << "21:00" << std::optional<int>(1260);
        // The hour is not limited to 23, so 24:00 gives 1440, one past the last minute of a day.
        QTest::newRow("no range check") << "24:00" << std::optional<int>(1440);
        QTest::newRow("single digits") << "9:5" << std::optional<int>(545);
        // Empty or unreadable pieces are dropped before counting, and exactly two numbers must
        // remain. "09:ab:30" still leaves 9 and 30, while "09:30:00" leaves three and has no
        // result.
        QTest::newRow("empty pieces dropped") << "::09::30" << std::optional<int>(570);
        QTest::newRow("unreadable piece dropped") << "09:ab:30" << std::optional<int>(570);
        QTest::newRow("seconds make three numbers") << "09:30:00" << std::optional<int>();
        QTest::newRow("empty") << "" << std::optional<int>();
        QTest::newRow("letters") << "ab:cd" << std::optional<int>();
        // The blank is not trimmed away; it makes the piece unreadable, and 30 alone is one number
        // too few.
        QTest::newRow("blank inside a piece") << " 9:30" << std::optional<int>();
        QTest::newRow("no colon") << "0930" << std::optional<int>();
        // Overflow is caught at three stages: the hour does not fit 64 bits, the hour fits but its
        // product with 60 does not, and 40000000 * 60 = 2400000000 fits 64 bits but not int. Each
        // yields no value instead of a wrapped one.
        QTest::newRow("hour beyond 64 bits") << "99999999999999999999:00" << std::optional<int>();
        QTest::newRow("product beyond 64 bits") << "9000000000000000000:00" << std::optional<int>();
        QTest::newRow("result beyond int") << "40000000:00" << std::optional<int>();
    }

    void minute()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, expected);
        QCOMPARE(IntradayTimeline::minute(text), expected);
    }

    void tables()
    {
        const QStringList &labels = IntradayTimeline::minuteLabels();
        QCOMPARE(labels.size(), 1440);
        QCOMPARE(labels.first(), "00:00");
        // A label's index is its minute of the day: 9 * 60 + 5 = 545.
        QCOMPARE(labels.at(545), "09:05");
        QCOMPARE(labels.last(), "23:59");

        const QStringList &stock = IntradayTimeline::stockMinutes();
        // 09:30 to 11:29 gives 120 labels and 13:00 to 15:00 gives 121, since both ends count.
        // 11:30 is left out, so 13:00 directly follows 11:29.
        QCOMPARE(stock.size(), 241);
        QCOMPARE(stock.first(), "09:30");
        QCOMPARE(stock.at(119), "11:29");
        QCOMPARE(stock.at(120), "13:00");
        QCOMPARE(stock.last(), "15:00");
        QVERIFY(!stock.contains("11:30"));
    }

    void range_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("count");
        QTest::addColumn<Labels>("at");
        // Both ends count: 1500 - 1260 + 1 = 241. Minute 1440 sits at index 180 and wraps to
        // 00:00.
        QTest::newRow("across midnight") << 1260 << 1500 << 241
                                         << Labels{{0, "21:00"}, {179, "23:59"}, {180, "00:00"}, {240, "01:00"}};
        QTest::newRow("one minute") << 570 << 570 << 1 << Labels{{0, "09:30"}};
        // In C++ -1 % 1440 is -1, not 1439, so negative minutes need a correction before they can
        // index a label.
        QTest::newRow("negative minutes wrap back") << -1 << 0 << 2 << Labels{{0, "23:59"}, {1, "00:00"}};
        // An end before the start gives an empty list. The slotCount test depends on this when it
        // asks for range(0, -1).
        QTest::newRow("end before start") << 5 << 4 << 0 << Labels{};
    }

    void range()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, count);
        QFETCH(Labels, at);
        const QStringList labels = IntradayTimeline::range(start, end);
        QCOMPARE(labels.size(), count);
        for (auto it = at.cbegin(); it != at.cend(); ++it)
            QCOMPARE(labels.at(it.key()), it.value());
    }

    // The axis of one day per market and product, as the chart gets it.
    void axis_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QList<IntradaySeries>>("sessions");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<Labels>("at");
        using Sessions = QList<IntradaySeries>;

        QTest::newRow("A-share") << "sh600519" << Sessions{} << 241 << "09:30" << "15:00"
                                 << Labels{{119, "11:29"}, {120, "13:00"}};
        // A label that the schedule lacks is inserted at its place in time: 11:30 takes index 120
        // and pushes 13:00 to 121.
        QTest::newRow("A-share with a point at 11:30")
            << "sh600519" << Sessions{session("2024-05-06", {"11:29", "11:30", "13:00"})} << 242 << "09:30" << "15:00"
            << Labels{{119, "11:29"}, {120, "11:30"}, {121, "13:00"}};
        QTest::newRow("A-share index") << "sh000001" << Sessions{} << 241 << "09:30" << "15:00" << Labels{};
        // Only the label that occurs is added. The minutes 15:01 to 15:04 stay out, so the count
        // grows by one, not by five.
        QTest::newRow("A-share trade after the close")
            << "sz000001" << Sessions{session("2024-05-06", {"15:00", "15:05"})} << 242 << "09:30" << "15:05" << Labels{};
        // 150 labels from 09:30 to 11:59 plus 191 from 13:00 to 16:10 make 341.
        QTest::newRow("Hong Kong") << "rt_hk00700" << Sessions{} << 341 << "09:30" << "16:10"
                                   << Labels{{149, "11:59"}, {150, "13:00"}};
        QTest::newRow("US stock") << "gb_aapl" << Sessions{} << 391 << "09:30" << "16:00" << Labels{};
        QTest::newRow("US index") << "gb_ixic" << Sessions{} << 391 << "09:30" << "16:00" << Labels{};

        // Unlike the A-share schedule this one includes 11:30, so each half has 121 labels.
        QTest::newRow("index future IF") << "nf_IF0" << Sessions{} << 242 << "09:30" << "15:00"
                                         << Labels{{120, "11:30"}, {121, "13:00"}};
        QTest::newRow("index future IM, lower-case contract")
            << "nf_im2406" << Sessions{} << 242 << "09:30" << "15:00" << Labels{{120, "11:30"}};
        // The afternoon runs to 15:15 and has 136 labels; with the 121 of the morning that makes
        // 257.
        QTest::newRow("treasury future T") << "nf_T0" << Sessions{} << 257 << "09:30" << "15:15"
                                           << Labels{{120, "11:30"}, {121, "13:00"}};
        QTest::newRow("treasury future TL") << "nf_TL2409" << Sessions{} << 257 << "09:30" << "15:15" << Labels{};

        // The day has three blocks: 09:00 to 10:15 with 76 labels, 10:30 to 11:30 with 61 and
        // 13:30 to 15:00 with 91, together 228. The later futures rows add their night block to
        // this number.
        QTest::newRow("day-only product") << "nf_AP0" << Sessions{} << 228 << "09:00" << "15:00"
                                          << Labels{{75, "10:15"}, {76, "10:30"}, {136, "11:30"}, {137, "13:30"}};
        // One point at night is enough to put a night block in front of the day, even if it lies
        // in an earlier session. The block reaches to 23:00 although the point is at 21:05.
        QTest::newRow("day-only product with a point at 21:05")
            << "nf_AP2410"
            << Sessions{session("2024-05-06", {"21:05"}), session("2024-05-07", {"09:00", "09:01"})}
            << 121 + 228 << "21:00" << "15:00" << Labels{{120, "23:00"}, {121, "09:00"}};
        // With no night in the schedule, the block still starts at 21:00 and runs to the latest
        // night point: 210 minutes to 00:30, so 211 labels.
        QTest::newRow("day-only product with a point after midnight")
            << "nf_AP0" << Sessions{session("2024-05-07", {"00:30"})} << 211 + 228 << "21:00" << "15:00"
            << Labels{{209, "00:29"}, {210, "00:30"}, {211, "09:00"}};

        QTest::newRow("night until 23:00") << "nf_RB0" << Sessions{} << 121 + 228 << "21:00" << "15:00"
                                           << Labels{{120, "23:00"}, {121, "09:00"}};
        // A night past its scheduled end is filled minute by minute up to the latest point. 21:00
        // to 23:30 gives 151 labels, though the data holds just two of them.
        QTest::newRow("night running past its table")
            << "nf_RB0" << Sessions{session("2024-05-07", {"21:00", "23:30", "09:00"})} << 151 + 228 << "21:00"
            << "15:00" << Labels{{150, "23:30"}, {151, "09:00"}};
        QTest::newRow("copper until 01:00") << "nf_CU0" << Sessions{} << 241 + 228 << "21:00" << "15:00"
                                            << Labels{{179, "23:59"}, {180, "00:00"}, {240, "01:00"}, {241, "09:00"}};
        QTest::newRow("copper widened to 02:45")
            << "nf_cu2407" << Sessions{session("2024-05-06", {"21:00"}), session("2024-05-07", {"02:45", "09:00"})}
            << 346 + 228 << "21:00" << "15:00" << Labels{{345, "02:45"}, {346, "09:00"}};
        // The scheduled night is a minimum: data that stops at 00:30 does not shorten the block,
        // which still ends at 01:00.
        QTest::newRow("copper night inside its table")
            << "nf_CU0" << Sessions{session("2024-05-07", {"21:00", "00:30"})} << 241 + 228 << "21:00" << "15:00"
            << Labels{{240, "01:00"}};
        QTest::newRow("gold until 02:30") << "nf_AU2412" << Sessions{} << 331 + 228 << "21:00" << "15:00"
                                          << Labels{{330, "02:30"}, {331, "09:00"}};

        // The axis covers a full day from the first point of the last session, so the 07:00 of the
        // session before has no say. From 06:00 it is 18 hours to midnight, which puts 00:00 at
        // index 1080.
        QTest::newRow("overseas from the last session's start")
            << "hf_CL"
            << Sessions{session("2024-05-06", {"07:00", "07:01"}), session("2024-05-07", {"06:00", "06:01", "05:59"})}
            << 1440 << "06:00" << "05:59" << Labels{{1079, "23:59"}, {1080, "00:00"}};
        QTest::newRow("overseas without sessions") << "hf_GC" << Sessions{} << 1440 << "07:00" << "06:59" << Labels{};
        // An empty last session leads to the default start of 07:00; the 06:00 of the session
        // before it is not used instead.
        QTest::newRow("overseas whose last session is empty")
            << "hf_GC" << Sessions{session("2024-05-06", {"06:00"}), session("2024-05-07", {})} << 1440 << "07:00"
            << "06:59" << Labels{};
    }

    void axis()
    {
        QFETCH(QString, symbol);
        QFETCH(QList<IntradaySeries>, sessions);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(Labels, at);
        const IntradayTimeline timeline(instrument(symbol), sessions);
        QCOMPARE(timeline.minutes.size(), count);
        QCOMPARE(timeline.minutes.first(), first);
        QCOMPARE(timeline.minutes.last(), last);
        for (auto it = at.cbegin(); it != at.cend(); ++it)
            QCOMPARE(timeline.minutes.at(it.key()), it.value());
        // A repeated label would give one minute two possible slots, so the number of distinct
        // labels must equal the count.
        QCOMPARE(QSet<QString>(timeline.minutes.cbegin(), timeline.minutes.cend()).size(), count);
    }

    void slotsOfSeveralDays()
    {
        const QList<IntradaySeries> sessions{session("2024-05-06", {"09:30", "15:00"}),
                                             session("2024-05-07", {"09:30"}),
                                             session("2024-05-08", {"09:30", "11:29", "13:00"})};
        const IntradayTimeline timeline(instrument("sh600519"), sessions);
        QCOMPARE(timeline.minutes, IntradayTimeline::stockMinutes());
        QCOMPARE(timeline.days, (QStringList{"2024-05-06", "2024-05-07", "2024-05-08"}));
        QCOMPARE(timeline.slotCount(), 3 * 241);

        // On the third day 13:00 has slot 2 * 241 + 120 = 602, right after 11:29 at 601. The lunch
        // break takes up no slots.
        const QList<IntradayTimeline::Sample> expected{
            {"2024-05-06", sessions[0].points[0], 0},   {"2024-05-06", sessions[0].points[1], 240},
            {"2024-05-07", sessions[1].points[0], 241}, {"2024-05-08", sessions[2].points[0], 482},
            {"2024-05-08", sessions[2].points[1], 601}, {"2024-05-08", sessions[2].points[2], 602}};
        QCOMPARE(timeline.samples, expected);
    }

    // An extra label of one day widens every day, so the same minute stays M slots apart.
    void extraLabelShiftsEveryDay()
    {
        const QList<IntradaySeries> sessions{session("2024-05-06", {"13:00"}), session("2024-05-07", {"11:30", "13:00"})};
        const IntradayTimeline timeline(instrument("sh600519"), sessions);
        QCOMPARE(timeline.minutes.size(), 242);
        QCOMPARE(timeline.samples.size(), 3);
        // The first day has no point at 11:30, yet its 13:00 moves from 120 to 121, because both
        // days share one list of labels.
        QCOMPARE(timeline.samples[0].slot, 121);
        QCOMPARE(timeline.samples[1].slot, 242 + 120);
        QCOMPARE(timeline.samples[2].slot, 242 + 121);
    }

    void overseasSlotsAfterMidnight()
    {
        const QList<IntradaySeries> sessions{session("2024-05-07", {"06:00", "23:59", "00:00", "05:59"})};
        const IntradayTimeline timeline(instrument("hf_CL"), sessions);
        QList<int> positions;
        for (const IntradayTimeline::Sample &sample : timeline.samples)
            positions.append(sample.slot);
        // Slots follow the trading day, not the clock: 00:00 comes right after 23:59, and 05:59 is
        // last.
        QCOMPARE(positions, (QList<int>{0, 1079, 1080, 1439}));
    }

    void scheduledMinutesReplaceTheSchedule()
    {
        // A post-market axis for a US stock; its own schedule would be 09:30 … 16:00.
        const QStringList post = IntradayTimeline::range(960, 1199);
        const IntradayTimeline timeline(instrument("gb_aapl"), {session("2024-05-06", {"16:05", "19:59"})}, post);
        QCOMPARE(timeline.minutes, post);
        // The passed axis begins at minute 960, which is 16:00, so 16:05 is five labels in and
        // 19:59 is the last of 240.
        QCOMPARE(timeline.samples[0].slot, 5);
        QCOMPARE(timeline.samples[1].slot, 239);
    }

    void scheduleOpeningAtNightWraps()
    {
        const IntradayTimeline timeline(instrument("gb_aapl"), {session("2024-05-06", {"00:05", "21:00"})},
                                        QStringList{"21:00", "21:01"});
        // When the schedule opens in the evening, early clock times count as the following night.
        // The extra label 00:05 therefore goes behind 21:01 and not to the front.
        QCOMPARE(timeline.minutes, (QStringList{"21:00", "21:01", "00:05"}));
        QCOMPARE(timeline.samples[0].slot, 2);
        QCOMPARE(timeline.samples[1].slot, 0);
    }

    void pointsAreCopiedUnchanged()
    {
        // Two points with one label are both kept, in order, and share slot 0.
        IntradaySeries day = session("2024-05-06", {"09:30", "09:30"});
        day.points[1].average = 10.5;
        const IntradayTimeline timeline(instrument("sh600519"), {day});
        QCOMPARE(timeline.samples.size(), 2);
        QCOMPARE(timeline.samples[0].point, day.points[0]);
        QCOMPARE(timeline.samples[1].point, day.points[1]);
        QCOMPARE(timeline.samples[1].slot, 0);
    }

    void emptyTimelines_data()
    {
        QTest::addColumn<std::optional<QStringList>>("scheduled");
        QTest::addColumn<QList<IntradaySeries>>("sessions");
        QTest::addColumn<int>("labels");
        QTest::newRow("no sessions") << std::optional<QStringList>() << QList<IntradaySeries>{} << 391;
        // One label on one day would be a single slot, but the count does not fall below 2.
        QTest::newRow("one label, one day")
            << std::optional<QStringList>(QStringList{"16:05"})
            << QList<IntradaySeries>{session("2024-05-06", {"16:05", "16:05"})} << 1;
        // An empty schedule that is passed in still replaces the product's own, so there are 0
        // labels here and not 391.
        QTest::newRow("empty schedule, no sessions")
            << std::optional<QStringList>(QStringList{}) << QList<IntradaySeries>{} << 0;
    }

    void emptyTimelines()
    {
        QFETCH(std::optional<QStringList>, scheduled);
        QFETCH(QList<IntradaySeries>, sessions);
        QFETCH(int, labels);
        const IntradayTimeline timeline(instrument("gb_aapl"), sessions, scheduled);
        QCOMPARE(timeline.minutes.size(), labels);
        QCOMPARE(timeline.days.size(), sessions.size());
        // With at least 2 slots, a division by slotCount() - 1 cannot hit zero.
        QCOMPARE(timeline.slotCount(), 2);
    }

    void slotCount_data()
    {
        QTest::addColumn<int>("labels");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("expected");
        QTest::newRow("nothing") << 0 << 0 << 2;
        QTest::newRow("labels without days") << 241 << 0 << 2;
        QTest::newRow("one by one") << 1 << 1 << 2;
        QTest::newRow("two by one") << 2 << 1 << 2;
        // 1 * 3 = 3 is above the minimum of 2, so the plain product is used.
        QTest::newRow("one by three") << 1 << 3 << 3;
        QTest::newRow("three A-share days") << 241 << 3 << 723;
    }

    void slotCount()
    {
        QFETCH(int, labels);
        QFETCH(int, days);
        QFETCH(int, expected);
        // Labels and days are handed over ready-made, without any sessions. The day text may
        // repeat because just the number of days enters the count.
        const IntradayTimeline timeline({}, IntradayTimeline::range(0, labels - 1), QStringList(days, "2024-05-06"));
        QCOMPARE(timeline.slotCount(), expected);
    }
};

QTEST_GUILESS_MAIN(TestIntradayTimeline)
#include "tst_intradaytimeline.moc"
