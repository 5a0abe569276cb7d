/*
 * Feeds made-up wheel and pointer events to ChartPointerInput and compares the recorded callbacks
 * with the expected lists. Wheel deltas turn into zoom steps, and a press with its moves turns
 * into drag or measure positions; steps and moves wait for a frame, which here comes with
 * frames.fire(). A press reports its start at once, and a release ends it with an empty optional.
 * Before that, a press delivers waiting steps and a release delivers the last move, so the chart
 * sees events in the order they happened.
 */
#include "ManualFrames.h"
#include "views/charts/ChartPointerInput.h"

#include <QTest>

namespace {

const QSizeF content(400, 300);
const QPointF inside(150, 100);

// A chart whose plot lies at (100, 50, 200 × 150) in its window, recording every callback.
struct Chart
{
    ManualFrames frames;
    // Has to be declared after frames: the initializer calls frames.factory(), and members are
    // built in order of declaration.
    ChartPointerInput input{frames.factory()};
    QList<int> steps;
    QList<std::optional<double>> drags;
    QList<std::optional<double>> measures;

    explicit Chart(bool measurable = true)
    {
        input.canvasFrame = QRectF(100, 50, 200, 150);
        // The callbacks capture this, so a Chart must stay where it was built and not be copied or
        // moved.
        input.onSteps = [this](int s) { steps << s; };
        input.onDrag = [this](std::optional<double> x) { drags << x; };
        if (measurable)
            input.onMeasure = [this](std::optional<double> x) { measures << x; };
    }

    bool wheel(double dy, bool precise, double at, bool began = false, bool momentum = false, double dx = 0)
    {
        return input.wheel({inside, QPointF(dx, dy), precise, began, momentum, at}, content);
    }
};

using Values = QList<std::optional<double>>;

} // namespace

class TestChartPointerInput : public QObject
{
    Q_OBJECT

private slots:
    void wheelNotchesAndRemainders()
    {
        Chart chart;
        QVERIFY(chart.wheel(1, false, 1.0));
        chart.frames.fire();
        QCOMPARE(chart.steps, QList<int>{1});

        QVERIFY(chart.wheel(6, false, 2.0)); // four at most, two kept
        chart.frames.fire();
        QCOMPARE(chart.steps, (QList<int>{1, 4}));
        chart.wheel(1, false, 2.1); // 2 + 1
        chart.frames.fire();
        QCOMPARE(chart.steps, (QList<int>{1, 4, 3}));
    }

    void trackpadPointsAccumulate()
    {
        Chart chart;
        // 24 points make a step. 10 + 10 = 20 gives none; the third event makes 30, which is one
        // step with 6 left.
        chart.wheel(10, true, 1.0, true);
        chart.wheel(10, true, 1.1);
        chart.frames.fire();
        QVERIFY(chart.steps.isEmpty());
        chart.wheel(10, true, 1.2);
        chart.frames.fire();
        QCOMPARE(chart.steps, QList<int>{1});
        chart.wheel(18, true, 1.3); // the 6 kept make 24
        chart.frames.fire();
        QCOMPARE(chart.steps, (QList<int>{1, 1}));
    }

    void remainderIsDropped_data()
    {
        QTest::addColumn<double>("nextDelta");
        QTest::addColumn<double>("nextTime");
        QTest::addColumn<bool>("began");
        // 20 + 20 = 40 would pass 24 if the first 20 were kept. A gap of 0.6 drops it, while 0.1
        // is short enough to go on adding unless a gesture begins.
        QTest::newRow("after a pause") << 20.0 << 1.6 << false;
        QTest::newRow("on a reversal") << -20.0 << 1.1 << false;
        QTest::newRow("at a new gesture") << 20.0 << 1.1 << true;
    }

    void remainderIsDropped()
    {
        QFETCH(double, nextDelta);
        QFETCH(double, nextTime);
        QFETCH(bool, began);
        Chart chart;
        chart.wheel(20, true, 1.0);
        chart.wheel(nextDelta, true, nextTime, began); // |20| alone stays below 24
        chart.frames.fire();
        QVERIFY(chart.steps.isEmpty());
    }

    void momentumAndStrayWheels()
    {
        Chart chart;
        QVERIFY(chart.wheel(100, true, 1.0, false, true)); // consumed, no step
        QVERIFY(!chart.wheel(1, false, 2.0, false, false, 3)); // horizontal-dominant passes
        QVERIFY(!chart.input.wheel({QPointF(10, 10), QPointF(0, 5), false, false, false, 3.0}, content));
        // Outside the window's content area the canvas does not count.
        chart.input.canvasFrame = QRectF(300, 50, 200, 150);
        // x = 450 lies within the canvas, which spans 300 to 500, but beyond the content width of
        // 400.
        QVERIFY(!chart.input.wheel({QPointF(450, 100), QPointF(0, 5), false, false, false, 4.0}, content));
        chart.frames.fire();
        QVERIFY(chart.steps.isEmpty());
    }

    void stepsOfAFrameArriveSummed()
    {
        Chart chart;
        chart.wheel(1, false, 1.0);
        chart.wheel(2, false, 1.1);
        chart.wheel(-1, false, 1.2);
        QCOMPARE(chart.frames.scheduled(), 1);
        chart.frames.fire();
        QCOMPARE(chart.steps, QList<int>{2});
    }

    void pressKinds_data()
    {
        QTest::addColumn<bool>("measurable");
        QTest::addColumn<bool>("measureMode");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("measures");
        QTest::newRow("plain press drags") << true << false << false << false;
        QTest::newRow("shift measures") << true << false << true << true;
        QTest::newRow("measure mode measures") << true << true << false << true;
        QTest::newRow("no onMeasure drags even with shift") << false << true << true << false;
    }

    void pressKinds()
    {
        QFETCH(bool, measurable);
        QFETCH(bool, measureMode);
        QFETCH(bool, shift);
        QFETCH(bool, measures);
        // Without onMeasure neither shift nor measure mode may start a measurement, since there
        // would be nothing to call.
        Chart chart(measurable);
        chart.input.measurementEnabled = measureMode;
        chart.input.press(inside, shift, content);
        chart.input.move(170);
        // Replaces 170 within the same frame, so neither list holds a value for it.
        chart.input.move(180);
        chart.frames.fire();
        chart.input.release();
        if (measures) {
            // Measuring reports positions within the canvas, whose left edge is at 100: 150 - 100
            // = 50 and 180 - 100 = 80.
            QCOMPARE(chart.measures, (Values{50.0, 80.0, std::nullopt}));
            QVERIFY(chart.drags.isEmpty());
        } else {
            // Dragging reports the distance from the press: 0 at first, then 180 - 150 = 30.
            QCOMPARE(chart.drags, (Values{0.0, 30.0, std::nullopt}));
            QVERIFY(chart.measures.isEmpty());
        }
    }

    void pressDeliversPendingZoomAndReleaseTheLastPosition()
    {
        Chart chart;
        QList<QString> order;
        chart.input.onSteps = [&](int s) { order << QStringLiteral("steps %1").arg(s); };
        chart.input.onDrag = [&](std::optional<double> x) {
            order << (x ? QStringLiteral("drag %1").arg(*x) : QStringLiteral("release"));
        };
        chart.wheel(2, false, 1.0);
        chart.input.press(inside, false, content);
        chart.input.move(160);
        chart.input.move(190);
        chart.input.release();
        chart.frames.fire();
        // release() has to push out the waiting move, 190 - 150 = 40, before it reports the end.
        // 160 was replaced by then, and the later fire() finds nothing left.
        QCOMPARE(order, (QStringList{"steps 2", "drag 0", "drag 40", "release"}));
    }

    void pressesOffTheCanvasAndStrayReleasesDoNothing()
    {
        Chart chart;
        // x = 50 is left of the canvas, so no press opens and the move and release that follow
        // have nothing to belong to.
        chart.input.press(QPointF(50, 100), false, content);
        chart.input.move(200);
        chart.input.release();
        chart.frames.fire();
        QVERIFY(chart.drags.isEmpty());
        chart.input.canvasFrame = QRectF();
        chart.input.press(inside, false, content);
        QVERIFY(chart.drags.isEmpty());
    }

    void dragOutsideTheCanvasKeepsReporting()
    {
        Chart chart;
        chart.input.press(inside, false, content);
        // Once a press is open the position is not clamped to the canvas: -500 - 150 = -650.
        chart.input.move(-500);
        chart.frames.fire();
        chart.input.release();
        QCOMPARE(chart.drags, (Values{0.0, -650.0, std::nullopt}));
    }

    void everyPressEndsWithOneRelease()
    {
        Chart chart;
        chart.input.press(inside, false, content);
        chart.input.move(200);
        chart.input.stop(); // the pending position is dropped, the release delivered
        // stop() has already closed the press, so this release must not add a second empty
        // optional.
        chart.input.release();
        chart.frames.fire();
        QCOMPARE(chart.drags, (Values{0.0, std::nullopt}));

        // A press while another is open: its release went to a dialog.
        chart.drags.clear();
        chart.input.press(inside, true, content);
        // The new press first ends the open one, through onMeasure because that one was measuring,
        // and then starts a drag at 0.
        chart.input.press(QPointF(200, 100), false, content);
        chart.input.release();
        QCOMPARE(chart.measures, (Values{50.0, std::nullopt}));
        QCOMPARE(chart.drags, (Values{0.0, std::nullopt}));
    }

    void dismantledChartIsNeverCalled()
    {
        Chart chart;
        chart.wheel(3, false, 1.0);
        chart.input.press(inside, false, content);
        chart.input.dismantle();
        // The open press still gets its end during dismantle(). No callback may run after that, so
        // the lists must not grow below.
        QCOMPARE(chart.drags, (Values{0.0, std::nullopt}));
        chart.input.press(inside, true, content);
        chart.input.move(300);
        chart.wheel(3, false, 1.1);
        chart.frames.fire();
        chart.input.release();
        QCOMPARE(chart.drags.size(), 2);
        QVERIFY(chart.measures.isEmpty());
        QCOMPARE(chart.steps, QList<int>{3}); // the press delivered the zoom of before
    }
};

QTEST_GUILESS_MAIN(TestChartPointerInput)
#include "tst_chartpointerinput.moc"
