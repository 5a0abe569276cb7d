/*
 * Checks the data a candle chart derives before painting. ChartTimeIndex finds places in a list of
 * times, CandleAxisLayout spreads candles over equal slots, and ChartPreparation remembers its
 * last results. A call to lines() brings the memo up to date, and times() and indexByID() then
 * hand out the look-ups for those candles. The tests tell reuse from recomputation by
 * isSharedWith(), which is true when two Qt containers hold the same data block and not merely
 * equal contents.
 */
#include "CandleBuilders.h"
#include "views/charts/CandleAxisLayout.h"
#include "views/charts/ChartPreparation.h"
#include "views/charts/ChartTimeIndex.h"
#include "sources/indicators/TechnicalIndicators.h"

#include <QTest>

// Lets QTest carry an IndexRange in a data column.
Q_DECLARE_METATYPE(IndexRange)

namespace {

// Builds a new list on each call, so two calls give equal candles in separate storage. A memo hit
// in the tests below therefore rests on comparing values.
QList<Candle> threeBars()
{
    return {bar("2025-06-03", 10, 11, 9, 10, 100), bar("2025-06-04", 10, 11, 9, 10.5, 100),
            bar("2025-06-05", 10.5, 12, 10, 11, 100)};
}

// Two of the four slots are enabled, which is why lines() gives two lines below.
const QList<MASetting> twoSlots{{0, 2, true}, {1, 3, true}, {2, 60, false}, {3, 120, false}};

} // namespace

class TestChartPreparation : public QObject
{
    Q_OBJECT

private slots:
    // The result is the number of entries at or before the time: 09:37 comes after 09:30 and
    // 09:35, so 2. Times are strings, and their zero-padded form makes text order match time
    // order.
    void upperBound_data()
    {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QString>("time");
        QTest::addColumn<qsizetype>("expected");
        const QStringList three{"09:30", "09:35", "09:40"};
        QTest::newRow("equal to the last") << three << "09:40" << qsizetype(3);
        QTest::newRow("before the first") << three << "09:00" << qsizetype(0);
        QTest::newRow("equal to a middle entry") << three << "09:35" << qsizetype(2);
        QTest::newRow("between two entries") << three << "09:37" << qsizetype(2);
        QTest::newRow("empty") << QStringList() << "09:30" << qsizetype(0);
    }

    void upperBound()
    {
        QFETCH(QStringList, times);
        QFETCH(QString, time);
        QFETCH(qsizetype, expected);
        QCOMPARE(ChartTimeIndex::upperBound(times, time), expected);
    }

    // Ranges are half-open: lower is the first entry not before the start, upper is one past the
    // last entry not after the end. From 09:30 to 09:35 gives 0 to 2.
    void indices_data()
    {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<IndexRange>("expected");
        const QStringList three{"09:30", "09:35", "09:40"};
        QTest::newRow("both between two entries") << three << "09:31" << "09:34" << IndexRange{1, 1};
        // The start alone would give 2 and the end gives 1; lower is held at upper so the size
        // cannot go negative.
        QTest::newRow("start after end") << three << "09:40" << "09:30" << IndexRange{1, 1};
        QTest::newRow("both on entries") << three << "09:30" << "09:35" << IndexRange{0, 2};
        QTest::newRow("wider than the list") << three << "00:00" << "23:59" << IndexRange{0, 3};
        QTest::newRow("empty") << QStringList() << "09:30" << "09:35" << IndexRange{0, 0};
    }

    void indices()
    {
        QFETCH(QStringList, times);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(IndexRange, expected);
        const IndexRange range = ChartTimeIndex::indices(times, start, end);
        QCOMPARE(range.lower, expected.lower);
        QCOMPARE(range.upper, expected.upper);
        QVERIFY(range.isEmpty() == (expected.size() == 0));
    }

    void axisPlacesCandlesOnConsecutiveSlots()
    {
        const CandleAxisLayout empty({});
        // With no candles the width still counts as one slot, which avoids a division by zero.
        QCOMPARE(empty.step(300), 300.0);
        QStringList sixty;
        for (int i = 0; i < 60; ++i)
            sixty << QStringLiteral("t%1").arg(i, 2, 10, QChar(u'0'));
        const CandleAxisLayout layout(sixty);
        QCOMPARE(layout.step(300), 5.0);
        QCOMPARE(layout.times, sixty);
        QCOMPARE(layout.positions.size(), 60);
        QCOMPARE(layout.positions.first(), 0.0);
        QCOMPARE(layout.positions.last(), 59.0);
    }

    void emptyFirstCallReturnsNothing()
    {
        ChartPreparation memo;
        QVERIFY(memo.lines({}, {}, std::nullopt).isEmpty());
        QVERIFY(memo.times().isEmpty());
    }

    void equalInputsComputeOnce()
    {
        ChartPreparation memo;
        const QList<IndicatorLine> first = memo.lines(threeBars(), twoSlots, std::nullopt);
        QCOMPARE(first.size(), 2);
        // The memo hands back the very list it computed, not an equal new one.
        QVERIFY(memo.lines(threeBars(), twoSlots, std::nullopt).isSharedWith(first));
    }

    void absentSettingsComputeAsTheDefaults()
    {
        // Separate memos, so that the second result cannot be the first one's stored list.
        ChartPreparation absent;
        ChartPreparation defaults;
        QCOMPARE(absent.lines(threeBars(), twoSlots, std::nullopt),
                 defaults.lines(threeBars(), twoSlots, IndicatorSettings::defaults()));
    }

    void priceOrSettingChangesRecomputeButKeepTheLookUps_data()
    {
        QTest::addColumn<QList<Candle>>("candles");
        QTest::addColumn<QList<MASetting>>("ma");
        QList<Candle> newClose = threeBars();
        // Changes the last close from 11 to 12 and leaves times and identities alone, so the lines
        // are out of date but the look-ups are not.
        newClose.last().close = 12;
        QList<MASetting> disabled = twoSlots;
        disabled[1].enabled = false;
        QTest::newRow("new last close") << newClose << twoSlots;
        QTest::newRow("one slot disabled") << threeBars() << disabled;
    }

    void priceOrSettingChangesRecomputeButKeepTheLookUps()
    {
        QFETCH(QList<Candle>, candles);
        QFETCH(QList<MASetting>, ma);
        ChartPreparation memo;
        const QList<IndicatorLine> before = memo.lines(threeBars(), twoSlots, std::nullopt);
        // These copies keep the old data blocks alive, so a rebuilt container could not land on
        // the same address and pass for shared.
        const QStringList times = memo.times();
        const QHash<QString, qsizetype> ids = memo.indexByID();

        const QList<IndicatorLine> after = memo.lines(candles, ma, std::nullopt);
        QVERIFY(!after.isSharedWith(before));
        QCOMPARE(after, TechnicalIndicators::lines(candles, ma, IndicatorSettings::defaults()));
        QVERIFY(memo.times().isSharedWith(times));
        QVERIFY(memo.indexByID().isSharedWith(ids));
    }

    void timelineChangesRebuildTheLookUps_data()
    {
        QTest::addColumn<QList<Candle>>("candles");
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QString>("id");
        QList<Candle> appended = threeBars();
        appended.append(bar("2025-06-06", 11, 12, 10, 11.5));
        QList<Candle> stitched = threeBars();
        // The times stay as they were, but the contract is part of a candle's identity: the id
        // becomes the time, a vertical bar and the symbol.
        stitched.first().sourceSymbol = QStringLiteral("nf_RB2401");
        QTest::newRow("appended candle") << appended << QStringList{"2025-06-03", "2025-06-04", "2025-06-05", "2025-06-06"}
                                         << "2025-06-06";
        QTest::newRow("changed contract") << stitched << QStringList{"2025-06-03", "2025-06-04", "2025-06-05"}
                                          << "2025-06-03|nf_RB2401";
    }

    void timelineChangesRebuildTheLookUps()
    {
        QFETCH(QList<Candle>, candles);
        QFETCH(QStringList, times);
        QFETCH(QString, id);
        ChartPreparation memo;
        memo.lines(threeBars(), twoSlots, std::nullopt);
        const QHash<QString, qsizetype> before = memo.indexByID();

        memo.lines(candles, twoSlots, std::nullopt);
        QCOMPARE(memo.times(), times);
        QVERIFY(!memo.indexByID().isSharedWith(before));
        // Holds because the ids within each row are distinct; candles sharing one would leave
        // fewer entries than candles.
        QCOMPARE(memo.indexByID().size(), candles.size());
        QVERIFY(memo.indexByID().contains(id));
    }

    void sharedIdentityMapsToTheLaterIndex()
    {
        ChartPreparation memo;
        memo.lines({bar("2025-06-03", 1, 1, 1, 1), bar("2025-06-04", 1, 1, 1, 1), bar("2025-06-03", 2, 2, 2, 2)},
                   twoSlots, std::nullopt);
        // Indices 0 and 2 carry the same id, and the later one wins.
        QCOMPARE(memo.indexByID().value("2025-06-03"), 2);
        QCOMPARE(memo.indexByID().value("2025-06-04"), 1);
    }
};

QTEST_GUILESS_MAIN(TestChartPreparation)
#include "tst_chartpreparation.moc"
