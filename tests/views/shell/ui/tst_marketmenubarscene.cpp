/*
 * Drives MarketMenuBarScene, the tray item and its popup, over a store that the test controls.
 * Changes go in through the store, the scene's own calls or clicks on the popup's widgets, and the
 * effects are read back from the icon, the panel, the recorded writes and the recorded window
 * openings and quits. The popup's content exists from an opening to the next closing, so pointers
 * into it must be fetched again after each opening. Some tests also watch the application-wide
 * setting for quitting with the last window.
 */
#include "../../menubar/ui/MenuBarFixture.h"
#include "ScreenRoom.h"
#include "views/instrument/ui/ProductComparisonButton.h"
#include "views/instrument/ui/USExtendedButton.h"
#include "views/menubar/MenuBarQuoteLabel.h"
#include "views/menubar/ui/MenuBarIntradayPanel.h"
#include "views/menubar/ui/MenuBarRotationBlock.h"
#include "views/menubar/ui/MenuBarSymbolPicker.h"
#include "views/shell/ui/MarketMenuBarScene.h"
#include "views/theme/LiteralText.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/updates/AppUpdates.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTest>

namespace {

// A scene over a store whose loads and sleeps wait for the test; windows it opens and quits
// are recorded.
struct Scene : MenuBarFixture
{
    // The setting is stored before the scene is made, so the scene starts from it instead of
    // seeing a change.
    explicit Scene(bool trayAvailable = false, bool visible = true)
    {
        f.store.setMenuBarVisible(visible);
        scene = std::make_unique<MarketMenuBarScene>(f.store, updates, environment(), trayAvailable);
    }

    // A member of the derived struct, so the scene is destroyed before the store and the updates
    // in the base that it refers to.
    std::unique_ptr<MarketMenuBarScene> scene;
};

// Deletes at once what was passed to deleteLater. A test function does not return to an event loop
// between its steps, so such objects would otherwise still be alive at the next check. The null
// receiver covers all objects.
void deleteRetired()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestMarketMenuBarScene : public QObject
{
    Q_OBJECT

private slots:
    void theItemIsPresentExactlyWhileTheSettingIsOn()
    {
        Scene s;
        MarketStoreFixture &f = s.f;
        const MarketMenuBarScene &scene = *s.scene;
        // The scene was told that no tray is available, and the icon still follows the setting.
        QVERIFY(scene.trayIcon().isVisible());
        QVERIFY(!scene.trayIcon().icon().isNull());

        f.store.setMenuBarVisible(false);
        QVERIFY(!scene.trayIcon().isVisible());
        f.store.setMenuBarVisible(true);
        QVERIFY(scene.trayIcon().isVisible());
    }

    void aRemovalByThePlatformIsWrittenOnce()
    {
        Scene s;
        MarketStoreFixture &f = s.f;
        MarketMenuBarScene &scene = *s.scene;
        // Leaves out what the setup recorded, so the list below holds just the effect of the
        // removal.
        f.reset();

        scene.insertionChanged(false);
        QVERIFY(!f.store.menuBarVisible());
        QVERIFY(!scene.trayIcon().isVisible());
        QCOMPARE(f.writes, QStringList{"menuBarVisible"});
        // Reporting the same removal again finds the setting already off: neither a second write
        // nor a second signal may follow.
        scene.insertionChanged(false);
        QCOMPARE(f.writes, QStringList{"menuBarVisible"});
        QCOMPARE(f.signalCounts().value(QStringLiteral("menuBarVisibleChanged")), 1);
    }

    void theTooltipFollowsTheShownInstrument()
    {
        Scene s;
        MarketStoreFixture &f = s.f;
        f.store.setSelected(QStringLiteral("nothing"));
        const MarketMenuBarScene &scene = *s.scene;
        // Nothing is watched and the selection is unknown, so the tooltip falls back to the
        // application's name and a dash.
        QCOMPARE(scene.trayIcon().toolTip(), literalToolTip(QStringLiteral("ORVEL —")));

        f.watch({"sh600519"});
        f.store.setFailedSymbols({QStringLiteral("sh600519")});
        QCOMPARE(scene.trayIcon().toolTip(), literalToolTip(QStringLiteral("sh600519 ! —")));
        // A name from the network shows as written.
        Quote quote;
        quote.symbol = QStringLiteral("sh600519");
        quote.name = QStringLiteral("<b>A&B</b>");
        // The failure set above still stands, so the mark stays when the name arrives; the quote
        // has no price, so the dash stays too. Qt shows a tooltip that looks like markup as rich
        // text, which is why the expected text goes through literalToolTip.
        f.store.setQuotes({{quote.symbol, quote}});
        QCOMPARE(scene.trayIcon().toolTip(), literalToolTip(QStringLiteral("<b>A&B</b> ! —")));
    }

    // The title image heads the popup, in white, and follows the ticker.
    void thePopupStartsWithTheTitleImage()
    {
        Scene s;
        MarketStoreFixture &f = s.f;
        f.watch({"sh600519"});
        MarketMenuBarScene &scene = *s.scene;
        // The title line does not exist until the first opening.
        QVERIFY(!scene.titleLine());
        scene.togglePanel();
        QVERIFY(scene.panel()->isVisible());
        const QLabel *line = scene.titleLine();
        QVERIFY(line && line->isVisible());
        // Measured in device-independent units, so the comparison also holds on a scaled screen.
        QCOMPARE(line->pixmap().deviceIndependentSize().width(),
                 MenuBarQuoteLabel::width(QStringLiteral("sh600519"), false));
        const QImage image = line->pixmap().toImage();
        int white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Pixels at the edge of the letters are partly transparent. Those at least half
                // opaque must be near white, with 250 instead of 255 leaving room for rounding.
                if (pixel.alpha() >= 128)
                    QVERIFY(pixel.red() >= 250 && pixel.green() >= 250 && pixel.blue() >= 250);
                white += pixel == QColor(Qt::white);
            }
        // An image with nothing drawn would pass the loop above, so at least one fully opaque
        // white pixel is required.
        QVERIFY(white > 0);
        // Nothing of the panel stands above it.
        for (const QWidget *child : scene.panel()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY(child == line || child->y() >= line->geometry().bottom());

        Quote quote;
        quote.symbol = QStringLiteral("sh600519");
        quote.name = QStringLiteral("贵州茅台");
        // The popup stays open here: the same label must take a new pixmap as wide as the new
        // name.
        f.store.setQuotes({{quote.symbol, quote}});
        QCOMPARE(line->pixmap().deviceIndependentSize().width(),
                 MenuBarQuoteLabel::width(QStringLiteral("贵州茅台"), false));
        scene.togglePanel();
        QVERIFY(!scene.panel()->isVisible());
    }

    // Each opening starts afresh: the list collapsed, the picker closed, a new chart and token;
    // the rotation holds still only while the popup is open.
    void thePopupsContentIsMadeAtEachOpeningAndGoesAtClosing()
    {
        Scene s;
        MarketStoreFixture &f = s.f;
        f.watch({"sh600519", "sz000001"});
        f.store.advanceMenuBar(s.fake.steadyIn(0));
        MarketMenuBarScene &scene = *s.scene;
        scene.togglePanel();
        // The guarded pointer turns null when the content is deleted, which is how the test sees
        // it go.
        QPointer<MenuBarMarketView> first = scene.content();
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->width(), 420);
        QVERIFY(f.store.menuBarPopoverVisible());
        QCOMPARE(f.activeCharts().size(), 1);
        const QUuid firstToken = f.activeCharts().keys().first();
        // The test has delivered no chart data, so the panel's body is still the placeholder,
        // recognised by its class name.
        QVERIFY(first->intradayPanel()->body()->inherits("ChartPlaceholder"));
        // Expands the list and opens the picker, so that the second opening can show that neither
        // state is carried over.
        first->rotationBlock()->row()->click();
        QVERIFY(first->rotationBlock()->expanded());
        first->picker()->button()->click();
        QVERIFY(first->picker()->choices());

        // An advance while the popup is open leaves the ticker on the first favourite; the one
        // after closing moves it to sz000001.
        f.store.advanceMenuBar(s.fake.steadyIn(60));
        QCOMPARE(f.store.menuBarInstrument()->symbol, QStringLiteral("sh600519"));

        // Hides the panel directly instead of calling togglePanel, so the clean-up has to hang on
        // the hiding itself. The store's popover flag and the active chart are released at once,
        // before the widgets are deleted.
        scene.panel()->hide();
        QVERIFY(!f.store.menuBarPopoverVisible());
        QVERIFY(f.activeCharts().isEmpty());
        // The content is deleted later and not during the hide, so the pending deletion has to run
        // before the pointer is checked.
        deleteRetired();
        QVERIFY(!first);
        f.store.advanceMenuBar(s.fake.steadyIn(60));
        QCOMPARE(f.store.menuBarInstrument()->symbol, QStringLiteral("sz000001"));

        scene.togglePanel();
        MenuBarMarketView *second = scene.content();
        QVERIFY(second && second->isVisible());
        QVERIFY(!second->rotationBlock()->expanded());
        QVERIFY(!second->picker()->choices());
        QCOMPARE(f.activeCharts().size(), 1);
        // A reused token would mean that the new chart still ran under the first opening's
        // registration.
        QVERIFY(f.activeCharts().keys().first() != firstToken);
        QCOMPARE(f.activeCharts().begin().value().symbol, QStringLiteral("sz000001"));
        // The title image is still the popup's first line.
        QCOMPARE(scene.panel()->layout()->itemAt(0)->widget(), scene.titleLine());
        scene.togglePanel();
    }

    // With the tray at the bottom of the screen the popup opens above the pointer and stays on
    // the screen when its content grows; the instrument list then opens above its button.
    void nearTheBottomOfTheScreenThePopupAndItsListStayOnIt()
    {
        Scene s;
        MarketStoreFixture &f = s.f;
        QStringList symbols;
        for (int i = 0; i < 10; ++i)
            symbols << QStringLiteral("sh60000") + QString::number(i);
        f.watch(symbols);
        const QRect room = primaryRoom();
        // The pointer stands in for the tray's position and has to be moved before the popup
        // opens.
        QCursor::setPos(room.left() + 100, room.bottom() - 2);
        MarketMenuBarScene &scene = *s.scene;
        scene.togglePanel();
        QWidget *panel = scene.panel();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        // Retried, because the window system may place the window some events after it is exposed.
        QTRY_VERIFY2(room.contains(panel->frameGeometry()), qPrintable(frameAgainst(*panel, room)));
        const int opened = panel->height();

        // Every quote failed: the failure line shows.
        f.store.setFailedSymbols(QSet<QString>(symbols.cbegin(), symbols.cend()));
        // Growing alone would push the lower edge off the screen, so the check on the frame is
        // repeated once the panel is taller than at opening.
        QTRY_VERIFY(panel->height() > opened);
        QTRY_VERIFY2(room.contains(panel->frameGeometry()), qPrintable(frameAgainst(*panel, room)));

        MenuBarSymbolPicker *picker = scene.content()->picker();
        picker->button()->click();
        QWidget *list = picker->choices();
        QVERIFY(list);
        QVERIFY(QTest::qWaitForWindowExposed(list));
        QTRY_VERIFY2(room.contains(list->frameGeometry()), qPrintable(frameAgainst(*list, room)));
        QCOMPARE(list->height(), 360);
        // Both values are in screen coordinates: the list must end above the top edge of its
        // button.
        QVERIFY(list->frameGeometry().bottom() < picker->button()->mapToGlobal(QPoint(0, 0)).y());
        scene.togglePanel();
    }

    void openingTheMainWindowClosesThePopup()
    {
        Scene s;
        MarketMenuBarScene &scene = *s.scene;
        scene.togglePanel();
        // Closing must follow from the click itself; the test does not toggle the panel again.
        scene.content()->openMarket()->click();
        QCOMPARE(s.opened, QStringList{"market"});
        QVERIFY(!scene.panel()->isVisible());
    }

    // The window opened would otherwise sit under the popup that keeps the pointer and the keys.
    void theInstrumentsWindowButtonsCloseThePopup_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("window");
        QTest::newRow("month contracts") << "nf_RB2510" << "product-contracts";
        QTest::newRow("US extended hours") << "gb_aapl" << "us-extended";
    }

    void theInstrumentsWindowButtonsCloseThePopup()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, window);
        Scene s;
        s.f.watch({symbol});
        MarketMenuBarScene &scene = *s.scene;
        scene.togglePanel();
        // The two buttons have different classes, so the cast gives the conditional a common type.
        // The comparison button is found by its class among the instrument's actions.
        QAbstractButton *button = window == u"us-extended"
            ? static_cast<QAbstractButton *>(scene.content()->usButton())
            : scene.content()->actions()->findChild<ProductComparisonButton *>();
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(s.opened, QStringList{window});
        QVERIFY(!scene.panel()->isVisible());
    }

    // While the item is shown in a tray, closing the last window does not quit.
    void theShownItemKeepsTheApplicationAlive()
    {
        {
            Scene s(true);
            // The flag belongs to the application and not to the scene, so each block below ends
            // its scene before the next one starts.
            QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
            s.f.store.setMenuBarVisible(false);
            QVERIFY(QGuiApplication::quitOnLastWindowClosed());
            s.f.store.setMenuBarVisible(true);
            QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
        }
        // Destroying the scene while its item is shown must give the flag back, or the application
        // would stay alive with nothing to show.
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        {
            // No tray on this desktop: the item keeps nothing alive.
            Scene s(false);
            QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        }
        {
            Scene s(true, false);
            QVERIFY(QGuiApplication::quitOnLastWindowClosed());
            // An item that is off from the start is not a removal, so no quit is asked for.
            QCOMPARE(s.quits, 0);
        }
    }

    void takingTheItemOutWithNoWindowOpenQuits()
    {
        Scene s(true);
        QWidget window;
        window.show();
        // The first trigger turns the item off while a window is visible, so there is no quit. The
        // second turns it on again, and the third turns it off with the window hidden, which gives
        // the single quit.
        s.scene->shownToggle()->trigger();
        QCOMPARE(s.quits, 0);
        s.scene->shownToggle()->trigger();
        window.hide();
        s.scene->shownToggle()->trigger();
        QVERIFY(!s.f.store.menuBarVisible());
        QCOMPARE(s.quits, 1);
    }
};

QTEST_MAIN(TestMarketMenuBarScene)
#include "tst_marketmenubarscene.moc"
