/*
 * Drives the crosshair without real time: ManualFrames hands out the frame timer, and a frame
 * happens when a test calls fire(). The first tests pin down ChartFrameCoalescer, which holds one
 * pending action and runs it on the next frame. The next ones cover ChartCrosshairState, where a
 * request() waits for the frame and positionChanged tells of a new position. The last ones cover
 * CandleCrosshair, which computes the stroke for the selected candle and clears the state when the
 * times or the drag state change.
 */
#include "ManualFrames.h"
#include "views/charts/CandleCrosshair.h"
#include "views/charts/ChartCrosshairState.h"
#include "views/charts/ChartFrameCoalescer.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>

using Position = ChartCrosshairState::Position;

class TestChartCrosshair : public QObject
{
    Q_OBJECT

private slots:
    // scheduled() counts up over the test. A second submit within the frame replaces the action
    // without asking for another frame, so 1 never runs. The second fire() shows that an action is
    // spent once run.
    void coalescerRunsTheNewestActionOncePerFrame()
    {
        ManualFrames frames;
        ChartFrameCoalescer coalescer(frames.timer());
        QList<int> ran;
        coalescer.submit([&] { ran << 1; });
        coalescer.submit([&] { ran << 2; });
        QCOMPARE(frames.scheduled(), 1);
        frames.fire();
        QCOMPARE(ran, QList<int>{2});
        frames.fire();
        QCOMPARE(ran, QList<int>{2});
        // Once idle, the next burst schedules a frame of its own.
        coalescer.submit([&] { ran << 3; });
        QCOMPARE(frames.scheduled(), 2);
        frames.fire();
        QCOMPARE(ran, (QList<int>{2, 3}));
    }

    // The action submits again while flush() is running it. The new one has to wait for a frame of
    // its own, so flush() must neither loop until nothing is pending nor discard what was
    // submitted meanwhile.
    void flushRunsAtOnceAndMayResubmit()
    {
        ManualFrames frames;
        ChartFrameCoalescer coalescer(frames.timer());
        coalescer.flush(); // nothing pending: nothing happens
        int runs = 0;
        coalescer.submit([&] {
            if (++runs == 1)
                coalescer.submit([&] { ++runs; });
        });
        coalescer.flush();
        QCOMPARE(runs, 1);
        QVERIFY(frames.anyPending());
        frames.fire();
        QCOMPARE(runs, 2);
    }

    void cancelledOrDestroyedActionsNeverRun()
    {
        ManualFrames frames;
        bool ran = false;
        ChartFrameCoalescer cancelled(frames.timer());
        cancelled.submit([&] { ran = true; });
        cancelled.cancel();
        QVERIFY(!frames.anyPending());
        {
            // Destroyed while its action is pending; the fire() below would run it if the
            // destructor left the frame in place.
            ChartFrameCoalescer gone(frames.timer());
            gone.submit([&] { ran = true; });
        }
        frames.fire();
        QVERIFY(!ran);
    }

    void preciseTimerFiresOnItsOwn()
    {
        // Without a timer argument the coalescer uses a real one, so an event loop has to run.
        // loop.exec() returns because the action quits it.
        ChartFrameCoalescer coalescer;
        QEventLoop loop;
        bool ran = false;
        coalescer.submit([&] {
            ran = true;
            loop.quit();
        });
        QVERIFY(!ran);
        loop.exec();
        QVERIFY(ran);
    }

    void requestsOfOneFramePublishOnceWithTheLast()
    {
        ManualFrames frames;
        ChartCrosshairState state(frames.timer());
        QSignalSpy published(&state, &ChartCrosshairState::positionChanged);
        state.request(1);
        state.request(2);
        state.request(3, QPointF(4, 5));
        QCOMPARE(frames.scheduled(), 1);
        QCOMPARE(published.count(), 0);
        frames.fire();
        QCOMPARE(published.count(), 1);
        QCOMPARE(state.position(), (Position{3, QPointF(4, 5)}));
    }

    void selectionBeatsAPendingRequest()
    {
        ManualFrames frames;
        ChartCrosshairState state(frames.timer());
        state.request(2);
        frames.fire();
        // The spy starts after 2 is published, so clearing the selection is a real change. Had
        // request 5 survived, the frame would publish a second time and leave 5 selected.
        QSignalSpy published(&state, &ChartCrosshairState::positionChanged);
        state.request(5);
        state.select(std::nullopt);
        frames.fire();
        QCOMPARE(published.count(), 1);
        QCOMPARE(state.position(), Position{});
    }

    void repeatedPositionsPublishNothing()
    {
        ManualFrames frames;
        ChartCrosshairState state(frames.timer());
        state.request(2);
        frames.fire();
        QSignalSpy published(&state, &ChartCrosshairState::positionChanged);
        state.request(2);
        frames.fire();
        // A direct selection is compared with the current position as well.
        state.select(2);
        QCOMPARE(published.count(), 0);
    }

    void pendingRequestDiesWithTheState()
    {
        ManualFrames frames;
        auto state = std::make_unique<ChartCrosshairState>(frames.timer());
        state->request(1);
        state.reset();
        frames.fire(); // ASan reports any use of the departed state
        QVERIFY(!frames.anyPending());
    }

    void lineThroughTheSelectedCandle()
    {
        const auto stroke = CandleCrosshair::stroke(1, {0, 1, 2}, 10, 100, false, 1);
        QVERIFY(stroke);
        // x is the middle of slot 1 at 10 per slot: (1 + 0.5) × 10 = 15.
        QCOMPARE(stroke->line, QLineF(15, 0, 15, 80));
        QCOMPARE(stroke->pen.color().rgb(), QColor(Qt::white).rgb());
        QVERIFY(qFuzzyCompare(stroke->pen.color().alphaF(), 0.45f));
        QCOMPARE(stroke->pen.widthF(), 1.0);
        QCOMPARE(stroke->pen.dashPattern(), (QList<qreal>{4, 3}));
        QCOMPARE(stroke->pen.capStyle(), Qt::FlatCap);
    }

    void noLineOffTheAxisOrWhileDragging_data()
    {
        QTest::addColumn<std::optional<int>>("selected");
        QTest::addColumn<bool>("dragging");
        // Three positions give valid indices 0 to 2.
        QTest::newRow("one past the end") << std::optional<int>(3) << false;
        QTest::newRow("negative") << std::optional<int>(-1) << false;
        QTest::newRow("nothing selected") << std::optional<int>() << false;
        QTest::newRow("dragging") << std::optional<int>(1) << true;
    }

    void noLineOffTheAxisOrWhileDragging()
    {
        QFETCH(std::optional<int>, selected);
        QFETCH(bool, dragging);
        QVERIFY(!CandleCrosshair::stroke(selected, {0, 1, 2}, 10, 100, dragging, 1));
    }

    void newTimesOrDragStateClearTheCrosshair_data()
    {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<bool>("dragging");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("same") << QStringList{"a", "b"} << false << false;
        QTest::newRow("new times") << QStringList{"b", "c"} << false << true;
        QTest::newRow("drag starts") << QStringList{"a", "b"} << true << true;
    }

    void newTimesOrDragStateClearTheCrosshair()
    {
        QFETCH(QStringList, times);
        QFETCH(bool, dragging);
        QFETCH(bool, cleared);
        ManualFrames frames;
        ChartCrosshairState state(frames.timer());
        CandleCrosshair line(state);
        line.follow({"a", "b"}, false);
        state.request(1);
        frames.fire();
        state.request(0); // a hover still pending is dropped too
        line.follow(times, dragging);
        frames.fire();
        // With unchanged times and no drag the pending request is published, leaving 0. In the
        // other rows follow() clears the selection and cancels that request, else the last fire()
        // would bring 0 back.
        QCOMPARE(state.selected(), cleared ? std::nullopt : std::optional<int>(0));
    }
};

QTEST_GUILESS_MAIN(TestChartCrosshair)
#include "tst_chartcrosshair.moc"
