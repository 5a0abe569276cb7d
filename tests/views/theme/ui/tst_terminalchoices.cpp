/*
 * Tests two choice controls: a row of segments that share one track, and a button that opens a
 * menu. Both are built from a label and a list of value and text pairs, take the current value
 * through setSelection and report a user's pick through selectionChanged. Layout and colours are
 * checked from geometry and from pixels of a rendered snapshot, behaviour by clicking while a spy
 * listens to the signal. Each test builds its own widget, so they share only the application
 * palette and the constant list of periods.
 */
#include "market/theme/Palette.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalSegments.h"
#include "views/theme/ui/TerminalSelectionMenu.h"

#include "Pixels.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

// Tests address segments by index, so the order here matters: 0 holds the value 5, 1 holds 15 and
// 2 holds 60.
const QList<TerminalSegments::Choice> periods{{QVariant(5), "5分"}, {QVariant(15), "15分"}, {QVariant(60), "1小时"}};

// Left of a segment's text, inside its padding: only fills show there.
QColor segmentFill(const QImage &image, const TerminalButton &segment)
{
    // geometry() is in the parent's coordinates, so the image has to be a snapshot of the whole
    // control, not of the segment.
    return image.pixelColor(segment.geometry().left() + 3, segment.geometry().center().y());
}

} // namespace

class TestTerminalChoices : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. The expected colours are blended over Palette::bg(), so the
    // application palette must be set before a widget is drawn.
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void segmentsShareTheWidthInTheirTrack()
    {
        TerminalSegments segments(QStringLiteral("周期"), periods);
        QCOMPARE(segments.sizeHint().height(), 30);
        QCOMPARE(segments.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        segments.resize(300, 30);
        segments.show();
        const auto buttons = segments.segments();
        QCOMPARE(buttons.size(), 3);
        int covered = 0;
        for (const TerminalButton *segment : buttons) {
            // 26 high at y 2 leaves 2 pixels of track above and 2 below within the height of 30.
            QCOMPARE(segment->height(), 26);
            QCOMPARE(segment->y(), 2);
            // Of the 300 pixels, 8 go to margins and gaps, and 292 does not divide by three.
            // Widths such as 97, 97 and 98 are right, hence the tolerance of one pixel.
            QVERIFY(std::abs(segment->width() - buttons.first()->width()) <= 1);
            covered += segment->width();
        }
        QCOMPARE(buttons.first()->x(), 2);
        // Two outer margins of 2 and two gaps of 2 between the three segments. Together with the
        // widths they must give exactly 300, so a lost rounding remainder fails here.
        QCOMPARE(covered + 2 * 2 + 2 * 2, 300);
    }

    void selectedSegmentIsAccentOnAccent()
    {
        TerminalSegments segments(QStringLiteral("周期"), periods);
        segments.setSelection(15);
        segments.resize(300, 30);
        segments.show();
        const QImage image = snapshot(segments);
        // The fills are translucent, so the expected colours are built in layers: the track over
        // the window background, then the accent tint over that track.
        const QColor track = over(white(0.035), Palette::bg());
        QCOMPARE_COLOUR(segmentFill(image, *segments.segments()[0]), track);
        QCOMPARE_COLOUR(segmentFill(image, *segments.segments()[1]), over(faded(Palette::accent(), 0.1), track));
        QCOMPARE_COLOUR(segmentFill(image, *segments.segments()[2]), track);
        const QColor selectedText = brightest(image, segments.segments()[1]->geometry());
        // Antialiased text seldom reaches the pure accent, so a distance of 40 is allowed. The
        // green and blue comparison then makes sure that the text is clearly tinted and not merely
        // bright.
        QVERIFY2(near(selectedText, Palette::accent(), 40) && selectedText.green() > selectedText.blue() + 100,
                 qPrintable(describe(selectedText)));
        const QColor idleText = brightest(image, segments.segments()[0]->geometry());
        // Nearly equal green and blue mean that the idle text is a neutral tone, without the
        // accent's tint.
        QVERIFY2(std::abs(idleText.green() - idleText.blue()) < 12, qPrintable(describe(idleText)));
    }

    void segmentsNameTheChoiceForAssistiveTools()
    {
        TerminalSegments segments(QStringLiteral("周期"), periods);
        segments.setSelection(60);
        QStringList names;
        QList<bool> checked;
        for (const TerminalButton *segment : segments.segments()) {
            names << segment->accessibleName();
            checked << segment->isChecked();
        }
        // The accessible name is the control's label, a full-width colon and the choice's text, so
        // a segment makes sense when it is read out alone.
        QCOMPARE(names, (QStringList{"周期：5分", "周期：15分", "周期：1小时"}));
        QCOMPARE(checked, (QList<bool>{false, false, true}));
    }

    void clickingASegmentChoosesItsValue()
    {
        TerminalSegments segments(QStringLiteral("周期"), periods);
        segments.setSelection(5);
        segments.resize(300, 30);
        segments.show();
        QSignalSpy chosen(&segments, &TerminalSegments::selectionChanged);
        QTest::mouseClick(segments.segments()[2], Qt::LeftButton);
        QCOMPARE(chosen.count(), 1);
        // The signal carries the choice's value, not its index or text: the third segment reports
        // 60.
        QCOMPARE(chosen.first().first(), QVariant(60));
        QCOMPARE(segments.selection(), QVariant(60));
        QVERIFY(segments.segments()[2]->isChecked());
        QVERIFY(!segments.segments()[0]->isChecked());

        // The selected segment again: nothing changes, and it stays selected.
        QTest::mouseClick(segments.segments()[2], Qt::LeftButton);
        QCOMPARE(chosen.count(), 1);
        QVERIFY(segments.segments()[2]->isChecked());

        // The caller's own setting is no user choice.
        segments.setSelection(15);
        QCOMPARE(chosen.count(), 1);
        QVERIFY(segments.segments()[1]->isChecked());
    }

    void equalValuesAreHighlightedTogetherAndNoMatchHighlightsNone()
    {
        // Two choices share the value "qfq" on purpose. The highlight follows equality of values,
        // so one selection may check several segments.
        TerminalSegments segments(QStringLiteral("复权"), {{QVariant("qfq"), "前复权"}, {QVariant("qfq"), "默认"},
                                                          {QVariant("none"), "不复权"}});
        segments.setSelection(QStringLiteral("qfq"));
        QList<bool> checked;
        for (const TerminalButton *segment : segments.segments())
            checked << segment->isChecked();
        QCOMPARE(checked, (QList<bool>{true, true, false}));

        // No choice has this value. The earlier highlight must go, and no segment may be checked
        // in its place.
        segments.setSelection(QStringLiteral("hfq"));
        for (const TerminalButton *segment : segments.segments())
            QVERIFY(!segment->isChecked());
    }

    void menuShowsTheCallersValueText()
    {
        TerminalSelectionMenu menu(QStringLiteral("分组"), {{QVariant(1), "自选"}, {QVariant(2), "港股"}});
        menu.setSelection(2);
        // This text matches neither choice, although 2 is selected. It shows that the button
        // displays what the caller sets and does not derive it from the selection.
        menu.setValueText(QStringLiteral("全部分组"));
        menu.show();
        QCOMPARE(menu.height(), 28);
        QCOMPARE(menu.accessibleName(), QStringLiteral("分组"));
        QCOMPARE(menu.accessibleDescription(), QStringLiteral("全部分组"));
        const int textWidth = menu.fontMetrics().horizontalAdvance(QStringLiteral("全部分组"));
        // From left to right: 9 of padding, the text, a gap of 8, the chevron's 9 and 9 of
        // padding. The chevron therefore starts 18 pixels before the right edge, which is where it
        // is looked for below.
        QCOMPARE(menu.width(), 9 + textWidth + 8 + 9 + 9);
        const QImage image = snapshot(menu);
        // x 3 lies inside the left padding of 9, and y 14 is the middle of the 28 high button, so
        // only the fill is read.
        QCOMPARE_COLOUR(image.pixelColor(3, 14), over(white(0.07), Palette::bg()));
        // The text fills its slot and the chevron its own; nothing is drawn between.
        QVERIFY(brightest(image, QRect(9, 0, textWidth, 28)).red() > 150);
        QVERIFY(brightest(image, QRect(menu.width() - 18, 0, 9, 28)).red() > 150);
    }

    void choosingAnItemReportsItsValue()
    {
        TerminalSelectionMenu menu(QStringLiteral("分组"), {{QVariant(1), "AT&T"}, {QVariant(2), "港股"}});
        menu.setSelection(2);
        menu.setValueText(QStringLiteral("港股"));
        menu.show();
        QSignalSpy chosen(&menu, &TerminalSelectionMenu::selectionChanged);
        // The click has to return while the menu is open. The lines below read and trigger its
        // actions, which a blocking popup would not allow.
        QTest::mouseClick(&menu, Qt::LeftButton);
        const QList<QAction *> items = menu.menu()->actions();
        QCOMPARE(items.size(), 2);
        // Qt takes a single ampersand in an action's text as a shortcut marker, so it is doubled
        // to show as a literal one.
        QCOMPARE(items[0]->text(), QStringLiteral("AT&&T"));
        QVERIFY(!items[0]->isChecked());
        QVERIFY(items[1]->isChecked());
        items[0]->trigger();
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first(), QVariant(1));
        QCOMPARE(menu.selection(), QVariant(1));
        // Triggering an action from code does not close the popup, so it is closed here before the
        // button is clicked again.
        menu.menu()->close();

        // Opened again, the menu marks the new choice.
        QTest::mouseClick(&menu, Qt::LeftButton);
        QVERIFY(menu.menu()->actions()[0]->isChecked());
        QVERIFY(!menu.menu()->actions()[1]->isChecked());
        menu.menu()->close();
    }
};

QTEST_MAIN(TestTerminalChoices)
#include "tst_terminalchoices.moc"
