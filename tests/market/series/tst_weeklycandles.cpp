/*
 * Feeds candles to the weekly aggregation and compares the weeks that come out. A week is labelled
 * with its Monday, opens with its first candle in time order, closes with its last, takes the
 * highest high and lowest low, and sums the volume. Further cases cover unreadable dates, night
 * sessions, equal times and a change of contract inside a week.
 */
#include "CandleBuilders.h"
#include "market/series/WeeklyCandles.h"

#include <QTest>

#include <algorithm>

class TestWeeklyCandles : public QObject
{
    Q_OBJECT

private slots:
    void foldsOneWeek()
    {
        const QList<Candle> week{bar("2024-01-01", 10, 12, 9, 11, 100), bar("2024-01-02", 11, 15, 10, 14, 200),
                                 bar("2024-01-03", 14, 14, 8, 9, 300), bar("2024-01-04", 9, 10, 9, 10, 400),
                                 bar("2024-01-05", 10, 11, 9.5, 10.5, 500)};
        // Open 10 is Monday's and close 10.5 Friday's; high 15 comes from Tuesday, low 8 from
        // Wednesday, and 100 + 200 + 300 + 400 + 500 gives 1500.
        const QList<Candle> expected{bar("2024-01-01", 10, 15, 8, 10.5, 1500)};
        QCOMPARE(WeeklyCandles::aggregate(week), expected);

        // Order of the input does not matter.
        QList<Candle> reversed = week;
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(WeeklyCandles::aggregate(reversed), expected);
    }

    void weekLabels_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("labels");
        // The label is the calendar Monday, even when no candle exists for that day.
        QTest::newRow("Monday holiday") << QStringList{"2024-01-02", "2024-01-03"} << QStringList{"2024-01-01"};
        QTest::newRow("across the new year") << QStringList{"2024-12-30", "2024-12-31", "2025-01-02", "2025-01-03"}
                                             << QStringList{"2024-12-30"};
        QTest::newRow("two weeks") << QStringList{"2024-01-05", "2024-01-08"}
                                   << QStringList{"2024-01-01", "2024-01-08"};
        QTest::newRow("minute times keep their date") << QStringList{"2024-03-06 10:05:00", "2024-03-07 14:00:00"}
                                                      << QStringList{"2024-03-04"};
        // Six of the seven inputs are dropped without failing the rest: month 13, 29 February of a
        // common year, slashes, an empty text, a stray letter and year 0000.
        QTest::newRow("leap day kept, bad dates dropped")
            << QStringList{"2024-13-01", "2023-02-29", "2024/01/02", "", "2024-02-29", "2024-02-3x", "0000-01-03"}
            << QStringList{"2024-02-26"};
        // A night session marked 夜盘 after Friday's close belongs to the following Monday, while
        // Friday's own day candle stays in the week of 2024-01-01.
        QTest::newRow("Friday night opens next week")
            << QStringList{"2024-01-05", "2024-01-05 夜盘"} << QStringList{"2024-01-01", "2024-01-08"};
        QTest::newRow("Saturday night opens next week") << QStringList{"2024-01-06 夜盘"} << QStringList{"2024-01-08"};
        QTest::newRow("Sunday night counts toward Monday") << QStringList{"2024-01-07 夜盘"} << QStringList{"2024-01-08"};
        QTest::newRow("Thursday night stays in the week") << QStringList{"2024-01-04 夜盘"} << QStringList{"2024-01-01"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
        // Days before 1970 are negative when counted from that date, so a week number rounded
        // toward zero would go wrong here.
        QTest::newRow("before 1970") << QStringList{"1969-12-31", "1970-01-04"} << QStringList{"1969-12-29"};
        // 1900 was no leap year, so its 29 February is dropped; 2000 was one, so its date counts.
        QTest::newRow("century leap rule") << QStringList{"1900-02-29", "1900-03-01", "2000-02-29"}
                                           << QStringList{"1900-02-26", "2000-02-28"};
        QTest::newRow("first year") << QStringList{"0001-01-07"} << QStringList{"0001-01-01"};
        QTest::newRow("night after the last day") << QStringList{"9999-12-31 夜盘"} << QStringList{"10000-01-03"};
    }

    void weekLabels()
    {
        QFETCH(QStringList, input);
        QFETCH(QStringList, labels);
        QList<Candle> candles;
        for (const QString &time : input)
            candles << bar(time, 1, 1, 1, 1, 1);
        QCOMPARE(times(WeeklyCandles::aggregate(candles)), labels);
    }

    void fridayNightOpensTheNextWeeksCandle()
    {
        // Time order puts Friday night ahead of Monday, so the second week opens at 18 instead of
        // 20, has its low at 17 and sums 3 + 5 = 8.
        const auto weeks = WeeklyCandles::aggregate(
            {bar("2024-01-08", 20, 21, 19, 20.5, 5), bar("2024-01-05 夜盘", 18, 19, 17, 18.5, 3),
             bar("2024-01-05", 10, 11, 9, 10, 1)});
        QCOMPARE(weeks, (QList<Candle>{bar("2024-01-01", 10, 11, 9, 10, 1), bar("2024-01-08", 18, 21, 17, 20.5, 8)}));
    }

    void equalTimesKeepInputOrder()
    {
        // The week closes on the later of two candles with one time, sorted input or not.
        const Candle first = bar("2024-01-03", 10, 11, 9, 10, 1);
        const Candle second = bar("2024-01-03", 20, 21, 19, 20, 2);
        const Candle monday = bar("2024-01-01", 5, 6, 4, 5, 4);
        QCOMPARE(WeeklyCandles::aggregate({monday, first, second}),
                 (QList<Candle>{bar("2024-01-01", 5, 21, 4, 20, 7)}));
        QCOMPARE(WeeklyCandles::aggregate({first, monday, second}),
                 (QList<Candle>{bar("2024-01-01", 5, 21, 4, 20, 7)}));
        // Swapping the two equal times changes just the close, from 20 to 10, so sorting by time
        // has to be stable.
        QCOMPARE(WeeklyCandles::aggregate({second, monday, first}),
                 (QList<Candle>{bar("2024-01-01", 5, 21, 4, 10, 7)}));
    }

    void contractChangeStartsNewCandle()
    {
        const auto weeks = WeeklyCandles::aggregate({bar("2024-01-02", 10, 11, 9, 10, 1, "nf_RB2401"),
                                                     bar("2024-01-03", 10, 12, 9, 11, 1, "nf_RB2401"),
                                                     bar("2024-01-04", 20, 21, 19, 20, 2, "nf_RB2405"),
                                                     bar("2024-01-05", 20, 22, 18, 21, 2, "nf_RB2405")});
        // Both candles carry the same Monday; merging them would mix the prices of two contracts,
        // 11 before the switch and 20 after it.
        QCOMPARE(weeks, (QList<Candle>{bar("2024-01-01", 10, 12, 9, 11, 2, "nf_RB2401"),
                                       bar("2024-01-01", 20, 22, 18, 21, 4, "nf_RB2405")}));
        // The time is equal in both, so the id has to take in more than the time to tell them
        // apart.
        QVERIFY(weeks[0].id() != weeks[1].id());
    }
};

QTEST_GUILESS_MAIN(TestWeeklyCandles)
#include "tst_weeklycandles.moc"
