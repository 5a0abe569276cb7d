/*
 * Drives the main contracts window with real mouse, key and wheel events and checks its sidebar,
 * chart panel, popover and row menus. The fixture's directory feeds the window's state, the state
 * decides which rows are listed and which one is selected, and the selection decides which chart
 * the panel loads. Fake services record the quote and history calls, and settle() runs the queued
 * work, deferred deletions included. Drags are followed through the state's drop target, which is
 * set while a drop is possible and empty again after a release or a cancelled drag. Both the order
 * and the selection are then compared with those before.
 */
#include "../ContractsFixture.h"
#include "CandleReadout.h"
#include "HandleMouse.h"
#include "HoverToolTip.h"
#include "NoCatalog.h"
#include "Pixels.h"
#include "PointerGesture.h"
#include "QuoteBuilders.h"
#include "ScreenRoom.h"
#include "ShownToolTip.h"
#include "market/theme/Palette.h"
#include "sources/catalog/SharedCatalogClient.h"
#include "stores/catalog/CatalogStore.h"
#include "views/charts/ui/AllChartPeriodsButtons.h"
#include "views/contracts/MainContractsState.h"
#include "views/contracts/ui/MainContractFavorite.h"
#include "views/contracts/ui/MainContractQuote.h"
#include "views/contracts/ui/MainContractRow.h"
#include "views/contracts/ui/MainContractRowMenu.h"
#include "views/contracts/ui/MainContractsInfoPopover.h"
#include "views/contracts/ui/MainContractsList.h"
#include "views/contracts/ui/MainContractsSidebar.h"
#include "views/contracts/ui/MainContractsWindow.h"
#include "views/panel/ui/InstrumentActions.h"
#include "views/panel/ui/TopQuoteHeader.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalSearchField.h"
#include "views/theme/ui/TerminalSelectionMenu.h"
#include "views/updates/AppUpdates.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

using namespace Contracts;

namespace {

// The window's content in a top-level window of its own, as the registry makes it: closing
// the window deletes both.
struct Window
{
    // Fills the directory but makes no window yet, so a test can still set the clock or other
    // conditions before open().
    explicit Window(const QList<CatalogEntry> &entries = Contracts::all, const QStringList &errors = {})
        : f(entries, errors)
    {
    }

    ~Window()
    {
        // A closed frame has deleted itself and left the pointer null, which delete accepts. The
        // settling afterwards lets queued work end while the fixture's stores still exist.
        delete frame.data();
        FakeMarketServices::settle();
    }

    // May be called again once the former window is gone. It then builds a new frame and content
    // over the same stores, which is how a reopening is tested.
    MainContractsWindow &open()
    {
        frame = new QWidget;
        // Closing destroys the frame and, as its child, the content. Both are held in QPointers,
        // so the tests can see them go.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        AppEnvironment environment;
        environment.catalog = [this]() -> CatalogStore & { return catalog; };
        environment.mainContracts = f.directory.get();
        environment.updates = &updates;
        environment.openWindow = [this](const QString &id) { opened.append(id); };
        content = new MainContractsWindow(f.store(), *f.directory, environment, f.services.services());
        layout->addWidget(content);
        frame->resize(1200, 820);
        frame->show();
        QApplication::setActiveWindow(frame);
        // The step buttons' keys are window shortcuts: they need the active window.
        if (!QTest::qWaitForWindowActive(frame))
            qFatal("the window did not become active");
        // Lets the first selection, its panel and its chart request come about before a test
        // looks.
        FakeMarketServices::settle();
        return *content;
    }

    MainContractsSidebar &sidebar() const { return *content->sidebar(); }
    MainContractsState &state() const { return content->state(); }
    // Rows filtered out remain as hidden widgets, so visibility is asked of each one. A row
    // scrolled away is hidden too and would be left out.
    QStringList listed() const
    {
        QStringList symbols;
        for (MainContractRow *row : sidebar().list()->rows())
            if (row->isVisible())
                symbols.append(row->entry().instrument.symbol);
        return symbols;
    }
    // The directory's whole order, whatever the search or the exchange filter hides.
    QStringList ordered() const { return symbolsOf(f.directory->orderedEntries()); }
    MainContractRow *row(const CatalogEntry &entry) const { return sidebar().list()->row(entry.instrument.symbol); }
    // The symbol whose chart the last chart load asked for.
    QString lastLoaded() const
    {
        // The calls are kept in the order they were made. Before the first one the answer is an
        // empty string.
        return f.services.historyCalls.isEmpty() ? QString() : f.services.historyCalls.last().instrument.symbol;
    }

    // Declared first, because the members below are built from its preferences. It is therefore
    // also destroyed after them.
    ContractsFixture f;
    SharedCatalogClient shared{*f.market->preferences, QString(), QString(), std::nullopt};
    CatalogStore catalog{*f.market->preferences, shared, noCatalog()};
    AppUpdates updates{false};
    QPointer<QWidget> frame;
    QPointer<MainContractsWindow> content;
    QStringList opened;
};

// Looks for the exact text among the menu's own actions and does not enter submenus. It returns
// null when there is none, so callers that use the result directly rely on the text being there.
QAction *action(const QMenu &menu, const QString &text)
{
    for (QAction *candidate : menu.actions())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

// `count` products of one exchange, each with a code of its own letters: AA2610, AB2610 …
QList<CatalogEntry> manyProducts(int count)
{
    QList<CatalogEntry> entries;
    for (int i = 0; i < count; ++i) {
        // The index is written as two letters in base 26: 27 gives 1 and 1, so BB. Codes stay
        // within A to Z up to 676 products; beyond that the first letter would leave the alphabet.
        const QString letters = QString(QChar(u'A' + i / 26)) + QChar(u'A' + i % 26);
        entries.append(mainContract(QStringLiteral("nf_") + letters + QStringLiteral("2610"),
                                    QStringLiteral("品种") + letters, QStringLiteral("上期所")));
    }
    return entries;
}

// Picks an exchange from the sidebar's menu as the user does.
void chooseExchange(const MainContractsSidebar &sidebar, const QString &label)
{
    TerminalSelectionMenu *menu = sidebar.exchangeMenu();
    menu->click();
    action(*menu->menu(), label)->trigger();
    // Triggering an action from code does not close the menu, and an open popup would take the
    // mouse and key events that follow.
    menu->menu()->close();
}

} // namespace

class TestMainContractsWindow : public QObject
{
    Q_OBJECT

private slots:
    // Set once before the first window is made, since later tests compare label colours and search
    // the painted window for the accent colour.
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void theFirstOpeningShowsTheFirstRowsChartWithoutAClick()
    {
        Window w;
        w.open();
        // The order comes from the directory, so the test asks it for the first contract instead
        // of naming one.
        const QString first = w.ordered().first();
        QCOMPARE(w.state().selected(), first);
        QCOMPARE(w.sidebar().count()->text(), QStringLiteral("6"));
        QCOMPARE(w.listed(), w.ordered());
        ComparisonPanel *panel = w.content->panel();
        QVERIFY(panel && panel->isVisible());
        QVERIFY(!w.content->placeholder()->isVisible());
        QVERIFY(panel->topHeader() && !panel->compactHeader());
        QCOMPARE(panel->topHeader()->code()->text(), w.f.directory->orderedEntries().first().instrument.code());
        QVERIFY(static_cast<InstrumentActions *>(panel->actions())->productComparison());
        QCOMPARE(w.lastLoaded(), first);
        // Every main contract is on the quote list and was asked for at once.
        QCOMPARE(symbolsOf(w.f.store().browsingInstruments()), w.ordered());
        // The first recorded call is examined, not the last: the quotes have to be asked for on
        // opening and not at some later tick.
        QVERIFY(!w.f.quotes.calls.isEmpty());
        QVERIFY(w.f.quotes.calls.first().symbols.contains(first));
    }

    void anEmptyDirectoryShowsWhyAndCannotStep()
    {
        Window w(QList<CatalogEntry>{});
        w.open();
        QCOMPARE(w.sidebar().count()->text(), QStringLiteral("0"));
        QVERIFY(w.sidebar().list()->emptyText()->isVisible());
        QVERIFY(!w.sidebar().previousButton()->isEnabled());
        QVERIFY(!w.sidebar().nextButton()->isEnabled());
        // The key belongs to the step button, so with the button disabled it has to do nothing.
        QTest::keyClick(w.content, Qt::Key_PageDown);
        QVERIFY(w.state().selected().isEmpty());
        QVERIFY(!w.content->panel());
        QVERIFY(w.content->placeholder()->isVisible());
        QCOMPARE(w.content->placeholder()->text(), QStringLiteral("选择主力合约查看走势"));

        // A directory arriving fills the window in.
        w.f.directory->applyShared(sectionOf({rebar, sugar}));
        QCOMPARE(w.sidebar().count()->text(), QStringLiteral("2"));
        QVERIFY(!w.sidebar().list()->emptyText()->isVisible());
        QVERIFY(w.sidebar().nextButton()->isEnabled());
        QVERIFY(w.content->panel());
        // The first row is selected without a click here too, just as when the window opens with a
        // filled directory.
        QCOMPARE(w.state().selected(), w.ordered().first());
    }

    void minimisingKeepsEverythingClosingStartsAfresh()
    {
        Window w;
        w.open();
        QTest::keyClicks(w.sidebar().searchField()->input(), QStringLiteral("sr"));
        w.state().setSelected(sugar.instrument.symbol);
        w.frame->showMinimized();
        // A minimised window still counts as on screen, so its contracts stay on the quote list.
        // Leaving the screen would empty that list.
        QVERIFY(w.content->state().onScreen());
        QCOMPARE(symbolsOf(w.f.store().browsingInstruments()), w.ordered());
        w.frame->showNormal();
        QCOMPARE(w.state().query(), QStringLiteral("sr"));
        QCOMPARE(w.state().selected(), sugar.instrument.symbol);

        w.frame->close();
        // The list is empty right after close(), before the deferred deletion has run. The
        // settling below then destroys the window.
        QVERIFY(w.f.store().browsingInstruments().isEmpty());
        FakeMarketServices::settle();
        QVERIFY(!w.frame && !w.content);
        // Once gone, a new directory is no business of the window.
        w.f.directory->applyShared(sectionOf({rebar, meal}));
        QVERIFY(w.f.store().browsingInstruments().isEmpty());

        // The second window opens on the directory of two products applied meanwhile. Search text,
        // exchange and selection begin at their defaults, although the stores are the same.
        w.open();
        QVERIFY(w.state().query().isEmpty());
        QVERIFY(w.sidebar().searchField()->text().isEmpty());
        QCOMPARE(w.state().exchange(), QStringLiteral("全部交易所"));
        QCOMPARE(w.state().selected(), w.ordered().first());
        QCOMPARE(symbolsOf(w.f.store().browsingInstruments()), w.ordered());
    }

    void searchingAndFilteringCountEveryKeystrokeAndKeepTheChart()
    {
        Window w;
        w.open();
        ComparisonPanel *panel = w.content->panel();
        const QString selected = w.state().selected();
        QLineEdit *input = w.sidebar().searchField()->input();
        QTest::keyClick(input, 'r');
        // One letter can match several products, so the count is compared with the visible rows
        // and not with a fixed number.
        QCOMPARE(w.sidebar().count()->text(), QString::number(w.listed().size()));
        QTest::keyClick(input, 'b');
        QCOMPARE(w.listed(), QStringList{rebar.instrument.symbol});
        QCOMPARE(w.sidebar().count()->text(), QStringLiteral("1"));
        QTest::keyClick(input, 'x');
        QCOMPARE(w.sidebar().count()->text(), QStringLiteral("0"));
        QVERIFY(w.sidebar().list()->emptyText()->isVisible());
        QVERIFY(!w.sidebar().nextButton()->isEnabled());
        input->clear();
        // Clearing the input from code is not an edit by the user, so the field's signal is
        // emitted by hand to make the state drop the query.
        emit w.sidebar().searchField()->textEdited(QString());

        chooseExchange(w.sidebar(), QStringLiteral("中金所"));
        QCOMPARE(w.sidebar().exchangeMenu()->accessibleDescription(), QStringLiteral("中金所"));
        QCOMPARE(w.listed(), QStringList{index300.instrument.symbol});
        QCOMPARE(w.sidebar().count()->text(), QStringLiteral("1"));
        QCOMPARE(w.state().selected(), selected);
        // The same panel object remains: filtering away the selected row neither changes the
        // selection nor builds the chart again.
        QCOMPARE(w.content->panel(), panel);
        QVERIFY(panel->isVisible());
    }

    void pageKeysStepThroughTheListedRowsAndSwitchThePanel()
    {
        Window w;
        w.open();
        const QStringList ordered = w.ordered();
        QPointer<ComparisonPanel> first = w.content->panel();
        // The first row is selected on opening, so a step back wraps to the last one.
        QTest::keyClick(w.content, Qt::Key_PageUp);
        QCOMPARE(w.state().selected(), ordered.last());
        // The old panel leaves the screen at once and goes after the event.
        QVERIFY(first && !first->isVisible());
        QCOMPARE(w.lastLoaded(), ordered.last());
        QTest::keyClick(w.content, Qt::Key_PageDown);
        QCOMPARE(w.state().selected(), ordered.first());
        // The replaced panel is deleted later and not within the key event. The settling runs that
        // deletion, after which the pointer is null.
        FakeMarketServices::settle();
        QVERIFY(!first);

        // The selection hidden by the filter: the first and the last listed rows.
        chooseExchange(w.sidebar(), QStringLiteral("上期所"));
        w.state().setSelected(sugar.instrument.symbol);
        // The selected sugar contract is not listed under this exchange and has no position to
        // step from, so the step down starts at the top of the list.
        QTest::keyClick(w.content, Qt::Key_PageDown);
        QCOMPARE(w.state().selected(), rebar.instrument.symbol);
        // With modifiers the keys are not the step buttons'.
        w.state().setSelected(sugar.instrument.symbol);
        QTest::keyClick(w.content, Qt::Key_PageDown, Qt::ShiftModifier);
        QCOMPARE(w.state().selected(), sugar.instrument.symbol);
    }

    // The accessible names give the key without the Fn hint, which stands in the tooltips alone.
    void theStepButtonsSayWhatTheyDo()
    {
        Window w;
        w.open();
        QCOMPARE(shownToolTip(*w.sidebar().previousButton()), QStringLiteral("上一个主力合约 · Page Up（Fn↑）"));
        QCOMPARE(w.sidebar().previousButton()->accessibleName(), QStringLiteral("上一个主力合约，Page Up"));
        QCOMPARE(shownToolTip(*w.sidebar().nextButton()), QStringLiteral("下一个主力合约 · Page Down（Fn↓）"));
        QCOMPARE(w.sidebar().nextButton()->accessibleName(), QStringLiteral("下一个主力合约，Page Down"));
        QCOMPARE(w.sidebar().width(), 480);
    }

    void aPeriodButtonSetsEveryMainContractAndThePanel()
    {
        Window w;
        w.open();
        // Hidden rows are main contracts too.
        chooseExchange(w.sidebar(), QStringLiteral("中金所"));
        // Counted before the click, so the later comparison proves that the change of period
        // caused a new chart request.
        const int calls = int(w.f.services.historyCalls.size());
        // 0 the intraday chart, then 5 分, 15 分, 1 小时, 日 K, 周 K.
        w.content->periodButtons()->button(5)->click();
        // One of the six contracts is listed under this exchange. The loop goes over the full set,
        // so the five hidden ones must have received the period too.
        for (const CatalogEntry &entry : Contracts::all) {
            const auto preference = w.f.store().monitorPreference(QStringLiteral("main-contracts"), entry.instrument.symbol);
            QCOMPARE(preference.period, QStringLiteral("周 K"));
            QVERIFY(!preference.intraday);
        }
        FakeMarketServices::settle();
        QVERIFY(w.f.services.historyCalls.size() > calls);
        QVERIFY(w.f.services.historyCalls.last().detail.startsWith(QStringLiteral("周 K")));

        // A contract chosen later opens in that period.
        QTest::keyClick(w.content, Qt::Key_PageDown);
        FakeMarketServices::settle();
        QCOMPARE(w.lastLoaded(), w.state().selected());
        QVERIFY(w.f.services.historyCalls.last().detail.startsWith(QStringLiteral("周 K")));
    }

    void thePopoverNamesTheRuleAndTheDateWhenThereIsOne()
    {
        Window w;
        w.open();
        TerminalButton *info = w.sidebar().infoButton();
        QCOMPARE(info->accessibleName(), QStringLiteral("主力目录信息"));
        QCOMPARE(shownToolTip(*info), QStringLiteral("查看目录更新时间与主力选取规则"));
        QTest::mouseClick(info, Qt::LeftButton);
        MainContractsInfoPopover *popover = w.sidebar().infoPopover();
        QVERIFY(popover && popover->isVisible());
        // The directory has no publishing time yet, so the popover makes no label for it instead
        // of showing an empty one.
        QVERIFY(!popover->updatedLabel());
        QStringList texts;
        // Comparing all labels at once also proves that nothing else, such as a line without a
        // date, is shown.
        for (const QLabel *label : popover->findChildren<QLabel *>())
            texts.append(label->text());
        QCOMPARE(texts, (QStringList{QStringLiteral("按持仓量选主力"),
                                     QStringLiteral("每个品种选取持仓量最大的未到期月份合约，持仓量相同时按成交量排序。"
                                                    "发布端收盘后统一筛选，客户端定时从 OSS 同步。")}));
        popover->close();
        QVERIFY(!w.sidebar().showingInfo());

        // Numbers, whatever the process locale: the C locale would name the month in English.
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Asia/Shanghai");
        QLocale::setDefault(QLocale::c());
        // 07:30 UTC is 15:30 in Shanghai, eight hours ahead. The label has to show this local
        // time, with month and day unpadded.
        w.f.directory->applyShared(sectionOf(Contracts::all, QStringLiteral("2026-03-01T07:30:00.000Z")));
        QTest::mouseClick(info, Qt::LeftButton);
        QVERIFY(w.sidebar().showingInfo());
        QCOMPARE(w.sidebar().infoPopover()->updatedLabel()->text(), QStringLiteral("目录更新 2026/3/1 15:30"));
        QLocale::setDefault(QLocale::system());
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        // The button toggles it.
        QTest::mouseClick(info, Qt::LeftButton);
        QVERIFY(!w.sidebar().showingInfo());
    }

    // In each case the button stands close to at least one edge, where a popover placed without
    // regard to the screen could run off it.
    void thePopoverOpensOnTheScreenBesideTheButton_data()
    {
        QTest::addColumn<bool>("atTheRight");
        QTest::addColumn<bool>("atTheBottom");
        QTest::newRow("bottom") << false << true;
        QTest::newRow("bottom right") << true << true;
        QTest::newRow("right") << true << false;
    }

    void thePopoverOpensOnTheScreenBesideTheButton()
    {
        QFETCH(bool, atTheRight);
        QFETCH(bool, atTheBottom);
        Window w;
        w.open();
        // The button against the room's edges, whole on the screen.
        const QRect room = primaryRoom();
        TerminalButton *info = w.sidebar().infoButton();
        const QPoint from = info->mapToGlobal(QPoint(0, 0));
        // At the right, the button's left is right() - 2 - width. QRect counts its last pixel as
        // left + width - 1, so the button ends three pixels before the edge and still lies wholly
        // in the room.
        const QPoint to(atTheRight ? room.right() - 2 - info->width() : room.left() + 100,
                        atTheBottom ? room.bottom() - 2 - info->height() : room.top() + 100);
        // The frame moves by the distance the button is off its goal, so the button arrives there
        // wherever the layout put it inside the window.
        w.frame->move(w.frame->pos() + to - from);
        // The platform may set the frame a border's width off the asked place.
        QTRY_VERIFY((info->mapToGlobal(QPoint(0, 0)) - to).manhattanLength() <= 4);
        // Measured again after the move, because the platform may have placed the window a few
        // pixels off.
        const QRect anchor(info->mapToGlobal(QPoint(0, 0)), info->size());
        QVERIFY(room.contains(anchor));

        QTest::mouseClick(info, Qt::LeftButton);
        MainContractsInfoPopover *popover = w.sidebar().infoPopover();
        QVERIFY(popover);
        // The popover's frame is read once it is exposed, when the platform has given it its
        // place.
        QVERIFY(QTest::qWaitForWindowExposed(popover));
        const QRect frame = popover->frameGeometry();
        QVERIFY2(room.contains(frame), qPrintable(frameAgainst(*popover, room)));
        QVERIFY(!frame.intersects(anchor));
        // Beside the button's right edge when there is room for it.
        QCOMPARE(frame.left() > anchor.right(), !atTheRight);
        popover->close();
    }

    void aRowShowsItsContractQuoteAndStar()
    {
        Window w;
        w.open();
        MainContractRow *row = w.row(rebar);
        QVERIFY(row);
        // The drag tests below calculate with this height: row tops lie at 0, 32, 64 and so on.
        QCOMPARE(row->height(), 32);
        QCOMPARE(row->nameLabel()->text(), QStringLiteral("螺纹钢2510"));
        QCOMPARE(row->codeLabel()->text(), QStringLiteral("RB2510"));
        QCOMPARE(shownToolTip(*row->body()), QStringLiteral("螺纹钢 · RB2510"));
        QCOMPARE(row->handle()->accessibleName(), QStringLiteral("拖动排序 RB2510"));
        QCOMPARE(shownToolTip(*row->handle()), QStringLiteral("拖动调整主力品种顺序，换月后保留位置"));

        // No quote yet answered for it: two dashes, the change muted.
        w.f.store().setQuotes({});
        QCOMPARE(row->quote()->priceText(), QStringLiteral("—"));
        QCOMPARE(row->quote()->changeText(), QStringLiteral("—"));
        QCOMPARE(row->quote()->changeColour(), Palette::muted());

        w.f.store().setChangeBasis(ChangeBasis::settlement);
        Quote quote = quoteAt(rebar.instrument.symbol, QStringLiteral("2026-03-02 10:00:00"), 3300);
        // With the settlement as basis the change is (3300 - 3000) / 3000 = +10.00%. The last
        // price also equals the upper limit of 3300, which makes it a limit-up quote.
        quote.previous = 3000;
        quote.priceLimits = PriceLimits{3300, 2700};
        w.f.store().setQuotes({{rebar.instrument.symbol, quote}});
        QCOMPARE(row->quote()->priceText(), QStringLiteral("3300.00"));
        QCOMPARE(row->quote()->changeText(), QStringLiteral("+10.00%"));
        QCOMPARE(row->quote()->changeColour(), Palette::red());
        QVERIFY(row->quote()->limitUp());

        // The star: a favourite's is filled; a click takes it off the watch list.
        w.f.market->watch({rebar.instrument.symbol});
        MainContractFavorite *star = row->star();
        QCOMPARE(star->star()->symbol(), Symbol::starFill);
        QCOMPARE(shownToolTip(*star), QStringLiteral("移出自选"));
        w.f.store().setSelected(rebar.instrument.symbol);
        QTest::mouseClick(star, Qt::LeftButton);
        QVERIFY(!w.f.store().favorites().contains(rebar.instrument.symbol));
        QCOMPARE(star->star()->symbol(), Symbol::star);
        QCOMPARE(shownToolTip(*star), QStringLiteral("加入自选"));
        QTest::mouseClick(star, Qt::LeftButton);
        QVERIFY(w.f.store().favorites().contains(rebar.instrument.symbol));

        // A click on the row selects it.
        QTest::mouseClick(w.row(meal)->body(), Qt::LeftButton);
        QCOMPARE(w.state().selected(), meal.instrument.symbol);
    }

    void anUnverifiedContractSaysSoInItsHelpOnly()
    {
        // The directory carries an error from the start. It marks the contract in the tooltip,
        // while the name in the row stays as it is.
        Window w(Contracts::all, {QStringLiteral("OSS 主力目录校验失败")});
        w.open();
        QCOMPARE(shownToolTip(*w.row(rebar)->body()), QStringLiteral("螺纹钢 · RB2510 · 目录待更新"));
        QCOMPARE(w.row(rebar)->nameLabel()->text(), QStringLiteral("螺纹钢2510"));
    }

    void dayOnlyRowsAreMutedAtNightFromTheNextTick()
    {
        // The process zone differs from that of the exchanges. The night still has to begin at
        // 21:00 by the services' clock.
        qputenv("TZ", "Europe/London");
        Window w;
        w.f.services.setNow(QStringLiteral("2026-03-02 14:00:00"));
        w.open();
        const auto night = [&w](const CatalogEntry &entry) { return w.row(entry)->nightTag()->isVisible(); };
        QVERIFY(!night(index300));
        // Moving the clock changes nothing on screen yet. The rows are judged again when the
        // session clock advances, which the test does by hand below.
        w.f.services.setNow(QStringLiteral("2026-03-02 21:00:00"));
        QVERIFY(!night(index300));
        w.state().advanceSessionClock();
        QVERIFY(night(index300));
        QCOMPARE(w.row(index300)->nightTag()->text(), QStringLiteral("无夜盘"));
        QCOMPARE(w.row(index300)->nameLabel()->palette().color(QPalette::WindowText), Palette::muted());
        QVERIFY(night(silicon));
        // Steel rebar trades at night, so its row keeps the white name while the index and silicon
        // rows are muted.
        QVERIFY(!night(rebar));
        QCOMPARE(w.row(rebar)->nameLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
    }

    void draggingAHandleReordersTheListedProducts()
    {
        Window w({rebar, sugar, meal});
        w.open();
        const QList<MainContractRow *> rows = w.sidebar().list()->rows();
        const QString selected = w.state().selected();
        // The first row lies at the top of the list, so the heights used below are also heights in
        // the list.
        MainContractRow &first = *rows[0];
        const QString a = rows[0]->entry().instrument.symbol;
        const QString b = rows[1]->entry().instrument.symbol;
        const QString c = rows[2]->entry().instrument.symbol;
        QCOMPARE(rows[2]->geometry().top(), 64);
        handleMouse(first, QEvent::MouseButtonPress, QPoint(16, 16));
        // Not yet 5 away: no drag.
        handleMouse(first, QEvent::MouseMove, QPoint(16, 19));
        QCOMPARE(w.state().dropTarget(), std::nullopt);
        // The bar goes to the row boundary nearest the pointer: (50 + 16) / 32 = 2, so the drop is
        // before the third row, whose top is at 64.
        handleMouse(first, QEvent::MouseMove, QPoint(16, 50));
        QCOMPARE(w.state().dropTarget(), c);
        QVERIFY(!w.state().dropAfter());
        // The three rows end at 96 and the pointer is below them at 100. There is no row to drop
        // before, so the target stays the third row with the drop after it.
        handleMouse(first, QEvent::MouseMove, QPoint(16, 100));
        QVERIFY(w.state().dropAfter());
        handleMouse(first, QEvent::MouseButtonRelease, QPoint(16, 100));
        QCOMPARE(w.state().dropTarget(), std::nullopt);
        // The first product lands behind the third: a, b, c becomes b, c, a. The selection does
        // not follow the drag.
        QCOMPARE(w.ordered(), (QStringList{b, c, a}));
        QCOMPARE(w.listed(), (QStringList{b, c, a}));
        // After the drop the row lies on the 32 pixel grid again and not where the pointer let go.
        QCOMPARE(w.row(rebar)->geometry().top() % 32, 0);
        QCOMPARE(w.state().selected(), selected);
    }

    // Each name is a way to break off a drag while the left button is still down. The test picks
    // its branch by this text.
    void anInterruptedDragMovesNothingAndClearsItsBar_data()
    {
        QTest::addColumn<QString>("end");
        for (const char *end : {"right button", "Escape", "row menu", "window hidden", "window deactivated"})
            QTest::newRow(end) << QString::fromLatin1(end);
    }

    void anInterruptedDragMovesNothingAndClearsItsBar()
    {
        QFETCH(QString, end);
        Window w({rebar, sugar, meal});
        w.open();
        MainContractRow &first = *w.sidebar().list()->rows()[0];
        const QStringList before = w.ordered();
        handleMouse(first, QEvent::MouseButtonPress, QPoint(16, 16));
        handleMouse(first, QEvent::MouseMove, QPoint(16, 100));
        // Proves that a drag is under way. Without this the checks after the interruption would
        // also pass if no drag had begun.
        QVERIFY(w.state().dropTarget());
        QWidget *handle = first.handle();
        QWidget *other = nullptr;
        if (end == QLatin1String("right button")) {
            // Pressed while the left button is still held, which ends the drag instead of opening
            // a second gesture.
            QTest::mousePress(handle, Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
        } else if (end == QLatin1String("Escape")) {
            // Where the window sends its keys: the handle holds the keyboard while it drags.
            QTest::keyClick(w.frame->windowHandle(), Qt::Key_Escape);
        } else if (end == QLatin1String("row menu")) {
            // The menu request comes from the keyboard, so no further mouse button takes part in
            // this interruption.
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(2, 2), handle->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(handle, &menu);
        } else if (end == QLatin1String("window hidden")) {
            w.frame->hide();
            // Shown again at once, so the release sent below reaches a visible row and could still
            // drop if the drag had survived.
            w.frame->show();
        } else {
            // Another window becomes active, as when the user switches away in the middle of a
            // drag.
            other = new QWidget;
            other->show();
            QApplication::setActiveWindow(other);
        }
        QCOMPARE(w.state().dropTarget(), std::nullopt);
        // The handle holds the keyboard during a drag. If it kept it, later keys would still go to
        // the handle.
        QCOMPARE(QWidget::keyboardGrabber(), nullptr);
        // The left button's release that follows is no drop.
        handleMouse(first, QEvent::MouseButtonRelease, QPoint(16, 100));
        QCOMPARE(w.ordered(), before);
        // Null in the ways that made no second window, where deleting it does nothing.
        delete other;
    }

    void aCancelledDragsReleaseChoosesNothing_data() { dragEndingWays(); }

    // A drag ended by a right click, or by the row menu opened from the keyboard, is cancelled
    // with the rest of its gesture: the right click opens no menu, and the left button let go
    // over "上移" of the dragged row's menu chooses nothing. The order stays, and nothing is saved.
    void aCancelledDragsReleaseChoosesNothing()
    {
        QFETCH(bool, rightClick);
        // Enough rows that a pointer 120 pixels lower, nearly four rows, is still over the list.
        Window w(manyProducts(20));
        w.open();
        // Events sent to the native window pass through Qt's own delivery, with its mouse grab and
        // popups, which events sent straight to a widget would skip.
        QWindow &window = *w.frame->windowHandle();
        const QStringList before = w.ordered();
        MainContractRow &dragged = *w.sidebar().list()->rows().at(1);
        // Forgets the writes made while opening, so the record checked below holds what the drag
        // saved, which must be nothing.
        w.f.market->reset();
        QWidget *handle = dragged.handle();
        const QPoint pressed = handle->mapTo(w.frame, handle->rect().center());
        const QPoint held = pressed + QPoint(0, 120);
        QTest::mousePress(&window, Qt::LeftButton, {}, pressed);
        moveInSteps(window, pressed, held);
        QVERIFY(w.state().dropTarget());

        MainContractRowMenu probe(w.state(), dragged.entry(), [](const QString &) {});
        // Held in a QPointer, because the menu may be gone by the time the checks run.
        const QPointer<QMenu> opened = endDragThenLetGoOnMoveUp(window, held, rightClick, probe);
        QCOMPARE(w.ordered(), before);
        QCOMPARE(w.f.market->writes, QStringList());
        QCOMPARE(w.state().dropTarget(), std::nullopt);
        QCOMPARE(QWidget::keyboardGrabber(), nullptr);
        if (rightClick)
            QVERIFY2(!opened, "the right click opened a menu");
        else
            QVERIFY(qobject_cast<MainContractRowMenu *>(opened));
        if (opened)
            opened->close();
    }

    // The list hides the rows it scrolls away: the drag of one goes on, its drop bar follows
    // the rows scrolling under the pointer, and the release lands the product there.
    void aDragGoesOnWhileTheWheelScrollsItsRowAway()
    {
        // Sixty rows are 1920 pixels high, more than twice the window, so the list has far to
        // scroll.
        Window w(manyProducts(60));
        w.open();
        MainContractsList &list = *w.sidebar().list();
        QWindow &window = *w.frame->windowHandle();
        const QStringList before = w.ordered();
        MainContractRow &dragged = *list.rows().at(1);
        const QString symbol = dragged.entry().instrument.symbol;
        QWidget *handle = dragged.handle();
        const QPoint pressed = handle->mapTo(w.frame, handle->rect().center());
        const QPoint pointer = pressed + QPoint(0, 120);
        QTest::mousePress(&window, Qt::LeftButton, {}, pressed);
        QTest::mouseMove(&window, pointer);
        QVERIFY(w.state().dropTarget());

        turnWheel(window, pointer, -5);
        // The dragged row is the second one and ends at 64. Scrolled by more than that, it is
        // wholly out of view.
        QVERIFY(list.verticalScrollBar()->value() > 2 * 32);
        QVERIFY(!dragged.isVisible());
        // The bar lies on the row boundary nearest the pointer.
        const int y = list.widget()->mapFrom(w.frame, pointer).y();
        // Adding half a row before the division rounds to the nearest boundary: a y of 200 gives
        // 216 / 32 = 6, the boundary at 192, so the product drops before the seventh row.
        const QString target = before.at((y + 16) / 32);
        QCOMPARE(w.state().dropTarget(), target);
        const MainContractRow *targetRow = list.row(target);
        QVERIFY(targetRow);
        const QPoint barLeft = targetRow->mapTo(w.frame, QPoint(100, 0));
        // The bar is painted along the top edge of the target row. A strip 100 wide and 2 high,
        // starting 100 pixels in, is searched for the accent colour.
        QVERIFY(containsColour(snapshot(*w.frame), QRect(barLeft, QSize(100, 2)), Palette::accent(), 2));

        QTest::mouseRelease(&window, Qt::LeftButton, {}, pointer);
        QStringList moved = before;
        moved.removeOne(symbol);
        // The target's index is looked up after the removal, because taking out the dragged row
        // from above moves the target up by one.
        moved.insert(moved.indexOf(target), symbol);
        QCOMPARE(w.ordered(), moved);
        QCOMPARE(w.state().dropTarget(), std::nullopt);
        QCOMPARE(QWidget::keyboardGrabber(), nullptr);
    }

    void aCancelledDragLeavesHoverWorking_data()
    {
        dragCancellingWays({"Escape", "right click", "middle click", "menu key", "another window"});
    }

    // A row's drag cancelled with the left button down, the button then let go: the order
    // stays, and with no click first, moving over the chart shows the candle under the pointer
    // and resting on a button shows its tooltip.
    void aCancelledDragLeavesHoverWorking()
    {
        QFETCH(QString, way);
        Window w(manyProducts(20));
        w.open();
        // Answers the pending chart request with thirty days of data. Without candles there would
        // be nothing to read out under the pointer.
        w.f.services.historyCalls.last().reply->resume(dailyHistory(30));
        FakeMarketServices::settle();
        const auto *chart = qobject_cast<CandleChart *>(w.content->panel()->chartView());
        QVERIFY(chart);
        const QStringList before = w.ordered();
        const QWidget *handle = w.sidebar().list()->rows().at(1)->handle();
        const QPoint pressed = handle->mapTo(w.frame, handle->rect().center());
        const QPoint held = pressed + QPoint(0, 60);
        QWindow &window = *w.frame->windowHandle();
        QTest::mousePress(&window, Qt::LeftButton, {}, pressed);
        moveInSteps(window, pressed, held);
        QVERIFY(w.state().dropTarget());
        cancelDragThenLetGo(*w.frame, held, way);
        // A failed check inside the helper returns from the helper alone, so the test asks for it
        // and stops here instead of going on with a drag in an unknown state.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(w.ordered(), before);

        const QWidget *plot = chart->plot();
        // Just moves, no press: hover has to work again on its own, without a click to free the
        // mouse first.
        moveInSteps(window, held, plot->mapTo(w.frame, plot->rect().center()));
        // The readout may follow the pointer with a delay, so it is waited for. On failure the
        // words found are printed.
        QTRY_VERIFY2(readoutWords(*chart).contains(QStringLiteral("开 ")), qPrintable(readoutWords(*chart)));
        QVERIFY(restedToolTip(*w.frame, *w.sidebar().infoButton()).contains(QStringLiteral("查看目录更新时间与主力选取规则")));
    }

    void theRowMenuMovesAndResets()
    {
        Window w({rebar, sugar, meal});
        w.open();
        const QList<MainContractRow *> rows = w.sidebar().list()->rows();
        const CatalogEntry top = rows[0]->entry();
        const CatalogEntry second = rows[1]->entry();
        const CatalogEntry last = rows[2]->entry();
        const QString selected = w.state().selected();
        // Builds a new menu for each question, since its entries depend on the order and the
        // search at that moment. It returns the enabled ones in the fixed order of the list and
        // does not show the menu.
        const auto enabled = [&w](const CatalogEntry &entry) {
            MainContractRowMenu menu(w.state(), entry, [](const QString &) {});
            QStringList on;
            for (const char *text : {"置顶", "上移", "下移", "置底", "恢复默认板块顺序"})
                if (action(menu, QString::fromUtf8(text))->isEnabled())
                    on.append(QString::fromUtf8(text));
            return on;
        };
        // The first row cannot go up and the last cannot go down. Resetting is disabled for both,
        // as the order is still the default one.
        QCOMPARE(enabled(top), (QStringList{"下移", "置底"}));
        QCOMPARE(enabled(last), (QStringList{"置顶", "上移"}));
        {
            MainContractRowMenu menu(w.state(), second, [](const QString &) {});
            QCOMPARE(menu.actions().first()->menu()->title(), QStringLiteral("分组"));
            action(menu, QStringLiteral("上移"))->trigger();
        }
        QCOMPARE(w.ordered(), symbolsOf(QList<CatalogEntry>{second, top, last}));
        // Now in the middle, the contract can move both ways, and the changed order enables the
        // reset.
        QCOMPARE(enabled(top), (QStringList{"置顶", "上移", "下移", "置底", "恢复默认板块顺序"}));
        {
            MainContractRowMenu menu(w.state(), top, [](const QString &) {});
            action(menu, QStringLiteral("恢复默认板块顺序"))->trigger();
        }
        // The reset brings back the order from before the move, after which the entry for it is
        // disabled again.
        QCOMPARE(w.ordered(), symbolsOf(QList<CatalogEntry>{top, second, last}));
        QVERIFY(!enabled(top).contains(QStringLiteral("恢复默认板块顺序")));
        QCOMPARE(w.state().selected(), selected);

        QTest::keyClicks(w.sidebar().searchField()->input(), QStringLiteral("sr"));
        // With a search typed in, none of the five entries is enabled, even for the contract that
        // matches: moves are not offered while the list shows just a part of the order.
        QCOMPARE(enabled(sugar), QStringList());
    }
};

// Widgets need a full QApplication, which this macro creates before it runs the slots. The moc
// output is included after the class, because the class is declared in a source file and not in a
// header.
QTEST_MAIN(TestMainContractsWindow)
#include "tst_maincontractswindow.moc"
