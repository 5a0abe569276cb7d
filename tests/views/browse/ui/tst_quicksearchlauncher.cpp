/*
 * Sends real key and mouse events to a plain window and checks what reaches the quick search
 * sheet, the window's own widgets and the stores. Each test builds a Fixture, which loads a
 * catalog of three stocks, puts the launcher on the window and records button presses and opened
 * ids. It then calls start(), so that the window is active and its line edit has no focus when the
 * first key arrives. A closed sheet is deleted later through the event queue, so a test calls
 * settle() before it asserts that the sheet is gone or still there.
 */
#include "../../../stores/catalog/CatalogStoreFixture.h"
#include "../../../stores/market/MarketStoreFixture.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "views/browse/ui/QuickContractSearch.h"
#include "views/browse/ui/QuickSearchLauncher.h"
#include "views/browse/ui/QuickSearchRows.h"
#include "views/theme/ui/TerminalButton.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace CatalogTesting;

namespace {

const Instrument moutai{QStringLiteral("sh600519"), QStringLiteral("贵州茅台")};
const Instrument pingan{QStringLiteral("sz000001"), QStringLiteral("平安银行")};
const Instrument wuliangye{QStringLiteral("sz000858"), QStringLiteral("五粮液")};

// Two of the three symbols share the prefix sz000, so a query for it gives two rows, one of which
// the loading test later takes away.
CatalogGroups threeStocks()
{
    return {{QStringLiteral("sh_a"), {entry(moutai.symbol, moutai.name)}},
            {QStringLiteral("sz_a"),
             {entry(pingan.symbol, pingan.name, QStringLiteral("深市 A 股")),
              entry(wuliangye.symbol, wuliangye.name, QStringLiteral("深市 A 股"))}}};
}

// Counts the times a widget is closed.
class CloseCounter : public QObject
{
public:
    int closes = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            ++closes;
        // False lets the event go on to the widget, so counting a close does not prevent it.
        return false;
    }
};

bool showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    // Activation is granted by the platform at some later time, so this waits for the focus window
    // to change and returns false if that does not happen within the timeout.
    return QTest::qWaitFor([&window] { return QGuiApplication::focusWindow() == window.windowHandle(); });
}

// Sends the key to the native window rather than to a widget, so Qt picks the receiver by focus as
// it does for a real key press. The window must have been shown, since before that it may have no
// handle.
void type(QWidget &window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

bool known(const MarketStore &store, const QString &symbol)
{
    const QList<Instrument> &instruments = store.instruments();
    return std::any_of(instruments.cbegin(), instruments.cend(),
                       [&symbol](const Instrument &instrument) { return instrument.symbol == symbol; });
}

// Deleted sheets are gone after this.
void settle()
{
    // Queued calls go first because they may be the ones that schedule a deletion, which the
    // second line then carries out.
    QCoreApplication::sendPostedEvents();
    // Deferred deletes have to be asked for by type here: outside a running event loop, the plain
    // call above leaves them queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window with a field and a button that counts presses, carrying the launcher.
struct Fixture
{
    // With `remote` set, the catalog also gets a loader whose answer the test supplies when it
    // chooses, so the state in between can be checked. The bundled snapshot is there in both
    // cases.
    explicit Fixture(bool remote = false)
    {
        CatalogStoreOptions options = catalogFixture.options();
        options.bundled = snapshot(catalogFixture.now, threeStocks());
        if (remote)
            options.remoteLoader = catalogFixture.remote.function();
        catalog = catalogFixture.make(std::move(options));
        spin();
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(button);
        layout->addStretch();
        window.resize(900, 700);
        // Counts presses, not clicks, so a press without a release is enough to show that an event
        // got through to the button.
        QObject::connect(button, &QPushButton::pressed, [this] { ++buttonPresses; });
        launcher = new QuickSearchLauncher(*catalog, market.store, mainContracts,
                                           [this](const QString &id) { opened.append(id); }, &window);
    }

    // Shown and active, no field focused.
    bool start()
    {
        if (!showActive(window))
            return false;
        // A focused field takes letters for itself and no sheet opens, so the tests that type a
        // letter need the focus to be elsewhere first.
        return QTest::qWaitFor([this] { return !field->hasFocus(); });
    }

    QuickContractSearch *sheet() const { return launcher->sheet(); }

    bool sheetActive() const
    {
        // Without a sheet the result is false at once, with no waiting.
        return sheet() && QTest::qWaitFor([this] { return QGuiApplication::focusWindow() == sheet()->windowHandle(); });
    }

    int sheets() const
    {
        int shown = 0;
        // Hidden sheets are found too but add 0, so one that is closed and still waiting for its
        // deletion is not counted.
        for (const QuickContractSearch *search : window.findChildren<QuickContractSearch *>())
            shown += search->isVisible();
        return shown;
    }

    // Symbols in result order, read from the search and not from the view. A sheet must exist; a
    // test that needs the symbols after the sheet closes has to keep a copy.
    QStringList rows() const
    {
        QStringList symbols;
        for (const CatalogEntry &row : sheet()->search().results())
            symbols.append(row.instrument.symbol);
        return symbols;
    }

    // The rectangle is in the coordinates of the list's viewport, so clicks based on it must be
    // sent to the viewport, not to the list or the sheet.
    QRect rowRect(int row) const
    {
        QListView *list = sheet()->list();
        return list->visualRect(list->model()->index(row, 0));
    }

    CatalogStoreFixture catalogFixture;
    MarketStoreFixture market;
    MainContractsStore mainContracts{*market.preferences};
    std::unique_ptr<CatalogStore> catalog;
    // Declared after the stores, so it is destroyed before them, and the stores that the launcher
    // refers to outlive the window it sits on.
    QWidget window;
    // The layout in the constructor makes the field and the button children of the window, which
    // then deletes them.
    QLineEdit *field = new QLineEdit;
    QPushButton *button = new QPushButton(QStringLiteral("按钮"));
    int buttonPresses = 0;
    QStringList opened;
    QuickSearchLauncher *launcher;
};

} // namespace

class TestQuickSearchLauncher : public QObject
{
    Q_OBJECT

private slots:
    // The letter that opens the sheet must not be lost: it becomes the first character of the
    // query, and the window's own field stays empty.
    void typingOpensTheSheetWithTheKeyTyped()
    {
        Fixture f;
        QVERIFY(f.start());
        type(f.window, Qt::Key_A);
        QVERIFY(f.sheet());
        QVERIFY(f.sheetActive());
        QCOMPARE(f.sheet()->searchField()->text(), QStringLiteral("a"));
        QVERIFY(f.field->text().isEmpty());
        QCOMPARE(f.sheet()->size(), QSize(640, 460));
        // Titled as every secondary window, so the platform adds no name of its own.
        QCOMPARE(f.sheet()->windowTitle(), QStringLiteral("快速搜索 · Orvel Market"));
        type(*f.sheet(), Qt::Key_B);
        QCOMPARE(f.sheet()->searchField()->text(), QStringLiteral("ab"));

        // The window's keys open no second sheet.
        type(f.window, Qt::Key_J, Qt::ControlModifier);
        type(f.window, Qt::Key_C);
        QCOMPARE(f.sheets(), 1);
    }

    void aFieldBeingEditedTakesLettersButCtrlJStillOpens()
    {
        Fixture f;
        QVERIFY(f.start());
        f.field->setFocus();
        type(f.window, Qt::Key_X);
        QCOMPARE(f.field->text(), QStringLiteral("x"));
        QVERIFY(!f.sheet());
        type(f.window, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
        type(f.window, Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!f.sheet());
        // Read after the Shift and Alt variants instead of assumed to be "x", so the last
        // comparison covers what plain Ctrl+J does and nothing else.
        const QString typed = f.field->text();
        type(f.window, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(f.sheet());
        // Unlike a typed letter, the shortcut leaves no text in the query.
        QVERIFY(f.sheet()->searchField()->text().isEmpty());
        QCOMPARE(f.field->text(), typed);
    }

    void anotherSheetTakesTheLetters()
    {
        Fixture f;
        QVERIFY(f.start());
        // Declared after the fixture, so the dialog is destroyed first, while its parent window
        // still exists.
        QDialog other(&f.window);
        other.setWindowModality(Qt::WindowModal);
        auto *otherField = new QLineEdit(&other);
        QVERIFY(showActive(other));
        otherField->setFocus();
        type(other, Qt::Key_A);
        QCOMPARE(otherField->text(), QStringLiteral("a"));
        // Even sent to the window itself.
        type(f.window, Qt::Key_A);
        type(f.window, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(!f.sheet());
    }

    void upAndDownKeepTheHighlightOnTheRows()
    {
        Fixture f;
        QVERIFY(f.start());
        type(f.window, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(f.sheetActive());
        const int count = int(f.rows().size());
        // With at least three rows, the first, the last and a row between them are all different,
        // so stopping at either end can be told from not moving.
        QVERIFY(count > 2 && count <= 80);
        type(*f.sheet(), Qt::Key_Up);
        QCOMPARE(f.sheet()->search().selected(), 0);
        // Presses Down count + 1 times. With three rows that is four presses: two reach row 2, the
        // last one, and the other two must leave the highlight there.
        for (int i = 0; i <= count; ++i)
            type(*f.sheet(), Qt::Key_Down);
        QCOMPARE(f.sheet()->search().selected(), count - 1);
        // A new query starts at the top; Down over no rows stays at 0.
        QTest::keyClicks(f.sheet()->searchField(), QStringLiteral("zzz"));
        QCOMPARE(f.sheet()->search().selected(), 0);
        QVERIFY(f.sheet()->list()->isHidden());
        QCOMPARE(f.sheet()->emptyLine()->text(), QStringLiteral("未找到匹配品种"));
        type(*f.sheet(), Qt::Key_Down);
        QCOMPARE(f.sheet()->search().selected(), 0);

        // Return over no rows does nothing.
        type(*f.sheet(), Qt::Key_Return);
        // Runs a close that Return might have queued, so that finding the sheet afterwards means
        // none was asked for.
        settle();
        QVERIFY(f.sheet());
        QVERIFY(f.opened.isEmpty());

        type(*f.sheet(), Qt::Key_Escape);
        settle();
        QVERIFY(!f.sheet());
    }

    void returnShowsTheHighlightedRowInTheMainWindow()
    {
        Fixture f;
        QVERIFY(f.start());
        type(f.window, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(f.sheetActive());
        type(*f.sheet(), Qt::Key_Down);
        // Read before Return, because the search goes away with the sheet.
        const QString second = f.rows()[1];
        // The market must not have the instrument yet, or finding it after Return would not show
        // that choosing the row added it.
        QVERIFY(!known(f.market.store, second));
        type(*f.sheet(), Qt::Key_Return);
        settle();
        QCOMPARE(f.market.store.selected(), second);
        QVERIFY(known(f.market.store, second));
        QCOMPARE(f.opened, QStringList{"market"});
        QVERIFY(!f.sheet());
    }

    void aClickChoosesItsRowAndTheStarTogglesTheFavorite()
    {
        Fixture f;
        QVERIFY(f.start());
        type(f.window, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(f.sheetActive());
        // A copy, since the sheet is gone when the chosen symbol is compared at the end.
        const QStringList rows = f.rows();
        QWidget *viewport = f.sheet()->list()->viewport();

        const QRect first = f.rowRect(0);
        // The first click on the star adds the favorite and the second removes it. Neither may
        // choose the row, so the sheet stays and nothing is opened.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QuickSearchRowDelegate::starFrame(first).center());
        QVERIFY(f.market.store.favorites().contains(rows[0]));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QuickSearchRowDelegate::starFrame(first).center());
        QVERIFY(!f.market.store.favorites().contains(rows[0]));
        settle();
        QVERIFY(f.sheet());
        QVERIFY(f.opened.isEmpty());

        // Highlight on the first row, a click on the third.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, f.rowRect(2).center() - QPoint(100, 0));
        settle();
        QCOMPARE(f.market.store.selected(), rows[2]);
        QCOMPARE(f.opened, QStringList{"market"});
        QVERIFY(!f.sheet());
    }

    void theRowsFollowTheCatalogAsItLoads()
    {
        Fixture f(true);
        QVERIFY(f.start());
        type(f.window, Qt::Key_Z);
        QVERIFY(f.sheetActive());
        spin();
        QVERIFY(f.catalog->loading());
        // The text of the empty line depends on the catalog: it reports loading while the answer
        // is pending, and a failed match once the catalog is there.
        QCOMPARE(f.sheet()->emptyLine()->text(), QStringLiteral("目录加载中…"));

        // The highlight on the second of two rows…
        f.sheet()->searchField()->setText(QStringLiteral("sz000"));
        // The bundled entries can be searched while the remote answer is still pending.
        QCOMPARE(f.rows(), (QStringList{pingan.symbol, wuliangye.symbol}));
        type(*f.sheet(), Qt::Key_Down);
        QCOMPARE(f.sheet()->search().selected(), 1);
        // … stays on the list when the catalog comes back with one of them.
        f.catalogFixture.remote.answer(snapshot(
            f.catalogFixture.now.addDays(1),
            {{QStringLiteral("sh_a"), {entry(moutai.symbol, moutai.name)}},
             {QStringLiteral("sz_a"), {entry(pingan.symbol, pingan.name, QStringLiteral("深市 A 股"))}}}));
        QVERIFY(!f.catalog->loading());
        QCOMPARE(f.rows(), QStringList{pingan.symbol});
        // The highlight was on row 1 and one row is left, so it has to move to row 0.
        QCOMPARE(f.sheet()->search().selected(), 0);
        f.sheet()->searchField()->setText(QStringLiteral("zzz"));
        QCOMPARE(f.sheet()->emptyLine()->text(), QStringLiteral("未找到匹配品种"));
    }

    void aPressOnTheWindowClosesTheSheetAndStopsThere()
    {
        Fixture f;
        QVERIFY(f.start());
        type(f.window, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(f.sheetActive());
        CloseCounter counter;
        f.sheet()->installEventFilter(&counter);

        // Inside (on the footer): nothing.
        QTest::mouseClick(f.sheet()->windowHandle(), Qt::LeftButton, {}, QPoint(320, 450));
        settle();
        QCOMPARE(counter.closes, 0);

        // Two quick presses on the window, before anything queued runs: one close, no press
        // reaching the button.
        const QPointF onButton = f.button->mapTo(&f.window, f.button->rect().center());
        const QPointF global = f.window.mapToGlobal(onButton);
        // sendEvent() returns without running posted events, so the second press arrives while the
        // close from the first is still queued. The right button shows that this does not depend
        // on the left one.
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            QMouseEvent press(QEvent::MouseButtonPress, onButton, global, button, button, Qt::NoModifier);
            QApplication::sendEvent(f.window.windowHandle(), &press);
        }
        QCOMPARE(f.buttonPresses, 0);
        // Still 0 here: the press queues the close and does not carry it out on the spot.
        QCOMPARE(counter.closes, 0);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(counter.closes, 1);
        settle();
        QVERIFY(!f.sheet());
    }

    void aWindowKeptOnTopKeepsTheSheetAndOtherWindowsCloseIt()
    {
        Fixture f;
        QVERIFY(f.start());
        QWidget pinned;
        pinned.setWindowFlag(Qt::WindowStaysOnTopHint);
        pinned.resize(200, 200);
        pinned.show();
        QWidget other;
        other.resize(200, 200);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // Showing the two other windows can take the activation away, so the main window is made
        // active again before the shortcut is sent.
        QVERIFY(showActive(f.window));
        type(f.window, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(f.sheetActive());

        // The pinned window comes first because the click on the ordinary one ends the sheet.
        QTest::mouseClick(pinned.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
        settle();
        QVERIFY(f.sheet());
        QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
        settle();
        QVERIFY(!f.sheet());
    }

    void theApplicationTurningInactiveClosesTheSheet()
    {
        Fixture f;
        QVERIFY(f.start());
        type(f.window, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(f.sheetActive());
        // Emitted by hand while the real application state stays as it is, so the sheet has to
        // close on the signal and the state it carries.
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        settle();
        QVERIFY(!f.sheet());
    }
};

QTEST_MAIN(TestQuickSearchLauncher)
#include "tst_quicksearchlauncher.moc"
