#include "AppFixture.h"
#include "ScreenRoom.h"
#include "SmallScreens.h"
#include "views/charts/ui/ChartVolumeMenu.h"
#include "views/charts/ui/MASettingsView.h"
#include "views/charts/ui/MainIndicatorMenu.h"
#include "views/market/MarketViewState.h"
#include "views/market/ui/MarketView.h"
#include "views/monitor/MonitorWindowState.h"
#include "views/monitor/ui/ComparisonView.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {

// The offscreen platform's screens (SmallScreens): a 1024 × 600 screen under a desktop
// panel, a common laptop's, and one narrower than the monitor's least full width.
QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

// Every window the fixture's application makes opens on `screen`, at its top-left corner.
void openOn(AppFixture &fixture, QScreen *screen)
{
    QObject::connect(&fixture.app->windows(), &WindowRegistry::created, [screen](const QString &, QWidget *window) {
        window->setScreen(screen);
        window->move(screen->availableGeometry().topLeft());
    });
}

bool scrolls(const QWidget &widget)
{
    for (const QWidget *parent = widget.parentWidget(); parent; parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(parent))
            return true;
    }
    return false;
}

QString textOf(const QWidget &widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(&widget))
        return label->text();
    return static_cast<const QAbstractButton &>(widget).text();
}

// A button or text that lies partly outside one of the widgets holding it, which a layout given
// less than it needs does to what comes last (a footer, the buttons of a bar); what scrolls is
// left out.
QString cutControl(const QWidget &window)
{
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        if (!widget->isVisible() || scrolls(*widget)
            || (!qobject_cast<const QAbstractButton *>(widget) && !qobject_cast<const QLabel *>(widget)))
            continue;
        QRect rect = widget->geometry();
        for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
            if (!parent->rect().contains(rect))
                return QStringLiteral("%1 \"%2\" at %3 cut by %4 %5")
                    .arg(widget->metaObject()->className(), textOf(*widget), QDebug::toString(rect),
                         parent->metaObject()->className(), QDebug::toString(parent->rect()));
            if (parent->isWindow())
                break;
            rect.translate(parent->pos());
        }
    }
    return {};
}

} // namespace

class TestWindowsOnSmallScreens : public QObject
{
    Q_OBJECT

private slots:
    void everyWindowOpensInsideItsScreen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("id");
        for (const QString screen : {"1024x576", "1366x768"}) {
            for (const WindowScene &scene : WindowScenes::all())
                QTest::addRow("%s on %s", qPrintable(scene.id), qPrintable(screen)) << screen << scene.id;
        }
    }

    void everyWindowOpensInsideItsScreen()
    {
        QFETCH(QString, screen);
        QFETCH(QString, id);
        QScreen *on = screenNamed(screen);
        QVERIFY(on);
        AppFixture fixture;
        openOn(fixture, on);
        QWidget *window = fixture.app->windows().open(id);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // A window that sets its own sizes (the monitor) has done so.
        FakeMarketServices::settle();
        const QRect room = on->availableGeometry();
        QCOMPARE(window->screen(), on);
        QVERIFY2(room.contains(window->frameGeometry()), qPrintable(frameAgainst(*window, room)));
        const QSize frame = window->frameGeometry().size() - window->size();
        const QSize least = window->minimumSize() + frame;
        QVERIFY2(least.boundedTo(room.size()) == least, qPrintable(sizeText(least)));
        // The same at its least size: nothing the user needs is pushed off.
        QVERIFY2(cutControl(*window).isEmpty(), qPrintable(cutControl(*window)));
        window->resize(window->minimumSize());
        FakeMarketServices::settle();
        QVERIFY2(cutControl(*window).isEmpty(), qPrintable(cutControl(*window)));
    }

    // The main window's indicator sheet, the tallest sheet, on the short screen.
    void theIndicatorSheetOpensInsideTheShortScreen()
    {
        QScreen *on = screenNamed("1024x576");
        AppFixture fixture;
        openOn(fixture, on);
        QWidget *window = fixture.app->windows().open("market");
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->findChild<MarketView *>()->state().setShowMASettings(true);
        MASettingsView *sheet = nullptr;
        QTRY_VERIFY((sheet = window->findChild<MASettingsView *>()) && sheet->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        const QRect room = on->availableGeometry();
        QVERIFY2(room.contains(sheet->frameGeometry()), qPrintable(frameAgainst(*sheet, room)));
        QVERIFY2(cutControl(*sheet).isEmpty(), qPrintable(cutControl(*sheet)));
    }

    // On the narrow screen, with the order book shown, the chart's menus move under the tabs and
    // stay in reach, at the window's size on that screen and at its least size.
    void theChartMenusStayInReachOnTheNarrowScreen()
    {
        AppFixture fixture;
        openOn(fixture, screenNamed("800x600"));
        QWidget *window = fixture.app->windows().open("market");
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->findChild<MarketView *>()->state().setShowsOrderBook(true);
        FakeMarketServices::settle();
        for (const QSize &size : {window->size(), window->minimumSize()}) {
            window->resize(size);
            FakeMarketServices::settle();
            const QList<TerminalMenuButton *> menus{window->findChild<MainIndicatorMenu *>(),
                                                    window->findChild<ChartVolumeMenu *>()};
            for (TerminalMenuButton *menu : menus) {
                QVERIFY(menu);
                const QPoint centre = menu->mapTo(window, menu->rect().center());
                const QWidget *under = window->childAt(centre);
                QVERIFY2(window->rect().contains(centre) && (under == menu || menu->isAncestorOf(under)),
                         qPrintable(QStringLiteral("%1 at %2 in a window of %3: under it %4")
                                        .arg(menu->metaObject()->className(), QDebug::toString(centre),
                                             sizeText(window->size()),
                                             under ? under->metaObject()->className() : "nothing")));
            }
        }
    }

    void theMonitorComesBackFromCompactAsLargeAsTheScreen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("lower than the full minimum") << "1024x576";
        QTest::newRow("narrower than the full minimum") << "800x600";
    }

    void theMonitorComesBackFromCompactAsLargeAsTheScreen()
    {
        QFETCH(QString, screen);
        QScreen *on = screenNamed(screen);
        QVERIFY(on);
        AppFixture fixture;
        openOn(fixture, on);
        QWidget *window = fixture.app->windows().open("monitor");
        QVERIFY(QTest::qWaitForWindowExposed(window));
        ComparisonView *view = window->findChild<ComparisonView *>();
        QTRY_VERIFY(view->windowMode());
        FakeMarketServices::settle();
        const QRect room = on->availableGeometry();
        // Opened as large as the screen: that is the frame compact mode remembers.
        QCOMPARE(window->frameGeometry(), room);

        view->state().setCompact(true);
        QTRY_VERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint) && window->isVisible());
        QTRY_COMPARE(window->width(), 320);
        view->state().setCompact(false);
        QTRY_VERIFY(!window->windowFlags().testFlag(Qt::FramelessWindowHint) && window->isVisible());
        FakeMarketServices::settle();
        QCOMPARE(window->frameGeometry(), room);
        const QSize least = window->minimumSize() + (window->frameGeometry().size() - window->size());
        QVERIFY2(least.boundedTo(room.size()) == least, qPrintable(sizeText(least)));
    }
};

// The screens are the platform's own; they are set before the application starts.
int main(int argc, char **argv)
{
    SmallScreens::use();
    QApplication app(argc, argv);
    TestWindowsOnSmallScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsonsmallscreens.moc"
