/*
 * Tests how a window gets the terminal background and how the wordmark and the divider present
 * themselves to assistive technology. The appearance is a small value that is applied to a widget:
 * enabled, it fills the widget with the background colour, and disabled, it undoes that fill and
 * leaves the widget's own palette in force. The tests apply it repeatedly and in both states, then
 * check rendered pixels and palette attributes.
 */
#include "Pixels.h"
#include "market/theme/Palette.h"
#include "views/theme/ui/TerminalDivider.h"
#include "views/theme/ui/TerminalWindowAppearance.h"
#include "views/theme/ui/TerminalWordmark.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QTest>

class TestWindowAppearance : public QObject
{
    Q_OBJECT

private slots:
    void fillsTheWindowWithTheBackgroundOnlyWhenEnabled_data()
    {
        // Only "enabled" decides the expected colour. The title rows check that the flag is kept
        // and does not affect the fill.
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hidesTitle");
        QTest::newRow("defaults") << true << false;
        QTest::newRow("title hidden") << true << true;
        QTest::newRow("disabled") << false << false;
    }

    void fillsTheWindowWithTheBackgroundOnlyWhenEnabled()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, hidesTitle);
        QWidget window;
        QPalette white = window.palette();
        // White stands far from the terminal background, so the corner pixel tells whether the
        // appearance replaced the fill or left it alone.
        white.setColor(QPalette::Window, Qt::white);
        window.setPalette(white);
        window.setAutoFillBackground(true);
        window.resize(60, 40);
        const TerminalWindowAppearance appearance(enabled, hidesTitle);
        QCOMPARE(appearance.hidesTitle(), hidesTitle);
        appearance.apply(window);
        // Applying again changes nothing.
        appearance.apply(window);
        const QColor corner = snapshot(window).pixelColor(1, 1);
        QVERIFY2(near(corner, enabled ? Palette::bg() : QColor(Qt::white)), qPrintable(describe(corner)));
    }

    void disabledItTakesAwayOnlyWhatItPutThere()
    {
        QWidget parent;
        QPalette white = parent.palette();
        white.setColor(QPalette::Window, Qt::white);
        parent.setPalette(white);
        parent.setAutoFillBackground(true);
        parent.resize(60, 40);
        // The child has no palette of its own and covers the parent's left half, so the pixel at
        // (1, 1) shows the child's fill if it has one and the parent's white if not.
        auto *own = new QWidget(&parent);
        own->resize(30, 40);
        TerminalWindowAppearance(true).apply(*own);
        // The second call must not take the fill of the first for the window's own palette, or
        // disabling would restore the terminal background. Each call uses a new temporary, so the
        // earlier state cannot be kept in the appearance object.
        TerminalWindowAppearance(true).apply(*own);
        QVERIFY(near(snapshot(parent).pixelColor(1, 1), Palette::bg()));
        TerminalWindowAppearance(false).apply(*own);
        // Its own fill is gone: what lies behind shows through again.
        QVERIFY(!own->autoFillBackground());
        // Qt sets this attribute on a widget with a palette of its own. It has to be cleared
        // again, or the child would stop following its parent's palette.
        QVERIFY(!own->testAttribute(Qt::WA_SetPalette));
        QVERIFY(near(snapshot(parent).pixelColor(1, 1), Qt::white));
        // A palette of the window's own comes back as it was.
        QPalette grey = own->palette();
        grey.setColor(QPalette::Window, Qt::gray);
        own->setPalette(grey);
        TerminalWindowAppearance(true).apply(*own);
        TerminalWindowAppearance(false).apply(*own);
        // Here the window had its own palette before, so disabling must restore the grey and not
        // just drop the palette as above.
        QCOMPARE(own->palette().color(QPalette::Window), QColor(Qt::gray));
    }

    void theWordmarkReadsOrvelMarketInAReleaseBuild()
    {
        TerminalWordmark wordmark;
        QStringList texts;
        for (const auto *label : wordmark.findChildren<QLabel *>())
            texts << label->text();
        // findChildren returns the labels in the order in which they were added, so this also
        // fixes the order of the words. Index 1 below is the second, accent-coloured one.
        QCOMPARE(texts, (QStringList{"ORVEL", "MARKET"}));
        QCOMPARE(wordmark.findChildren<QLabel *>().at(1)->palette().color(QPalette::WindowText), Palette::accent());
        QCOMPARE(wordmark.accessibleName(), QStringLiteral("Orvel Market"));
        // One element to assistive technology, its words not read apart.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&wordmark);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Orvel Market"));
        QCOMPARE(accessible->role(), QAccessible::StaticText);
        QCOMPARE(accessible->childCount(), 0);
        // Never squeezed or stretched: its size is its content's.
        wordmark.layout()->activate();
        // The wordmark is never shown here, so its layout has to be activated by hand before its
        // size limits are applied.
        QCOMPARE(wordmark.minimumSize(), wordmark.maximumSize());
    }

    void theDividerIsHiddenFromAssistiveTechnology()
    {
        QWidget row;
        auto *divider = new TerminalDivider(false, &row);
        row.show();
        // A plain widget reports itself invisible to assistive technology when it is not on
        // screen. Being visible here proves that the state below is the divider's own doing.
        QVERIFY(divider->isVisible());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(divider);
        QVERIFY(accessible);
        QVERIFY(accessible->state().invisible);
    }
};

QTEST_MAIN(TestWindowAppearance)
#include "tst_windowappearance.moc"
