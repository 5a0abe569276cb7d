#include "../../stores/market/MarketStoreFixture.h"
#include "views/menubar/MarketMenuSettings.h"

#include <QSignalSpy>
#include <QTest>

class TestMarketMenuSettings : public QObject
{
    Q_OBJECT

private slots:
    void followsRealChangesOfTheStoreAndNeverWritesBack()
    {
        MarketStoreFixture f;
        f.store.setMenuBarVisible(true);
        MarketMenuSettings settings(f.store);
        QVERIFY(settings.visible());
        QSignalSpy changed(&settings, &MarketMenuSettings::visibleChanged);
        f.reset();

        f.store.setMenuBarVisible(true);
        QCOMPARE(changed.count(), 0);
        f.store.setMenuBarVisible(false);
        QVERIFY(!settings.visible());
        QCOMPARE(changed.count(), 1);
        f.store.setMenuBarVisible(false);
        QCOMPARE(changed.count(), 1);
        f.store.setMenuBarVisible(true);
        QVERIFY(settings.visible());
        QCOMPARE(changed.count(), 2);
        // Only the store's own writes.
        QCOMPARE(f.writes, QStringList(4, QStringLiteral("menuBarVisible")));
    }

    void startsFromTheStoresValue()
    {
        MarketStoreFixture f;
        f.store.setMenuBarVisible(false);
        QVERIFY(!MarketMenuSettings(f.store).visible());
    }
};

QTEST_GUILESS_MAIN(TestMarketMenuSettings)
#include "tst_marketmenusettings.moc"
