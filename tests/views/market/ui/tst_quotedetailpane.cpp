/*
 * Exercises the quote detail pane as a whole: the header with its summary and buttons, the chart
 * column with its toolbar, placeholder and error line, and the order book column with its toggle.
 * Window builds the pane over a market store backed by fake services; tests change the store or
 * click the controls, then read the widgets back. Window leaves the pane hidden, so a test that
 * measures layout or drawn text must show it first, while isHidden() and isEnabled() can be asked
 * without that.
 */
#include "../../../stores/market/FakeMarketServices.h"
#include "../../../stores/market/MarketStoreFixture.h"
#include "CandleBuilders.h"
#include "IntradayBuilders.h"
#include "NoCatalog.h"
#include "QuoteBuilders.h"
#include "ShownToolTip.h"
#include "market/theme/Palette.h"
#include "sources/catalog/SharedCatalogClient.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "views/instrument/Favorites.h"
#include "views/market/MarketViewState.h"
#include "views/market/ui/DetailChartColumn.h"
#include "views/market/ui/OrderBookToggle.h"
#include "views/market/ui/QuoteDetailPane.h"
#include "views/market/ui/QuoteHeaderView.h"
#include "views/instrument/ui/RelatedInstrumentsButton.h"
#include "views/charts/ui/CandleChart.h"
#include "views/charts/ui/ChartPlaceholder.h"
#include "views/charts/ui/IntradayChart.h"
#include "views/charts/ui/MainIndicatorMenu.h"
#include "views/charts/ui/TerminalChartToolbar.h"
#include "views/instrument/ui/ProductComparisonButton.h"
#include "views/instrument/ui/USExtendedButton.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/QuoteSummary.h"
#include "views/theme/ui/ShrinkingLabel.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"
#include "views/theme/ui/TerminalDivider.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace {

// Gives the pane the favourites object it requires: nothing is marked and a toggle is dropped, so
// marking cannot be tested through it.
class NoFavorites : public Favorites
{
public:
    QSet<QString> favorites() const override { return {}; }
    void toggle(const Instrument &, bool) override {}
};

// The pane over a store whose chart loads wait for the test.
struct Window
{
    // The members, the pane among them, exist before this body runs, so the pane learns of the
    // symbol through the store's change of selection and not at its construction.
    explicit Window(const QString &symbol)
    {
        f.watch({symbol});
        f.store.setSelected(symbol);
        pane.resize(1100, 700);
    }

    // Ask again after every change of mode or instrument: the column swaps the chart widget, and a
    // pointer kept from before may be stale. The same goes for the toggle, which is found anew in
    // the header.
    QWidget *chart() const { return pane.chartColumn()->chart(); }
    OrderBookToggle *toggle() const { return pane.header()->findChild<OrderBookToggle *>(); }

    // Declaration order matters: the store takes the fake's services, the objects after it refer
    // to the store or its preferences, and the pane refers to nearly all of them. Being last, the
    // pane is destroyed first, while what it uses still exists.
    FakeMarketServices fake;
    MarketStoreFixture f{fake.services()};
    MarketViewState state{f.store, *f.preferences};
    SharedCatalogClient shared{*f.preferences, QString(), QString(), std::nullopt};
    CatalogStore catalog{*f.preferences, shared, noCatalog()};
    MainContractsStore mainContracts{*f.preferences};
    NoFavorites favorites;
    QStringList opened;
    QuoteDetailPane pane{state, catalog, mainContracts, favorites, [this](const QString &id) { opened.append(id); }};
};

} // namespace

class TestQuoteDetailPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void hidingTheOrderBookGivesItsWidthToTheChartAndIsRemembered()
    {
        Window w(QStringLiteral("sh600519"));
        w.pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.pane));
        // An unchecked cast, which holds as long as the toggle's face is a TerminalControlLabel.
        // The same pointer is read again after the click, so the face must be kept and only
        // retitled.
        const auto *face = static_cast<TerminalControlLabel *>(w.toggle()->face());
        QCOMPARE(face->title(), std::optional<QString>("收起盘口"));
        QCOMPARE(w.toggle()->toolTip(), QStringLiteral("收起五档盘口"));
        QCOMPARE(w.pane.orderBookColumn()->width(), 220);
        const int chartWidth = w.pane.chartColumn()->width();

        QTest::mouseClick(w.toggle(), Qt::LeftButton);
        QVERIFY(!w.pane.orderBookColumn()->isVisible());
        QVERIFY(!w.pane.orderBookDivider()->isVisible());
        QCOMPARE(face->title(), std::optional<QString>("展开盘口"));
        // The chart gains the column's 220 and the width of the hidden divider as well, hence
        // strictly more: a chart 800 wide must reach at least 1021. The new layout may need the
        // event loop, so the check retries.
        QTRY_VERIFY(w.pane.chartColumn()->width() > chartWidth + 220);
        QCOMPARE(w.f.preferences->flag(QStringLiteral("market.showsOrderBook")), std::optional(false));
        // A second state built on the same preferences must read the choice back, which proves it
        // was saved and not just held in the first state.
        QVERIFY(!MarketViewState(w.f.store, *w.f.preferences).showsOrderBook());
    }

    void theToggleNamesWhatTheColumnHolds()
    {
        Window w(QStringLiteral("sh000001"));
        // Set through the state and not by a click, so the toggle and the column must both follow
        // the state.
        w.state.setShowsOrderBook(false);
        const auto *face = static_cast<TerminalControlLabel *>(w.toggle()->face());
        QCOMPARE(face->title(), std::optional<QString>("展开数据"));
        QCOMPARE(w.toggle()->toolTip(), QStringLiteral("展开指数数据"));
        // The pane was not shown, so isVisible() would be false in any case; isHidden() tells
        // whether the column itself was hidden.
        QVERIFY(w.pane.orderBookColumn()->isHidden());
    }

    void hongKongStocksOfferNoMinutePeriods()
    {
        Window w(QStringLiteral("rt_hk00700"));
        for (int tab = 1; tab <= 3; ++tab)
            QVERIFY(!w.pane.chartColumn()->toolbar()->tabs()[tab]->isEnabled());
        // Switching instrument in the same pane must enable the three tabs again, so the
        // restriction belongs to the symbol and not to the toolbar.
        w.f.watch({QStringLiteral("sh600519")});
        w.f.store.setSelected(QStringLiteral("sh600519"));
        for (int tab = 1; tab <= 3; ++tab)
            QVERIFY(w.pane.chartColumn()->toolbar()->tabs()[tab]->isEnabled());
    }

    void theToolbarSwitchesTheStoresChart()
    {
        Window w(QStringLiteral("sh600519"));
        // "分时" first: intraday mode keeps the period.
        w.pane.chartColumn()->toolbar()->tabs()[0]->click();
        QVERIFY(w.f.store.showIntraday());
        QCOMPARE(w.f.store.period(), Period::day);
        // A period tab has two effects: it leaves intraday mode and sets the period, here tab 2
        // for fifteen minutes.
        w.pane.chartColumn()->toolbar()->tabs()[2]->click();
        QVERIFY(!w.f.store.showIntraday());
        QCOMPARE(w.f.store.period(), Period::fifteen);
    }

    void intradayModeWithoutItsSeriesShowsThePlaceholderOverCandles()
    {
        Window w(QStringLiteral("sh600519"));
        // Candles are loaded before the mode changes, so the placeholder that follows shows that
        // intraday mode does not fall back on them.
        w.f.store.setCandles({bar("2025-03-14", 1, 2, 1, 2, 5)});
        QVERIFY(qobject_cast<CandleChart *>(w.chart()));
        w.f.store.setShowIntraday(true);
        QVERIFY(qobject_cast<ChartPlaceholder *>(w.chart()));
        w.f.store.setIntraday(dayOf(QStringLiteral("2025-03-14"), {minuteAt("09:31", 10)}));
        QVERIFY(qobject_cast<IntradayChart *>(w.chart()));
    }

    void aNewChartIdentityReplacesTheChartAndANewQuoteDoesNot()
    {
        Window w(QStringLiteral("sh600519"));
        w.f.store.setCandles({bar("2025-03-13", 1, 2, 1, 2, 5), bar("2025-03-14", 2, 3, 2, 3, 5)});
        // Becomes null when the chart is deleted, which lets the last check of this test see the
        // deletion without touching a dead object.
        QPointer<QWidget> chart = w.chart();
        auto *candles = qobject_cast<CandleChart *>(chart.data());
        QVERIFY(candles);

        w.f.store.setQuotes({{QStringLiteral("sh600519"), quoteAt("sh600519", "2025-03-14 10:00:00", 2.5)}});
        // Same dates and number of bars, but the last close drops from 3 to 2.5: the chart must
        // take this in without being replaced.
        w.f.store.setCandles({bar("2025-03-13", 1, 2, 1, 2, 5), bar("2025-03-14", 2, 3, 2, 2.5, 6)});
        QCOMPARE(w.chart(), chart.data());
        QCOMPARE(candles->model().inputs().candles.last().close, 2.5);

        w.f.store.setStockAdjustmentMode(StockAdjustmentMode::backward);
        QVERIFY(w.chart() != chart.data());
        QVERIFY(qobject_cast<CandleChart *>(w.chart()));
        // The replaced chart may live on until the event loop has run, so its deletion is awaited.
        QTRY_VERIFY(chart.isNull());
    }

    void anotherAdjustmentLeavesAFuturesChartAlone()
    {
        Window w(QStringLiteral("nf_AU2506"));
        w.f.store.setCandles({bar("2025-03-14", 600, 610, 590, 605, 5)});
        QWidget *chart = w.chart();
        // The mode applies to stocks, so it is no part of a future's chart identity and the very
        // same widget must stay.
        w.f.store.setStockAdjustmentMode(StockAdjustmentMode::none);
        QCOMPARE(w.chart(), chart);
    }

    void retryLoadsTheChartOncePerPress()
    {
        Window w(QStringLiteral("sh600519"));
        auto *placeholder = qobject_cast<ChartPlaceholder *>(w.chart());
        QVERIFY(placeholder);
        // With no candles set the placeholder stands in the chart's place, and retry is offered
        // before any load has been started from here.
        QVERIFY(!placeholder->retryButton()->isHidden());
        placeholder->retryButton()->click();
        QCOMPARE(w.fake.historyCalls.size(), 1);
        QVERIFY(w.f.store.chartLoading());
        QCOMPARE(w.chart(), placeholder);
        // Pressed while the first load is still pending: the second press is not swallowed but
        // starts a load of its own.
        placeholder->retryButton()->click();
        QCOMPARE(w.fake.historyCalls.size(), 2);

        // The later load wins, and its candles take the placeholder's place.
        ContractHistoryData history;
        history.current = {bar("2025-03-14", 1, 2, 1, 2, 5)};
        // The replies come in reverse order. The second load brings one bar, then the first brings
        // none; if the late reply of the older load were accepted, the candles would be emptied
        // and the placeholder would return.
        w.fake.historyCalls[1].reply->resume(history);
        w.fake.historyCalls[0].reply->resume(ContractHistoryData{});
        FakeMarketServices::settle();
        QVERIFY(qobject_cast<CandleChart *>(w.chart()));
        QCOMPARE(w.f.store.candles().size(), 1);
    }

    void theChartErrorStandsInOrangeAboveTheChart()
    {
        Window w(QStringLiteral("sh600519"));
        QVERIFY(w.pane.chartColumn()->error()->isHidden());
        // Holds markup on purpose: an error text may quote anything, and the label must show the
        // tags as characters.
        const QString error = QStringLiteral("图表更新失败，自动重试：<b>x</b>");
        w.f.store.setChartError(error);
        QLabel *label = w.pane.chartColumn()->error();
        QVERIFY(!label->isHidden());
        QCOMPARE(label->text(), error);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->palette().color(QPalette::WindowText), Palette::orange());
        // Comes after the isHidden() check because placedAbove() shows the window.
        QVERIFY(placedAbove(label, w.chart()));
        w.f.store.setChartError(std::nullopt);
        QVERIFY(label->isHidden());
    }

    void theHeaderShowsNetworkTextLiterallyAndAFailedRefresh()
    {
        Window w(QStringLiteral("sh600519"));
        Quote q = quoteAt("sh600519", "2025-03-14 14:35:00", 10);
        q.name = QStringLiteral("<b>x</b>");
        w.f.store.setQuotes({{q.symbol, q}});
        QuoteHeaderView *header = w.pane.header();
        QCOMPARE(header->name()->text(), QStringLiteral("<b>x</b>"));
        QCOMPARE(header->name()->textFormat(), Qt::PlainText);
        QCOMPARE(shownToolTip(*header->name()), QStringLiteral("<b>x</b>"));
        QCOMPARE(header->stamp()->text(), QStringLiteral("2025-03-14 14:35:00"));
        QCOMPARE(header->stamp()->toolTip(), QStringLiteral("行情时间"));
        QVERIFY(header->failure()->isHidden());

        // The quote is removed before the symbol is marked as failed, so the stamp falls back to
        // its waiting text while the failure line shows. Clearing the failed symbols hides that
        // line without a new quote.
        w.f.store.setQuotes({});
        w.f.store.setFailedSymbols({q.symbol});
        QVERIFY(!header->failure()->isHidden());
        QCOMPARE(header->failure()->text(), QStringLiteral("更新失败 · 当前为上次报价"));
        QCOMPARE(header->stamp()->text(), QStringLiteral("等待行情"));
        w.f.store.setFailedSymbols({});
        QVERIFY(header->failure()->isHidden());
    }

    void theHeaderSummaryShowsDecimalsMoveAndTheUpperLimit_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<double>("last");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("limitUp");
        // Against the previous close of 4 set in the test, 4.4 and 4.39 are up and red, 3.9 is
        // down and green. The ETF and the Hong Kong stock show three decimals, the A-share two;
        // 4.39 is one cent short of the limit of 4.4.
        QTest::newRow("an ETF at its upper limit") << "sh510300" << 4.4 << "4.400" << Palette::red() << true;
        QTest::newRow("a Hong Kong stock, down") << "rt_hk00700" << 3.9 << "3.900" << Palette::green() << false;
        QTest::newRow("an A-share below the limit") << "sh600519" << 4.39 << "4.39" << Palette::red() << false;
    }

    void theHeaderSummaryShowsDecimalsMoveAndTheUpperLimit()
    {
        QFETCH(QString, symbol);
        QFETCH(double, last);
        QFETCH(QString, price);
        QFETCH(QColor, colour);
        QFETCH(bool, limitUp);
        Window w(symbol);
        Quote q = quoteAt(symbol, "2025-03-14 14:35:00", last);
        q.previous = 4;
        q.priceLimits = PriceLimits{4.4, 3.6};
        w.f.store.setQuotes({{q.symbol, q}});
        w.pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.pane));
        const QuoteSummary *summary = w.pane.header()->summary();
        QTRY_COMPARE(summary->priceLine().text, price);
        QCOMPARE(summary->fields().colour, colour);
        QCOMPARE(summary->fields().limitUp, limitUp);
    }

    // The extended-hours button under the quote does not narrow the change and the price.
    void aUSStockKeepsItsWholeChangeAndPriceBesideTheExtendedButton()
    {
        Window w(QStringLiteral("gb_aapl"));
        Quote q = quoteAt(QStringLiteral("gb_aapl"), "2025-03-14 22:35:00", 215.31);
        q.previous = 214.56;
        q.extended = USExtendedQuote{USExtendedSession::post, 215.55, 0.11, 215.31, "2025-03-14 18:15:00"};
        w.f.store.setQuotes({{q.symbol, q}});
        w.pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.pane));
        const auto *button = w.pane.header()->findChild<USExtendedButton *>();
        QTRY_VERIFY(button->isVisible());
        QCOMPARE(button->label()->text(), QStringLiteral("盘后 +0.11%"));
        const QuoteSummary *summary = w.pane.header()->summary();
        // Measured from the previous close to the regular price: 0.75 / 214.56 is 0.35%. Taking
        // the extended price of 215.55 would give 0.46%.
        QCOMPARE(summary->fields().change, QStringLiteral("+0.35%"));
        QTRY_COMPARE(summary->changeLine().text, QStringLiteral("+0.35%"));
        QCOMPARE(summary->priceLine().text, QStringLiteral("215.31"));
        // A scale of 1.0 means that neither line had to shrink beside the button.
        QCOMPARE(summary->changeLine().scale, 1.0);
        QCOMPARE(summary->priceLine().scale, 1.0);
    }

    // The name shrinks to 0.75 of its size before it is cut.
    void aLongNameShrinksBeforeItIsCut()
    {
        Window w(QStringLiteral("sh600519"));
        w.pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.pane));
        const ShrinkingLabel *name = w.pane.header()->name();
        bool seenShrunkWhole = false;
        bool seenCut = false;
        // Four characters must fit at full size; the longer names step through shrinking and then
        // cutting. Repeating one character makes the width grow evenly with the count.
        for (const int characters : {4, 20, 28, 36, 44, 60, 90}) {
            Quote q = quoteAt("sh600519", "2025-03-14 14:35:00", 10);
            q.name = QString(characters, QChar(0x8d35));
            w.f.store.setQuotes({{q.symbol, q}});
            QCoreApplication::processEvents();
            const bool shrunk = name->shownPixelSize() < 22;
            const bool cut = name->shownText() != q.name;
            const QString which = QString::number(characters) + u' ' + QString::number(name->shownPixelSize());
            // 0.75 of the full 22 pixels is 16.5, rounded up to 17. A cut is allowed only at that
            // floor and must end in an ellipsis.
            QVERIFY2(name->shownPixelSize() >= 17, qPrintable(which));
            QVERIFY2(!cut || (name->shownPixelSize() == 17 && name->shownText().endsWith(u'…')), qPrintable(which));
            QVERIFY2(characters > 4 || !shrunk, qPrintable(which));
            seenShrunkWhole = seenShrunkWhole || (shrunk && !cut);
            seenCut = seenCut || cut;
        }
        QVERIFY(seenShrunkWhole);
        QVERIFY(seenCut);
    }

    void theHeaderPlacesTheInstrumentsButtons()
    {
        Window w(QStringLiteral("nf_AU2506"));
        QWidget *actions = w.pane.header()->actions();
        auto *related = actions->findChild<RelatedInstrumentsButton *>();
        QVERIFY(related);
        // The full form, which opens the editor.
        QVERIFY(related->control()->isEnabled());
        QVERIFY(!related->menu());
        QCOMPARE(related->controlLabel()->title(), std::optional<QString>("关联标的"));
        QVERIFY(actions->findChild<ProductComparisonButton *>());
        QVERIFY(w.pane.header()->findChild<USExtendedButton *>());

        // Another instrument gets buttons of its own.
        w.f.watch({QStringLiteral("gb_aapl")});
        w.f.store.setSelected(QStringLiteral("gb_aapl"));
        // The old pointer is compared and not dereferenced, as the former buttons may already be
        // gone.
        QVERIFY(w.pane.header()->actions() != actions);
        QVERIFY(w.pane.header()->actions()->findChild<OrderBookToggle *>());
    }

    void indicatorSettingsAskTheWindowForTheSheet()
    {
        Window w(QStringLiteral("sh600519"));
        auto *menu = w.pane.chartColumn()->toolbar()->findChild<MainIndicatorMenu *>();
        QVERIFY(menu);
        // Triggered without opening the menu; the action has to raise the flag in the view state.
        menu->parametersAction()->trigger();
        QVERIFY(w.state.showMASettings());
    }

private:
    // Shows the window first so that both widgets have their places, then compares in window
    // coordinates. Touching edges count as above: an upper widget at 40 with a height of 20 ends
    // at 60 and passes over a lower one that starts at 60.
    static bool placedAbove(QWidget *upper, QWidget *lower)
    {
        QWidget *window = upper->window();
        window->show();
        return upper->mapTo(window, QPoint(0, upper->height())).y() <= lower->mapTo(window, QPoint(0, 0)).y();
    }
};

QTEST_MAIN(TestQuoteDetailPane)
#include "tst_quotedetailpane.moc"
