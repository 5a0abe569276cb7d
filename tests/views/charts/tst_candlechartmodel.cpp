/*
 * Checks how the candle chart model turns drags, zooms, range choices and new inputs into the
 * window of candles it shows, without painting anything. The Chart helper gives the model a fixed
 * plot size and a frame timer that the test fires by hand, so positions can be written as
 * multiples of the slot width. A drag or a measurement begins with a first position, follows
 * further ones and ends with std::nullopt. The linked tests put a LinkedChartViewport between
 * charts, which then holds the shared window in place of the chart's own.
 */
#include "CandleBuilders.h"
#include "ManualFrames.h"
#include "market/theme/Palette.h"
#include "views/charts/CandleChartModel.h"

#include <QSignalSpy>
#include <QTest>

namespace {

QString day(int i)
{
    return QDate(2020, 1, 1).addDays(i).toString(Qt::ISODate);
}

// Candle i is a rising bar at 10 + i, on consecutive days.
QList<Candle> series(int n, std::optional<QString> source = std::nullopt)
{
    QList<Candle> candles;
    for (int i = 0; i < n; ++i)
        candles.append(bar(day(i), 10 + i, 11 + i, 9 + i, 10.5 + i, 100, source));
    return candles;
}

// Leaves the other inputs at their defaults, which is why 300 candles open with the latest 240
// shown.
CandleChartInputs plain(int n)
{
    CandleChartInputs inputs;
    inputs.candles = series(n);
    return inputs;
}

// n daily candles of "sh600000" linked to `viewport`.
CandleChartInputs linkedTo(LinkedChartViewport *viewport, int n)
{
    CandleChartInputs inputs = plain(n);
    inputs.linkedViewport = viewport;
    inputs.linkedSymbol = QStringLiteral("sh600000");
    inputs.linkedPeriod = Period::day;
    return inputs;
}

// A chart whose plot is 865 × 400: 800 wide for candles.
struct Chart
{
    explicit Chart(CandleChartInputs inputs)
        : model(std::move(inputs), frames.timer())
    {
        model.setPlotSize(QSizeF(865, 400));
    }
    // Width of one candle slot at this moment. It changes with the zoom: 800 / 240 is about 3.33
    // pixels, and 800 / 210 about 3.81.
    double step() { return model.geometry().step; }

    // Must stay declared before the model, whose initialiser takes the timer from it. It also
    // outlives the model that way.
    ManualFrames frames;
    CandleChartModel model;
};

} // namespace

class TestCandleChartModel : public QObject
{
    Q_OBJECT

private slots:
    void dragBrowsesHistoryAndReturns()
    {
        Chart chart(plain(300));
        CandleChartModel &m = chart.model;
        QCOMPARE(m.window(), (IndexRange{60, 300}));
        QCOMPARE(m.countText(), QStringLiteral("240 / 300 根"));
        QVERIFY(!m.browsing());

        m.drag(0);
        m.drag(chart.step() * 1000);
        // A thousand candles back would end far before the first one. The end stops at 240, the
        // number shown, so the window still starts at index 0.
        QCOMPARE(m.endIndex(), qsizetype(240));
        // The history end is the time of the last candle shown, one before the end index.
        QCOMPARE(m.historyEnd(), std::optional<QString>(day(239)));
        QVERIFY(m.browsing());
        QCOMPARE(m.window(), (IndexRange{0, 240}));

        // Every event moves from the press: back by 30 from the far end is still 240.
        m.drag(chart.step() * 30.5);
        // Half a slot does not count: 30.5 steps move the end by 30 whole candles, from 300 to
        // 270.
        QCOMPARE(m.endIndex(), qsizetype(270));
        m.drag(-chart.step() * 5);
        // Dragging past the latest candle ends browsing, so no history end is kept.
        QCOMPARE(m.historyEnd(), std::nullopt);
        QVERIFY(!m.browsing());
        m.drag(std::nullopt);
        QVERIFY(!m.dragging());

        m.drag(0);
        m.drag(chart.step() * 10);
        m.drag(std::nullopt);
        QCOMPARE(m.endIndex(), qsizetype(290));
        m.showLatest();
        QCOMPARE(m.endIndex(), qsizetype(300));
    }

    // The end is tied to a candle and not to its distance from the latest one. With ten candles
    // added, keeping the distance would move it from 250 to 260.
    void browsingStaysOnItsCandle()
    {
        Chart chart(plain(300));
        CandleChartModel &m = chart.model;
        m.drag(0);
        m.drag(chart.step() * 50);
        m.drag(std::nullopt);
        QCOMPARE(m.endIndex(), qsizetype(250));

        CandleChartInputs more = m.inputs();
        more.candles = series(310);
        QVERIFY(m.setInputs(more));
        QCOMPARE(m.endIndex(), qsizetype(250));

        // A reloaded history without that id falls back to the id's time.
        CandleChartInputs restitched = m.inputs();
        restitched.candles = series(310, QStringLiteral("nf_RB2405"));
        QVERIFY(m.setInputs(restitched));
        QCOMPARE(m.endIndex(), qsizetype(250));
    }

    void unknownTimeEndsBeforeTheNextCandle()
    {
        Chart chart(plain(300));
        CandleChartModel &m = chart.model;
        m.drag(0);
        m.drag(chart.step() * 50);
        m.drag(std::nullopt);
        QCOMPARE(m.historyEnd(), std::optional<QString>(day(249)));
        CandleChartInputs gap = m.inputs();
        gap.candles.removeAt(249);
        QVERIFY(m.setInputs(gap));
        // With day(249) gone, the window ends before the first later candle, day(250), which has
        // moved to index 249. The last candle shown is then day(248).
        QCOMPARE(m.endIndex(), qsizetype(249));
        QCOMPARE(m.inputs().candles[m.endIndex()].time, day(250));
    }

    void zoomKeepsBoundsAndHistory()
    {
        Chart chart(plain(300));
        CandleChartModel &m = chart.model;
        for (int i = 0; i < 40; ++i)
            m.zoom(3);
        // Zooming in stops at 30 candles, and zooming out below stops at all 300.
        QCOMPARE(m.count(), 30.0);
        for (int i = 0; i < 40; ++i)
            m.zoom(-3);
        QCOMPARE(m.count(), 300.0);

        Chart small(plain(12));
        small.model.zoom(5);
        // With fewer than 30 candles the lower limit gives way to the number there is.
        QCOMPARE(small.model.count(), 12.0);

        // Back to 240 candles, because the end cannot go below the count and a window of all 300
        // would leave nothing to drag.
        m.chooseRange(1);
        m.drag(0);
        m.drag(chart.step() * 30);
        m.drag(std::nullopt);
        const std::optional<QString> browsing = m.historyEnd();
        m.zoom(2);
        QCOMPARE(m.historyEnd(), browsing);
        // The zoom takes candles away at the left, and the end at 300 - 30 = 270 stays put.
        QCOMPARE(m.endIndex(), qsizetype(270));
        // Ignored while a drag is under way.
        const double count = m.count();
        m.drag(0);
        m.zoom(2);
        QCOMPARE(m.count(), count);
    }

    void rangeMenuUnlinked()
    {
        Chart chart(plain(300));
        CandleChartModel &m = chart.model;
        QCOMPARE(m.rangeItem(0), QStringLiteral("显示全部（300 根）"));
        QCOMPARE(m.rangeItem(1), QStringLiteral("最近 240 根"));
        QCOMPARE(m.rangeToolTip(), QStringLiteral("显示全部历史 / 恢复最近 240 根"));
        QCOMPARE(CandleChartModel::rangeAccessibleName(), QStringLiteral("K 线显示范围"));
        m.drag(0);
        m.drag(chart.step() * 10);
        m.drag(std::nullopt);
        m.chooseRange(0);
        QCOMPARE(m.count(), 300.0);
        // Showing everything also ends the browsing that the drag began.
        QVERIFY(!m.browsing());
        QCOMPARE(m.window(), (IndexRange{0, 300}));
        m.chooseRange(1);
        QCOMPARE(m.count(), 240.0);

        Chart empty(plain(0));
        empty.model.chooseRange(0);
        // The count is held at 1 even with no candles, while the text still reports 0.
        QCOMPARE(empty.model.count(), 1.0);
        QCOMPARE(empty.model.countText(), QStringLiteral("0 / 0 根"));
    }

    void rangeMenuAndWindowLinked()
    {
        LinkedChartViewport viewport;
        CandleChartInputs inputs = linkedTo(&viewport, 300);
        Chart chart(inputs);
        CandleChartModel &m = chart.model;
        // The viewport was empty until now: creating the chart registered its candles there.
        QCOMPARE(viewport.timeline().size(), qsizetype(300));
        QCOMPARE(m.rangeItem(0), QStringLiteral("显示全部合约历史"));
        QCOMPARE(m.window(), (IndexRange{60, 300}));

        m.chooseRange(0);
        QCOMPARE(m.window(), (IndexRange{0, 300}));
        m.chooseRange(1);
        QCOMPARE(m.window(), (IndexRange{60, 300}));

        m.drag(0);
        m.drag(chart.step() * 24.5);
        QVERIFY(m.browsing());
        // 24.5 steps count as 24 candles, which takes 60 to 36 and 300 to 276.
        QCOMPARE(m.window(), (IndexRange{36, 276}));
        m.drag(std::nullopt);
        m.showLatest();
        QVERIFY(!m.browsing());
        QVERIFY(!m.showsEmptyNotice());

        // A chart whose candles lie outside the shared window says so.
        CandleChartInputs late = inputs;
        // The copied inputs still point to the same viewport. The other symbol makes this a second
        // source beside the first chart.
        late.linkedSymbol = QStringLiteral("sh600001");
        late.candles = {bar(QStringLiteral("2030-01-01"), 1, 1, 1, 1)};
        Chart other(late);
        m.chooseRange(1);
        // After moving the shared window by 100, the first chart still has candles in it, but the
        // single candle from 2030 is outside.
        viewport.pan(*viewport.range(), 100);
        QVERIFY(!m.showsEmptyNotice());
        QVERIFY(other.model.showsEmptyNotice());
    }

    void registersOnlyWithMatchingPeriod_data()
    {
        QTest::addColumn<std::optional<QString>>("symbol");
        QTest::addColumn<std::optional<Period>>("period");
        QTest::addColumn<bool>("intraday");
        QTest::addColumn<bool>("registers");
        // QTest requires the streamed values to have exactly the type of their column, so the
        // symbol and the periods are passed as optionals.
        const std::optional<QString> symbol = QStringLiteral("sh600000");
        QTest::newRow("symbol and period") << symbol << std::optional(Period::day) << false << true;
        QTest::newRow("no symbol") << std::optional<QString>() << std::optional(Period::day) << false << false;
        QTest::newRow("no period") << symbol << std::optional<Period>() << false << false;
        QTest::newRow("other period") << symbol << std::optional(Period::week) << false << false;
        QTest::newRow("intraday") << symbol << std::optional(Period::day) << true << false;
    }

    void registersOnlyWithMatchingPeriod()
    {
        QFETCH(std::optional<QString>, symbol);
        QFETCH(std::optional<Period>, period);
        QFETCH(bool, intraday);
        QFETCH(bool, registers);
        LinkedChartViewport viewport;
        // Selected before the chart is created, so the viewport already has its period and
        // intraday state when the chart tries to register.
        viewport.select(Period::day, intraday);
        CandleChartInputs inputs = plain(5);
        inputs.linkedViewport = &viewport;
        inputs.linkedSymbol = symbol;
        inputs.linkedPeriod = period;
        Chart chart(inputs);
        QCOMPARE(viewport.sources().contains(QStringLiteral("sh600000")), registers);
    }

    void hoverPicksTheSlot()
    {
        Chart chart(plain(300));
        CandleChartModel &m = chart.model;
        const double step = chart.step();
        m.hover(step * 7.9);
        chart.frames.fire();
        // A position 7.9 slots in belongs to slot 7. The frame is fired by hand before the pick is
        // read, whereas clearing is checked without one.
        QCOMPARE(m.crosshair().selected(), std::optional<int>(7));
        // 240 slots fill exactly 800 pixels, so this is the first position past the last slot.
        m.hover(800);
        QCOMPARE(m.crosshair().selected(), std::nullopt);
        m.hover(step * 3);
        chart.frames.fire();
        m.hover(std::nullopt);
        QCOMPARE(m.crosshair().selected(), std::nullopt);
        m.hover(step * 3);
        chart.frames.fire();
        m.drag(0);
        QCOMPARE(m.crosshair().selected(), std::nullopt);
        // The drag is still under way, so this hover picks nothing even after a frame.
        m.hover(step * 4);
        chart.frames.fire();
        QCOMPARE(m.crosshair().selected(), std::nullopt);
    }

    void measurementClearsWhenTheAxisMoves()
    {
        Chart chart(plain(300));
        CandleChartModel &m = chart.model;
        const double step = chart.step();
        // Slots 2 to 9 of whatever the window shows.
        const auto measure = [&] {
            m.measure(chart.step() * 2.5);
            m.measure(chart.step() * 9.5);
            m.measure(std::nullopt);
            QVERIFY(m.measurement().result());
            // Both end slots count: 9 - 2 + 1 = 8.
            QCOMPARE(m.measurement().result()->count, qsizetype(8));
        };
        measure();
        QCOMPARE(m.readout().size(), 2);
        // The window starts at index 60, so slot 2 is day(62).
        QCOMPARE(m.readout().first().first().text.startsWith(day(62)), true);
        m.zoom(1);
        QVERIFY(!m.measurement().result());

        measure();
        m.drag(0);
        // This step dates from before the zoom: 3 × 3.33 is 10 pixels, which at 3.81 pixels a
        // candle still moves the window by two.
        m.drag(step * 3);
        QVERIFY(!m.measurement().result());
        m.drag(std::nullopt);

        measure();
        CandleChartInputs ticked = m.inputs();
        ticked.candles.last().close += 1;
        m.setInputs(ticked);
        QVERIFY2(m.measurement().result(), "a price tick keeps the axis");
        CandleChartInputs appended = m.inputs();
        appended.candles = series(301);
        m.setInputs(appended);
        // The drag left the chart browsing, so a new candle at the end does not move its window
        // and the measurement stays valid. showLatest() then moves the window and clears it.
        QVERIFY(m.measurement().result());
        m.showLatest();
        QVERIFY(!m.measurement().result());

        m.toggleMeasureMode();
        measure();
        // Leaving measure mode clears the result even though the axis has not moved.
        m.toggleMeasureMode();
        QVERIFY(!m.measureMode());
        QVERIFY(!m.measurement().result());
    }

    void headerTexts()
    {
        CandleChartInputs inputs = plain(30);
        inputs.indicators.ema[0].enabled = true;
        Chart chart(inputs);
        const QList<CandleChartModel::LegendEntry> legend = chart.model.legend();
        // Two entries come from the default settings and the third from the EMA switched on above.
        QCOMPARE(legend.size(), 3);
        QCOMPARE(legend[0].toolTip, QStringLiteral("MA5 · 实线"));
        QCOMPARE(legend[2].toolTip, QStringLiteral("EMA12 · 虚线"));
        QCOMPARE(legend[2].colour, QColor(Palette::yellow()));
        QCOMPARE(chart.model.readoutHeight(), 44);

        CandleChartInputs bare = plain(30);
        // Without moving averages the readout shrinks from 44 to 28. Compact brings it back to 44
        // with the averages still off.
        for (MASetting &slot : bare.maSettings)
            slot.enabled = false;
        Chart none(bare);
        QCOMPARE(none.model.readoutHeight(), 28);
        bare.compact = true;
        QVERIFY(none.model.setInputs(bare));
        QCOMPARE(none.model.readoutHeight(), 44);
    }

    // A wheel step over an empty window changes nothing: candles arriving later show the
    // default count, not the single candle an empty zoom would leave.
    void zoomOverAnEmptyWindowChangesNothing()
    {
        Chart empty(plain(0));
        empty.model.zoom(1);
        empty.model.zoom(-1);
        QCOMPARE(empty.model.count(), 240.0);
        // The count of 240 survived both zooms, so the candles that arrive now open as in a new
        // chart.
        QVERIFY(empty.model.setInputs(plain(300)));
        QCOMPARE(empty.model.countText(), QStringLiteral("240 / 300 根"));

        // A linked chart whose candles lie outside the shared window leaves the viewport alone.
        LinkedChartViewport viewport;
        CandleChartInputs inputs = linkedTo(&viewport, 300);
        CandleChartInputs late = inputs;
        late.linkedSymbol = QStringLiteral("sh600001");
        late.candles = {bar(QStringLiteral("2030-01-01"), 1, 1, 1, 1)};
        Chart shown(inputs);
        Chart outside(late);
        viewport.pan(*viewport.range(), 100);
        // Makes sure that the second chart really is empty, or the zoom below would test something
        // else.
        QVERIFY(outside.model.window().isEmpty());
        const std::optional<ChartTimeRange> range = viewport.range();
        outside.model.zoom(3);
        QCOMPARE(viewport.range(), range);
    }

    void recentCountIsAtLeastOne_data()
    {
        QTest::addColumn<int>("defaultCount");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -5;
    }

    // "最近 N 根" with a default count below one shows one candle, and a drag far back stops
    // at the first candle.
    void recentCountIsAtLeastOne()
    {
        QFETCH(int, defaultCount);
        CandleChartInputs inputs = plain(300);
        inputs.defaultCount = defaultCount;
        Chart chart(inputs);
        CandleChartModel &m = chart.model;
        // Shows all candles first, so that the next choice has to bring the count down from 300.
        m.chooseRange(0);
        m.chooseRange(1);
        QCOMPARE(m.count(), 1.0);
        QCOMPARE(m.window(), (IndexRange{299, 300}));
        m.drag(0);
        m.drag(chart.step() * 1e6);
        m.drag(std::nullopt);
        // The end stops at the count, here 1, so the first candle is still shown however far the
        // drag goes.
        QCOMPARE(m.window(), (IndexRange{0, 1}));
        QCOMPARE(m.historyEnd(), std::optional<QString>(day(0)));
    }

    // A host may delete a viewport before the chart, which then delivers its drag release.
    void viewportDeletedBeforeTheChart()
    {
        auto viewport = std::make_unique<LinkedChartViewport>();
        Chart chart(linkedTo(viewport.get(), 300));
        CandleChartModel &m = chart.model;
        m.chooseRange(0);
        m.drag(0);
        // Created after the range choice and the start of the drag, so the signals it counts come
        // from the deletion.
        QSignalSpy changed(&m, &CandleChartModel::changed);
        viewport.reset();
        QVERIFY(changed.count() > 0);
        m.drag(std::nullopt);
        m.zoom(1);
        // The chart keeps its own window from now on.
        QVERIFY(!m.linked());
        // Showing all widened the shared window and not the chart's own, which is still at 240
        // candles. zoom(1) takes that to 210, and 300 - 210 = 90.
        QCOMPARE(m.window(), (IndexRange{90, 300}));
        QCOMPARE(m.countText(), QStringLiteral("210 / 300 根"));
    }

    void periodSwitchEmptiesTheViewport_data()
    {
        QTest::addColumn<Period>("period");
        QTest::addColumn<bool>("intraday");
        QTest::newRow("intraday of the same period") << Period::day << true;
        QTest::newRow("another period") << Period::week << false;
    }

    // The chart still shows the old period when the viewport switches: it must not refill the
    // timeline the switch empties, and registers again once the viewport is back on its period.
    void periodSwitchEmptiesTheViewport()
    {
        QFETCH(Period, period);
        QFETCH(bool, intraday);
        LinkedChartViewport viewport;
        CandleChartInputs inputs = linkedTo(&viewport, 300);
        Chart chart(inputs);
        QCOMPARE(viewport.timeline().size(), qsizetype(300));

        viewport.select(period, intraday);
        QVERIFY(viewport.timeline().isEmpty());
        QVERIFY(viewport.sources().isEmpty());
        QVERIFY(!viewport.range());

        // The inputs are not set again: the chart notices by itself that the viewport is back on
        // its period, and the latest 240 candles are shown.
        viewport.select(Period::day, false);
        QCOMPARE(viewport.timeline().size(), qsizetype(300));
        QCOMPARE(chart.model.window(), (IndexRange{60, 300}));
    }

    // Pointer events read the geometry of the window; it is computed again only when the
    // inputs, the plot size or the window change.
    void geometryOncePerChange()
    {
        CandleChartInputs inputs = plain(2000);
        inputs.maSettings[2].enabled = true;
        Chart chart(inputs);
        CandleChartModel &m = chart.model;
        // Read before the counter, so that a computation caused by reading the geometry is not
        // counted as one of the hovers'.
        const double step = chart.step();
        const int computed = m.framesComputed();
        for (int i = 0; i < 100; ++i)
            m.hover(step * (i % 240));
        chart.frames.fire();
        m.measure(step * 3);
        m.measure(std::nullopt);
        QCOMPARE(m.framesComputed(), computed);
        QCOMPARE(m.crosshair().selected(), std::nullopt); // measuring cleared it

        m.zoom(1);
        QCOMPARE(m.window(), (IndexRange{1790, 2000}));
        m.hover(step * 7.5);
        chart.frames.fire();
        // The new window's slots: 210 over the same width.
        QCOMPARE(m.crosshair().selected(), std::optional<int>(int(step * 7.5 / m.geometry().step)));
        const int zoomed = m.framesComputed();
        QCOMPARE(zoomed, computed + 1);

        m.setPlotSize(QSizeF(865, 400));
        QCOMPARE(m.geometry().w, 800.0);
        m.setPlotSize(QSizeF(1265, 400));
        QCOMPARE(m.geometry().w, 1200.0);
        // Setting the size it already had cost nothing, so the wider plot accounts for the single
        // new computation.
        QCOMPARE(m.framesComputed(), zoomed + 1);
    }

    void equalInputsChangeNothing()
    {
        Chart chart(plain(30));
        QSignalSpy changed(&chart.model, &CandleChartModel::changed);
        CandleChartInputs same = plain(30);
        // The candles are built anew, so equality is decided by value, and false reports that
        // nothing was taken over.
        QVERIFY(!chart.model.setInputs(same));
        QCOMPARE(changed.count(), 0);
        // A viewport given without a symbol is not linked, and compares as before.
        LinkedChartViewport viewport;
        same.linkedSymbol = QStringLiteral("sh600000");
        // A symbol without a viewport still compares equal. Adding the viewport is what makes the
        // inputs differ, and that gives exactly one signal.
        QVERIFY(!chart.model.setInputs(same));
        same.linkedViewport = &viewport;
        QVERIFY(chart.model.setInputs(same));
        QCOMPARE(changed.count(), 1);
    }
};

// The model needs no widgets or windows, so the test runs with a plain QCoreApplication.
QTEST_GUILESS_MAIN(TestCandleChartModel)
#include "tst_candlechartmodel.moc"
