/*
 * Exercises the time window that several charts share. Charts report their slot times under a key,
 * and the viewport merges them into one ordered timeline without duplicates. On it the viewport
 * keeps a visible range, stored as times, a wanted number of slots, 240 at first, and whether the
 * window follows the newest slot. There is no range until times are reported, so most tests call
 * update before they zoom, pan or set a range.
 */
#include "views/charts/LinkedChartViewport.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Slot times "t0000" … in ascending text order.
QString slotTime(int i)
{
    // Padding to four digits makes text order match number order; without it "t10" would sort
    // before "t9". The tests stay within 1000 slots.
    return QStringLiteral("t%1").arg(i, 4, 10, QChar(u'0'));
}

// Takes from but not to, so slotTimes(0, 100) ends at t0099.
QStringList slotTimes(int from, int to)
{
    QStringList result;
    for (int i = from; i < to; ++i)
        result << slotTime(i);
    return result;
}

// The visible window as slot numbers, first and last included.
std::pair<int, int> window(const LinkedChartViewport &viewport)
{
    // The pair -1, -1 means that there is no window, and the setRange table uses it in that sense.
    if (!viewport.range())
        return {-1, -1};
    return {int(viewport.timeline().indexOf(viewport.range()->start)),
            int(viewport.timeline().indexOf(viewport.range()->end))};
}

} // namespace

class TestLinkedChartViewport : public QObject
{
    Q_OBJECT

private slots:
    void timelineUnitesTheChartsTimes()
    {
        LinkedChartViewport viewport;
        viewport.update("a", {"09:30", "09:35"});
        viewport.update("b", {"09:35", "09:40"});
        QCOMPARE(viewport.timeline(), (QStringList{"09:30", "09:35", "09:40"}));
        // A new report replaces the chart's earlier one. 09:40 disappears because only b had it,
        // while 09:35 stays because a still reports it.
        viewport.update("b", {"09:45"});
        QCOMPARE(viewport.timeline(), (QStringList{"09:30", "09:35", "09:45"}));
        QCOMPARE(viewport.range(), (ChartTimeRange{"09:30", "09:45"}));
    }

    void emptyOrRepeatedReportsPublishNothing()
    {
        LinkedChartViewport viewport;
        viewport.update("a", {"09:30", "09:35"});
        // The spies are attached after the first report, so they count only what the later ones
        // cause.
        QSignalSpy timeline(&viewport, &LinkedChartViewport::timelineChanged);
        QSignalSpy range(&viewport, &LinkedChartViewport::rangeChanged);
        // An empty report keeps the chart's earlier times instead of clearing them, as the check
        // on sources below confirms.
        viewport.update("a", {});
        viewport.update("a", {"09:30", "09:35"});
        // Another chart with times already on the axis changes the sources only.
        viewport.update("b", {"09:35"});
        QCOMPARE(timeline.count(), 0);
        QCOMPARE(range.count(), 0);
        QCOMPARE(viewport.sources().value("a"), (QStringList{"09:30", "09:35"}));
    }

    void firstReportShowsTheNewestCount()
    {
        LinkedChartViewport viewport;
        viewport.update("a", slotTimes(0, 100));
        // 100 slots are fewer than the 240 wanted, so all are shown. The wanted number survives:
        // with 300 slots the window grows to 240 and starts at 300 - 240 = 60.
        QCOMPARE(window(viewport), std::make_pair(0, 99));
        viewport.update("a", slotTimes(0, 300));
        QCOMPARE(window(viewport), std::make_pair(60, 299));
        QCOMPARE(viewport.visibleTimes().size(), 240);
        // Translates the window into positions in the caller's own list. The list starts at slot
        // 50 and the window at 60, so the first visible entry is 10; the end, 50, is one past the
        // last.
        QCOMPARE(viewport.indices(slotTimes(50, 100)), (IndexRange{10, 50}));
    }

    // The end is one past the last visible slot and the start is end minus length: 7 and 3 show
    // slots 4 to 6.
    void setRange_data()
    {
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // An end outside 1 to 10 does not leave the old window in place; it removes the one that
        // update had set.
        QTest::newRow("end 0") << 0 << 3 << -1 << -1;
        QTest::newRow("end past the slots") << 11 << 3 << -1 << -1;
        QTest::newRow("length 0 shows one slot") << 5 << 0 << 4 << 4;
        // 10 - 50 would start before the timeline, so the start stops at 0.
        QTest::newRow("longer than the timeline") << 10 << 50 << 0 << 9;
        QTest::newRow("inside") << 7 << 3 << 4 << 6;
    }

    void setRange()
    {
        QFETCH(int, end);
        QFETCH(int, length);
        QFETCH(int, first);
        QFETCH(int, last);
        LinkedChartViewport viewport;
        viewport.update("a", slotTimes(0, 10));
        viewport.setRange(end, length);
        QCOMPARE(window(viewport), std::make_pair(first, last));
        QCOMPARE(viewport.indices(slotTimes(0, 10)).isEmpty(), first < 0);
    }

    void zoom_data()
    {
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("startCount");
        QTest::addColumn<int>("expected");
        QTest::newRow("in from 240 by 30") << 1000 << 1 << 240 << 210;
        QTest::newRow("in from 50 by the minimum 10") << 1000 << 1 << 50 << 40;
        // Four steps of at least 10 would use up all 40 slots, so the count stops at 30.
        QTest::newRow("never below 30") << 1000 << 4 << 40 << 30;
        // With fewer slots than that minimum, the timeline's own length is the limit.
        QTest::newRow("20 slots stay 20") << 20 << 1 << 240 << 20;
        QTest::newRow("out from 60") << 1000 << -1 << 60 << 70;
    }

    void zoom()
    {
        QFETCH(int, slotCount);
        QFETCH(int, steps);
        QFETCH(int, startCount);
        QFETCH(int, expected);
        LinkedChartViewport viewport;
        viewport.update("a", slotTimes(0, slotCount));
        viewport.setRange(slotCount, startCount);
        viewport.zoom(steps);
        QCOMPARE(viewport.count(), expected);
        QCOMPARE(viewport.visibleTimes().size(), expected);
        QCOMPARE(window(viewport).second, slotCount - 1); // the right edge stays
    }

    void zoomingOutAtTheStartExtendsToTheRight()
    {
        LinkedChartViewport viewport;
        viewport.update("a", slotTimes(0, 1000));
        viewport.setRange(60, 60);
        viewport.zoom(-1);
        // One step out from 60 gives 70 slots. Keeping the right edge at 59 would start the window
        // at -10, so it moves to 0 and the edge to 69.
        QCOMPARE(window(viewport), std::make_pair(0, 69));
        QVERIFY(viewport.followsLatest()); // zoom leaves following alone
    }

    void zoomWithoutAWindowDoesNothing()
    {
        LinkedChartViewport viewport;
        viewport.zoom(1);
        QCOMPARE(viewport.count(), 240);
        QVERIFY(!viewport.range());
    }

    void panStopsAtBothEndsAndFollowsAtTheNewest()
    {
        LinkedChartViewport viewport;
        viewport.update("a", slotTimes(0, 1000));
        // A copy of the range at the start of the drag. Each pan below is measured from this
        // origin, slots 760 to 999, and not from the result of the pan before it.
        const ChartTimeRange origin = *viewport.range();
        QCOMPARE(viewport.panSlots(origin, 0.5), 120);
        // -0.999 * 240 = -239.76, cut towards zero, so a partly crossed slot does not count.
        QCOMPARE(viewport.panSlots(origin, -0.999), -239);

        QSignalSpy follows(&viewport, &LinkedChartViewport::followsLatestChanged);
        // A positive distance moves to older slots: 760 - 100 = 660.
        viewport.pan(origin, 100);
        QCOMPARE(window(viewport), std::make_pair(660, 899));
        QVERIFY(!viewport.followsLatest());
        viewport.pan(origin, 5000); // dragged right past the start
        QCOMPARE(window(viewport), std::make_pair(0, 239));
        // The second pan was also away from the newest slot, so following did not change and no
        // second signal came.
        QCOMPARE(follows.count(), 1);

        viewport.pan(origin, -50); // back past the newest slot
        QCOMPARE(window(viewport), std::make_pair(760, 999));
        QVERIFY(viewport.followsLatest());
        QCOMPARE(follows.count(), 2);
    }

    // While the window is off the newest slot, new data must not move what the user is looking at.
    // Only latest() brings the window to the end, 501 - 240 = 261.
    void pannedAwayANewTimeExtendsOnlyTheTimeline()
    {
        LinkedChartViewport viewport;
        viewport.update("a", slotTimes(0, 500));
        viewport.pan(*viewport.range(), 100);
        const auto before = viewport.range();
        viewport.update("a", slotTimes(0, 501));
        QCOMPARE(viewport.timeline().size(), 501);
        QCOMPARE(viewport.range(), before);
        viewport.latest();
        QCOMPARE(window(viewport), std::make_pair(261, 500));
    }

    void windowButtons()
    {
        LinkedChartViewport viewport;
        viewport.update("a", slotTimes(0, 500));
        viewport.all();
        QCOMPARE(window(viewport), std::make_pair(0, 499));
        // Showing everything also raises the wanted count to 500, and recent() puts it back to
        // 240.
        QCOMPARE(viewport.count(), 500);
        viewport.recent();
        QCOMPARE(window(viewport), std::make_pair(260, 499));
        QCOMPARE(viewport.count(), 240);

        LinkedChartViewport empty;
        empty.all();
        // With no slots the count stops at 1 instead of becoming 0.
        QCOMPARE(empty.count(), 1);
        QVERIFY(!empty.range());
    }

    // Panning and zooming first moves the window, the following flag and the count off their
    // defaults, so the checks after the switch prove a real reset.
    void selectAnotherPeriodStartsOver()
    {
        LinkedChartViewport viewport;
        viewport.update("a", slotTimes(0, 500));
        viewport.pan(*viewport.range(), 100);
        viewport.zoom(1);

        QSignalSpy timeline(&viewport, &LinkedChartViewport::timelineChanged);
        viewport.select(Period::day, false); // the current values: nothing happens
        QCOMPARE(timeline.count(), 0);
        QCOMPARE(viewport.timeline().size(), 500);

        QSignalSpy period(&viewport, &LinkedChartViewport::periodChanged);
        viewport.select(Period::five, false);
        QVERIFY(viewport.timeline().isEmpty());
        QVERIFY(viewport.sources().isEmpty());
        QVERIFY(!viewport.range());
        QVERIFY(viewport.followsLatest());
        QCOMPARE(viewport.count(), 240);
        QCOMPARE(viewport.period(), Period::five);
        QCOMPARE(timeline.count(), 1);
        QCOMPARE(period.count(), 1);

        // The period stays the same and only the intraday flag differs, which is enough for the
        // selection to change.
        viewport.select(Period::five, true);
        QVERIFY(viewport.intraday());
    }
};

QTEST_GUILESS_MAIN(TestLinkedChartViewport)
#include "tst_linkedchartviewport.moc"
