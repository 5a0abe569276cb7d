#include "platform/DeploymentConfig.h"
#include "platform/SettingsStore.h"
#include "stores/app/AppChannel.h"
#include "stores/market/MarketStore.h"

#include <QTest>

class TestAppChannel : public QObject
{
    Q_OBJECT

private slots:
    void onlyTrueMakesADevelopmentBuild_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("development");
        QTest::newRow("true") << "developmentBuild = true" << true;
        QTest::newRow("false") << "developmentBuild = false" << false;
        QTest::newRow("empty") << "developmentBuild =" << false;
        QTest::newRow("missing") << "" << false;
        QTest::newRow("a number") << "developmentBuild = 1" << false;
        QTest::newRow("other text") << "developmentBuild = yes" << false;
    }

    void onlyTrueMakesADevelopmentBuild()
    {
        QFETCH(QString, file);
        QFETCH(bool, development);
        QCOMPARE(AppChannel::developmentFlag(DeploymentConfig::parse(file)), development);
    }

    void theShippedSettingsAreARelease()
    {
        QCOMPARE(DeploymentConfig::load().value("developmentBuild"), QString("false"));
    }

    // The flag is read once per run, so this is the only test that reads it.
    void aDevelopmentBuildHidesTheMenuBarTickerByDefault()
    {
        DeploymentConfig config = DeploymentConfig::load();
        config.set("developmentBuild", "true");
        DeploymentConfig::setShared(config);
        QVERIFY(AppChannel::isDevelopment());
        auto preferences = SettingsStore::inMemory();
        MarketStore store(*preferences);
        QVERIFY(!store.menuBarVisible());
        // Fixed for the run, whatever the settings say later.
        DeploymentConfig::setShared(DeploymentConfig::parse(u"developmentBuild = false"));
        QVERIFY(AppChannel::isDevelopment());
    }
};

QTEST_GUILESS_MAIN(TestAppChannel)
#include "tst_appchannel.moc"
