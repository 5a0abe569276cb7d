/*
 * Drives the moving-average settings sheet over a store fixture whose writes list records what
 * reached the store. Each test builds its own fixture and sheet, edits through the sheet's widgets
 * or choose(), then checks widget state, drawn pixels or the store. Edits stay in the sheet's
 * draft until Apply, so the tests that only edit or cancel expect writes to stay empty, and the
 * tests of applying expect maSettings followed by indicatorSettings. Tests that type keys or
 * measure layout first show the sheet and wait until its window is exposed.
 */
#include "../../../stores/market/MarketStoreFixture.h"
#include "CheckBoxShown.h"
#include "Pixels.h"
#include "market/theme/Palette.h"
#include "views/charts/ui/MASettingsView.h"
#include "views/charts/MovingAverageColor.h"
#include "views/theme/ui/TerminalActionButton.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalSegments.h"
#include "views/theme/ui/ShortcutHint.h"
#include "views/theme/ui/TerminalSelectionMenu.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// Qt Test runs each private slot as one test. A slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once per row.
class TestMASettingsView : public QObject
{
    Q_OBJECT

private slots:
    void sectionsFollowTheIndicator()
    {
        MarketStoreFixture s;
        MASettingsView sheet(s.store);
        // The text is compared, not the number, so the decimal counts: "2" would fail.
        QCOMPARE(sheet.bollingerMultiplier()->text(), QStringLiteral("2.0"));
        // No choose() has run yet: over a fresh fixture the sheet opens with the MA section live
        // and the EMA section off.
        QVERIFY(sheet.maEditor()->isEnabled());
        QVERIFY(!sheet.emaEditor()->isEnabled());

        sheet.choose(MainIndicator::ema);
        QVERIFY(!sheet.maEditor()->isEnabled());
        QVERIFY(!sheet.bollingerSection()->isEnabled());
        QVERIFY(sheet.emaEditor()->isEnabled());
        QVERIFY(sheet.emaSwitches()[0]->isChecked());

        sheet.choose(MainIndicator::custom);
        // The sheet is not shown in this test, so isVisible() would be false for every child.
        // isHidden() reads the widget's own flag and works without a window.
        QVERIFY(!sheet.bollingerSwitch()->isHidden());
        QVERIFY(sheet.bollingerTitle()->isHidden());
        // Under custom the Bollinger band is optional: a switch stands in place of the title, it
        // starts off, and the band fill stays disabled until it is clicked on.
        QVERIFY(!sheet.bandFill()->isEnabled());
        sheet.bollingerSwitch()->click();
        QVERIFY(sheet.bandFill()->isEnabled());

        sheet.choose(MainIndicator::boll);
        QVERIFY(sheet.bollingerSwitch()->isHidden());
        // Under boll the band is what the chart shows, so the hidden switch no longer governs the
        // fill: unchecking it must leave the fill enabled.
        sheet.bollingerSwitch()->setChecked(false);
        QVERIFY(sheet.bandFill()->isEnabled());
        QCOMPARE(sheet.indicatorMenu()->accessibleDescription(), QStringLiteral("BOLL"));
        // Three choices of indicator and a switched box have changed the sheet only.
        QVERIFY(s.writes.isEmpty());
    }

    void everySwitchShowsItsBox_data()
    {
        // The row name doubles as the key the test turns into a widget, because the sheet does not
        // exist yet when the table is filled. A name that the chain in the test does not know
        // falls through to the band fill.
        QTest::addColumn<QString>("which");
        for (const char *which : {"MA line on", "MA line off", "BOLL", "band fill"})
            QTest::newRow(which) << QString::fromLatin1(which);
    }

    // On the dark sheet the style's own outline vanishes: a line that is on would read as a bare
    // tick, one that is off as nothing at all.
    void everySwitchShowsItsBox()
    {
        QFETCH(QString, which);
        MarketStoreFixture s;
        MASettingsView sheet(s.store);
        // Under custom the MA switches, the Bollinger switch and the band fill can all be visible
        // and enabled together; boll would hide the Bollinger switch.
        sheet.choose(MainIndicator::custom);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QCheckBox *box = which == QLatin1String("MA line on")  ? sheet.maSwitches()[0]
            : which == QLatin1String("MA line off")            ? sheet.maSwitches()[3]
            : which == QLatin1String("BOLL")                   ? sheet.bollingerSwitch()
                                                               : sheet.bandFill();
        // Must come before the checks: the band fill is disabled while this switch is off, and the
        // "BOLL" row expects the switch itself to be checked.
        sheet.bollingerSwitch()->setChecked(true);
        QVERIFY(box->isVisible() && box->isEnabled());
        // By default the MA line at index 0 is on and the one at index 3 is off, which gives one
        // box of each state without a click.
        QCOMPARE(box->isChecked(), which != QLatin1String("MA line off"));
        const CheckBoxEdge edge = checkBoxEdge(*box);
        QVERIFY2(edge.visible(), qPrintable(edge.text()));
    }

    void invalidFieldBlocksApplyAndReturn()
    {
        MarketStoreFixture s;
        MASettingsView sheet(s.store);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QLineEdit *field = sheet.maFields()[1];
        field->setFocus();
        // Typing then replaces the old period; without the selection the digit would be inserted
        // into it.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("5"));
        QVERIFY(!sheet.applyButton()->isEnabled());
        // The footer doubles as the error line and turns orange while the draft is invalid.
        QCOMPARE(sheet.footer()->palette().color(QPalette::WindowText), Palette::orange());
        // Return in a field must be refused just as the disabled button is: the sheet stays open
        // and nothing is written.
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(sheet.isVisible());
        QVERIFY(s.writes.isEmpty());

        // Switching the repeated line off makes it valid; Return applies and closes.
        sheet.maSwitches()[0]->click();
        QVERIFY(sheet.applyButton()->isEnabled());
        QCOMPARE(sheet.footer()->text(), QStringLiteral("应用于所有 K 线图 · 周期以当前 K 线根数计算"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!sheet.isVisible());
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        // The lists are compared in order, so the lines have to be written before the indicator
        // settings, and each once.
        QCOMPARE(s.writes, (QStringList{"maSettings", "indicatorSettings"}));
        QCOMPARE(s.store.maSettings()[1], (MASetting{1, 5, true}));
        QVERIFY(!s.store.maSettings()[0].enabled);
    }

    void applyTakesTheVolumeFlagOfTheMoment()
    {
        MarketStoreFixture s;
        MASettingsView sheet(s.store);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        sheet.choose(MainIndicator::boll);
        // The flag changes in the store while the sheet is open. Apply has to save the flag as it
        // is now; saving the one read when the sheet was built would undo this change.
        s.store.setChartVolume(false);
        // Drops what the line above recorded, leaving only the writes of Apply to compare.
        s.writes.clear();
        sheet.applyButton()->click();
        QCOMPARE(s.writes, (QStringList{"maSettings", "indicatorSettings"}));
        QVERIFY(!s.store.indicatorSettings().volume);
        // The chosen indicator reaches the store although the list above has no separate write for
        // it.
        QCOMPARE(s.store.mainIndicator(), MainIndicator::boll);
    }

    void bollingerAndLineWidthReachTheStore_data()
    {
        // The first four columns are what the user does, the last four what must be saved.
        // Segments 0, 1 and 2 save widths 1.0, 1.5 and 2.0.
        QTest::addColumn<bool>("clickBandFill");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("multiplier");
        QTest::addColumn<int>("segment");
        QTest::addColumn<bool>("bandFill");
        // Values streamed into a row must have exactly the column's type, hence qint64(30) in the
        // rows: a plain 30 is an int and would not match.
        QTest::addColumn<qint64>("savedPeriod");
        QTest::addColumn<double>("savedMultiplier");
        QTest::addColumn<double>("savedWidth");
        QTest::newRow("fill off, 中") << true << "30" << "2.5" << 1 << false << qint64(30) << 2.5 << 1.5;
        // "1e0" is typed as it stands and has to be read as the number 1.0.
        QTest::newRow("fill kept, 粗") << false << "250" << "1e0" << 2 << true << qint64(250) << 1.0 << 2.0;
        QTest::newRow("bounds, 细") << false << "2" << "0.1" << 0 << true << qint64(2) << 0.1 << 1.0;
    }

    // What the user sets in the Bollinger rows and the line-width segments is what Apply saves.
    void bollingerAndLineWidthReachTheStore()
    {
        QFETCH(bool, clickBandFill);
        QFETCH(QString, period);
        QFETCH(QString, multiplier);
        QFETCH(int, segment);
        QFETCH(bool, bandFill);
        QFETCH(qint64, savedPeriod);
        QFETCH(double, savedMultiplier);
        QFETCH(double, savedWidth);
        MarketStoreFixture s;
        IndicatorSettings stored = IndicatorSettings::defaults();
        // Starting from 2, the rows that expect 1.5 and 1.0 can pass only if the click on the
        // segment is saved.
        stored.lineWidth = 2;
        s.store.setIndicators(stored);
        MASettingsView sheet(s.store);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        sheet.choose(MainIndicator::boll);
        // The fill is on by default, so one click saves false and no click saves true.
        if (clickBandFill)
            sheet.bandFill()->click();
        for (const auto &[field, text] : {std::pair{sheet.bollingerPeriod(), period},
                                          std::pair{sheet.bollingerMultiplier(), multiplier}}) {
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, text);
        }
        sheet.lineWidth()->segments()[segment]->click();
        QVERIFY(sheet.applyButton()->isEnabled());
        sheet.applyButton()->click();

        const IndicatorSettings saved = s.store.indicatorSettings();
        QCOMPARE(saved.bandFill, bandFill);
        QCOMPARE(saved.bollingerPeriod, savedPeriod);
        // QCOMPARE allows doubles a tiny relative difference, so 0.1 need not match to the last
        // bit.
        QCOMPARE(saved.bollingerMultiplier, savedMultiplier);
        QCOMPARE(saved.lineWidth, savedWidth);
        QCOMPARE(s.store.mainIndicator(), MainIndicator::boll);
    }

    // Each sample is a 1.5-thick line in its line's colour inside its 24 × 2 frame, dashed 4 on
    // and 3 off for the EMA lines.
    void colourSamplesAreDrawnWhole()
    {
        MarketStoreFixture s;
        MASettingsView sheet(s.store);
        const QList<QWidget *> samples = sheet.lineSamples();
        // Four MA samples come first, then four EMA samples. So i % 4 picks the line's colour, and
        // i >= 4 means dashed.
        QCOMPARE(samples.size(), 8);
        for (qsizetype i = 0; i < samples.size(); ++i) {
            QWidget *sample = samples[i];
            QCOMPARE(sample->size(), QSize(24, 2));
            QImage image(sample->size(), QImage::Format_RGB32);
            image.fill(Qt::black);
            // DrawChildren without DrawWindowBackground keeps the sample's background out, so the
            // image stays black wherever the line does not reach.
            sample->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            const QColor colour = maColor(int(i % 4));
            // Adds up how much of column x the line covers. Over black, a half-covered pixel has
            // half the colour's brightness, so 1.0 + 0.5 and 0.75 + 0.75 both give 1.5, wherever
            // the line sits across the two pixel rows.
            const auto thickness = [&](int x) {
                double sum = 0;
                for (int y = 0; y < image.height(); ++y)
                    sum += image.pixelColor(x, y).valueF() / colour.valueF();
                return sum;
            };
            const bool dashed = i >= 4;
            // Inside the first dash, and inside the first gap of a dashed sample.
            QVERIFY2(qAbs(thickness(1) - 1.5) < 0.05,
                     qPrintable(QStringLiteral("sample %1: %2").arg(i).arg(thickness(1))));
            // The first dash covers x 0 to 3 and the gap 4 to 6, so column 5 is empty in an EMA
            // sample and 1.5 thick in an MA one.
            QVERIFY(qAbs(thickness(5) - (dashed ? 0 : 1.5)) < 0.05);
        }
    }

    // 540 wide with room for every row: the EMA column's units stand inside the margin and the
    // invalid-state rule keeps to one line.
    void theSheetIs540WideAndItsRowsFit()
    {
        MarketStoreFixture s;
        MASettingsView sheet(s.store);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QCOMPARE(sheet.width(), 540);
        int units = 0;
        for (QLabel *label : sheet.emaEditor()->findChildren<QLabel *>()) {
            if (label->text() != QStringLiteral("根"))
                continue;
            ++units;
            // A label's position is relative to its parent, so it is mapped to the sheet before
            // being held against the sheet's width.
            const QRect shown(label->mapTo(&sheet, QPoint()), label->size());
            // QRect::right() is the last pixel inside, left + width - 1. With 540 - 20 = 520 it
            // may be 519 at most.
            QVERIFY2(shown.right() < sheet.width() - 20, qPrintable(QString::number(shown.right())));
            // A label narrower than its size hint would cut its text off.
            QVERIFY(label->width() >= label->sizeHint().width());
        }
        // Guards the loop: had no label matched, the checks inside it would have passed without
        // running.
        QCOMPARE(units, 4);

        // Line 2 repeats line 1's period.
        sheet.maFields()[1]->selectAll();
        QTest::keyClicks(sheet.maFields()[1], QStringLiteral("5"));
        QVERIFY(!sheet.applyButton()->isEnabled());
        // The new footer text is laid out by the event loop, so the height is polled. Less than
        // two line spacings means the text did not wrap.
        QVERIFY(QTest::qWaitFor([&] { return sheet.footer()->height() < 2 * sheet.footer()->fontMetrics().lineSpacing(); }));
        QCOMPARE(sheet.width(), 540);
    }

    // The key caps sit inside their buttons, and a disabled Apply fades with its "↩".
    void theKeyCapsFadeWithTheirButtons()
    {
        MarketStoreFixture s;
        MASettingsView sheet(s.store);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // Finds a cap by its keys and gives its frame in the sheet's coordinates. An unknown cap
        // gives a null rectangle, which contains() rejects, so a missing cap fails the checks
        // below.
        const auto capFrame = [&](const QString &keys) {
            for (const ShortcutHint *cap : sheet.findChildren<ShortcutHint *>())
                if (cap->keys() == keys)
                    return QRect(cap->mapTo(&sheet, QPoint()), cap->size());
            return QRect();
        };
        const QRect apply = capFrame(QStringLiteral("↩"));
        const QRect cancel = capFrame(QStringLiteral("Esc"));
        // geometry() is relative to the button's parent and the cap's frame to the sheet; the two
        // compare only while the buttons are direct children of the sheet.
        QVERIFY(sheet.applyButton()->geometry().contains(apply));
        QVERIFY(sheet.cancelButton()->geometry().contains(cancel));

        const auto brightness = [](const QColor &colour) { return colour.red() + colour.green() + colour.blue(); };
        // Measured while Apply is still enabled, as the reference for the faded cap.
        const int bright = brightness(brightest(snapshot(sheet), apply));
        // Line 2 repeats line 1's period.
        sheet.maFields()[1]->selectAll();
        QTest::keyClicks(sheet.maFields()[1], QStringLiteral("5"));
        QVERIFY(!sheet.applyButton()->isEnabled());
        const int faded = brightness(brightest(snapshot(sheet), apply));
        // Faded must be under 70 % of bright, kept in whole numbers: for a bright sum of 600 it
        // must be below 420.
        QVERIFY2(faded * 10 < bright * 7, qPrintable(QStringLiteral("%1 → %2").arg(bright).arg(faded)));
    }

    void resetThenCancelWritesNothing()
    {
        MarketStoreFixture s;
        IndicatorSettings stored = IndicatorSettings::defaults();
        // Differs from the default width of 1, so that the reset has something to change.
        stored.lineWidth = 2;
        s.store.setIndicators(stored);
        s.writes.clear();
        MASettingsView sheet(s.store);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        sheet.resetButton()->click();
        // Reset puts the defaults into the draft only; the store still holds 2, as the last line
        // checks.
        QCOMPARE(sheet.draft().draft.lineWidth, 1.0);
        QVERIFY(sheet.isVisible());
        QTest::keyClick(&sheet, Qt::Key_Escape);
        QVERIFY(!sheet.isVisible());
        QCOMPARE(sheet.result(), int(QDialog::Rejected));
        QVERIFY(s.writes.isEmpty());
        QCOMPARE(s.store.indicatorSettings().lineWidth, 2.0);
    }
};

// QTEST_MAIN sets up the application object widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestMASettingsView)
#include "tst_masettingsview.moc"
