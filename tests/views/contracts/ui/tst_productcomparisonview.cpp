/*
 * Opens a real ProductComparisonView in a top-level window over fake market services and checks
 * what a user would see: texts, table cells, selection, chart panel and drawn pixels. Each test
 * builds its own Window, so no store, catalog or view carries over from one test to the next. What
 * must be in place at opening is put in the store first, then open() shows the window and waits
 * until it is active and settled. After that, tests click, press keys or change the store, and
 * call settle() where an effect comes later. Expected prices and spreads are worked out from the
 * quotes a test sets itself.
 */
#include "../ProductComparisonFixture.h"
#include "Pixels.h"
#include "QuoteBuilders.h"
#include "ShownToolTip.h"
#include "market/theme/Palette.h"
#include "views/theme/LimitUpPrice.h"
#include "stores/monitor/ComparisonChartStore.h"
#include "views/charts/ui/AllChartPeriodsButtons.h"
#include "views/contracts/ProductComparisonState.h"
#include "views/contracts/ui/ProductComparisonView.h"
#include "views/contracts/ui/ProductQuoteModel.h"
#include "views/contracts/ui/ProductQuoteTable.h"
#include "views/instrument/ui/InstrumentFavoriteButton.h"
#include "views/instrument/ui/ProductComparisonButton.h"
#include "views/panel/ui/ComparisonPanel.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/updates/AppUpdates.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QVBoxLayout>

using namespace Months;

namespace {

// The window's content in a top-level window of its own, as the registry makes it.
struct Window : ProductComparisonFixture
{
    explicit Window(const QList<CatalogEntry> &rows = Months::start) : ProductComparisonFixture(rows)
    {
        // The clock stands at the same second as the earliest quotes the tests set.
        f.services.setNow(QStringLiteral("2025-06-02 10:00:00"));
    }

    // The frame goes first, in the destructor body, because the view in it was given references to
    // the store, the catalog and updates, which are destroyed only after the body ends. If a test
    // has already closed the window, the QPointer is null and the delete does nothing.
    ~Window()
    {
        delete frame.data();
        FakeMarketServices::settle();
    }

    // Shows the window for the given product, or with no product for std::nullopt, and returns the
    // view once pending work has run. The view belongs to the frame through the layout, so the
    // returned reference is valid only until the frame is closed.
    ProductComparisonView &open(const std::optional<Instrument> &product)
    {
        // The product is in the store before the view is built, so the view meets it on
        // construction rather than as a later change.
        store().setProductComparisonInstrument(product);
        frame = new QWidget;
        // Closing the frame deletes it together with the view, which turns both QPointers null.
        // The closing test relies on this.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        AppEnvironment environment;
        // The lambdas here and below capture this, so the Window has to outlive the view that may
        // call them.
        environment.catalog = [this]() -> CatalogStore & { return *catalog; };
        environment.mainContracts = f.directory.get();
        environment.updates = &updates;
        environment.openWindow = [this](const QString &id) { opened.append(id); };
        view = new ProductComparisonView(store(), *catalog, environment, f.services.services());
        layout->addWidget(view);
        frame->resize(1380, 900);
        frame->show();
        QApplication::setActiveWindow(frame);
        // The step buttons' keys are window shortcuts: they need the active window.
        if (!QTest::qWaitForWindowActive(frame))
            qFatal("the window did not become active");
        settle();
        return *view;
    }

    // Runs both kinds of pending work, the event spin first and then the fake services. Tests skip
    // it where an effect has to be there at once, such as the selected row after a key press.
    void settle()
    {
        CatalogTesting::spin();
        FakeMarketServices::settle();
    }

    ProductQuoteTable &table() const { return *view->table(); }
    ProductQuoteModel &model() const { return *table().quotes(); }
    // Gives -1 both when no row is selected and when several are, so comparing with a row number
    // also proves that the selection is single.
    int selectedRow() const
    {
        const auto rows = table().selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    }
    // Reads through the model by role, so it sees what the table is told to draw and not the
    // drawing itself. The second line of a cell and its tooltip come through their own roles.
    QString cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return model().index(row, column).data(role).toString();
    }
    // Empty while the view has no panel, so a comparison fails cleanly instead of following a null
    // pointer.
    QString panelSymbol() const { return view->panel() ? view->panel()->chart().instrument().symbol : QString(); }

    AppUpdates updates{false};
    QPointer<QWidget> frame;
    QPointer<ProductComparisonView> view;
    QStringList opened;
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data only fills the table
// of cases for the slot of the same name, which then runs once for each row.
class TestProductComparisonView : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the terminal palette is in force before any widget
    // exists. The colour and pixel checks compare with that theme's colours.
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    // Covers the whole opening state for one delivery contract, then the favourite star, the
    // catalog status and the note on the change basis.
    void aDeliveryContractOpensSelectedWithItsChart()
    {
        Window w;
        ProductComparisonView &view = w.open(rebar);
        QCOMPARE(view.title()->text(), QStringLiteral("RB · 全部合约"));
        QCOMPARE(view.count()->text(), QStringLiteral("3 个合约"));
        QCOMPARE(view.basis()->text(), QStringLiteral("对比基准：螺纹钢2510 · RB2510"));
        QCOMPARE(view.refreshStatus()->text(), QStringLiteral("1 秒刷新"));
        QVERIFY(view.table()->isVisible());
        // The rows are RB2507, RB2510 and RB2601, so the contract the window was opened with is
        // the middle one, not simply the first.
        QCOMPARE(w.selectedRow(), 1);
        QCOMPARE(w.panelSymbol(), rebar.symbol);
        // The table's opening width of 520 lies inside its limits of 500 and 640 checked below.
        QCOMPARE(view.splitter()->sizes().first(), 520);
        QCOMPARE(view.table()->minimumWidth(), 500);
        QCOMPARE(view.table()->maximumWidth(), 640);
        QVERIFY(view.panel()->width() >= 520);
        // No month-contract button inside its own window.
        QVERIFY(!view.panel()->findChild<ProductComparisonButton *>());

        QStringList headers;
        // The headers are collected into one list so that an added, missing or moved column fails
        // the comparison, not only a changed text.
        for (int column = 0; column < ProductQuoteModel::columns; ++column)
            headers.append(w.model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        QCOMPARE(headers, (QStringList{"自选", "名称 / 代码", "涨跌幅 / 现价", "成交 / 持仓", "基准价差", "分组"}));
        QCOMPARE(w.cell(1, ProductQuoteModel::name), QStringLiteral("螺纹钢2510"));
        QCOMPARE(w.cell(1, ProductQuoteModel::name, ProductQuoteModel::secondLineRole), QStringLiteral("RB2510"));
        // The star is a real button set on the cell as an index widget, so it is fetched from the
        // view by index. The model has no part in the click.
        auto *star = qobject_cast<InstrumentFavoriteButton *>(w.table().indexWidget(w.model().index(1, ProductQuoteModel::star)));
        QVERIFY(star);
        star->click();
        QVERIFY(w.store().favorites().contains(rebar.symbol));

        // The three contracts are already listed while the status still says that the months are
        // being updated. Only the published answer changes the status.
        QCOMPARE(view.status()->text(), QStringLiteral("正在更新月份合约…"));
        w.publish(start);
        QCOMPARE(view.status()->text(), QStringLiteral("Orvel当前可用月份合约"));
        QCOMPARE(view.status()->palette().color(QPalette::WindowText), Palette::muted());
        QCOMPARE(view.changeNote()->text(), QStringLiteral("涨跌幅较昨收 · 以行情时间为准"));
        // The basis changes while the window is open, and the note has to follow without
        // reopening.
        w.store().setChangeBasis(ChangeBasis::settlement);
        QCOMPARE(view.changeNote()->text(), QStringLiteral("涨跌幅较昨结算 · 以行情时间为准"));
    }

    void withoutAProductTheWindowSaysWhereToOpenIt()
    {
        Window w;
        // A list left by earlier use. The last check of this test shows that a window without a
        // product does not clear or replace it.
        w.store().setProductInstruments({rebar});
        ProductComparisonView &view = w.open(std::nullopt);
        QVERIFY(view.emptyState()->isVisible());
        QCOMPARE(view.emptyText()->text(), QStringLiteral("从期货合约详情打开同品种对比"));
        QCOMPARE(view.title()->text(), QStringLiteral("同品种对比"));
        QCOMPARE(view.basis()->text(), QStringLiteral("对比基准：— · —"));
        QVERIFY(!view.reloadButton()->isVisible());
        // With no product there is nothing to wait for, so neither the spinner nor the reload
        // button shows, unlike a product the catalog lacks.
        QVERIFY(!view.spinner()->isVisible());
        QVERIFY(!view.previousButton()->isEnabled());
        QVERIFY(!view.nextButton()->isEnabled());
        QCOMPARE(symbolsOf(w.store().productInstruments()), QStringList{rebar.symbol});
    }

    // Goes through two stages for a product with no rows: a spinner while the catalog is still
    // awaited, then a reload button and a reason in the status tooltip once an answer has come
    // without it.
    void aProductTheCatalogLacksWaitsThenSaysSo()
    {
        Window w;
        ProductComparisonView &view = w.open(crude);
        QVERIFY(view.spinner()->isVisible());
        QCOMPARE(view.emptyText()->text(), QStringLiteral("正在加载合约目录…"));
        QCOMPARE(view.status()->text(), QStringLiteral("正在更新月份合约…"));

        // This answer holds the start rows, which have no contract of this product. That ends the
        // wait and turns it into a failure that the user can retry.
        w.publish(start);
        QVERIFY(!view.spinner()->isVisible());
        QCOMPARE(view.emptyText()->text(), QStringLiteral("暂无可用月份合约"));
        QVERIFY(view.reloadButton()->isVisible());
        QCOMPARE(view.status()->text(), QStringLiteral("月份目录更新失败 · 自动重试"));
        QCOMPARE(view.status()->palette().color(QPalette::WindowText), Palette::orange());
        QCOMPARE(shownToolTip(*view.status()), QStringLiteral("共享目录暂无该品种，等待目录更新"));

        // Nothing to step through: the keys do nothing and the buttons are off.
        QTest::keyClick(w.frame, Qt::Key_PageDown);
        QCOMPARE(view.state().selected(), std::nullopt);
        QVERIFY(!view.nextButton()->isEnabled());

        // The click starts another load, and the state's key ends in 1 after this single reload.
        view.reloadButton()->click();
        w.settle();
        QCOMPARE(view.state().taskKey(), QStringLiteral("nf_SC0:1"));
    }

    // With three rows and a start at row 1, Page Down goes to 2 and then wraps to 0, and Page Up
    // from 0 wraps back to 2.
    void pageKeysStepAndWrap()
    {
        Window w;
        ProductComparisonView &view = w.open(rebar);
        QTest::keyClick(w.frame, Qt::Key_PageDown);
        QCOMPARE(w.selectedRow(), 2);
        QTest::keyClick(w.frame, Qt::Key_PageDown);
        QCOMPARE(w.selectedRow(), 0);
        QCOMPARE(view.state().selected(), std::optional(QStringLiteral("nf_RB2507")));
        QTest::keyClick(w.frame, Qt::Key_PageUp);
        QCOMPARE(w.selectedRow(), 2);
        // The selection is read straight after each key, but the chart panel is only checked once
        // pending work has run.
        w.settle();
        QCOMPARE(w.panelSymbol(), QStringLiteral("nf_RB2601"));
    }

    void clicksChooseRowsAndEmptySpaceKeepsTheSelection()
    {
        Window w;
        ProductComparisonView &view = w.open(rebar);
        // A QPointer, because the test has to see this very panel object being deleted after
        // another row is chosen.
        QPointer<ComparisonPanel> first = view.panel();
        const QRect row = w.table().visualRect(w.model().index(2, ProductQuoteModel::name));
        QTest::mouseClick(w.table().viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(view.state().selected(), std::optional(QStringLiteral("nf_RB2601")));
        // The old panel goes off the screen at once and is deleted after the click.
        QVERIFY(first && !first->isVisible());
        // A deferred deletion normally waits for the event loop to come round. Sending the events
        // of that type by hand makes it happen here, so the null check does not depend on timing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QCOMPARE(w.panelSymbol(), QStringLiteral("nf_RB2601"));

        // Four pixels above the viewport's lower edge. The check after it confirms that no row
        // reaches that far, as otherwise the click would test a row and not empty space.
        const QPoint below(row.center().x(), w.table().viewport()->height() - 4);
        QVERIFY(!w.table().indexAt(below).isValid());
        QTest::mouseClick(w.table().viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(w.selectedRow(), 2);
        QCOMPARE(view.state().selected(), std::optional(QStringLiteral("nf_RB2601")));
    }

    // Two refreshes are sent to a scrolled table: an empty one, then one with prices. Cells must
    // change while the scroll position and selection stay.
    void quotesFillTheCellsWithoutRebuildingTheTable()
    {
        // Fifteen months are added to the start rows so that the table is long enough to scroll.
        // On a short table the scroll bar would clamp the value 40 set below.
        Window w(QList<CatalogEntry>(start) << monthContract("RB2602") << monthContract("RB2603")
                                            << monthContract("RB2604") << monthContract("RB2605")
                                            << monthContract("RB2606") << monthContract("RB2607")
                                            << monthContract("RB2608") << monthContract("RB2609")
                                            << monthContract("RB2610") << monthContract("RB2611")
                                            << monthContract("RB2612") << monthContract("RB2701")
                                            << monthContract("RB2702") << monthContract("RB2703")
                                            << monthContract("RB2704"));
        ProductComparisonView &view = w.open(rebarMain);
        // Opened from the main contract, the window selects row 0, which is RB2507. The main
        // contract's own quote is the base of the spreads below.
        QCOMPARE(w.selectedRow(), 0);
        // A refresh that answered nothing.
        w.store().setQuotes({});
        QCOMPARE(w.cell(0, ProductQuoteModel::spread), QStringLiteral("—"));
        QCOMPARE(w.cell(0, ProductQuoteModel::price), QStringLiteral("—"));
        QCOMPARE(w.cell(0, ProductQuoteModel::activity), QStringLiteral("—"));
        QCOMPARE(w.cell(0, ProductQuoteModel::activity, ProductQuoteModel::secondLineRole), QStringLiteral("—"));
        QCOMPARE(w.cell(0, ProductQuoteModel::price, Qt::ToolTipRole), literalToolTip(QStringLiteral("行情时间：等待行情")));

        // The scroll position is set and the spies are attached after the empty refresh, so they
        // record only what the priced refresh does.
        view.table()->verticalScrollBar()->setValue(40);
        QSignalSpy resets(&w.model(), &QAbstractItemModel::modelReset);
        QSignalSpy changes(&w.model(), &QAbstractItemModel::dataChanged);
        // The base is 3500, so 3512.5 gives a spread of +12.50 and 3496.5 gives -3.50. A volume of
        // 123456 is shown in units of ten thousand, rounded to 12.35万.
        Quote source = quoteAt(rebarMain.symbol, QStringLiteral("2025-06-02 10:00:00"), 3500);
        Quote above = quoteAt(QStringLiteral("nf_RB2507"), QStringLiteral("2025-06-02 10:00:01"), 3512.5);
        above.volume = 123456;
        Quote below = quoteAt(QStringLiteral("nf_RB2510"), QStringLiteral("2025-06-02 10:00:02"), 3496.5);
        w.store().setQuotes({{source.symbol, source}, {above.symbol, above}, {below.symbol, below}});
        // A failed symbol keeps its last quote: RB2510 still shows its spread, and only the
        // tooltip says that the update failed and when the last quote was.
        w.store().setFailedSymbols({below.symbol});

        QCOMPARE(w.cell(0, ProductQuoteModel::spread), QStringLiteral("+12.50"));
        QCOMPARE(w.cell(1, ProductQuoteModel::spread), QStringLiteral("-3.50"));
        // Row 2 has no quote in this refresh, so it shows a dash rather than a spread against
        // zero.
        QCOMPARE(w.cell(2, ProductQuoteModel::spread), QStringLiteral("—"));
        QCOMPARE(w.cell(0, ProductQuoteModel::activity), QStringLiteral("12.35万"));
        QCOMPARE(w.cell(0, ProductQuoteModel::activity, ProductQuoteModel::secondLineRole), QStringLiteral("—"));
        QCOMPARE(w.cell(0, ProductQuoteModel::activity, Qt::ToolTipRole),
                 literalToolTip(QStringLiteral("上：成交量 / 手\n下：持仓量 / 手")));
        QCOMPARE(w.cell(1, ProductQuoteModel::price, Qt::ToolTipRole),
                 literalToolTip(QStringLiteral("更新失败 · 上次行情：2025-06-02 10:00:02")));
        QCOMPARE(w.cell(0, ProductQuoteModel::price, Qt::ToolTipRole),
                 literalToolTip(QStringLiteral("行情时间：2025-06-02 10:00:01")));

        // A model reset would clear the selection in the view, so the refresh must work through
        // dataChanged alone. The loop then requires each change to span exactly the columns from
        // price to spread, leaving star, name and group untouched.
        QCOMPARE(resets.count(), 0);
        QVERIFY(changes.count() > 0);
        for (const auto &change : changes) {
            QCOMPARE(change.at(0).toModelIndex().column(), int(ProductQuoteModel::price));
            QCOMPARE(change.at(1).toModelIndex().column(), int(ProductQuoteModel::spread));
        }
        QCOMPARE(view.table()->verticalScrollBar()->value(), 40);
        QCOMPARE(w.selectedRow(), 0);
    }

    // However far the user drags, the quote columns keep room for their figures and the name
    // column its least width.
    void theColumnsKeepTheirLeastWidths()
    {
        Window w;
        ProductComparisonView &view = w.open(rebar);
        QHeaderView *columns = view.table()->horizontalHeader();
        // Opened at their ideal widths.
        QCOMPARE(columns->sectionSize(ProductQuoteModel::price), 90);
        QCOMPARE(columns->sectionSize(ProductQuoteModel::activity), 80);
        QCOMPARE(columns->sectionSize(ProductQuoteModel::spread), 75);
        // The name column stands last because the loop below takes only the first three entries,
        // the ones dragged directly. All four are checked after the wide drag.
        const QList<std::pair<int, int>> least{{ProductQuoteModel::price, 85},
                                               {ProductQuoteModel::activity, 75},
                                               {ProductQuoteModel::spread, 65},
                                               {ProductQuoteModel::name, 90}};
        for (const auto &[column, width] : least.first(3)) {
            // Twenty pixels is below each least width, and the section has to be back at its least
            // as soon as the call returns.
            columns->resizeSection(column, 20);
            QCOMPARE(columns->sectionSize(column), width);
        }
        // Widened into the name column, which gets its room back.
        columns->resizeSection(ProductQuoteModel::activity, 600);
        // The table is at most 640 wide, while 600 plus the other least widths of 85, 65 and 90
        // would need 840 before the star and group columns. So the activity column has to give way
        // too. The comparison retries because the correction may come after the resize call.
        QTRY_COMPARE(columns->length(), view.table()->viewport()->width());
        for (const auto &[column, width] : least)
            QVERIFY2(columns->sectionSize(column) >= width, qPrintable(QString::number(column)));
        QCOMPARE(columns->sectionSize(ProductQuoteModel::name), 90);
    }

    // The price cell: the change in the colour of the move above the last price, which stands
    // on the limit-up box at the upper limit; each row its own quote.
    void thePriceCellShowsTheMoveTheLimitAndTheLastPrice_data()
    {
        // With a previous settlement of 3500, a last price of 3700 is 200 / 3500 = +5.71% and 3400
        // is -100 / 3500 = -2.86%. Row 1 gets no quote, so it expects a dash, the muted colour and
        // an invalid QVariant as its last price.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("limitUp");
        QTest::addColumn<QVariant>("last");
        QTest::newRow("at the upper limit") << 0 << "+5.71%" << Palette::red() << true << QVariant(3700.0);
        QTest::newRow("without a quote") << 1 << "—" << Palette::muted() << false << QVariant();
        QTest::newRow("down") << 2 << "-2.86%" << Palette::green() << false << QVariant(3400.0);
    }

    void thePriceCellShowsTheMoveTheLimitAndTheLastPrice()
    {
        QFETCH(int, row);
        QFETCH(QString, change);
        QFETCH(QColor, colour);
        QFETCH(bool, limitUp);
        QFETCH(QVariant, last);
        Window w;
        ProductComparisonView &view = w.open(rebar);
        // Measured against the quote's own previous settlement.
        w.store().setChangeBasis(ChangeBasis::settlement);
        Quote up = quoteAt(QStringLiteral("nf_RB2507"), QStringLiteral("2025-06-02 10:00:00"), 3700);
        up.previous = 3500;
        // The upper limit equals the last price of 3700, which is what puts this row on the box.
        // The falling quote has the same limits but stands at 3400.
        up.priceLimits = PriceLimits{3700, 3300};
        Quote down = quoteAt(QStringLiteral("nf_RB2601"), QStringLiteral("2025-06-02 10:00:00"), 3400);
        down.previous = 3500;
        down.priceLimits = PriceLimits{3700, 3300};
        // Both quotes are set in every case, so a red and a green row are on screen together and a
        // cell drawn with another row's colour would be noticed.
        w.store().setQuotes({{up.symbol, up}, {down.symbol, down}});

        const QModelIndex cell = w.model().index(row, ProductQuoteModel::price);
        QCOMPARE(cell.data().toString(), change);
        QCOMPARE(cell.data(Qt::ForegroundRole).value<QColor>(), colour);
        QCOMPARE(cell.data(ProductQuoteModel::limitUpRole).toBool(), limitUp);
        QCOMPARE(cell.data(ProductQuoteModel::secondLineRole), last);

        // What the window shows in the cell, the table well inside the window: the change's
        // colour in its upper half, the box in its lower, and nothing of the other rows' moves.
        const QRect box = view.table()->visualRect(cell).translated(view.table()->viewport()->mapTo(w.frame, QPoint()));
        QVERIFY(box.top() > 0 && box.left() > 0);
        // The whole frame is grabbed, not just the table, which is why the cell's rectangle was
        // first mapped from the viewport to the frame.
        const QImage image = w.frame->grab().toImage();
        const QRect upper(box.left(), box.top(), box.width(), box.height() / 2);
        const QRect lower(box.left(), box.center().y(), box.width(), box.height() / 2);
        // In the case without a quote the dash's own colour is not looked for, but the loop below
        // then requires that neither red nor green appears.
        if (colour != Palette::muted())
            QVERIFY(pixelsNear(image, upper, colour, 8) > 0);
        for (const QColor &other : {Palette::red(), Palette::green()}) {
            if (other != colour)
                QCOMPARE(pixelsNear(image, upper, other, 8), 0);
        }
        // Checks both ways: more than 20 pixels near the box colour at the upper limit, and no
        // more than 20 in the other cases.
        QCOMPARE(pixelsNear(image, lower, limitUpRed(), 8) > 20, limitUp);
    }

    // At the column's least width a five-digit spread still shows its sign: the first mark
    // drawn in the cell is the "-" or "+", not a digit cut in half.
    void aWideSpreadKeepsItsSign_data()
    {
        // The base is 90000, so 77345.25 gives -12654.75 and 102355.5 gives +12355.50. Rows 0 and
        // 2 are used because row 1 is the base contract itself.
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("last");
        QTest::addColumn<QString>("spread");
        QTest::newRow("negative") << 0 << 77345.25 << "-12654.75";
        QTest::newRow("positive") << 2 << 102355.5 << "+12355.50";
    }

    void aWideSpreadKeepsItsSign()
    {
        QFETCH(int, row);
        QFETCH(double, last);
        QFETCH(QString, spread);
        Window w;
        ProductComparisonView &view = w.open(rebar);
        const Quote source = quoteAt(rebar.symbol, QStringLiteral("2025-06-02 10:00:00"), 90000);
        // The symbol is read from the model's own row, so the quote reaches the row under test
        // whatever the order of the contracts.
        const Quote quote = quoteAt(w.model().content().rows[row].instrument.symbol,
                                    QStringLiteral("2025-06-02 10:00:00"), last);
        w.store().setQuotes({{source.symbol, source}, {quote.symbol, quote}});
        QCOMPARE(w.cell(row, ProductQuoteModel::spread), spread);
        // Asking for 20 brings the column to its least width of 65, the tightest space in which
        // the spread has to fit.
        view.table()->horizontalHeader()->resizeSection(ProductQuoteModel::spread, 20);
        QCOMPARE(view.table()->horizontalHeader()->sectionSize(ProductQuoteModel::spread), 65);

        const QRect cell = view.table()->visualRect(w.model().index(row, ProductQuoteModel::spread));
        // Here the viewport itself is grabbed, so visualRect() can be used without mapping.
        const QImage image = view.table()->viewport()->grab().toImage();
        // The pixel just inside the cell's corner lies in the padding and serves as the background
        // to measure against.
        const QColor background = image.pixelColor(cell.left() + 1, cell.top() + 1);
        // A pixel counts as ink when its red, green and blue add up to more than 150 above the
        // background. This suits light text on a dark cell and leaves out the faint edges of
        // smoothed glyphs.
        const auto ink = [&](int x, int y) {
            const QColor colour = image.pixelColor(x, y);
            return colour.red() + colour.green() + colour.blue()
                > background.red() + background.green() + background.blue() + 150;
        };
        // The rows each column inks, from the cell's left edge.
        QList<std::pair<int, int>> columns;
        // Top starts at the cell's bottom and bottom at its top, so the first inked pixel replaces
        // both through min and max.
        int top = cell.bottom();
        int bottom = cell.top();
        for (int x = cell.left(); x <= cell.right(); ++x) {
            // The range starts inverted and stays so for a column without ink. In a cell from y 0
            // to 29 that is {29, 0}, which the inked test below reads as empty and which leaves
            // the overall top and bottom unchanged.
            std::pair<int, int> inked{cell.bottom(), cell.top()};
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (ink(x, y))
                    inked = {std::min(inked.first, y), std::max(inked.second, y)};
            columns.append(inked);
            top = std::min(top, inked.first);
            bottom = std::max(bottom, inked.second);
        }
        const auto inked = [](const std::pair<int, int> &rows) { return rows.first <= rows.second; };
        const auto first = std::find_if(columns.cbegin(), columns.cend(), inked);
        QVERIFY(first != columns.cend());
        // Inside the cell's padding on both sides: nothing was cut at its edge.
        QVERIFY2(first - columns.cbegin() >= 5, qPrintable(QString::number(first - columns.cbegin())));
        QVERIFY(!inked(columns.last()));
        // The first glyph: the columns up to the first gap. A sign is shorter than a digit.
        int glyphTop = cell.bottom();
        int glyphBottom = cell.top();
        // Stops at the first column without ink, so the height measured is that of the leftmost
        // glyph alone.
        for (auto column = first; column != columns.cend() && inked(*column); ++column) {
            glyphTop = std::min(glyphTop, column->first);
            glyphBottom = std::max(glyphBottom, column->second);
        }
        const int digitHeight = bottom - top + 1;
        // Passes when the first glyph is less than three quarters of the height of all the ink.
        // With 12 px digits, an 8 px plus gives 32 < 36 and passes, while a digit of full height
        // gives 48 and fails.
        QVERIFY2((glyphBottom - glyphTop + 1) * 4 < digitHeight * 3,
                 qPrintable(QStringLiteral("first glyph %1 px tall, digits %2 px")
                                .arg(glyphBottom - glyphTop + 1)
                                .arg(digitHeight)));
    }

    void aPeriodButtonSetsEveryContractOfTheProduct()
    {
        Window w;
        // The preferences are stored before opening, so the chart starts on the week period.
        // Contracts of another product get the same period as a control.
        for (const CatalogEntry &row : {rb2507, rb2510, rb2601})
            w.store().setMonitorPreference(QStringLiteral("product-RB"), row.instrument.symbol, Period::week, false);
        w.store().setMonitorPreference(QStringLiteral("product-CU"), cu2508.instrument.symbol, Period::week, false);
        ProductComparisonView &view = w.open(rebar);
        QCOMPARE(view.panel()->chart().period(), Period::week);

        // 0 the intraday chart, then 5 分, 15 分, 1 小时, 日 K, 周 K.
        view.periodButtons()->button(4)->click();
        w.settle();
        // One click has to reach all three contracts of the product, including the two whose
        // charts are not shown, while the copper contract keeps its week period.
        for (const CatalogEntry &row : {rb2507, rb2510, rb2601})
            QCOMPARE(w.store().monitorPreference(QStringLiteral("product-RB"), row.instrument.symbol).period,
                     QStringLiteral("日 K"));
        QCOMPARE(w.store().monitorPreference(QStringLiteral("product-CU"), cu2508.instrument.symbol).period,
                 QStringLiteral("周 K"));
        QCOMPARE(view.panel()->chart().period(), Period::day);
    }

    void followsTheProductAndClosingStopsItsQuotes()
    {
        Window w;
        ProductComparisonView &view = w.open(rebar);
        // The product changes in the store while the window stays open, and the title and panel
        // have to follow it.
        w.store().setProductComparisonInstrument(cu2508.instrument);
        w.settle();
        QCOMPARE(view.title()->text(), QStringLiteral("CU · 全部合约"));
        QCOMPARE(w.panelSymbol(), cu2508.instrument.symbol);
        // Makes sure there are quotes being asked for before closing, as otherwise the empty list
        // checked afterwards would prove nothing.
        QVERIFY(!w.store().productInstruments().isEmpty());

        w.frame->close();
        // The close only schedules the deletion, so pending work must run before the view's
        // pointer can be expected to be null.
        w.settle();
        QVERIFY(!w.view);
        QVERIFY(w.store().productInstruments().isEmpty());
        // Closing empties the list of contracts to quote but leaves the chosen product in the
        // store.
        QCOMPARE(w.store().productComparisonInstrument(), std::optional(cu2508.instrument));
    }
};

// Provides main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestProductComparisonView)
#include "tst_productcomparisonview.moc"
