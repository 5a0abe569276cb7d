/*
 * Tests the text entry controls and the divider: a search field with a clear button, a plain input
 * and a one pixel line. The search tests work on a small window that also holds a button, so that
 * focus can move away from the field and back. Colours are read from snapshots and compared with
 * translucent palette colours blended over what lies beneath them. Tests that depend on focus
 * first wait until the window is active.
 */
#include "market/theme/Palette.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalDivider.h"
#include "views/theme/ui/TerminalInput.h"
#include "views/theme/ui/TerminalSearchField.h"

#include "Pixels.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window with the search field and something else that can take the focus.
struct SearchWindow
{
    // Owns both controls below. They are created without a parent and handed over by the layout,
    // so the two pointers are good as long as this window lives.
    QWidget window;
    TerminalSearchField *field = new TerminalSearchField(QStringLiteral("代码 / 名称 / 拼音"));
    QPushButton *other = new QPushButton(QStringLiteral("其他"));

    SearchWindow()
    {
        // The layout is installed on the window first, so that addWidget makes the window the
        // parent of each control at once.
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(field);
        column->addWidget(other);
        window.resize(320, 80);
        window.show();
        // This only asks for activation, which the window system may grant later. A test that
        // checks focus has to call qWaitForWindowActive itself.
        window.activateWindow();
    }

    // Takes a new snapshot on each call, so it shows the focus state of that moment. It reads the
    // middle of the bottom row.
    QColor underline() { return snapshot(*field).pixelColor(field->width() / 2, field->height() - 1); }
};

} // namespace

class TestTerminalFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void searchFieldIs36HighOnTranslucentPanel()
    {
        SearchWindow search;
        QCOMPARE(search.field->height(), 36);
        const QImage image = snapshot(*search.field);
        // Read 3 pixels from the right edge, where the left-aligned placeholder does not reach and
        // the clear button is still hidden, and well above the underline.
        QCOMPARE_COLOUR(image.pixelColor(search.field->width() - 3, 10), over(faded(Palette::panel(), 0.55), Palette::bg()));
        QCOMPARE(search.field->input()->placeholderText(), QStringLiteral("代码 / 名称 / 拼音"));
    }

    void clearButtonShowsOnlyWithText()
    {
        SearchWindow search;
        TerminalButton *clear = search.field->clearButton();
        // isHidden() asks about the button's own hidden flag, so the answer does not depend on
        // whether the window is already on screen.
        QVERIFY(clear->isHidden());
        QCOMPARE(clear->toolTip().isEmpty(), false);
        QCOMPARE(clear->accessibleName(), QStringLiteral("清除搜索"));
        QVERIFY(clear->toolTip().contains(QStringLiteral("清除搜索")));

        QSignalSpy edited(search.field, &TerminalSearchField::textEdited);
        QTest::keyClicks(search.field->input(), QStringLiteral("gzmt"));
        // One signal for each typed character, each with the whole text so far: the last one
        // carries "gzmt", not "t".
        QCOMPARE(edited.count(), 4);
        QCOMPARE(edited.last().first().toString(), QStringLiteral("gzmt"));
        QVERIFY(!clear->isHidden());
        QCOMPARE(clear->size(), QSize(24, 28));

        // The caller's own text shows the button too, and emptying it hides it.
        search.field->setText(QString());
        QVERIFY(clear->isHidden());
        search.field->setText(QStringLiteral("600519"));
        QVERIFY(!clear->isHidden());
        // Still the 4 from typing. The two setText calls above changed the button but sent no
        // textEdited, so a caller can set the text without having it come back as user input.
        QCOMPARE(edited.count(), 4);
    }

    void clearingEmptiesTheTextAndKeepsTheFocus()
    {
        SearchWindow search;
        QVERIFY(QTest::qWaitForWindowActive(&search.window));
        search.field->input()->setFocus();
        QTest::keyClicks(search.field->input(), QStringLiteral("lwg"));
        // The spy is made after the typing, so that it counts the clearing alone.
        QSignalSpy edited(search.field, &TerminalSearchField::textEdited);
        QTest::mouseClick(search.field->clearButton(), Qt::LeftButton);
        QCOMPARE(search.field->text(), QString());
        // Clearing with the button is an edit by the user. Unlike setText with an empty string, it
        // sends textEdited, once and with empty text.
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.first().first().toString(), QString());
        QVERIFY(search.field->input()->hasFocus());
        QVERIFY(search.field->clearButton()->isHidden());

        // Cleared while another control had the focus, the caret comes back to the field.
        search.field->setText(QStringLiteral("IF"));
        search.other->setFocus();
        QTest::mouseClick(search.field->clearButton(), Qt::LeftButton);
        QVERIFY(search.field->input()->hasFocus());
    }

    void underlineTurnsAccentWhileFocused()
    {
        SearchWindow search;
        QVERIFY(QTest::qWaitForWindowActive(&search.window));
        // Activating a window may already give focus to its first control, so the focus is moved
        // off the field before the idle colour is read.
        search.other->setFocus();
        // The line and the accent are translucent and drawn over the panel, which itself lies over
        // the background, so both underline colours are blended on this one.
        const QColor panel = over(faded(Palette::panel(), 0.55), Palette::bg());
        QCOMPARE_COLOUR(search.underline(), over(Palette::line(), panel));
        search.field->input()->setFocus();
        QCOMPARE_COLOUR(search.underline(), over(faded(Palette::accent(), 0.6), panel));
        // One pixel only: the row above is the panel.
        QCOMPARE_COLOUR(snapshot(*search.field).pixelColor(search.field->width() / 2, search.field->height() - 2),
                        panel);
        search.other->setFocus();
        QCOMPARE_COLOUR(search.underline(), over(Palette::line(), panel));
    }

    void inputIs32HighOnThePanelWithADividerUnder()
    {
        QWidget window;
        auto *input = new TerminalInput(&window);
        input->setText(QStringLiteral("20"));
        // A child that is in no layout is not sized for us, so the height comes from its own size
        // hint. That is what the check for 32 tests.
        input->resize(200, input->sizeHint().height());
        window.resize(200, 32);
        window.show();
        QCOMPARE(input->height(), 32);
        const QImage image = snapshot(window);
        // x 190 lies far to the right of the short text "20", so only the fill is read. The panel
        // is opaque here, unlike in the search field.
        QCOMPARE_COLOUR(image.pixelColor(190, 10), Palette::panel());
        // Row 31 is the last of the 32 rows, so the divider is drawn inside the input's height and
        // not added below it.
        QCOMPARE_COLOUR(image.pixelColor(190, 31), over(Palette::line(), Palette::panel()));
    }

    void dividerIsOnePixelOfLine()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto *horizontal = new TerminalDivider;
        column->addWidget(horizontal);
        // The stretch takes the other 49 pixels. Without it the spare height would be shared out
        // and the test would not show that the divider keeps to one pixel.
        column->addStretch();
        window.resize(100, 50);
        window.show();
        QCOMPARE(horizontal->geometry(), QRect(0, 0, 100, 1));
        const QImage image = snapshot(window);
        QCOMPARE_COLOUR(image.pixelColor(50, 0), over(Palette::line(), Palette::bg()));
        QCOMPARE_COLOUR(image.pixelColor(50, 1), Palette::bg());

        TerminalDivider vertical(true);
        QCOMPARE(vertical.sizeHint().width() <= 1, true);
        // Equal minimum and maximum fix the width at 1 in any layout, while the height is left
        // free to grow.
        QCOMPARE(vertical.minimumWidth(), 1);
        QCOMPARE(vertical.maximumWidth(), 1);
        QCOMPARE(vertical.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    }
};

QTEST_MAIN(TestTerminalFields)
#include "tst_terminalfields.moc"
