/*
 * Fixes the wording of the settings menu: the submenu titles with their current choice, the rows
 * for the change basis, and the update entries for each kind of build. Texts are compared whole
 * with literals, so a change of wording has to be made here as well.
 */
#include "views/menubar/SettingsMenuTexts.h"

#include <QTest>

class TestSettingsMenuTexts : public QObject
{
    Q_OBJECT

private slots:
    void submenuTitlesNameTheCurrentChoice_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        using namespace SettingsMenuTexts;
        // The texts are produced while the table is built; the test function only compares them.
        QTest::newRow("forward") << adjustmentTitle(StockAdjustmentMode::forward) << "股票复权 · 前复权";
        QTest::newRow("backward") << adjustmentTitle(StockAdjustmentMode::backward) << "股票复权 · 后复权";
        QTest::newRow("none") << adjustmentTitle(StockAdjustmentMode::none) << "股票复权 · 不复权";
        // The basis title takes the raw value, not the row's text.
        QTest::newRow("close") << basisTitle(ChangeBasis::close) << "国内期货涨跌幅基准 · 昨收";
        QTest::newRow("settlement") << basisTitle(ChangeBasis::settlement) << "国内期货涨跌幅基准 · 昨结算";
        // A row is worded more fully than the title: 昨收盘价 here against 昨收 above.
        QTest::newRow("close row") << basisRow(ChangeBasis::close) << "昨收盘价";
        QTest::newRow("settlement row") << basisRow(ChangeBasis::settlement) << "昨结算价";
    }

    void submenuTitlesNameTheCurrentChoice()
    {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QCOMPARE(title, expected);
    }

    void aDevelopmentBuildOffersNoUpdateControl()
    {
        using Entry = SettingsMenuTexts::UpdateEntry;
        using Kind = Entry::Kind;
        // Lists compare by order and length too, so an added automatic check or button would fail
        // here.
        QCOMPARE(SettingsMenuTexts::updateEntries(true),
                 (QList<Entry>{{Kind::line, "开发版 · 本地编译更新"}, {Kind::line, "正式版独立检查更新"}}));
        QCOMPARE(SettingsMenuTexts::updateEntries(false),
                 (QList<Entry>{{Kind::automaticChecks, "自动检查更新"},
                               {Kind::checkNow, "检查更新…"},
                               {Kind::line, "启动时及每小时静默检查，发现新版显示按钮"}}));
    }
};

QTEST_GUILESS_MAIN(TestSettingsMenuTexts)
#include "tst_settingsmenutexts.moc"
