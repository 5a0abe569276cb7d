/*
 * Runs the tray popup as a whole, with real clicks and keys, and checks both what it shows and
 * what it writes to the store. The header, summary and chart panel follow the ticker's instrument,
 * the rotation block ticks favourites in and out, and the picker fixes one symbol and ends the
 * rotation. Each case fills the store, calls show(), acts on a part of the view and compares.
 * Widgets that are replaced are deleted later through the event loop, so several cases send the
 * deferred deletions before checking that they are gone.
 */
#include "CheckBoxShown.h"
#include "MenuBarFixture.h"
#include "QuoteBuilders.h"
#include "HoverToolTip.h"
#include "market/theme/Palette.h"
#include "stores/monitor/ComparisonChartStore.h"
#include "views/instrument/ui/InstrumentFavoriteButton.h"
#include "views/instrument/ui/USExtendedButton.h"
#include "views/menubar/MenuBarPopover.h"
#include "views/menubar/ui/MenuBarIntradayPanel.h"
#include "views/menubar/ui/MenuBarMarketView.h"
#include "views/menubar/ui/MenuBarPickerList.h"
#include "views/menubar/ui/MenuBarRotationBlock.h"
#include "views/menubar/ui/MenuBarRotationList.h"
#include "views/menubar/ui/MenuBarSymbolPicker.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/QuoteSummary.h"
#include "views/theme/ui/ShortcutHint.h"
#include "views/theme/ui/TerminalActionButton.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/updates/AppUpdates.h"

#include <QApplication>
#include <QCheckBox>
#include <QListView>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <memory>

namespace {

// Adds the view under test to the fixture. It starts with rotation on, because most cases need the
// rotation block visible.
struct View : MenuBarFixture
{
    View() { f.store.setMenuBarRotates(true); }

    // Builds a new view from the store's present state and shows it, so favourites and selection
    // are normally set before this call. The reference stays good as long as this object, or until
    // show() is called again.
    MenuBarMarketView &show()
    {
        MenuBarEnvironment shown = environment();
        // The cases check the release variant, so this is set explicitly rather than left to the
        // environment's default.
        shown.development = false;
        view = std::make_unique<MenuBarMarketView>(f.store, updates, shown);
        // Whole, as in the popup on a large screen: a window's first size is held to two
        // thirds of its screen.
        view->resize(view->sizeHint());
        view->show();
        return *view;
    }

    std::unique_ptr<MenuBarMarketView> view;
};

// Accepts nullptr, so a missing widget fails a check instead of crashing it.
bool shown(const QWidget *widget)
{
    return widget && widget->isVisible();
}

// A click in the middle of a row, scrolled into view first.
void clickRow(QListView &list, int row)
{
    const QModelIndex index = list.model()->index(row, 0);
    list.scrollTo(index);
    const QRect at = list.visualRect(index);
    // A click outside the viewport would miss the row. A failed check here leaves only this
    // helper, so the calling case runs on but is still marked as failed.
    QVERIFY(list.viewport()->rect().contains(at));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at.center());
}

bool ticked(const QListView &list, int row)
{
    // Reads the tick from the model rather than from a widget, so it also works for rows that are
    // out of view.
    return list.model()->index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
}

// Favourites sz000000 … in order, `count` of them.
QStringList manyFavorites(int count)
{
    // The number is padded to six digits with zeros: 0 gives sz000000 and 1500 gives sz001500. A
    // symbol's row is therefore the same as its number.
    QStringList symbols;
    for (int i = 0; i < count; ++i)
        symbols << QStringLiteral("sz%1").arg(i, 6, 10, QLatin1Char('0'));
    return symbols;
}

// What a list of rows may hold beside the rows in view: its viewport, scroll bars and their
// frames.
constexpr qsizetype listParts = 12;

} // namespace

class TestMenuBarMarketView : public QObject
{
    Q_OBJECT

private slots:
    // Set once before any view is made, so that every case draws with the terminal colours.
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void withoutAnInstrumentOnlyTheControlsRemain()
    {
        View v;
        // The selection matches no instrument and there are no favourites, so the ticker has
        // nothing to show.
        v.f.store.setSelected(QStringLiteral("nothing"));
        MenuBarMarketView &view = v.show();
        QCOMPARE(view.width(), 420);
        QCOMPARE(view.title()->text(), QStringLiteral("Orvel Market"));
        QCOMPARE(view.code()->text(), QString());
        // These parts are not merely hidden but absent, so code using them has to allow for
        // nullptr. With a stock, as in the next case, they exist.
        QVERIFY(!view.actions() && !view.usButton() && !view.intradayPanel());
        QCOMPARE(view.summary()->fields().change, QStringLiteral("—"));
        QCOMPARE(view.stamp()->text(), QStringLiteral("等待行情…"));
        QVERIFY(!view.failure()->isVisible());
        QVERIFY(shown(view.rotationBlock()));
        QVERIFY(shown(view.picker()));
        // The store's flag follows the view being shown and hidden, as the end of this case
        // confirms.
        QVERIFY(v.f.store.menuBarPopoverVisible());
        view.hide();
        QVERIFY(!v.f.store.menuBarPopoverVisible());
    }

    void aStockShowsItsQuoteAndChart()
    {
        View v;
        v.f.watch({"sh600519"});
        MenuBarMarketView &view = v.show();
        // The watched instrument has no separate name here, so the title is the symbol itself and
        // the code line is the symbol in capitals.
        QCOMPARE(view.title()->text(), QStringLiteral("sh600519"));
        QCOMPARE(view.code()->text(), QStringLiteral("SH600519"));
        QVERIFY(shown(view.actions()));
        QVERIFY(view.actions()->findChild<InstrumentFavoriteButton *>()->isVisible());
        // For a mainland stock the extended-hours button exists but is not visible.
        QVERIFY(!view.usButton()->isVisible());
        QVERIFY(shown(view.intradayPanel()));
        QCOMPARE(view.intradayPanel()->height(), 250);
        QCOMPARE(view.reference()->text(), QStringLiteral("较昨收"));
        QCOMPARE(view.status()->text(), QStringLiteral("1 秒刷新"));
        QCOMPARE(view.stamp()->text(), QStringLiteral("等待行情…"));

        Quote quote = quoteAt(QStringLiteral("sh600519"), QStringLiteral("2024-05-08 10:00:00"), 105);
        // The change is measured from this previous price: (105 - 100) / 100 = +5.00%, which is a
        // rise and so red.
        quote.previous = 100;
        v.f.store.setQuotes({{quote.symbol, quote}});
        const QuoteSummary::Fields &fields = view.summary()->fields();
        QCOMPARE(fields.change, QStringLiteral("+5.00%"));
        QCOMPARE(fields.last, std::optional(105.0));
        QCOMPARE(fields.colour, Palette::red());
        QCOMPARE(fields.changeSize, 28);
        QCOMPARE(fields.priceSize, 14);
        QVERIFY(!fields.stacked);
        QCOMPARE(view.stamp()->text(), QStringLiteral("2024-05-08 10:00:00"));

        // Failure is reported per symbol, so the line appears when the symbol shown is among the
        // failed ones.
        v.f.store.setFailedSymbols({QStringLiteral("sh600519")});
        QVERIFY(view.failure()->isVisible());
        QCOMPARE(view.failure()->text(), QStringLiteral("更新失败，正在重新获取"));
        QCOMPARE(view.failure()->palette().color(QPalette::WindowText), Palette::orange());
    }

    void aUSStockShowsItsExtendedHoursButton()
    {
        View v;
        v.f.watch({"gb_aapl"});
        MenuBarMarketView &view = v.show();
        // isHidden() asks only whether the button itself was hidden, whatever the state of its
        // parents.
        QVERIFY(view.usButton() && !view.usButton()->isHidden());
    }

    // A new ticker instrument gets a new panel, chart store and token.
    void anotherInstrumentGetsANewPanel()
    {
        View v;
        v.f.watch({"sh600519", "sz000001"});
        // Puts the rotation on its first favourite. The later call with steadyIn(10) moves it to
        // the second.
        v.f.store.advanceMenuBar(v.fake.steadyIn(0));
        MenuBarMarketView &view = v.show();
        // A guarded pointer, because the panel is expected to be deleted while the case still
        // holds it.
        QPointer<MenuBarIntradayPanel> first = view.intradayPanel();
        // Copied now, since the first panel can no longer be asked once it has been deleted.
        const QUuid token = first->activeToken();
        view.hide();
        v.f.store.advanceMenuBar(v.fake.steadyIn(10));
        view.show();
        // Replaced panels are deleted through the event loop. Without this the first one could
        // still exist when it is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QCOMPARE(view.intradayPanel()->chart().instrument().symbol, QStringLiteral("sz000001"));
        QVERIFY(view.intradayPanel()->activeToken() != token);
        // Only the new token is registered: the old panel has taken its own entry away.
        QCOMPARE(v.f.activeCharts().keys(), QList<QUuid>{view.intradayPanel()->activeToken()});
    }

    // The star removes the favourite shown: the header is replaced under the click.
    void theStarRemovingTheShownFavouriteReplacesTheHeader()
    {
        View v;
        v.f.watch({"sh600519", "sz000001"});
        MenuBarMarketView &view = v.show();
        // Guarded, because the click below replaces the header that holds the clicked button.
        QPointer<QWidget> actions = view.actions();
        QTest::mouseClick(actions->findChild<InstrumentFavoriteButton *>(), Qt::LeftButton);
        QVERIFY(!v.f.store.favorites().contains(QStringLiteral("sh600519")));
        // Hidden at once but still alive: the star sits inside this header and is still handling
        // its click, so deleting the header immediately would destroy the button under its own
        // handler.
        QVERIFY(actions && !actions->isVisible());
        QCOMPARE(view.title()->text(), QStringLiteral("sz000001"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only when the deferred deletions are carried out does the old header go.
        QVERIFY(!actions);
    }

    void rotationWithNoFavourites()
    {
        View v;
        MenuBarMarketView &view = v.show();
        MenuBarRotationBlock &block = *view.rotationBlock();
        // The first number is how many favourites take part in the rotation, the second how many
        // there are.
        QCOMPARE(block.count()->text(), QStringLiteral("轮播标的（0/0）"));
        QVERIFY(!block.list()->isVisible());
        // The block starts folded. The state is also spoken through the row's accessible
        // description, which changes with each click.
        QCOMPARE(block.row()->accessibleDescription(), QStringLiteral("已收起"));
        block.row()->click();
        QCOMPARE(block.row()->accessibleDescription(), QStringLiteral("已展开"));
        // With no rows the unfolded list takes no height, and the two hints stand in its place.
        QCOMPARE(block.list()->height(), 0);
        QVERIFY(block.noFavorites()->isVisible());
        QVERIFY(block.noneRotating()->isVisible());
    }

    void rotationChecksWriteTheExclusions()
    {
        View v;
        v.f.watch({"sh600519", "sz000001", "sh600036", "sh601318"});
        MenuBarMarketView &view = v.show();
        MenuBarRotationBlock &block = *view.rotationBlock();
        block.row()->click();
        MenuBarRotationList &list = *block.list();
        // Four rows of 28 pixels make 112, so the list is just as high as its content.
        QCOMPARE(list.height(), 112);
        QCOMPARE(list.model()->rowCount(), 4);
        // Rows keep the order of the favourites.
        QCOMPARE(list.model()->index(3, 0).data().toString(), QStringLiteral("sh601318"));
        QVERIFY(!block.noFavorites()->isVisible() && !block.noneRotating()->isVisible());
        QCOMPARE(block.count()->text(), QStringLiteral("轮播标的（4/4）"));

        v.f.reset();
        clickRow(list, 1);
        // The store keeps the symbols left out, not those ticked. Unticking one of four therefore
        // writes one symbol and the count drops to 3/4.
        QCOMPARE(v.f.store.menuBarExcluded(), QSet<QString>{"sz000001"});
        QCOMPARE(v.f.writes, QStringList{"menuBarExcluded"});
        QCOMPARE(block.count()->text(), QStringLiteral("轮播标的（3/4）"));
        QVERIFY(!ticked(list, 1));

        QTest::mouseClick(static_cast<QWidget *>(block.selectNone()), Qt::LeftButton);
        QVERIFY(block.noneRotating()->isVisible());
        QVERIFY(!ticked(list, 0));
        QTest::mouseClick(static_cast<QWidget *>(block.selectAll()), Qt::LeftButton);
        // Selecting all simply empties the exclusions, which also ticks the row that was unticked
        // by hand.
        QVERIFY(v.f.store.menuBarExcluded().isEmpty());
        QVERIFY(ticked(list, 1));

        // The favourites change while the list is open. Six rows would need 6 * 28 = 168 pixels,
        // but the height stops at 150 and the rest is reached by scrolling.
        v.f.watch({"sh600519", "sz000001", "sh600036", "sh601318", "sz000002", "sz000858"});
        QCOMPARE(list.height(), 150);
        QCOMPARE(list.model()->rowCount(), 6);
    }

    void theRotationListKeepsItsKeyboardRow_data()
    {
        // Each row is the list of favourites after the change. The case itself starts from four
        // with sz000001 at row 1, which ends up at row 0, 1 and 2 in turn, so keeping the row
        // number alone would not pass.
        QTest::addColumn<QStringList>("favourites");
        QTest::newRow("one before it removed") << QStringList{"sz000001", "sh600036", "sh601318"};
        QTest::newRow("one added") << QStringList{"sh600519", "sz000001", "sh600036", "sh601318", "sz000002"};
        QTest::newRow("reordered") << QStringList{"sh601318", "sh600036", "sz000001", "sh600519"};
    }

    // The favourites change in another window: the row the keyboard is on stays current, and
    // the next Space ticks it.
    void theRotationListKeepsItsKeyboardRow()
    {
        QFETCH(QStringList, favourites);
        View v;
        v.f.watch({"sh600519", "sz000001", "sh600036", "sh601318"});
        MenuBarMarketView &view = v.show();
        view.activateWindow();
        // Key events and focus need an active window, so the case waits for it before using the
        // keyboard.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        MenuBarRotationBlock &block = *view.rotationBlock();
        block.row()->click();
        MenuBarRotationList &list = *block.list();
        // Focused, the list's keyboard is on its first row.
        list.setFocus();
        // From the first row one step down leads to sz000001, the symbol followed through the
        // change.
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(list.currentIndex().data().toString(), QStringLiteral("sz000001"));

        v.f.watch(favourites);
        QCOMPARE(list.model()->rowCount(), favourites.size());
        // The current row is found again by its symbol: with the first favourite gone, for
        // example, it moves from row 1 to row 0.
        QCOMPARE(list.currentIndex().row(), favourites.indexOf("sz000001"));
        // Sent to whichever widget has the focus rather than to the list, so the case also fails
        // if the change of rows took the focus away.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(v.f.store.menuBarExcluded(), QSet<QString>{"sz000001"});
        QVERIFY(!ticked(list, favourites.indexOf("sz000001")));
    }

    void theRotationSwitchShowsItsBox_data()
    {
        // Both states are tried, since the box has to be visible whether it is checked or not.
        QTest::addColumn<bool>("rotates");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void theRotationSwitchShowsItsBox()
    {
        QFETCH(bool, rotates);
        View v;
        v.f.store.setMenuBarRotates(rotates);
        MenuBarMarketView &view = v.show();
        // Waits for the window to be exposed before the box's edge is examined.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCheckBox *box = view.rotationToggle();
        QCOMPARE(box->isChecked(), rotates);
        const CheckBoxEdge edge = checkBoxEdge(*box);
        // On failure the message gives the edge's own description instead of a bare false.
        QVERIFY2(edge.visible(), qPrintable(edge.text()));
    }

    void thePickerFixesTheTickerAndEndsTheRotation()
    {
        View v;
        v.f.watch({"sh600519", "sz000001"});
        MenuBarMarketView &view = v.show();
        MenuBarSymbolPicker &picker = *view.picker();
        // No symbol has been fixed yet, so the button reads "follow the current instrument".
        QCOMPARE(picker.title()->text(), QStringLiteral("跟随当前品种"));
        QTest::mouseClick(picker.button(), Qt::LeftButton);
        QWidget *choices = picker.choices();
        QVERIFY(shown(choices));
        QCOMPARE(choices->width(), 300);
        // The expected height comes from the same function for the number of instruments. The
        // fixed cap is checked separately in longListsHoldOnlyTheRowsInView.
        QCOMPARE(choices->height(), MenuBarPopover::pickerHeight(v.f.store.availableInstruments().size()));
        // Beside the button, left edges aligned (within the window system's frame): below it
        // where the screen has room, else above it.
        const QRect button(picker.button()->mapToGlobal(QPoint(0, 0)), picker.button()->size());
        // The frame is used for the vertical position and for staying on the screen, while the
        // left edge below is compared from the content, with 2 pixels of tolerance.
        const QRect list = choices->frameGeometry();
        const QRect room = view.screen()->availableGeometry();
        QVERIFY(room.contains(list));
        QVERIFY(qAbs(choices->mapToGlobal(QPoint(0, 0)).x() - button.left()) <= 2);
        // Works out from the actual screen which side is expected, so the case holds on small and
        // large screens alike.
        if (button.bottom() + list.height() <= room.bottom())
            QVERIFY(list.top() > button.bottom());
        else
            QVERIFY(list.bottom() < button.top());
        MenuBarPickerList &rows = *choices->findChild<MenuBarPickerList *>();
        // One row more than there are instruments: row 0 is the choice to follow the current one.
        QCOMPARE(rows.model()->rowCount(), int(v.f.store.availableInstruments().size()) + 1);
        QCOMPARE(hoverToolTip(*rows.viewport(), rows.visualRect(rows.model()->index(0, 0)).center()),
                 literalToolTip(QStringLiteral("跟随当前品种")));

        v.f.reset();
        // Row 0 follows, row 1 is sh600519 and row 2 is sz000001.
        clickRow(rows, 2);
        // The order is part of the check: rotation is switched off before the fixed symbol is
        // written.
        QCOMPARE(v.f.writes, (QStringList{"menuBarRotates", "menuBarSymbol"}));
        QCOMPARE(v.f.store.menuBarSymbol(), QStringLiteral("sz000001"));
        QVERIFY(!view.rotationToggle()->isChecked());
        QVERIFY(!view.rotationBlock()->isVisible());
        // The popup closes at once but is deleted later, so the picker still returns it until the
        // deferred deletions below are sent.
        QVERIFY(!choices->isVisible());
        QCOMPARE(picker.title()->text(), QStringLiteral("sz000001 · SZ000001"));
        QCOMPARE(view.title()->text(), QStringLiteral("sz000001"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!picker.choices());

        // Rotation can be switched on again after a symbol was fixed, and the block returns with
        // it.
        view.rotationToggle()->click();
        QVERIFY(v.f.store.menuBarRotates());
        QVERIFY(view.rotationBlock()->isVisible());
    }

    // Thousands of favourites: both lists make what is in view, not a widget per favourite.
    void longListsHoldOnlyTheRowsInView()
    {
        View v;
        v.f.watch(manyFavorites(2000));
        MenuBarMarketView &view = v.show();
        view.rotationBlock()->row()->click();
        QWidget *rotation = view.rotationBlock()->list();
        QCOMPARE(rotation->height(), 150);
        // 150 / 28 is 5 in whole numbers, plus 1 for a row cut off at the edge and 12 for the
        // list's own parts: at most 18 widgets for 2000 favourites.
        QVERIFY2(rotation->findChildren<QWidget *>().size() <= 150 / 28 + 1 + listParts,
                 qPrintable(QString::number(rotation->findChildren<QWidget *>().size())));

        QTest::mouseClick(view.picker()->button(), Qt::LeftButton);
        QWidget *choices = view.picker()->choices();
        QVERIFY(shown(choices));
        // The popup's height stops at 360 pixels however many instruments there are.
        QCOMPARE(choices->height(), 360);
        // The same bound with rows of 32 pixels: 360 / 32 = 11, plus 1, plus 12, so at most 24
        // widgets.
        QVERIFY2(choices->findChildren<QWidget *>().size() <= 360 / 32 + 1 + listParts,
                 qPrintable(QString::number(choices->findChildren<QWidget *>().size())));
        choices->close();
    }

    // A row far down either list, scrolled into view, still ticks and chooses.
    void rowsScrolledIntoViewStillWork()
    {
        View v;
        const QStringList symbols = manyFavorites(2000);
        v.f.watch(symbols);
        MenuBarMarketView &view = v.show();
        MenuBarRotationBlock &block = *view.rotationBlock();
        block.row()->click();
        MenuBarRotationList &list = *block.list();
        // Scrolls to row 1500, which is sz001500, and unticks it. The store must then exclude that
        // very symbol, not one counted from the top of the visible rows.
        clickRow(list, 1500);
        QCOMPARE(v.f.store.menuBarExcluded(), QSet<QString>{symbols[1500]});
        QVERIFY(!ticked(list, 1500));
        QCOMPARE(block.count()->text(), QStringLiteral("轮播标的（1999/2000）"));
        // A second click on the same row takes the exclusion back.
        clickRow(list, 1500);
        QVERIFY(v.f.store.menuBarExcluded().isEmpty());
        QVERIFY(ticked(list, 1500));

        QTest::mouseClick(view.picker()->button(), Qt::LeftButton);
        // Guarded, because choosing a row closes the popup and leads to its deletion.
        QPointer<QWidget> choices = view.picker()->choices();
        MenuBarPickerList &rows = *choices->findChild<MenuBarPickerList *>();
        // After "跟随当前品种".
        clickRow(rows, 1801);
        // Row 1801 is favourite 1800, since the follow row takes row 0.
        QCOMPARE(v.f.store.menuBarSymbol(), symbols[1800]);
        QVERIFY(!v.f.store.menuBarRotates());
        QVERIFY(!choices->isVisible());
    }

    void quitAndOpeningTheMainWindow()
    {
        View v;
        MenuBarMarketView &view = v.show();
        QCOMPARE(view.quitButton()->toolTip(), QStringLiteral("退出应用 · Ctrl+Q"));
        // An action button like "打开行情窗口", with its key cap.
        QVERIFY(qobject_cast<TerminalActionButton *>(view.quitButton()));
        QCOMPARE(view.quitButton()->accessibleName(), QStringLiteral("退出 Orvel Market"));
        const auto *keys = view.quitButton()->findChild<ShortcutHint *>();
        QVERIFY(keys && keys->isVisible());
        QCOMPARE(keys->keys(), QStringLiteral("Ctrl+Q"));
        // A shortcut is only delivered to an active window, so the key press has to wait for it.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTest::keyClick(&view, Qt::Key_Q, Qt::ControlModifier);
        // The fixture's quit only counts, so the shortcut and the button can both be tried in one
        // run.
        QCOMPARE(v.quits, 1);
        QTest::mouseClick(view.quitButton(), Qt::LeftButton);
        QCOMPARE(v.quits, 2);
        QTest::mouseClick(view.openMarket(), Qt::LeftButton);
        // The view asks for the window by its id, and the fixture records the request instead of
        // opening anything.
        QCOMPARE(v.opened, QStringList{"market"});
    }
};

QTEST_MAIN(TestMenuBarMarketView)
#include "tst_menubarmarketview.moc"
