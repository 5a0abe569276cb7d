/*
 * Checks the intraday chart with its earlier days, and the chart that shows today alone. History
 * requests go to PendingHistory, where each waits as a suspended coroutine until the test answers,
 * so the state during a load can be examined. The pointer and wheel helpers send an event and then
 * fire the display frame it may be waiting for. Charts have to be shown first, since showing
 * starts the first load and creates the window that wheel events go through.
 */
#include "IntradayBuilders.h"
#include "ManualFrames.h"
#include "QuoteBuilders.h"
#include "platform/Continuation.h"
#include "views/charts/ui/IntradayChart.h"
#include "views/charts/ui/IntradayDetails.h"
#include "views/charts/ui/IntradayPlot.h"
#include "views/charts/ui/TodayIntradayChart.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/TerminalSelectionMenu.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWindow>
#include <memory>

namespace {

const Instrument pufa{"sh600000", "浦发银行"};

// Prices rise by 0.01 a minute from 10.50, so the default three minutes end at 09:32 with 10.52.
// The list of times has four entries, so minutes must not exceed 4.
IntradaySeries today(int minutes = 3)
{
    const QStringList times{"09:30", "09:31", "09:32", "09:33"};
    QList<IntradayPoint> points;
    for (int i = 0; i < minutes; ++i)
        points.append(minuteAt(times[i], 10.5 + i * 0.01, 10.49, 12300));
    return dayOf("2024-03-01", points);
}

IntradayChartInputs inputsOf(const IntradaySeries &series, const Instrument &instrument = pufa)
{
    // The quote agrees with the last default minute, 09:32 at 10.52. It stays the same for longer
    // series and for other instruments.
    return {series, 10.4, instrument, quoteAt(instrument.symbol, "2024-03-01 09:32:00", 10.52), std::nullopt};
}

using Answer = Continuation<QList<IntradaySeries>>;

// History requests that wait for the test's answer.
struct PendingHistory
{
    // Kept in the order of the requests, so an index names a request and the size tells how many
    // loads have started.
    QList<std::shared_ptr<Answer>> answers;

    IntradayHistory::Loader loader()
    {
        // The lambda holds a plain pointer to this object, so the tests declare it before the
        // chart that uses the loader.
        return [this](Instrument, CancelToken token) { return wait(this, token); };
    }

    void deliver(qsizetype i, const QList<IntradaySeries> &days)
    {
        answers[i]->resume(days);
        // Runs whatever the resumption has posted, so the caller can check the chart right after
        // delivery.
        QCoreApplication::sendPostedEvents();
    }

private:
    // Static, with everything passed as parameters: a coroutine keeps its parameters in its own
    // frame, so the wait does not depend on the loader's lambda still existing.
    static QCoro::Task<QList<IntradaySeries>> wait(PendingHistory *pending, CancelToken token)
    {
        auto answer = Answer::make();
        pending->answers.append(answer);
        // Cancelling the token cancels the waiting answer. The registration stays in the coroutine
        // frame across the co_await, and the callback holds its own share of the answer.
        const CancelRegistration registration = token.onCancel([answer] { answer->cancel(); });
        co_return co_await *answer;
    }
};

// Hover updates land one display frame later.
void hover(QWidget *plot, QPointF at, ManualFrames &frames)
{
    // Goes straight to the plot in its own coordinates, unlike the wheel below, which has to pass
    // through the window.
    QMouseEvent move(QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &move);
    frames.fire();
}

// A wheel reaches charts through their window, as a real one does.
void turnWheel(QWidget *plot, int notches, ManualFrames &frames)
{
    QWindow *window = plot->window()->windowHandle();
    const QPoint at = plot->mapTo(plot->window(), plot->rect().center());
    // One notch is 120 units of angle. In the tests below, positive notches shorten the range of
    // earlier days and negative ones lengthen it.
    QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(window, &wheel);
    frames.fire();
}

} // namespace

class TestIntradayChart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void loadsEarlierDaysLeftOfToday()
    {
        ManualFrames frames;
        PendingHistory pending;
        IntradayChart chart(inputsOf(today()), pending.loader(), frames.factory());
        chart.resize(800, 400);
        // Building the chart must not request anything; the first load starts when it is shown.
        QVERIFY(pending.answers.isEmpty());
        chart.show();
        QCOMPARE(pending.answers.size(), 1);
        QCOMPARE(chart.status()->text(), "加载历史…");
        QCOMPARE(chart.rangeMenu()->accessibleDescription(), "前 3 日＋当日");
        // Today is already on the timeline while the history is still loading.
        QCOMPARE(chart.plot()->timeline().days, QStringList{"2024-03-01"});

        // The default range asks for three earlier days, but the answer holds two. Both are placed
        // ahead of today in date order, and the status has to report the shortfall instead of
        // going away.
        pending.deliver(0, {dayOf("2024-02-28", {minuteAt("09:30", 10)}), dayOf("2024-02-29", {minuteAt("09:30", 10)})});
        QCOMPARE(chart.plot()->timeline().days, (QStringList{"2024-02-28", "2024-02-29", "2024-03-01"}));
        QCOMPARE(chart.status()->text(), "仅有 2 日历史");
        QVERIFY(chart.status()->isVisible());
    }

    void wheelChangesTheRangeAndClearsTheCrosshair()
    {
        ManualFrames frames;
        PendingHistory pending;
        IntradayChart chart(inputsOf(today()), pending.loader(), frames.factory());
        chart.resize(800, 400);
        chart.show();
        IntradayPlot *plot = chart.plot();
        hover(plot, QPointF(0, 60), frames);
        QCOMPARE(chart.crosshair().selected(), 0);
        // x = 0 selects the first minute. Its volume of 12300 reads 1.23万, because 万 stands for
        // 10,000.
        QCOMPARE(chart.details()->text(), "2024-03-01 09:30  价格 10.50  均价 10.49  量 1.23万");

        // The range starts at three earlier days, and six notches up bring it to 0, today alone.
        turnWheel(plot, 6, frames);
        QCOMPARE(chart.history()->previousDays(), 0);
        QCOMPARE(chart.crosshair().selected(), std::nullopt);
        QCOMPARE(chart.details()->text(), QString());
        QVERIFY(!chart.status()->isVisible());
        QCOMPARE(chart.rangeMenu()->accessibleDescription(), "仅当日");
        // A shorter range needs no further data, so no second request goes out.
        QCOMPARE(pending.answers.size(), 1);

        turnWheel(plot, -9, frames);
        QCOMPARE(chart.history()->previousDays(), 4);
        QCOMPARE(chart.rangeMenu()->accessibleDescription(), "前 4 日＋当日");
        // Four days are more than the three requested first, so a second request goes out even
        // though the first was never answered.
        QCOMPARE(pending.answers.size(), 2);
    }

    void menuChoosesTheRange()
    {
        ManualFrames frames;
        PendingHistory pending;
        IntradayChart chart(inputsOf(today()), pending.loader(), frames.factory());
        chart.show();
        chart.rangeMenu()->click();
        const QList<QAction *> actions = chart.rangeMenu()->menu()->actions();
        QStringList texts;
        for (const QAction *action : actions)
            texts.append(action->text());
        QCOMPARE(texts, (QStringList{"仅当日", "前 1 日＋当日", "前 2 日＋当日", "前 3 日＋当日", "前 4 日＋当日"}));
        // Entry n stands for n earlier days, so index 3 is the default range.
        QVERIFY(actions[3]->isChecked());
        chart.rangeMenu()->menu()->close();
        actions[0]->trigger();
        QCOMPARE(chart.history()->previousDays(), 0);
        QVERIFY(!chart.status()->isVisible());
    }

    void pointerRepaintsOnlyTheCrosshairLayers()
    {
        ManualFrames frames;
        PendingHistory pending;
        IntradayChart chart(inputsOf(today()), pending.loader(), frames.factory());
        chart.resize(800, 400);
        chart.show();
        IntradayPlot *plot = chart.plot();
        // grab() renders the plot at once, so the canvas has been drawn before its count is taken
        // as the baseline.
        plot->grab();
        const int renders = plot->canvasRenders();
        for (int x = 0; x < 40; x += 3) {
            hover(plot, QPointF(x, 60), frames);
            plot->grab();
        }
        // The pointer visited 14 positions, from x = 0 to x = 39 in steps of 3, with a full render
        // after each. The canvas must not have been drawn again for any of them.
        QCOMPARE(plot->canvasRenders(), renders);
        QVERIFY(chart.crosshair().pointer());

        // Leaving the plot clears the crosshair.
        QEvent leave(QEvent::Leave);
        // No frame is fired after this: leaving clears the crosshair at once, while a hover waits
        // for the next frame.
        QApplication::sendEvent(plot, &leave);
        QCOMPARE(chart.crosshair().selected(), std::nullopt);
        QCOMPARE(chart.crosshair().pointer(), std::nullopt);
    }

    void newMinuteClearsTheCrosshair()
    {
        ManualFrames frames;
        PendingHistory pending;
        IntradayChart chart(inputsOf(today()), pending.loader(), frames.factory());
        chart.resize(800, 400);
        chart.show();
        hover(chart.plot(), QPointF(0, 60), frames);
        QVERIFY(chart.crosshair().selected());

        // Equal inputs, or only a new quote, keep it.
        IntradayChartInputs quoted = inputsOf(today());
        // Only the quote differs from the inputs in force; the minutes stay equal, so the
        // selection has to survive.
        quoted.quote->last = 10.6;
        chart.setInputs(quoted);
        QVERIFY(chart.crosshair().selected());

        // The added 09:33 point drops the selection, even though index 0 would still mean 09:30.
        chart.setInputs(inputsOf(today(4)));
        QCOMPARE(chart.crosshair().selected(), std::nullopt);
    }

    void headerNamesTheDayAndTheAverage()
    {
        ManualFrames frames;
        PendingHistory pending;
        IntradayChart chart(inputsOf(today()), pending.loader(), frames.factory());
        chart.show();
        QCOMPARE(chart.dayLabel()->text(), "2024-03-01");
        QVERIFY(chart.averageCaption()->isVisible());

        // The symbol is a US one and its only minute is built from a price alone. The day label
        // then adds the time zone, and the caption for the average disappears.
        IntradayChartInputs us = inputsOf(dayOf("2024-03-01", {minuteAt("09:30", 180)}), {"gb_aapl", "苹果"});
        chart.setInputs(us);
        QCOMPARE(chart.dayLabel()->text(), "2024-03-01 · 美东时间");
        QVERIFY(!chart.averageCaption()->isVisible());
    }

    // The chart goes away while its request is still waiting. The first flush lets pending
    // clean-up run, and the second does the same for the late answer, which must find nothing left
    // to touch. The answer object itself is still alive, because the list shares ownership of it.
    void destroyedMidLoadLeavesNothing()
    {
        ManualFrames frames;
        PendingHistory pending;
        auto chart = std::make_unique<IntradayChart>(inputsOf(today()), pending.loader(), frames.factory());
        chart->show();
        QCOMPARE(pending.answers.size(), 1);
        chart.reset();
        QCoreApplication::sendPostedEvents();
        pending.answers[0]->resume({dayOf("2024-02-29", {})});
        QCoreApplication::sendPostedEvents();
    }

    void todayChartHasNoHistoryVolumeOrWheel()
    {
        ManualFrames frames;
        TodayIntradayChart chart({today(), 10.4, pufa}, frames.factory());
        chart.resize(400, 240);
        chart.show();
        IntradayPlot *plot = chart.plot();
        QVERIFY(!plot->layout().volumeShown());
        QCOMPARE(plot->timeline().days, QStringList{"2024-03-01"});
        // There is no range of earlier days to change here, so the turn must leave the chart as it
        // is: the hover that follows still finds 09:30 at x = 0.
        turnWheel(plot, -3, frames);

        hover(plot, QPointF(0, 60), frames);
        QCOMPARE(chart.details()->text(), "2024-03-01 09:30  价格 10.50  均价 10.49  量 1.23万");

        // The same minutes on the next trading day still clear the crosshair.
        IntradaySeries next = today();
        // Only the day differs, with the same three times and prices, so comparing the minutes
        // alone would miss the change and keep the old crosshair.
        next.day = "2024-03-04";
        chart.setInputs({next, 10.4, pufa});
        QCOMPARE(chart.crosshair().selected(), std::nullopt);
        QCOMPARE(chart.details()->text(), QString());
    }
};

QTEST_MAIN(TestIntradayChart)
#include "tst_intradaychart.moc"
