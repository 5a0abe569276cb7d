/*
 * Checks that the menu bar popup fits screens of several sizes. The program's own main sets up the
 * screens before the application starts, and the first test function confirms that they are there.
 * Each test then opens a popup from a pointer position inside one screen's room and compares
 * frames, button positions and scrolling with that room. The rotation list is expanded each time,
 * so the content is tall.
 */
#include "../../menubar/ui/MenuBarFixture.h"
#include "ScreenRoom.h"
#include "SmallScreens.h"
#include "views/menubar/ui/MenuBarRotationBlock.h"
#include "views/menubar/ui/MenuBarSymbolPicker.h"
#include "views/shell/ui/MarketMenuBarScene.h"
#include "views/theme/ui/TerminalButton.h"

#include <QApplication>
#include <QCursor>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

namespace {

// The popup opened from a tray at `pointer` with the rotation running through ten favourites,
// the ticker on the first, `shown`; its rotation list expanded.
struct Popup : MenuBarFixture
{
    Popup(const QString &shown, bool failing, QPoint pointer)
    {
        QStringList symbols{shown};
        // Starts at 1 because sh600000 is itself used as the shown instrument; starting at 0 would
        // list it twice and leave fewer distinct favourites.
        for (int i = 1; i < 10; ++i)
            symbols << QStringLiteral("sh60000%1").arg(i);
        f.watch(symbols);
        f.store.setMenuBarVisible(true);
        f.store.setMenuBarRotates(true);
        // Just the shown instrument fails; the other nine stay as they are.
        if (failing)
            f.store.setFailedSymbols({shown});
        scene = std::make_unique<MarketMenuBarScene>(f.store, updates, environment(), false);
        // The pointer is moved before the toggle, because the popup is placed by it when it opens.
        QCursor::setPos(pointer);
        scene->togglePanel();
        // The content exists only once the popup is open, so the list is expanded last.
        content().rotationBlock()->row()->click();
    }

    QWidget &panel() const { return *scene->panel(); }
    MenuBarMarketView &content() const { return *scene->content(); }

    std::unique_ptr<MarketMenuBarScene> scene;
};

// Why the user cannot click `button` in the popup: it lies outside the room, or something else
// of the popup is under its middle. Empty when the click reaches it.
QString unreachable(const QWidget &panel, QWidget &button, const QRect &room)
{
    const QRect onScreen(button.mapToGlobal(QPoint(0, 0)), button.size());
    // The whole button has to lie within the room; one that is partly cut off counts as
    // unreachable.
    if (!button.isVisible() || !room.contains(onScreen))
        return QStringLiteral("%1 %2 not in %3")
            .arg(button.accessibleName(), QDebug::toString(onScreen), QDebug::toString(room));
    // childAt expects the panel's own coordinates and returns the innermost child there, so a
    // widget inside the button counts as the button too. Where there is no child it returns null,
    // reported as "nothing".
    QWidget *under = panel.childAt(panel.mapFromGlobal(onScreen.center()));
    if (under != &button && !button.isAncestorOf(under))
        return QStringLiteral("%1 under %2")
            .arg(button.accessibleName(), QString::fromLatin1(under ? under->metaObject()->className() : "nothing"));
    return {};
}

QPoint trayAt(const QRect &room, bool top)
{
    // Both points lie two pixels inside the edge. QRect::bottom() is top + height − 1, so in a
    // room 600 high the lower point is 597 below the top.
    return top ? QPoint(room.left() + 100, room.top() + 2) : QPoint(room.left() + 100, room.bottom() - 2);
}

} // namespace

class TestMenuBarPopupScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without the expected screens the tests below would measure the wrong rooms, so their
        // number and the primary one are checked first.
        QCOMPARE(QGuiApplication::screens().size(), 4);
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), SmallScreens::small);
    }

    void thePopupItsButtonsAndThePickersListStayOnTheScreen_data()
    {
        QTest::addColumn<QRect>("room");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("failing");
        QTest::addColumn<bool>("trayAtTop");
        // On both sizes an ordinary share is opened from the top and a failing US stock from the
        // bottom, so the popup is tried in both directions and with differing content.
        QTest::newRow("1024x600, A-share, tray at the top") << SmallScreens::small << "sh600000" << false << true;
        QTest::newRow("1024x600, US stock failing, tray at the bottom")
            << SmallScreens::small << "gb_aapl" << true << false;
        QTest::newRow("1366x768, A-share, tray at the top") << SmallScreens::laptop << "sh600000" << false << true;
        QTest::newRow("1366x768, US stock failing, tray at the bottom")
            << SmallScreens::laptop << "gb_aapl" << true << false;
    }

    void thePopupItsButtonsAndThePickersListStayOnTheScreen()
    {
        QFETCH(QRect, room);
        QFETCH(QString, shown);
        QFETCH(bool, failing);
        QFETCH(bool, trayAtTop);
        Popup p(shown, failing, trayAt(room, trayAtTop));
        QWidget &panel = p.panel();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Placement may settle after the window is exposed, so the frame is polled. The buttons
        // are checked after that, when their positions are final.
        QTRY_VERIFY2(room.contains(panel.frameGeometry()), qPrintable(frameAgainst(panel, room)));
        MenuBarSymbolPicker &picker = *p.content().picker();
        for (QWidget *button : {static_cast<QWidget *>(p.content().openMarket()),
                                static_cast<QWidget *>(p.content().quitButton()),
                                static_cast<QWidget *>(picker.button())}) {
            const QString why = unreachable(panel, *button, room);
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }

        QTest::mouseClick(picker.button(), Qt::LeftButton);
        QWidget *list = picker.choices();
        QVERIFY(list);
        QVERIFY(QTest::qWaitForWindowExposed(list));
        // The list is a window of its own, so the popup fitting the room says nothing about it.
        QVERIFY2(room.contains(list->frameGeometry()), qPrintable(frameAgainst(*list, room)));
        list->close();
    }

    // What does not fit scrolls: from the instrument's name at the top to the end of the
    // rotation list.
    void onASmallScreenTheContentScrolls()
    {
        Popup p(QStringLiteral("gb_aapl"), true, trayAt(SmallScreens::small, true));
        QVERIFY(QTest::qWaitForWindowExposed(&p.panel()));
        QScrollArea &sections = *p.content().sections();
        QScrollBar &bar = *sections.verticalScrollBar();
        // The scroll bar appears once the layout has settled; the positions below mean nothing
        // before that.
        QTRY_VERIFY(bar.isVisible());
        const auto inView = [&sections](const QWidget &part) {
            // Mapped to the viewport, so the result changes with scrolling. A part counts as in
            // view when all of it is inside.
            const QRect at(part.mapTo(sections.viewport(), QPoint(0, 0)), part.size());
            return sections.viewport()->rect().contains(at);
        };
        QVERIFY(inView(*p.content().title()));
        // The title and the rotation list must not fit together: at the top just the title is
        // whole, at the end just the list.
        QVERIFY(!inView(*p.content().rotationBlock()));
        bar.setValue(bar.maximum());
        QVERIFY(inView(*p.content().rotationBlock()));
        QVERIFY(!inView(*p.content().title()));
    }

    // Where the screen has room, everything shows whole and nothing scrolls.
    void onALargeScreenNothingScrolls()
    {
        Popup p(QStringLiteral("gb_aapl"), true, trayAt(SmallScreens::large, true));
        QVERIFY(QTest::qWaitForWindowExposed(&p.panel()));
        QScrollArea &sections = *p.content().sections();
        // The scroll area has to reach the full preferred height of its content, which leaves
        // nothing to scroll.
        QTRY_COMPARE(sections.height(), sections.widget()->sizeHint().height());
        QVERIFY(!sections.verticalScrollBar()->isVisible());
        QCOMPARE(p.content().height(), p.content().sizeHint().height());
        QVERIFY(SmallScreens::large.contains(p.panel().frameGeometry()));
    }
};

int main(int argc, char **argv)
{
    // Must come before the application object, since Qt sets up its platform and screens while
    // constructing it. This is why the program has its own main instead of QTEST_MAIN.
    SmallScreens::use();
    QApplication app(argc, argv);
    TestMenuBarPopupScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_menubarpopupscreens.moc"
