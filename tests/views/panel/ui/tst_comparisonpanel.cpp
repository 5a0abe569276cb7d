/*
 * Checks the comparison panel as a widget: its two header styles, chips, buttons, status lines,
 * toolbar, footer, and the way showing, hiding and switching it drives its reload loop. Store
 * changes and clicks go in on one side; label texts, saved preferences, recorded loads and the
 * loop key are read on the other. A panel starts loading only once it is shown, and its loads stay
 * pending until a test answers them. Visible panels follow the store at once, so most checks after
 * a store change need no settle.
 */
#include "../../../stores/market/FakeMarketServices.h"
#include "../../../stores/market/MarketStoreFixture.h"
#include "CandleBuilders.h"
#include "NoCatalog.h"
#include "QuoteBuilders.h"
#include "ShownToolTip.h"
#include "market/quotes/MarketError.h"
#include "market/theme/Palette.h"
#include "sources/catalog/SharedCatalogClient.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "stores/monitor/ComparisonChartStore.h"
#include "views/charts/ChartPeriodCommand.h"
#include "views/charts/ui/CandleChart.h"
#include "views/charts/ui/ChartPlaceholder.h"
#include "views/charts/ui/MainIndicatorMenu.h"
#include "views/charts/ui/TerminalChartToolbar.h"
#include "views/panel/ui/CompactQuoteHeader.h"
#include "views/panel/ui/ComparisonPanel.h"
#include "views/panel/ui/InstrumentActions.h"
#include "views/panel/ui/TopQuoteHeader.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/ShrinkingLabel.h"
#include "views/theme/ui/QuoteSummary.h"
#include "views/theme/ui/TerminalButton.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

const Instrument moutai{QStringLiteral("sh600519"), QStringLiteral("贵州茅台")};
const Instrument rebar{QStringLiteral("nf_RB2510"), QStringLiteral("螺纹钢2510")};

// The group decides which saved chart choice a panel reads and writes, and which period requests
// reach it. Tests with two groups pass the name themselves.
ComparisonPanel::Options compact(const QString &group = QStringLiteral("g1"))
{
    ComparisonPanel::Options options;
    options.groupID = group;
    options.compactQuoteAtTop = true;
    return options;
}

// Leaves compactQuoteAtTop at its default, which gives the panel the large top header instead of
// the compact one.
ComparisonPanel::Options top(bool showProductComparison = true)
{
    ComparisonPanel::Options options;
    options.groupID = QStringLiteral("main-contracts");
    options.showProductComparison = showProductComparison;
    return options;
}

// Consecutive days from 2024-05-01, so days(3) ends on 2024-05-03. The volume can be set to 0 for
// the test of the volume pane.
ContractHistoryData days(int count, double volume = 5)
{
    ContractHistoryData data;
    for (int i = 0; i < count; ++i)
        data.current.append(bar(QDate(2024, 5, 1).addDays(i).toString(Qt::ISODate), 10, 11, 9, 10 + i, volume));
    return data;
}

// Panels over one store and one period command; every load and sleep waits for the test.
struct Window
{
    // The panels, made after the window, are gone: their cancelled loops end now.
    ~Window() { FakeMarketServices::settle(); }

    // The panel works on this window's store, catalog and command, so it must be gone before the
    // window is: declare it after the window. It is returned sized but not shown, and so has not
    // loaded anything yet.
    std::unique_ptr<ComparisonPanel> make(const Instrument &instrument, ComparisonPanel::Options options = compact())
    {
        auto panel = std::make_unique<ComparisonPanel>(
            f.store, catalog, mainContracts, instrument, std::move(options), command,
            [this](const QString &id) { opened.append(id); }, fake.services());
        panel->resize(900, 520);
        return panel;
    }

    // Shows the panel and answers its first load.
    void showLoaded(ComparisonPanel &panel, ContractHistoryData history)
    {
        // Showing starts the loop, which asks for the history at once, so last() finds the call.
        // This holds for a panel that opens on candles; an intraday one asks for intraday data
        // instead.
        panel.show();
        fake.historyCalls.last().reply->resume(std::move(history));
        FakeMarketServices::settle();
    }

    // Counts the writes of the monitor preferences since the fixture was last reset, so tests
    // reset it just before the action they measure.
    int preferenceWrites() const { return int(f.writes.count(QStringLiteral("monitorPreferences"))); }

    // Members are built in this order and use the ones above them: the fixture needs the fake, and
    // the stores need the fixture's preferences.
    FakeMarketServices fake;
    MarketStoreFixture f{fake.services()};
    SharedCatalogClient shared{*f.preferences, QString(), QString(), std::nullopt};
    CatalogStore catalog{*f.preferences, shared, noCatalog()};
    MainContractsStore mainContracts{*f.preferences};
    ChartPeriodCommand command;
    // The ids the panels asked to open, in order.
    QStringList opened;
};

} // namespace

class TestComparisonPanel : public QObject
{
    Q_OBJECT

private slots:
    // Set once for the whole application, before the first panel is made.
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void theCompactHeaderIsOneLineWithTheNameCutAt140()
    {
        Window w;
        // Long enough to overrun the 140 pixels, so that the cut is really tested.
        const Instrument longName{moutai.symbol, QStringLiteral("贵州茅台酒股份有限公司长长长长长长长长名称")};
        auto panel = w.make(longName);
        panel->show();
        // Sizes are only meaningful once the window has been laid out and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        CompactQuoteHeader *header = panel->compactHeader();
        QVERIFY(header && !panel->topHeader());
        QCOMPARE(header->height(), 32);
        QVERIFY(header->nameBlock()->width() <= 140);
        QVERIFY(header->name()->shownText().endsWith(u'…'));
        // The tooltip still carries the whole name, so the cut loses nothing.
        QCOMPARE(shownToolTip(*header->nameBlock()), longName.name + QStringLiteral(" · SH600519 · Orvel财经"));
        const auto &fields = header->summary()->fields();
        QCOMPARE(fields.changeSize, 13);
        QCOMPARE(fields.priceSize, 11);
        QVERIFY(!fields.stacked);
        // No quote: a muted dash, no price, measured against the last close.
        QCOMPARE(fields.change, QStringLiteral("—"));
        QCOMPARE(fields.colour, Palette::muted());
        QCOMPARE(fields.last, std::nullopt);
        QCOMPARE(shownToolTip(*header->summary()), QStringLiteral("较昨收"));
        // Only an instrument whose source must be named gets this label; here the pointer is null.
        QVERIFY(!header->sourceLabel());

        Quote quote = quoteAt(moutai.symbol, QStringLiteral("2024-05-08 10:00:00"), 105);
        quote.name = QStringLiteral("茅台");
        quote.previous = 100;
        // The visible header follows without a settle. 105 against 100 gives +5.00%, and the
        // quote's shorter name replaces the stored one.
        w.f.store.setQuotes({{moutai.symbol, quote}});
        QCOMPARE(header->name()->text(), QStringLiteral("茅台"));
        QCOMPARE(header->summary()->fields().change, QStringLiteral("+5.00%"));
        QCOMPARE(header->summary()->fields().colour, Palette::red());
        QCOMPARE(header->summary()->fields().last, std::optional(105.0));
    }

    void theYahooIndexNamesItsSourceInBothHeaders()
    {
        Window w;
        const Instrument index{QStringLiteral("gb_nxtq"), QStringLiteral("纳斯达克50")};
        // Neither panel in this test is shown: the headers are filled when the panel is made.
        auto compactPanel = w.make(index);
        QVERIFY(compactPanel->compactHeader()->sourceLabel());
        QCOMPARE(compactPanel->compactHeader()->sourceLabel()->text(), QStringLiteral("Yahoo Finance"));
        QCOMPARE(shownToolTip(*compactPanel->compactHeader()->nameBlock()),
                 QStringLiteral("纳斯达克50 · NXTQ · Yahoo Finance"));
        auto topPanel = w.make(index, top());
        // The compact header has a label of its own for the source, while the top header carries
        // it inside the code text.
        QCOMPARE(topPanel->topHeader()->code()->text(), QStringLiteral("NXTQ · Yahoo Finance"));
    }

    void theTopHeaderStacksLargeFigures()
    {
        Window w;
        auto panel = w.make(moutai, top());
        TopQuoteHeader *header = panel->topHeader();
        // A panel has one header or the other, and the accessor of the missing one returns null.
        QVERIFY(header && !panel->compactHeader());
        QCOMPARE(header->name()->text(), moutai.name);
        QCOMPARE(header->code()->text(), QStringLiteral("SH600519"));
        const auto &fields = header->summary()->fields();
        QCOMPARE(fields.changeSize, 24);
        QCOMPARE(fields.priceSize, 12);
        QVERIFY(fields.stacked);
    }

    void relatedChipsJumpToTheirInstrumentInTheMainWindow()
    {
        Window w;
        auto panel = w.make(moutai);
        panel->show();
        QVERIFY(panel->compactHeader()->chips().isEmpty());
        const Instrument ping{QStringLiteral("sz000001"), QStringLiteral("平安银行")};
        w.f.store.addRelated(ping, moutai);
        QCOMPARE(panel->compactHeader()->chips().size(), 1);
        // Taken after the link was added, because the visible panel had no chips before.
        TerminalButton *chip = panel->compactHeader()->chips().first().button;
        QCOMPARE(shownToolTip(*chip), QStringLiteral("查看关联标的：平安银行"));
        chip->click();
        QCOMPARE(w.f.store.selected(), ping.symbol);
        // The store remembers which instrument the jump came from, besides selecting the new one.
        QCOMPARE(w.f.store.relatedOrigin().value_or(Instrument()).symbol, moutai.symbol);
        QCOMPARE(w.opened, QStringList{"market"});
    }

    // Presses the mouse, lets a quote arrive, then releases. If the quote rebuilt the chips, the
    // pressed button would be gone by the release and the click lost, so the change text must be
    // set on the existing button.
    void aChipClickSpanningATickStillOpensTheInstrument()
    {
        Window w;
        const Instrument ping{QStringLiteral("sz000001"), QStringLiteral("平安银行")};
        w.f.store.addRelated(ping, moutai);
        auto panel = w.make(moutai);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        const auto chip = panel->compactHeader()->chips().first();
        QCOMPARE(chip.change->text(), QStringLiteral("—"));
        // The events go to the window and not to the button, so the position must be given in
        // panel coordinates.
        const QPoint at = chip.button->mapTo(panel.get(), chip.button->rect().center());
        // Makes sure that nothing lies over the button at this point; otherwise the press would
        // land elsewhere.
        QCOMPARE(panel->childAt(at), chip.button);
        // Sent through the native window handle so that Qt itself finds the widget under the mouse
        // and delivers the release to the one that was pressed.
        QTest::mousePress(panel->windowHandle(), Qt::LeftButton, {}, at);
        // 10.5 against a previous 10 gives the +5.00% expected on the chip.
        Quote quote = quoteAt(ping.symbol, QStringLiteral("2024-05-08 10:00:00"), 10.5);
        quote.previous = 10;
        w.f.store.setQuotes({{ping.symbol, quote}});
        // The same chip, its change set in place.
        QCOMPARE(panel->compactHeader()->chips().first().button, chip.button);
        QCOMPARE(chip.change->text(), QStringLiteral("+5.00%"));
        QCOMPARE(chip.change->palette().color(QPalette::WindowText), Palette::red());
        QTest::mouseRelease(panel->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(w.f.store.selected(), ping.symbol);
        QCOMPARE(w.opened, QStringList{"market"});
    }

    void theMainWindowButtonBrowsesTheInstrumentThenOpensIt()
    {
        Window w;
        auto panel = w.make(rebar);
        auto *actions = static_cast<InstrumentActions *>(panel->actions());
        QVERIFY(actions->productComparison());
        QCOMPARE(actions->mainWindowButton()->toolTip(), QStringLiteral("在主窗口查看详情"));
        actions->mainWindowButton()->click();
        QCOMPARE(w.f.store.selected(), rebar.symbol);
        // Selecting is not enough: the instrument must also be in the store's list, where the main
        // window can show it.
        QVERIFY(std::any_of(w.f.store.instruments().cbegin(), w.f.store.instruments().cend(),
                            [](const Instrument &i) { return i.symbol == rebar.symbol; }));
        QCOMPARE(w.opened, QStringList{"market"});

        // With showProductComparison off the button is not made at all, so the accessor returns
        // null.
        auto monthPanel = w.make(rebar, top(false));
        QVERIFY(!static_cast<InstrumentActions *>(monthPanel->actions())->productComparison());
    }

    void theStatusLinesShowOnlyWhenSet()
    {
        Window w;
        auto panel = w.make(moutai);
        panel->show();
        // isHidden looks at the widget's own state, whereas isVisible would also be false if
        // merely a parent were not shown.
        QVERIFY(panel->chartError()->isHidden());
        QVERIFY(panel->quoteFailure()->isHidden());
        auto *placeholder = qobject_cast<ChartPlaceholder *>(panel->chartView());
        QVERIFY(placeholder);
        QCOMPARE(placeholder->status()->text(), QStringLiteral("加载中…"));
        QVERIFY(!placeholder->retryButton()->isVisible());

        // Fails the pending first load. The message of the error is appended to the fixed text
        // about the automatic retry.
        w.fake.historyCalls.last().reply->fail(std::make_exception_ptr(MarketError(QStringLiteral("服务中断"))));
        FakeMarketServices::settle();
        QVERIFY(!panel->chartError()->isHidden());
        QCOMPARE(panel->chartError()->text(), QStringLiteral("图表更新失败，自动重试：服务中断"));
        QCOMPARE(panel->chartError()->palette().color(QPalette::WindowText), Palette::orange());
        // Asked for again rather than reusing the old pointer, since the panel may have changed
        // its chart view on the failure.
        placeholder = qobject_cast<ChartPlaceholder *>(panel->chartView());
        QCOMPARE(placeholder->status()->text(), QStringLiteral("暂无图表数据"));
        // The loop retries by itself, so the placeholder offers no button even after a failure.
        QVERIFY(!placeholder->retryButton()->isVisible());

        // A failure of some other symbol must leave this panel's line hidden.
        w.f.store.setFailedSymbols({QStringLiteral("sz000001")});
        QVERIFY(panel->quoteFailure()->isHidden());
        w.f.store.setFailedSymbols({moutai.symbol});
        QVERIFY(!panel->quoteFailure()->isHidden());
        QCOMPARE(panel->quoteFailure()->text(), QStringLiteral("报价更新失败"));
    }

    void hongKongStocksOfferNoMinutePeriods()
    {
        Window w;
        auto panel = w.make(Instrument{QStringLiteral("rt_hk00700"), QStringLiteral("腾讯控股")});
        // Tab 0 is intraday, tabs 1 to 3 are the minute periods and tab 4 is the day chart; other
        // tests here rely on the same positions.
        const auto &tabs = panel->toolbar()->tabs();
        for (int tab = 1; tab <= 3; ++tab)
            QVERIFY(!tabs[tab]->isEnabled());
        QVERIFY(tabs[0]->isEnabled() && tabs[4]->isEnabled());
    }

    void theIndicatorParametersOpenAsOneWindowModalSheet()
    {
        Window w;
        auto panel = w.make(moutai);
        panel->show();
        auto *menu = panel->toolbar()->findChild<MainIndicatorMenu *>();
        QVERIFY(menu);
        menu->parametersAction()->trigger();
        // A guarded pointer turns null when the sheet is deleted, which the end of the test waits
        // for.
        QPointer<MASettingsView> sheet = panel->maSettings();
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        // Triggering the action again while the sheet is open must return the same sheet, not
        // stack a second one.
        menu->parametersAction()->trigger();
        QCOMPARE(panel->maSettings(), sheet.data());
        sheet->reject();
        // The sheet is deleted some time after it is rejected, so this keeps processing events
        // until the pointer clears.
        QTRY_VERIFY(!sheet);
        QVERIFY(!panel->maSettings());
    }

    void anOverseasFutureWithoutVolumeHasNoVolumePane()
    {
        Window w;
        auto panel = w.make(Instrument{QStringLiteral("hf_CL"), QStringLiteral("纽约原油")});
        // Three bars with volume 0: both conditions for dropping the pane, overseas future and no
        // volume, now hold.
        w.showLoaded(*panel, days(3, 0));
        auto *chart = qobject_cast<CandleChart *>(panel->chartView());
        QVERIFY(chart);
        QVERIFY(!chart->model().inputs().showVolume);
    }

    void theFooterNamesModeQuoteTimeAndNewestData()
    {
        Window w;
        auto panel = w.make(moutai);
        QCOMPARE(panel->modeLabel()->text(), QStringLiteral("日 K · 前复权"));
        QCOMPARE(panel->quoteTime()->text(), QStringLiteral("等待行情"));
        // No candles yet, hence the dash; after the load the tooltip names the last of the three
        // days.
        QCOMPARE(shownToolTip(*panel->footer()), QStringLiteral("图表最新数据：—"));
        w.showLoaded(*panel, days(3));
        QCOMPARE(shownToolTip(*panel->footer()), QStringLiteral("图表最新数据：2024-05-03"));
        w.f.store.setQuotes({{moutai.symbol, quoteAt(moutai.symbol, QStringLiteral("2024-05-03 14:00:07"), 12)}});
        QCOMPARE(panel->quoteTime()->text(), QStringLiteral("2024-05-03 14:00:07"));
        // The label follows the new mode at once, without waiting for candles to be loaded under
        // it.
        w.f.store.setStockAdjustmentMode(StockAdjustmentMode::none);
        QCOMPARE(panel->modeLabel()->text(), QStringLiteral("日 K · 不复权"));

        // Futures have no adjustment, so the label is the period alone. The tabs work although
        // this panel is never shown.
        auto future = w.make(rebar);
        future->toolbar()->tabs()[1]->click();
        QCOMPARE(future->modeLabel()->text(), QStringLiteral("5 分"));
        future->toolbar()->tabs()[0]->click();
        QCOMPARE(future->modeLabel()->text(), QStringLiteral("分时"));
    }

    void aPanelOpensWithTheChoiceSavedForItsGroupAndSymbol()
    {
        Window w;
        // The choice is saved under group and symbol together: the same future in g2 still opens
        // with the default day candles.
        w.f.store.setMonitorPreference(QStringLiteral("g1"), rebar.symbol, Period::hour, false);
        QCOMPARE(w.make(rebar, compact("g1"))->chart().period(), Period::hour);
        QCOMPARE(w.make(rebar, compact("g2"))->chart().period(), Period::day);
        QVERIFY(!w.make(rebar, compact("g2"))->chart().intradayMode());
    }

    void switchingToTheDayChartAndBackSavesTwiceAndRestartsTwice()
    {
        Window w;
        auto panel = w.make(moutai);
        w.showLoaded(*panel, days(3));
        // Drops the counts made so far, so that only the two tab clicks below are measured.
        w.f.reset();
        // Collects the loop key after each change. A changed key is what restarts the loop, so
        // three entries stand for two restarts.
        QStringList keys{panel->loopKey()};

        panel->toolbar()->tabs()[0]->click();
        QVERIFY(panel->chart().intradayMode());
        keys.append(panel->loopKey());
        QCOMPARE(w.fake.intradayCalls.size(), 1);
        panel->toolbar()->tabs()[4]->click();
        QVERIFY(!panel->chart().intradayMode());
        QCOMPARE(panel->chart().period(), Period::day);
        keys.append(panel->loopKey());

        QCOMPARE(w.preferenceWrites(), 2);
        // Symbol, mode label, refresh counter 0, connection generation 0 and the adjustment, which
        // the intraday key leaves out. Going back gives the first key again.
        QCOMPARE(keys, (QStringList{"sh600519日 K00forward", "sh600519分时00", "sh600519日 K00forward"}));
        // The second start loads at once.
        QCOMPARE(w.fake.historyCalls.size(), 2);
        // The choice saved last equals the default, day candles.
        QCOMPARE(w.f.store.monitorPreference(QStringLiteral("g1"), moutai.symbol), MonitorChartPreference());

        // From intraday straight to five minutes is one new chart, not a day chart on the way.
        panel->toolbar()->tabs()[0]->click();
        w.f.reset();
        // The switch back to intraday has settled by now, so the difference counts only what the
        // next click loads.
        const auto loads = w.fake.historyCalls.size();
        panel->toolbar()->tabs()[1]->click();
        // Leaving intraday and changing the period are two changes to the chart but must be saved
        // and loaded as one.
        QCOMPARE(w.preferenceWrites(), 1);
        QCOMPARE(w.fake.historyCalls.size(), loads + 1);
        QCOMPARE(w.f.store.monitorPreference(QStringLiteral("g1"), moutai.symbol).period, QStringLiteral("5 分"));
    }

    void aGroupRequestIsAppliedOncePerKey()
    {
        Window w;
        auto first = w.make(rebar, compact("g1"));
        auto other = w.make(rebar, compact("g2"));
        // Asks for five-minute candles in group g1 only; the panel in g2 stays on its day chart.
        w.command.select(Period::five, false, QStringLiteral("g1"));
        QCOMPARE(first->chart().period(), Period::five);
        QCOMPARE(other->chart().period(), Period::day);
        QCOMPARE(w.f.store.monitorPreference(QStringLiteral("g1"), rebar.symbol).period, QStringLiteral("5 分"));

        // A panel that comes after the request takes it.
        auto later = w.make(moutai, compact("g1"));
        QCOMPARE(later->chart().period(), Period::five);

        // The user's own choice afterwards is not undone when the panel comes back.
        first->toolbar()->tabs()[2]->click();
        // Destroyed before its successor is made; a plain assignment would build the new panel
        // while the old one still existed.
        first.reset();
        first = w.make(rebar, compact("g1"));
        // The request was already applied for this group and symbol, so the saved fifteen minutes
        // win over it.
        QCOMPARE(first->chart().period(), Period::fifteen);
    }

    void aHiddenPanelLeavesTheActiveChartsAndComesBackUnderItsToken()
    {
        Window w;
        auto panel = w.make(moutai);
        // A panel that was never shown takes no part: it is not among the active charts and has no
        // loop key.
        QVERIFY(w.f.activeCharts().isEmpty());
        QVERIFY(panel->loopKey().isEmpty());
        panel->show();
        // The token belongs to the panel, not to one showing, so the panel comes back under the
        // same entry after being hidden.
        const QUuid token = panel->activeToken();
        QCOMPARE(w.f.activeCharts().value(token).symbol, moutai.symbol);
        QCOMPARE(w.fake.historyCalls.size(), 1);

        panel->hide();
        QVERIFY(w.f.activeCharts().isEmpty());
        QVERIFY(panel->loopKey().isEmpty());
        panel->show();
        QCOMPARE(w.f.activeCharts().keys(), QList<QUuid>{token});
        // Coming back starts a new loop with a load of its own, although the first load was never
        // answered.
        QCOMPARE(w.fake.historyCalls.size(), 2);

        // The refresh command restarts the loop, which loads at once.
        w.f.store.setMonitorRefresh(w.f.store.monitorRefresh() + 1);
        // The first digit is the refresh counter, now 1. The changed key ends the running loop and
        // starts another.
        QCOMPARE(panel->loopKey(), QStringLiteral("sh600519日 K10forward"));
        QCOMPARE(w.fake.historyCalls.size(), 3);

        // Destroyed while still visible, without a hide first: its entry must go all the same.
        panel.reset();
        QVERIFY(w.f.activeCharts().isEmpty());
    }

    // Three ways to be out of view: never shown at all, hidden directly, or inside a parent that
    // is hidden. The last one checks that the panel minds its real visibility and not only its own
    // show and hide.
    void aPanelOutOfViewSkipsTicksAndShowsTheQuoteWhenBack_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("made, never shown") << "never shown";
        QTest::newRow("hidden") << "hidden";
        // As the monitor's grid does with a cell scrolled out of view.
        QTest::newRow("its frame hidden") << "frame hidden";
    }

    // A tick leaves a panel out of view as it was; shown again, it shows the quote of now.
    void aPanelOutOfViewSkipsTicksAndShowsTheQuoteWhenBack()
    {
        QFETCH(QString, way);
        Window w;
        // Declared before the panel, so that the panel is destroyed first. The frame is its Qt
        // parent in one row and would otherwise delete it too.
        QWidget frame;
        frame.resize(900, 520);
        auto panel = w.make(moutai);
        QWidget *shown = panel.get();
        if (way == u"frame hidden") {
            // The panel is neither shown nor hidden by itself here, so it follows the frame.
            panel->setParent(&frame);
            shown = &frame;
        }
        // Shown once and hidden again, so that the panel has been fully on screen before the quote
        // arrives.
        if (way != u"never shown") {
            shown->show();
            QVERIFY(QTest::qWaitForWindowExposed(shown));
            shown->hide();
        }
        CompactQuoteHeader *header = panel->compactHeader();
        QCOMPARE(header->summary()->fields().change, QStringLiteral("—"));
        QCOMPARE(panel->quoteTime()->text(), QStringLiteral("等待行情"));

        Quote quote = quoteAt(moutai.symbol, QStringLiteral("2024-05-08 10:00:00"), 105);
        quote.previous = 100;
        // Quote and failure both arrive while the panel is out of view. The checks below expect
        // the header, the time and the failure line untouched.
        w.f.store.setQuotes({{moutai.symbol, quote}});
        w.f.store.setFailedSymbols({moutai.symbol});
        QCOMPARE(header->summary()->fields().change, QStringLiteral("—"));
        QCOMPARE(header->summary()->fields().last, std::nullopt);
        QCOMPARE(panel->quoteTime()->text(), QStringLiteral("等待行情"));
        QVERIFY(panel->quoteFailure()->isHidden());

        // Nothing new arrives between here and the checks: showing the panel must itself fetch the
        // current quote and failure from the store.
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QCOMPARE(header->summary()->fields().change, QStringLiteral("+5.00%"));
        QCOMPARE(header->summary()->fields().last, std::optional(105.0));
        QCOMPARE(panel->quoteTime()->text(), QStringLiteral("2024-05-08 10:00:00"));
        // isVisible is stricter than isHidden: the line must really be on screen, parents
        // included.
        QVERIFY(panel->quoteFailure()->isVisible());
        // Deletes the panel while the frame still exists, which also takes it out of the frame's
        // children.
        panel.reset();
    }

    void aNewColumnCountRebuildsTheCandleChartAndKeepsTheData()
    {
        Window w;
        auto panel = w.make(moutai);
        w.showLoaded(*panel, days(3));
        // Guarded, because the panel replaces this chart further down and may delete it.
        QPointer<QWidget> before = panel->chartView();
        QVERIFY(qobject_cast<CandleChart *>(before.data()));

        // New quotes pass through the same chart.
        w.f.store.setQuotes({{moutai.symbol, quoteAt(moutai.symbol, QStringLiteral("2024-05-03 14:00:07"), 12)}});
        // A quote must not rebuild the chart: the same widget takes the new data.
        QCOMPARE(panel->chartView(), before.data());

        // The second number becomes the default candle count, and the new layout calls for a new
        // chart widget.
        panel->setCandleLayout(1, 480);
        auto *after = qobject_cast<CandleChart *>(panel->chartView());
        QVERIFY(after && after != before);
        // The old chart still exists here but must no longer be seen beside the new one.
        QVERIFY(before->isHidden());
        QCOMPARE(after->model().inputs().defaultCount, 480);
        QCOMPARE(panel->chart().candles().size(), 3);
        // The candles live in the chart store and not in the widget, so the rebuild keeps all
        // three bars without another load.
        QCOMPARE(w.fake.historyCalls.size(), 1);
    }
};

// Real widgets need a QApplication, which this main creates.
QTEST_MAIN(TestComparisonPanel)
#include "tst_comparisonpanel.moc"
