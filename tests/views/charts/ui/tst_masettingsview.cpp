#include "Pixels.h"
#include "market/theme/Palette.h"
#include "platform/SettingsStore.h"
#include "stores/market/MarketStore.h"
#include "views/charts/ui/MASettingsView.h"
#include "views/theme/ui/TerminalActionButton.h"
#include "views/theme/ui/TerminalSelectionMenu.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

struct Store
{
    Store()
    {
        preferences->setWriteObserver([this](const QString &key) { writes.append(key); });
    }
    std::unique_ptr<SettingsStore> preferences = SettingsStore::inMemory();
    MarketStore store{*preferences};
    QStringList writes;
};

} // namespace

class TestMASettingsView : public QObject
{
    Q_OBJECT

private slots:
    void sectionsFollowTheIndicator()
    {
        Store s;
        MASettingsView sheet(s.store);
        QCOMPARE(sheet.bollingerMultiplier()->text(), QStringLiteral("2.0"));
        QVERIFY(sheet.maEditor()->isEnabled());
        QVERIFY(!sheet.emaEditor()->isEnabled());

        sheet.choose(MainIndicator::ema);
        QVERIFY(!sheet.maEditor()->isEnabled());
        QVERIFY(!sheet.bollingerSection()->isEnabled());
        QVERIFY(sheet.emaEditor()->isEnabled());
        QVERIFY(sheet.emaSwitches()[0]->isChecked());

        sheet.choose(MainIndicator::custom);
        QVERIFY(!sheet.bollingerSwitch()->isHidden());
        QVERIFY(sheet.bollingerTitle()->isHidden());
        QVERIFY(!sheet.bandFill()->isEnabled());
        sheet.bollingerSwitch()->click();
        QVERIFY(sheet.bandFill()->isEnabled());

        sheet.choose(MainIndicator::boll);
        QVERIFY(sheet.bollingerSwitch()->isHidden());
        sheet.bollingerSwitch()->setChecked(false);
        QVERIFY(sheet.bandFill()->isEnabled());
        QCOMPARE(sheet.indicatorMenu()->accessibleDescription(), QStringLiteral("BOLL"));
        QVERIFY(s.writes.isEmpty());
    }

    void invalidFieldBlocksApplyAndReturn()
    {
        Store s;
        MASettingsView sheet(s.store);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QLineEdit *field = sheet.maFields()[1];
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("5"));
        QVERIFY(!sheet.applyButton()->isEnabled());
        QCOMPARE(sheet.footer()->palette().color(QPalette::WindowText), Palette::orange());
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
        QCOMPARE(s.writes, (QStringList{"maSettings", "indicatorSettings"}));
        QCOMPARE(s.store.maSettings()[1], (MASetting{1, 5, true}));
        QVERIFY(!s.store.maSettings()[0].enabled);
    }

    void applyTakesTheVolumeFlagOfTheMoment()
    {
        Store s;
        MASettingsView sheet(s.store);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        sheet.choose(MainIndicator::boll);
        s.store.setChartVolume(false);
        s.writes.clear();
        sheet.applyButton()->click();
        QCOMPARE(s.writes, (QStringList{"maSettings", "indicatorSettings"}));
        QVERIFY(!s.store.indicatorSettings().volume);
        QCOMPARE(s.store.mainIndicator(), MainIndicator::boll);
    }

    void resetThenCancelWritesNothing()
    {
        Store s;
        IndicatorSettings stored = IndicatorSettings::defaults();
        stored.lineWidth = 2;
        s.store.setIndicators(stored);
        s.writes.clear();
        MASettingsView sheet(s.store);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        sheet.resetButton()->click();
        QCOMPARE(sheet.draft().draft.lineWidth, 1.0);
        QVERIFY(sheet.isVisible());
        QTest::keyClick(&sheet, Qt::Key_Escape);
        QVERIFY(!sheet.isVisible());
        QCOMPARE(sheet.result(), int(QDialog::Rejected));
        QVERIFY(s.writes.isEmpty());
        QCOMPARE(s.store.indicatorSettings().lineWidth, 2.0);
    }
};

QTEST_MAIN(TestMASettingsView)
#include "tst_masettingsview.moc"
