/*
 * Checks that the indicator settings sheet fits on low screens and that its buttons and its last
 * row can still be pressed there. main() sets up two screens, and each data row then finds its
 * screen by work area and opens a parent window and the sheet on it.
 */
#include "../../../stores/market/MarketStoreFixture.h"
#include "ScreenRoom.h"
#include "SmallScreens.h"
#include "views/charts/ui/MASettingsView.h"
#include "views/theme/ui/TerminalActionButton.h"
#include "views/theme/ui/TerminalSegments.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

namespace {

// Work areas shorter than the sheet likes: 1024 × 600 under a 40-px panel, and shorter still.
const QRect underPanel{0, 40, 1024, 560};
// Begins at x = 1024, where the first screen ends, so the two work areas do not overlap.
const QRect shorter{1024, 0, 1024, 500};

// The whole rectangle has to match, position included. The result is null when no screen has this
// work area, and the test then stops at its check.
QScreen *screenWith(const QRect &room)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->availableGeometry() == room)
            return screen;
    }
    return nullptr;
}

// Whether a press at the centre of `control` reaches it in its window.
bool reachable(QWidget &control)
{
    QWidget *window = control.window();
    const QPoint centre = control.mapTo(window, control.rect().center());
    // childAt() returns the deepest child at the point, which may be a label inside the control,
    // hence the ancestor test. For a control scrolled out of its area it finds something else or
    // nothing.
    const QWidget *under = window->childAt(centre);
    return window->rect().contains(centre) && (under == &control || control.isAncestorOf(under));
}

} // namespace

class TestIndicatorSheetOnShortScreens : public QObject
{
    Q_OBJECT

private slots:
    void theWholeSheetFitsAndItsControlsAreReached_data()
    {
        QTest::addColumn<QRect>("room");
        QTest::newRow("560 high") << underPanel;
        QTest::newRow("500 high") << shorter;
    }

    void theWholeSheetFitsAndItsControlsAreReached()
    {
        QFETCH(QRect, room);
        QScreen *on = screenWith(room);
        QVERIFY(on);
        MarketStoreFixture s;
        QWidget window;
        window.setScreen(on);
        // For the work area 560 high this gives a window of 984 × 500 at (20, 80).
        window.setGeometry(room.adjusted(20, 40, -20, -20));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        MASettingsView sheet(s.store, &window);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));

        // frameGeometry() includes the window frame, so a title bar has to fit into the work area
        // as well.
        QVERIFY2(room.contains(sheet.frameGeometry()), qPrintable(frameAgainst(sheet, room)));
        QCOMPARE(sheet.width(), 540);
        // The three buttons are checked before any scrolling, so they must be in reach without it.
        QVERIFY(reachable(*sheet.cancelButton()));
        QVERIFY(reachable(*sheet.applyButton()));
        QVERIFY(reachable(*sheet.resetButton()));
        // The last row comes into view.
        auto *rows = sheet.findChild<QScrollArea *>();
        QVERIFY(rows);
        rows->ensureWidgetVisible(sheet.lineWidth());
        QVERIFY(reachable(*sheet.lineWidth()));
    }
};

// The screens are the platform's own; they are set before the application starts.
int main(int argc, char **argv)
{
    // QTEST_MAIN would create the application itself and leave no place for this call, which is
    // why main() is written out.
    SmallScreens::use({underPanel, shorter});
    QApplication app(argc, argv);
    TestIndicatorSheetOnShortScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_indicatorsheetonshortscreens.moc"
