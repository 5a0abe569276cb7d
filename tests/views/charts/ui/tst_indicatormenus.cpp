/*
 * Checks the main indicator menu and the volume menu against a MarketStore built on in-memory
 * settings. A choice in a menu goes to the store, and the face, the accessible name and the
 * checked entry follow the store's state. The tests therefore change one side and read the other.
 */
#include "platform/SettingsStore.h"
#include "stores/market/MarketStore.h"
#include "views/charts/ui/ChartVolumeMenu.h"
#include "views/charts/ui/MainIndicatorMenu.h"
#include "views/theme/ui/TerminalControlLabel.h"

#include <QAction>
#include <QTest>

class TestIndicatorMenus : public QObject
{
    Q_OBJECT

private slots:
    // The rows fix the order of the rules: pure candles win even with MA enabled, no enabled line
    // also reads as no indicator, a single kind shows its own name, and two kinds together show
    // the custom text.
    void faceShowsTheIndicatorInForce_data()
    {
        QTest::addColumn<bool>("pure");
        QTest::addColumn<bool>("ma");
        QTest::addColumn<bool>("ema");
        QTest::addColumn<bool>("boll");
        QTest::addColumn<QString>("face");
        QTest::newRow("pure candles") << true << true << false << false << QStringLiteral("无主图指标");
        QTest::newRow("no line") << false << false << false << false << QStringLiteral("无主图指标");
        QTest::newRow("MA") << false << true << false << false << QStringLiteral("MA");
        QTest::newRow("EMA") << false << false << true << false << QStringLiteral("EMA");
        QTest::newRow("BOLL") << false << false << false << true << QStringLiteral("BOLL");
        QTest::newRow("two kinds") << false << true << false << true << QStringLiteral("自定义组合");
    }

    void faceShowsTheIndicatorInForce()
    {
        QFETCH(bool, pure);
        QFETCH(bool, ma);
        QFETCH(bool, ema);
        QFETCH(bool, boll);
        QFETCH(QString, face);
        auto preferences = SettingsStore::inMemory();
        MarketStore store(*preferences);
        // Built before the settings change, so the checks below show that the menu follows the
        // store instead of reading it once.
        MainIndicatorMenu menu(store, false, {});
        QList<MASetting> averages = MASetting::defaults();
        // The loop writes every slot, so an average enabled by default cannot slip into a row that
        // expects none.
        for (MASetting &slot : averages)
            slot.enabled = ma && slot.id == 1;
        store.setMA(averages);
        IndicatorSettings settings = IndicatorSettings::defaults();
        settings.pureCandles = pure;
        // One enabled slot is enough to count as EMA, and it need not be the first.
        settings.ema[2].enabled = ema;
        settings.bollinger = boll;
        store.setIndicators(settings);
        QCOMPARE(menu.face()->title(), std::optional(face));
        QCOMPARE(menu.accessibleName(), QStringLiteral("主图指标：") + face);
        // The menu lists its choices in the order of allCases(), so an index there is also an
        // index into choices(). A value outside that list would give -1, hence the custom
        // combination must be part of it too.
        const qsizetype checked = MainIndicators::allCases().indexOf(store.mainIndicator());
        QVERIFY(menu.choices()[checked]->isChecked());
    }

    void choosingMATurnsTheFirstSlotOn()
    {
        auto preferences = SettingsStore::inMemory();
        MarketStore store(*preferences);
        // Counts calls of the callback handed to the menu. It must still be 0 after MA is chosen,
        // since the parameters action alone has to bring it to 1.
        int opened = 0;
        MainIndicatorMenu menu(store, true, [&] { ++opened; });
        QList<MASetting> off = MASetting::defaults();
        for (MASetting &slot : off)
            slot.enabled = false;
        store.setMA(off);
        QCOMPARE(menu.face()->title(), std::optional(QStringLiteral("无主图指标")));
        // With all slots off, choosing MA would leave the face at no indicator, so the choice also
        // has to enable a line, here slot 0.
        menu.choices()[1]->trigger();
        QVERIFY(store.maSettings()[0].enabled);
        QCOMPARE(menu.face()->title(), std::optional(QStringLiteral("MA")));
        QCOMPARE(menu.accessibleName(), QStringLiteral("主图指标：MA"));
        QCOMPARE(menu.toolTip(), QStringLiteral("选择主图指标或调整参数；应用于所有 K 线图"));
        menu.parametersAction()->trigger();
        QCOMPARE(opened, 1);
    }

    void hidingVolumeKeepsTheIndicator()
    {
        auto preferences = SettingsStore::inMemory();
        MarketStore store(*preferences);
        ChartVolumeMenu volume(store, false);
        MainIndicatorMenu indicator(store, false, {});
        // Set before the volume is hidden, so that a hide action which reset the indicator would
        // be noticed. Both menus share the store, and hiding may change only the volume setting.
        store.selectMainIndicator(MainIndicator::boll);
        QCOMPARE(volume.face()->title(), std::optional(QStringLiteral("成交量")));
        QVERIFY(volume.showAction()->isChecked());
        volume.hideAction()->trigger();
        QCOMPARE(volume.face()->title(), std::optional(QStringLiteral("无成交量")));
        QCOMPARE(volume.accessibleName(), QStringLiteral("成交量图：隐藏"));
        QVERIFY(volume.hideAction()->isChecked());
        QVERIFY(!store.indicatorSettings().volume);
        QCOMPARE(store.mainIndicator(), MainIndicator::boll);
        QCOMPARE(indicator.face()->title(), std::optional(QStringLiteral("BOLL")));
    }
};

QTEST_MAIN(TestIndicatorMenus)
#include "tst_indicatormenus.moc"
