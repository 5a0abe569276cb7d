/*
 * Drives a real CatalogView through clicks, keys and filter calls and compares what it shows with
 * the stores behind it. Browser wires the view to a CatalogStore, a market store and a
 * main-contracts store, then each test opens the window and works on its own local Browser. Input
 * goes in through the widgets or the view's own setters, and results are read back from labels,
 * the table model and the stores, so a test covers the whole path from gesture to screen. The
 * catalog is either a small bundled snapshot or one loaded through fake directories that can be
 * held back or made to fail.
 */
#include "../../../stores/catalog/FakeDirectories.h"
#include "../../../stores/market/MarketStoreFixture.h"
#include "CheckBoxShown.h"
#include "market/theme/Palette.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "views/browse/ui/CatalogResultsModel.h"
#include "views/browse/ui/CatalogView.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalSelectionMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QToolTip>

using namespace CatalogTesting;

namespace {

// The only sh_a entry in the bundled snapshot, so a search for 茅台 gives exactly one row and row 0
// is known.
const Instrument moutai{QStringLiteral("sh600519"), QStringLiteral("贵州茅台")};

// Two passes are needed: a general sendPostedEvents() leaves deleteLater() requests waiting for
// the event loop, so the second pass asks for DeferredDelete by type.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Tests tell a state by its colour here: the accent marks the active market, orange marks a footer
// warning.
QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// Holds the stores and the view for one test. The view's callback captures this, so a Browser has
// to stay where it was built.
struct Browser
{
    // With loaders the catalog comes from them and no bundled snapshot is set. Without them it
    // gets three entries under two keys: one share in sh_a and two futures in RB_qh, listed on
    // different exchanges so that market filters can tell them apart.
    explicit Browser(std::optional<CatalogLoaders> loaders = std::nullopt)
    {
        CatalogStoreOptions options = catalogFixture.options();
        if (loaders)
            options.loaders = std::move(loaders);
        else
            options.bundled = snapshot(catalogFixture.now,
                                       {{QStringLiteral("sh_a"), {entry(moutai.symbol, moutai.name)}},
                                        {QStringLiteral("RB_qh"),
                                         {entry("nf_MA2609", "甲醇2609", "郑商所", "月份合约"),
                                          entry("nf_RB2610", "螺纹钢2610", "上期所", "月份合约")}}});
        catalog = catalogFixture.make(std::move(options));
        spin();
        view = std::make_unique<CatalogView>(*catalog, market.store, mainContracts,
                                             [this](const QString &id) { opened.append(id); });
        view->resize(1080, 780);
    }

    // Returns a bool instead of verifying here, because a failed QVERIFY only leaves the function
    // it stands in; the caller's QVERIFY(b.open()) is what stops the test. The window must be
    // active, or the search field could not hold keyboard focus.
    bool open()
    {
        view->show();
        view->activateWindow();
        if (!QTest::qWaitForWindowActive(view.get()))
            return false;
        spin();
        return true;
    }

    // Counts the model the table really shows, after filtering.
    int rows() const { return view->table()->model()->rowCount(); }
    // Finds the active market by the accent colour of its button's label, pairing button i with
    // option i. It returns a list, so no active market and two active markets both show up as
    // failures where one is expected.
    QList<int> activeMarkets() const
    {
        QList<int> active;
        const QStringList &options = CatalogBrowserFilter::marketOptions();
        for (int i = 0; i < options.size(); ++i)
            if (textColour(view->marketButtons()[i]->findChild<QLabel *>()) == Palette::accent())
                active.append(i);
        return active;
    }
    // Emits the menu's signal directly, so the choice reaches the view without opening a popup.
    void chooseKind(const QString &kind)
    {
        emit view->kindMenu()->selectionChanged(kind);
    }

    // The order of these members matters. mainContracts is initialised from market.preferences, so
    // market comes first, and view comes last so that it is destroyed before the stores it refers
    // to.
    CatalogStoreFixture catalogFixture;
    MarketStoreFixture market;
    MainContractsStore mainContracts{*market.preferences};
    std::unique_ptr<CatalogStore> catalog;
    QStringList opened;
    std::unique_ptr<CatalogView> view;
};

} // namespace

class TestCatalogView : public QObject
{
    Q_OBJECT

private slots:
    void aFreshWindowBrowsesEveryMarketWithTheFieldFocused()
    {
        Browser b;
        QVERIFY(b.open());
        // The expected number is read from the store, so header, table and footer must agree with
        // it and with each other.
        const qsizetype entries = b.catalog->entries().size();
        QCOMPARE(b.view->header()->text(), QStringLiteral("全部市场 · %1 个结果").arg(entries));
        QCOMPARE(b.rows(), entries);
        // Exactly one market is lit, the first option.
        QCOMPARE(b.activeMarkets(), QList<int>{0});
        QVERIFY(b.view->searchField()->hasFocus());
        QVERIFY(b.view->overlay()->isHidden());
        QCOMPARE(b.view->status()->text(), QStringLiteral("共 %1 个品种").arg(entries));

        // Each market lists as many rows as it counts.
        const QStringList &options = CatalogBrowserFilter::marketOptions();
        // The first pass clicks the market that is already active, which must leave it active and
        // not switch it off.
        for (int i = 0; i < options.size(); ++i) {
            b.view->marketButtons()[i]->click();
            QCOMPARE(b.activeMarkets(), QList<int>{i});
            QCOMPARE(QString::number(b.rows()), b.view->marketCount(i)->text());
        }
    }

    void searchingSpansEveryMarketAndReturnsToTheChoice()
    {
        Browser b;
        QVERIFY(b.open());
        // The two choices exclude each other: the only 上期所 entry is nf_RB2610, a futures contract
        // and no share, hence zero rows. Any row found by the search below must therefore come
        // from outside these filters.
        b.view->chooseMarket(QStringLiteral("上期所"));
        b.chooseKind(QStringLiteral("股票"));
        QCOMPARE(b.rows(), 0);
        // Lower-case "ma" has to find nf_MA2609, which is listed on 郑商所 and is no share, so both
        // filters are set aside while searching.
        QTest::keyClicks(b.view->searchField(), QStringLiteral("ma"));
        QVERIFY(b.view->header()->text().startsWith(QStringLiteral("全部市场搜索 · ")));
        // No market is lit during a search, because the results belong to none of them.
        QVERIFY(b.activeMarkets().isEmpty());
        QVERIFY(b.view->rows()->entry(0).instrument.symbol == QStringLiteral("nf_MA2609"));
        QVERIFY(!b.view->backButton()->isHidden());
        // The filters that a search ignores are hidden with it, and the back button takes their
        // place.
        QVERIFY(b.view->kindMenu()->isHidden());
        QVERIFY(b.view->onlyFavoritesBox()->isHidden());

        // Back ends the search and restores the market and the kind chosen before it, not the
        // defaults.
        b.view->backButton()->click();
        QVERIFY(b.view->header()->text().startsWith(QStringLiteral("上期所 · ")));
        QCOMPARE(b.view->kindMenu()->selection().toString(), QStringLiteral("股票"));
        QVERIFY(b.view->searchField()->text().isEmpty());
        // indexOf returns a qsizetype, and braces refuse a narrowing conversion, hence the int().
        QCOMPARE(b.activeMarkets(), QList<int>{int(CatalogBrowserFilter::marketOptions().indexOf("上期所"))});
    }

    void blanksAreNoSearchButAFilterToClear()
    {
        Browser b;
        QVERIFY(b.open());
        // ETF together with 上期所 matches nothing in the snapshot, which brings up the empty overlay
        // with its clear button.
        b.chooseKind(QStringLiteral("ETF"));
        b.view->chooseMarket(QStringLiteral("上期所"));
        // Two blanks must not switch to the search header: the title keeps the market's name and
        // its zero results.
        QTest::keyClicks(b.view->searchField(), QStringLiteral("  "));
        QVERIFY(b.view->header()->text().startsWith(QStringLiteral("上期所 · 0")));
        QVERIFY(!b.view->overlay()->isHidden());
        QCOMPARE(b.view->overlayText()->text(), QStringLiteral("没有匹配的品种"));
        QVERIFY(!b.view->clearFiltersButton()->isHidden());
        // One click resets the market and the kind and also removes the blanks left in the field.
        b.view->clearFiltersButton()->click();
        QCOMPARE(b.view->filter().market, QStringLiteral("全部市场"));
        QCOMPARE(b.view->filter().kind, QStringLiteral("全部类型"));
        QVERIFY(b.view->searchField()->text().isEmpty());
        QVERIFY(b.view->overlay()->isHidden());
    }

    // "仅看自选" is a check box to the eye, checked or not: its box's edge stands out from the
    // background around it.
    void onlyFavoritesShowsItsBox_data()
    {
        // The column name must equal the variable name in QFETCH, which looks the value up by it.
        QTest::addColumn<bool>("checked");
        QTest::newRow("unchecked") << false;
        QTest::newRow("checked") << true;
    }

    void onlyFavoritesShowsItsBox()
    {
        QFETCH(bool, checked);
        Browser b;
        QVERIFY(b.open());
        QCheckBox *box = b.view->onlyFavoritesBox();
        box->setChecked(checked);
        const CheckBoxEdge edge = checkBoxEdge(*box);
        // On failure the message carries the measured edge.
        QVERIFY2(edge.visible(), qPrintable(edge.text()));
    }

    void onlyFavoritesFollowsTheStars()
    {
        Browser b;
        QVERIFY(b.open());
        // Nothing is starred yet, so the filter empties the list. It counts as a filter to clear:
        // the button unticks the box and brings the whole catalog back.
        b.view->onlyFavoritesBox()->click();
        QCOMPARE(b.rows(), 0);
        QCOMPARE(b.view->overlayText()->text(), QStringLiteral("没有匹配的品种"));
        QVERIFY(!b.view->clearFiltersButton()->isHidden());
        b.view->clearFiltersButton()->click();
        QVERIFY(!b.view->onlyFavoritesBox()->isChecked());
        QCOMPARE(b.rows(), b.catalog->entries().size());

        // A star: its tooltip, the favourite in the store, then the row gone under "仅看自选".
        b.view->setQuery(QStringLiteral("茅台"));
        QCOMPARE(b.rows(), 1);
        const QModelIndex star = b.view->rows()->index(0, CatalogResultsModel::star);
        QCOMPARE(star.data(Qt::AccessibleTextRole).toString(), QStringLiteral("加入自选 贵州茅台"));
        QVERIFY(star.data(Qt::ToolTipRole).toString().contains(QStringLiteral("加入自选：贵州茅台")));
        // A real click on the viewport at the cell's centre, since visualRect() is in viewport
        // coordinates. This tests the table's mouse handling as well as the model.
        QTest::mouseClick(b.view->table()->viewport(), Qt::LeftButton, {}, b.view->table()->visualRect(star).center());
        QVERIFY(b.market.store.favorites().contains(moutai.symbol));
        // The search ends first, because the box is hidden during a search and its filter belongs
        // to browsing.
        b.view->setQuery(QString());
        b.view->onlyFavoritesBox()->click();
        QCOMPARE(b.rows(), 1);
        // The index is fetched again, as a QModelIndex must not be kept once the model's rows have
        // changed.
        const QModelIndex favorite = b.view->rows()->index(0, CatalogResultsModel::star);
        QTest::mouseClick(b.view->table()->viewport(), Qt::LeftButton, {},
                          b.view->table()->visualRect(favorite).center());
        QVERIFY(!b.market.store.favorites().contains(moutai.symbol));
        // Taking the star away drops the row at once, with the box still ticked.
        QCOMPARE(b.rows(), 0);
    }

    void theGroupCellPopsTheMembershipMenu()
    {
        Browser b;
        QVERIFY(b.open());
        // createGroup() gives an optional result; the name is new here, so it is dereferenced
        // without a check.
        const QString group = *b.market.store.createGroup(QStringLiteral("白酒"));
        b.view->setQuery(QStringLiteral("茅台"));
        const QModelIndex cell = b.view->rows()->index(0, CatalogResultsModel::group);
        QTest::mouseClick(b.view->table()->viewport(), Qt::LeftButton, {}, b.view->table()->visualRect(cell).center());
        QMenu *menu = nullptr;
        // The condition both stores the popup and tests it. If no menu appears before the timeout,
        // menu stays null and QVERIFY ends the test before it is used.
        QVERIFY(QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }));
        QCOMPARE(menu->title(), QStringLiteral("分组"));
        // The first action stands for the one group there is. Triggering an action from code does
        // not close the popup, so close() follows.
        menu->actions().first()->trigger();
        menu->close();
        settle();
        QCOMPARE(b.market.store.groupSymbols(group), QStringList{moutai.symbol});
        // Joining a group also makes the instrument a favourite, though its star was never
        // clicked.
        QVERIFY(b.market.store.favorites().contains(moutai.symbol));
    }

    // The mark is painted into the cell: its tooltip is found over the mark, not over the name.
    void theMainContractMarkTellsWhatItMeans()
    {
        Browser b;
        SharedMainContracts section;
        section.generatedAt = stamp(b.catalogFixture.now);
        // Filed under the same key as the futures in the bundled snapshot, with nf_RB2610 as the
        // matching contract.
        section.groups.insert(QStringLiteral("RB_qh"),
                              {MainContractMatch{entry("nf_RB2610", "螺纹钢2610", "上期所", "月份合约"),
                                                 QStringLiteral("2026-03-02"), 1000, 10}});
        // The view already exists at this point, so it has to pick up the mark from the store
        // after its construction.
        b.mainContracts.applyShared(section);
        QVERIFY(b.open());
        b.view->setQuery(QStringLiteral("螺纹"));
        QCOMPARE(b.rows(), 1);
        QWidget *viewport = b.view->table()->viewport();
        const QRect cell = b.view->table()->visualRect(b.view->rows()->index(0, CatalogResultsModel::name));
        // Sends the tooltip event straight to the viewport, so no hover delay has to pass. An
        // empty string means no tip is visible at that point.
        const auto tipAt = [viewport](QPoint at) {
            QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
            QApplication::sendEvent(viewport, &event);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        // Eight pixels into the cell lies over the name, where no tip may appear.
        QVERIFY(tipAt(QPoint(cell.left() + 8, cell.center().y())).isEmpty());
        QString found;
        // Walks right in steps of two pixels and stops at the first tip, so the test does not
        // depend on where the mark is painted.
        for (int x = cell.left() + 8; x < cell.right() && found.isEmpty(); x += 2)
            found = tipAt(QPoint(x, cell.center().y()));
        QCOMPARE(found, QStringLiteral("按最近一次主力目录标记：该品种持仓量最大的月份合约"));
        // The tooltip is shared by the whole application, so it is hidden before the next test.
        QToolTip::hideText();
    }

    // Each column keeps its least width; the name column is the user's to widen.
    void columnsKeepTheirLeastWidths()
    {
        Browser b;
        QVERIFY(b.open());
        QHeaderView *columns = b.view->table()->horizontalHeader();
        QCOMPARE(columns->sectionResizeMode(CatalogResultsModel::name), QHeaderView::Interactive);
        // QHeaderView itself has a single minimum for its sections, so three different least
        // widths have to be kept by the view's own code.
        const QList<std::pair<int, int>> least{
            {CatalogResultsModel::name, 140}, {CatalogResultsModel::code, 90}, {CatalogResultsModel::market, 85}};
        for (const auto &[column, width] : least) {
            // 20 is below each of the three, so the section must stop at its own floor, for
            // example 140 for the name.
            columns->resizeSection(column, 20);
            QCOMPARE(columns->sectionSize(column), width);
        }
        // The last column fills the room left, and keeps its least width when none is left.
        const int room = b.view->table()->viewport()->width();
        // Making the name as wide as the viewport leaves nothing over for the last column, which
        // must still be at least 75 wide.
        columns->resizeSection(CatalogResultsModel::name, room);
        QCOMPARE(columns->sectionSize(CatalogResultsModel::name), room);
        QVERIFY(columns->sectionSize(CatalogResultsModel::kind) >= 75);
    }

    // Only a catalog from outside has a date: the built-in one's is no time of the user's catalog.
    void theBuiltInCatalogShowsNoTime()
    {
        Browser b;
        QVERIFY(b.open());
        // The snapshot was built with catalogFixture.now, yet the store reports no update time for
        // it.
        QVERIFY(!b.catalog->updated());
        QVERIFY(b.view->catalogTime()->isHidden());
    }

    void theFooterTellsTheCatalogState()
    {
        // Declared before the Browser, so it outlives the store that uses its loaders.
        FakeDirectories directories;
        directories.usPages = 3;
        // Holding sh_a back keeps the catalog loading until release(), which lets the test read
        // the loading text first.
        directories.held = QStringLiteral("sh_a");
        directories.failing = {{"futures", "目录断开"}, {"hs_bjs", "超时"}};
        Browser b(directories.loaders());
        QVERIFY(b.open());
        QVERIFY(b.catalog->loading());
        // The counts come from the store, so the test does not fix how many directories are done
        // by now.
        QCOMPARE(b.view->status()->text(),
                 QStringLiteral("目录加载中 %1/%2 · 可搜索已加载品种").arg(b.catalog->completed()).arg(b.catalog->total()));
        QVERIFY(b.view->catalogTime()->isHidden());

        directories.release();
        // Nothing waits in between: once release() returns, loading must be over.
        QVERIFY(!b.catalog->loading());
        // One error for each failing directory; the button below shows the same 2 in its caption.
        QCOMPARE(b.catalog->errors().size(), 2);
        QCOMPARE(b.view->status()->text(), QStringLiteral("部分目录未更新，保留已有缓存"));
        QCOMPARE(textColour(b.view->status()), Palette::orange());
        QVERIFY(!b.view->warningIcon()->isHidden());
        QVERIFY(!b.view->errorsButton()->isHidden());
        QCOMPARE(b.view->errorsButton()->findChild<QLabel *>()->text(), QStringLiteral("查看未完成的目录（2）"));
        // The details start folded, and the chevron turns from right to down as the click opens
        // them.
        QVERIFY(b.view->errorsText()->isHidden());
        QCOMPARE(b.view->errorsChevron()->symbol(), Symbol::chevronRight);
        b.view->errorsButton()->click();
        QVERIFY(!b.view->errorsText()->isHidden());
        QCOMPARE(b.view->errorsChevron()->symbol(), Symbol::chevronDown);
        QCOMPARE(b.view->errorsText()->toPlainText(), b.catalog->errors().join(u'\n'));
        // Two errors joined by one line break: each message takes a single line.
        QCOMPARE(b.view->errorsText()->toPlainText().count(u'\n'), 1);
        // A load that ended with failures still shows no catalog time.
        QVERIFY(b.view->catalogTime()->isHidden());
    }
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is declared in this source file and not in a header.
QTEST_MAIN(TestCatalogView)
#include "tst_catalogview.moc"
