/*
 * Follows the tray panel's one-day chart through its load loop: placeholder, failure text, chart,
 * restart and stop. Nothing here waits for real time or a network, since FakeMarketServices holds
 * each load and sleep until the case resumes or fails it, and settle() then lets the panel's loop
 * continue. Showing the panel starts the loop and registers the instrument with the store, while
 * hiding or destroying it undoes the registration. Cases read the panel mostly by the text or kind
 * of its current body.
 */
#include "../../../stores/market/FakeMarketServices.h"
#include "../../../stores/market/MarketStoreFixture.h"
#include "IntradayBuilders.h"
#include "QuoteBuilders.h"
#include "ShownToolTip.h"
#include "market/quotes/MarketError.h"
#include "stores/monitor/ComparisonChartStore.h"
#include "views/charts/ui/ChartPlaceholder.h"
#include "views/charts/ui/TodayIntradayChart.h"
#include "views/menubar/ui/MenuBarIntradayPanel.h"

#include <QLabel>
#include <QTest>
#include <memory>

namespace {

const Instrument moutai{QStringLiteral("sh600519"), QStringLiteral("贵州茅台")};

// Two points, 100 and 101. The quote case relies on 09:31 being the last minute, so that a quote
// at 09:32 is newer.
IntradaySeries morning()
{
    return dayOf(QStringLiteral("2024-05-08"), {minuteAt(QStringLiteral("09:30"), 100), minuteAt(QStringLiteral("09:31"), 101)});
}

// A panel for one stock on a fake-driven store. The member order matters: f takes its services
// from fake, so fake has to be constructed first and destroyed last.
struct Panel
{
    Panel()
    {
        f.store.setInstruments({moutai});
        panel = std::make_unique<MenuBarIntradayPanel>(f.store, moutai, fake.services());
        panel->resize(388, 250);
    }
    // The panel goes first, while the store and the services it uses are still alive. Its deferred
    // deletions are then carried out, and settle() lets the loops finish before the members are
    // destroyed.
    ~Panel()
    {
        panel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FakeMarketServices::settle();
    }

    // Tells which kind of body is showing by trying each type in turn: a placeholder gives its
    // status text, a label its own text, a chart the word "chart". Any other body, or none, gives
    // an empty string.
    QString shownText() const
    {
        if (auto *placeholder = qobject_cast<ChartPlaceholder *>(panel->body()))
            return placeholder->status()->text();
        if (auto *line = qobject_cast<QLabel *>(panel->body()))
            return line->text();
        return qobject_cast<TodayIntradayChart *>(panel->body()) ? QStringLiteral("chart") : QString();
    }

    // Answers the most recent load, so one must have been started. Settling afterwards lets the
    // panel take the series before the case looks at it.
    void answer(IntradaySeries series)
    {
        fake.intradayCalls.last().reply->resume(std::move(series));
        FakeMarketServices::settle();
    }

    FakeMarketServices fake;
    MarketStoreFixture f{fake.services()};
    std::unique_ptr<MenuBarIntradayPanel> panel;
};

} // namespace

class TestMenuBarIntradayPanel : public QObject
{
    Q_OBJECT

private slots:
    void loadingThenFailureThenTheChart()
    {
        Panel p;
        // The placeholder is in place before the panel is shown.
        QCOMPARE(p.shownText(), QStringLiteral("加载中…"));
        p.panel->show();
        QVERIFY(p.panel->body()->isVisible());
        // Showing starts the first load by itself, with no time advanced.
        QCOMPARE(p.fake.intradayCalls.size(), 1);
        p.fake.intradayCalls.last().reply->fail(std::make_exception_ptr(MarketError(QStringLiteral("无法连接服务器"))));
        FakeMarketServices::settle();
        QCOMPARE(p.shownText(), QStringLiteral("分时更新失败，正在重试"));
        // The body shows only a short line; the reason carried by the error is found in the
        // tooltip.
        QCOMPARE(shownToolTip(*p.panel->body()), QStringLiteral("图表更新失败，自动重试：无法连接服务器"));
        QVERIFY(p.panel->body()->isVisible());

        // Moving the clock and waking the pending sleep are separate steps. After both, the retry
        // has a load waiting for answer().
        p.fake.advance(60);
        p.fake.sleeps.last().reply->resume();
        FakeMarketServices::settle();
        p.answer(morning());
        QCOMPARE(p.shownText(), QStringLiteral("chart"));
        auto *chart = static_cast<TodayIntradayChart *>(p.panel->body());
        QCOMPARE(chart->inputs().series, morning());
        QVERIFY(chart->isVisible());
    }

    // A refresh command or a new connection generation starts over from the placeholder and
    // loads at once, without waiting for the next whole second.
    void aRestartClearsTheChartAndLoadsAtOnce()
    {
        Panel p;
        // Set before showing, so the loop starts with this generation in its key instead of
        // restarting for it.
        p.f.store.setConnectionGeneration(3);
        p.panel->show();
        // The key is the connection generation, a colon and the refresh number. A change in either
        // part restarts the loop.
        QCOMPARE(p.panel->loopKey(), QStringLiteral("3:0"));
        p.answer(morning());
        QCOMPARE(p.shownText(), QStringLiteral("chart"));

        p.f.store.setMonitorRefresh(1);
        QCOMPARE(p.panel->loopKey(), QStringLiteral("3:1"));
        QCOMPARE(p.shownText(), QStringLiteral("加载中…"));
        // The second load is there without the clock being advanced or a sleep resumed.
        QCOMPARE(p.fake.intradayCalls.size(), 2);
        p.answer(morning());
        p.f.store.setConnectionGeneration(4);
        QCOMPARE(p.shownText(), QStringLiteral("加载中…"));
        QCOMPARE(p.fake.intradayCalls.size(), 3);
        // An unchanged key restarts nothing.
        p.f.store.setMonitorRefresh(1);
        QCOMPARE(p.fake.intradayCalls.size(), 3);
    }

    // A new quote of the instrument reaches the chart between loads.
    void aNewQuoteReachesTheChart()
    {
        Panel p;
        p.panel->show();
        p.answer(morning());
        const Quote quote = quoteAt(moutai.symbol, QStringLiteral("2024-05-08 09:32:10"), 104);
        p.f.store.setQuotes({{moutai.symbol, quote}});
        // The quote at 09:32:10 is later than the last loaded point, so its price of 104 takes
        // over from 101 as the last one.
        QCOMPARE(p.panel->chart().intraday()->points.last().price, 104);
        auto *chart = static_cast<TodayIntradayChart *>(p.panel->body());
        QCOMPARE(chart->inputs().series.points.last().price, 104);
        // The chart changed without a second load: the quote alone brought the new price.
        QCOMPARE(p.fake.intradayCalls.size(), 1);
    }

    void hidingUnregistersAndStopsShowingAgainStartsAfresh()
    {
        Panel p;
        p.panel->show();
        // The store knows a shown chart by the panel's token, which is how the same entry can be
        // removed on hiding.
        QCOMPARE(p.f.activeCharts().value(p.panel->activeToken()), moutai);
        p.answer(morning());
        // After an answer the loop is in its sleep before the next load. Hiding therefore has to
        // stop a loop that is waiting.
        QCOMPARE(p.fake.sleeps.size(), 1);

        p.panel->hide();
        QVERIFY(p.f.activeCharts().isEmpty());
        QVERIFY(p.panel->loopKey().isEmpty());
        FakeMarketServices::settle();
        p.fake.advance(5);
        // Time passes, but the stopped loop asks for nothing more.
        QCOMPARE(p.fake.intradayCalls.size(), 1);

        p.panel->show();
        QCOMPARE(p.f.activeCharts().size(), 1);
        // The earlier chart is not kept: showing again begins with the placeholder and a fresh
        // load.
        QCOMPARE(p.shownText(), QStringLiteral("加载中…"));
        QCOMPARE(p.fake.intradayCalls.size(), 2);

        // Destroying a panel that is still shown must also remove its registration, since no
        // hide() was called here.
        p.panel.reset();
        QVERIFY(p.f.activeCharts().isEmpty());
    }
};

QTEST_MAIN(TestMenuBarIntradayPanel)
#include "tst_menubarintradaypanel.moc"
