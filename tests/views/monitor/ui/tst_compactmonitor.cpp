/*
 * Exercises the compact monitor view as real widgets: toolbar, grid of tiles or quote rows, empty
 * text and the loading of charts. Compact adds a view to the shared fixture, whose fake services
 * hold back chart replies and sleeps until a test resumes or fails them;
 * FakeMarketServices::settle() then lets the waiting coroutines run before widgets are checked.
 * Changes reach the tiles through the state and the store, so tests set those and read labels,
 * geometry, loop keys and recorded calls. Cells belong to the present grid, so they are fetched
 * again after a change that rebuilds it.
 */
#include "CandleBuilders.h"
#include "IntradayBuilders.h"
#include "MonitorFixture.h"
#include "QuoteBuilders.h"
#include "ShownToolTip.h"
#include "market/quotes/MarketError.h"
#include "stores/monitor/ComparisonChartStore.h"
#include "views/instrument/ui/RelatedInstrumentsButton.h"
#include "views/instrument/ui/RelatedWidgetLabel.h"
#include "views/monitor/ui/CompactMiniPlots.h"
#include "views/monitor/ui/CompactMonitorTile.h"
#include "views/monitor/ui/CompactMonitorToolbar.h"
#include "views/monitor/ui/CompactMonitorView.h"
#include "views/monitor/ui/CompactQuoteBlock.h"
#include "views/monitor/ui/LazyGrid.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/CompactQuoteRow.h"
#include "views/theme/ui/ShrinkingLabel.h"
#include "views/theme/ui/TerminalDivider.h"
#include "views/theme/ui/TerminalMenuButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

const QString moutai = QStringLiteral("sh600519");
const QString rebar = QStringLiteral("nf_RB2510");
const QString gold = QStringLiteral("nf_AU2512");

// The view is a member of the derived struct, so it is built after the context and state it refers
// to and destroyed before them.
struct Compact : MonitorFixture
{
    explicit Compact(const QStringList &symbols = {moutai, rebar, gold})
    {
        // Set after the view exists, so the view has to pick up the list by following the store.
        f.watch(symbols);
        view.resize(320, 400);
    }

    void show()
    {
        view.show();
        // QVERIFY ends show() alone on failure; the test is marked failed but runs on.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }

    CompactMonitorTile *tile(const QString &symbol) const
    {
        // The cast is unchecked and holds only while charts are shown; with charts off the cells
        // are CompactMonitorQuoteOnlyRow. It also needs a grid, which an empty list does not have.
        // A symbol without a cell gives null.
        return static_cast<CompactMonitorTile *>(view.grid()->cell(symbol));
    }

    CompactMonitorView view{context, state};
};

// The visible dividers of a cell's frame, as edges: "leading", "top", "trailing", "bottom".
QStringList dividerEdges(QWidget *content)
{
    QStringList edges;
    for (const auto *divider : content->parentWidget()->findChildren<TerminalDivider *>()) {
        // Measured against the frame, so the answer does not depend on whether the window itself
        // is shown.
        if (!divider->isVisibleTo(content->parentWidget()))
            continue;
        const QRect g = divider->geometry();
        const QSize cell = content->size();
        // One pixel high means horizontal; the others are placed by x. A vertical divider at an
        // unexpected x becomes "?" and fails the comparison.
        if (g.height() == 1)
            edges << (g.y() == 0 ? "top" : "bottom");
        else
            edges << (g.x() == 0 ? "leading" : g.x() == cell.width() - 1 ? "trailing" : "?");
    }
    // findChildren() gives no order by edge; sorting makes the lists comparable.
    edges.sort();
    return edges;
}

} // namespace

class TestCompactMonitor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void theToolbarSitsRightOfTheCloseControl_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("toolbar");
        // 76 pixels on the left stay free for the close control: 320 - 76 = 244.
        QTest::newRow("default") << 320 << 244;
        QTest::newRow("minimum") << 280 << 204;
        // 200 - 76 = 124 is raised to the minimum of 180.
        QTest::newRow("never below 180") << 200 << 180;
    }

    void theToolbarSitsRightOfTheCloseControl()
    {
        QFETCH(int, width);
        QFETCH(int, toolbar);
        Compact c;
        c.view.resize(width, 300);
        c.show();
        const QRect host = c.view.toolbar()->geometry();
        QCOMPARE(host.width(), toolbar);
        QCOMPARE(host.height(), 30);
        // QRect::right() is x + width - 1, so this is the window's right edge.
        QCOMPARE(host.right(), width - 1);
        QVERIFY(c.view.closeButton()->geometry().right() < 76);
    }

    void theControlsFollowTheFlagsAndOnlyThreeHaveKeys()
    {
        Compact c;
        c.show();
        CompactMonitorToolbar *bar = c.view.toolbar();
        QVERIFY(bar->intradayButton()->isVisible() && bar->dailyButton()->isVisible());
        QCOMPARE(bar->chartsButton()->accessibleName(), QStringLiteral("隐藏图表，Ctrl+Alt+H"));
        QCOMPARE(shownToolTip(*bar->chartsButton()), QStringLiteral("隐藏图表，仅显示报价 · Ctrl+Alt+H"));
        QCOMPARE(shownToolTip(*bar->pinButton()), QStringLiteral("取消置顶"));
        QCOMPARE(shownToolTip(*bar->expandButton()), QStringLiteral("展开完整看盘 · Ctrl+Alt+M"));

        // Only the charts toggle, the filter and expand carry keys.
        QStringList keys;
        // Shortcuts are children of their buttons, so the parent tells which control a key belongs
        // to. A key on another button would add an entry to the list.
        for (const auto *shortcut : bar->findChildren<QShortcut *>())
            keys << shortcut->key().toString() + u'>' + static_cast<QAbstractButton *>(shortcut->parent())->accessibleName();
        keys.sort();
        QCOMPARE(keys, (QStringList{"Ctrl+Alt+H>隐藏图表，Ctrl+Alt+H", "Ctrl+Alt+M>展开完整看盘，Ctrl+Alt+M",
                                    "Ctrl+Alt+N>夜盘筛选，Ctrl+Alt+N"}));

        bar->chartsButton()->click();
        QVERIFY(!c.state.showsCharts());
        // With charts hidden the choice between intraday and daily has nothing to act on, so its
        // buttons go.
        QVERIFY(!bar->intradayButton()->isVisible() && !bar->dailyButton()->isVisible());
        QCOMPARE(bar->chartsButton()->accessibleName(), QStringLiteral("显示图表，Ctrl+Alt+H"));
        // click() works on a hidden button as long as it is enabled, so the flag still changes.
        bar->dailyButton()->click();
        QVERIFY(!c.state.intraday());
        bar->pinButton()->click();
        QVERIFY(!c.state.pinned());
        QCOMPARE(shownToolTip(*bar->pinButton()), QStringLiteral("窗口置顶"));
        bar->filterButton()->click();
        QVERIFY(c.state.onlyOpen());
        bar->expandButton()->click();
        QVERIFY(!c.state.compact());
    }

    void theGroupLabelNamesTheMonitoredGroup()
    {
        Compact c;
        c.show();
        const auto label = [&c] { return c.view.toolbar()->groupLabel()->text(); };
        QCOMPARE(label(), QStringLiteral("全部自选"));
        // An unknown ID falls back to the name for all favourites instead of an empty label.
        c.f.store.setMonitorGroupID(QStringLiteral("nowhere"));
        QCOMPARE(label(), QStringLiteral("全部自选"));
        const auto group = c.f.store.createGroup(QStringLiteral("期货"));
        c.f.store.setMonitorGroupID(*group);
        QCOMPARE(label(), QStringLiteral("期货"));
        // The menu: all favourites, then every group; a choice is stored.
        QMenu *menu = c.view.toolbar()->groupMenu()->menu();
        // Emitted by hand so the menu brings its entries up to date without popping up.
        emit menu->aboutToShow();
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("全部自选"));
        QVERIFY(menu->actions().last()->isChecked());
        menu->actions().first()->trigger();
        QCOMPARE(c.f.store.monitorGroupID(), QString());
    }

    void anEmptyListSaysWhy()
    {
        Compact c{QStringList()};
        c.show();
        QVERIFY(c.view.emptyText()->isVisible());
        // No grid exists for an empty list, so tile() must not be called here.
        QVERIFY(!c.view.grid());
        QCOMPARE(c.view.emptyText()->text(), QStringLiteral("当前分组暂无品种"));
        // The text depends on the filter: with it on, the filter itself may be the reason, and the
        // text tells how to turn it off.
        c.state.setOnlyOpen(true);
        QCOMPARE(c.view.emptyText()->text(), QStringLiteral("暂无夜盘品种 · 点击月亮关闭筛选"));
    }

    void aFilterToggleLaysTheTilesOutOnce()
    {
        Compact c({QStringLiteral("nf_IF2506"), rebar});
        c.fake.setNow(QStringLiteral("2024-05-08 23:00:00"));
        c.show();
        // The spy comes after show(), so the first layout is not counted. It watches one grid
        // through both toggles, and taking a tile out may not cost a layout pass of its own.
        QSignalSpy passes(c.view.grid(), &LazyGrid::laidOut);
        c.state.setOnlyOpen(true);
        QCOMPARE(passes.size(), 1);
        QVERIFY(!c.tile(QStringLiteral("nf_IF2506")));
        c.state.setOnlyOpen(false);
        QCOMPARE(passes.size(), 2);
        QVERIFY(c.tile(QStringLiteral("nf_IF2506")));
    }

    void tilesAreSquareInTwoColumnsAndTheOddLastKeepsItsDivider()
    {
        Compact c;
        c.show();
        CompactMonitorTile *first = c.tile(moutai);
        CompactMonitorTile *last = c.tile(gold);
        QVERIFY(first && last);
        QCOMPARE(first->width(), c.view.grid()->viewport()->width() / 2);
        QCOMPARE(first->height(), first->width());
        // Left column: a trailing divider parts it from its neighbour. The right column ends at
        // the window edge and has none.
        QCOMPARE(dividerEdges(first), (QStringList{"bottom", "trailing"}));
        QCOMPARE(dividerEdges(c.tile(rebar)), QStringList{"bottom"});
        // Gold is alone in the second row, yet keeps the trailing divider as if a neighbour stood
        // there.
        QCOMPARE(dividerEdges(last), (QStringList{"bottom", "trailing"}));

        // Without charts: quote rows half as wide, 56 high, with no chart, dot or "重连中".
        c.f.store.setError(QStringLiteral("部分品种报价失败"));
        c.state.setShowsCharts(false);
        // The cells are now objects of another class, so the cast is checked and the tile pointers
        // above are not used again.
        auto *row = qobject_cast<CompactMonitorQuoteOnlyRow *>(c.view.grid()->cell(moutai));
        QVERIFY(row);
        QCOMPARE(row->height(), 56);
        QCOMPARE(row->width(), c.view.grid()->viewport()->width() / 2);
        QVERIFY(row->findChildren<CompactIntradayPlot *>().isEmpty());
        QVERIFY(row->findChildren<CompactCandlePlot *>().isEmpty());
        for (const auto *label : row->findChildren<QLabel *>())
            QVERIFY(label->text() != QStringLiteral("重连中") || !label->isVisible());
        QCOMPARE(row->findChildren<CompactMonitorTile *>().size(), 0);
    }

    // The market store fetches the quotes of what is shown: each tile or row asks once, and
    // nothing is asked for once the view is hidden.
    void tilesAndQuoteRowsAskForTheirQuotesWhileShown()
    {
        Compact c({moutai, rebar});
        const auto asked = [&c] {
            QStringList symbols;
            for (const Instrument &instrument : c.f.activeCharts())
                symbols.append(instrument.symbol);
            // Duplicates stay in the list, so a symbol asked for twice would fail the comparison
            // with both.
            symbols.sort();
            return symbols;
        };
        const QStringList both{rebar, moutai};
        c.show();
        QVERIFY(c.tile(moutai) && c.tile(rebar));
        QCOMPARE(asked(), both);
        c.state.setShowsCharts(false);
        QVERIFY(qobject_cast<CompactMonitorQuoteOnlyRow *>(c.view.grid()->cell(moutai)));
        // The new grid shows after the current event.
        QTRY_COMPARE(asked(), both);
        c.view.hide();
        QVERIFY(asked().isEmpty());
        c.view.show();
        QCOMPARE(asked(), both);
    }

    void aTileWithoutQuoteShowsItsOwnNameAndDashes()
    {
        Compact c({moutai});
        c.show();
        CompactMonitorTile *tile = c.tile(moutai);
        CompactQuoteBlock *block = tile->quoteBlock();
        QVERIFY(block->nameButton()->widgetLabel()->shownRuns().join(QString()).contains(QStringLiteral("sh600519")));
        QCOMPARE(block->quoteRow()->fields().texts.changeText, QStringLiteral("—"));
        QCOMPARE(block->quoteRow()->fields().texts.priceText, QStringLiteral("—"));
        QVERIFY(!block->extendedLine()->isVisible());
        QVERIFY(tile->placeholder()->isVisible());
        QCOMPARE(tile->placeholder()->text(), QStringLiteral("—"));
        QVERIFY(!tile->statusMark()->isVisible());
        // Its day chart, intraday as the setting says.
        QVERIFY(tile->chart().intradayMode());
        // The key starts with the intraday flag, so a change of mode changes the key.
        QCOMPARE(tile->loopKey(), QStringLiteral("true:0:0:"));
        QCOMPARE(c.fake.intradayCalls.size(), 1);
    }

    void aFailingCandleTileShowsTheMarkAndReconnects()
    {
        Compact c({moutai, rebar});
        c.state.setIntraday(false);
        c.show();
        CompactMonitorTile *stock = c.tile(moutai);
        CompactMonitorTile *future = c.tile(rebar);
        // In daily mode the stock's key ends in "forward", while the future's last part stays
        // empty.
        QCOMPARE(stock->loopKey(), QStringLiteral("false:0:0:forward"));
        QCOMPARE(future->loopKey(), QStringLiteral("false:0:0:"));
        QCOMPARE(c.fake.historyCalls.size(), 2);
        // Calls are recorded in tile order: index 0 is the stock, index 1 the future.
        c.fake.historyCalls[0].reply->fail(std::make_exception_ptr(MarketError(QStringLiteral("请求超时。"))));
        ContractHistoryData history;
        history.current.append(bar("2024-05-07", 10, 11, 9, 10.5));
        c.fake.historyCalls[1].reply->resume(history);
        FakeMarketServices::settle();
        QVERIFY(stock->statusMark()->isVisible());
        QCOMPARE(shownToolTip(*stock->statusMark()), *stock->chart().error());
        QCOMPARE(stock->placeholder()->text(), QStringLiteral("重连中"));
        // This chart never had data, so the placeholder takes the plot's place; in the intraday
        // test below an earlier line stays.
        QVERIFY(stock->placeholder()->isVisible() && !stock->candlePlot()->isVisible());
        QVERIFY(!future->statusMark()->isVisible());
        QVERIFY(future->candlePlot()->isVisible());
        QCOMPARE(future->candlePlot()->accessibleName(), QStringLiteral("最近 1 根日 K，最新收盘价 10.50"));

        // A store failure marks every tile; each keeps its own text first.
        c.f.store.setError(QStringLiteral("部分品种报价失败"));
        QVERIFY(future->statusMark()->isVisible());
        QCOMPARE(shownToolTip(*future->statusMark()), QStringLiteral("部分品种报价失败"));
        // The tile's own chart error comes before the store's.
        QCOMPARE(shownToolTip(*stock->statusMark()), *stock->chart().error());
        // Cleared first, so the next text can come from the failed symbol alone.
        c.f.store.setError(std::nullopt);
        c.f.store.setFailedSymbols({rebar});
        QCOMPARE(shownToolTip(*future->statusMark()), QStringLiteral("报价更新失败，自动重连"));
    }

    void aFailingIntradayTileKeepsItsLine()
    {
        Compact c({moutai});
        c.show();
        CompactMonitorTile *tile = c.tile(moutai);
        c.fake.intradayCalls.last().reply->resume(dayOf("2024-05-08", {minuteAt("09:30", 10), minuteAt("09:31", 10.52)}));
        FakeMarketServices::settle();
        QVERIFY(tile->intradayPlot()->isVisible());
        QCOMPARE(tile->intradayPlot()->accessibleName(), QStringLiteral("当日分时，最新价格 10.52"));
        // The next pass fails: the line stays, the mark shows.
        c.fake.advance(1);
        // The loop waits in a fake sleep. Resuming it and settling starts the next request, and
        // only then does intradayCalls.last() mean the new call rather than the answered one.
        c.fake.sleeps.last().reply->resume();
        FakeMarketServices::settle();
        c.fake.intradayCalls.last().reply->fail(std::make_exception_ptr(MarketError(QStringLiteral("请求超时。"))));
        FakeMarketServices::settle();
        QVERIFY(tile->chart().error());
        QVERIFY(tile->statusMark()->isVisible());
        QVERIFY(tile->intradayPlot()->isVisible());
        QVERIFY(!tile->placeholder()->isVisible());
    }

    // Tiles scrolled out of view do no work on a tick: their charts take no quote and their
    // quote lines stay as they were; back in view, they show the quote of now.
    void tilesOutOfViewSkipTicksAndShowTheQuoteWhenBack()
    {
        QStringList symbols;
        for (int i = 1; i <= 20; ++i)
            symbols.append(QStringLiteral("sz%1").arg(i, 6, 10, QLatin1Char('0')));
        Compact c(symbols);
        // All twenty in view at first, their charts loaded.
        c.view.resize(320, 1800);
        // Ten rows of 160 and the 30-high toolbar need 1630, so 1800 shows them all.
        c.show();
        QCOMPARE(c.fake.intradayCalls.size(), 20);
        for (auto &call : c.fake.intradayCalls)
            call.reply->resume(dayOf("2024-05-08", {minuteAt("09:30", 10)}));
        FakeMarketServices::settle();
        c.view.resize(320, 400);
        QList<CompactMonitorTile *> outOfView;
        for (const QString &symbol : symbols) {
            CompactMonitorTile *tile = c.tile(symbol);
            QVERIFY(tile && tile->chart().intraday());
            if (!tile->isVisible())
                outOfView.append(tile);
        }
        // Some 370 pixels show parts of three rows, or six tiles, which leaves about 14 hidden.
        // The bound keeps the checks below from running on an empty list.
        QVERIFY2(outOfView.size() >= 12, qPrintable(QString::number(outOfView.size())));
        QList<std::shared_ptr<QSignalSpy>> merges;
        for (CompactMonitorTile *tile : outOfView)
            merges.append(std::make_shared<QSignalSpy>(&tile->chart(), &ComparisonChartStore::intradayChanged));

        // Prices run from 10.1 to 10.5; the last one is what a returning tile must show.
        for (int tick = 1; tick <= 5; ++tick) {
            MarketStore::QuoteTable quotes;
            for (const QString &symbol : symbols)
                quotes.insert(symbol,
                              quoteAt(symbol, QStringLiteral("2024-05-08 10:00:0%1").arg(tick), 10 + tick / 10.0));
            c.f.store.setQuotes(quotes);
        }
        for (qsizetype i = 0; i < outOfView.size(); ++i) {
            // Zero signals mean that the hidden charts took none of the five quotes.
            QCOMPARE(merges[i]->count(), 0);
            QCOMPARE(outOfView[i]->quoteBlock()->quoteRow()->fields().texts.priceText, QStringLiteral("—"));
        }
        QCOMPARE(c.tile(symbols.first())->quoteBlock()->quoteRow()->fields().texts.priceText,
                 QStringLiteral("10.50"));
        QCOMPARE(c.tile(symbols.first())->intradayPlot()->accessibleName(), QStringLiteral("当日分时，最新价格 10.50"));

        // No new quote is set after scrolling, so the tile has to catch up with the store's latest
        // one when it appears.
        c.view.grid()->verticalScrollBar()->setValue(c.view.grid()->verticalScrollBar()->maximum());
        CompactMonitorTile *last = c.tile(symbols.last());
        QVERIFY(last->isVisible());
        QCOMPARE(last->quoteBlock()->quoteRow()->fields().texts.priceText, QStringLiteral("10.50"));
        QCOMPARE(last->intradayPlot()->accessibleName(), QStringLiteral("当日分时，最新价格 10.50"));
    }

    void switchingBetweenIntradayAndDailyRestartsEveryTile()
    {
        Compact c({moutai, rebar});
        c.show();
        QCOMPARE(c.fake.intradayCalls.size(), 2);
        // One tile has data and the other still waits for its reply, so the switch is tried on
        // both.
        c.fake.intradayCalls[0].reply->resume(dayOf("2024-05-08", {minuteAt("09:30", 10)}));
        FakeMarketServices::settle();
        QVERIFY(c.tile(moutai)->chart().intraday());
        c.state.setIntraday(false);
        FakeMarketServices::settle();
        for (const QString &symbol : {moutai, rebar}) {
            CompactMonitorTile *tile = c.tile(symbol);
            QVERIFY(!tile->chart().intradayMode());
            QVERIFY(!tile->chart().intraday());
            QVERIFY(tile->loopKey().startsWith(QStringLiteral("false:")));
            // A dash, not "重连中": a restart is no failure.
            QCOMPARE(tile->placeholder()->text(), QStringLiteral("—"));
        }
        // One history request per tile; the restart must not ask twice.
        QCOMPARE(c.fake.historyCalls.size(), 2);
        // Tiles made now start in the new kind.
        c.f.watch({moutai, rebar, gold});
        QVERIFY(!c.tile(gold)->chart().intradayMode());
    }
};

QTEST_MAIN(TestCompactMonitor)
#include "tst_compactmonitor.moc"
