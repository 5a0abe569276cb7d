#include "platform/DeploymentConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestDeploymentConfig : public QObject
{
    Q_OBJECT

private slots:
    void linesAreKeysAndValues()
    {
        const auto config = DeploymentConfig::parse(u"# a comment\n"
                                                     u"realtimeHost = https://quotes.example/\n"
                                                     u"  stockHost=https://stock.example  \n"
                                                     u"\n"
                                                     u"no equals sign\n"
                                                     u"= no key\n"
                                                     u"emptyHost =\n");
        QCOMPARE(config.value("realtimeHost"), QString("https://quotes.example/"));
        QCOMPARE(config.value("stockHost"), QString("https://stock.example"));
        QCOMPARE(config.value("emptyHost"), QString());
        QCOMPARE(config.value("no equals sign"), QString());
        QCOMPARE(config.value(""), QString());
    }

    void baseAddressesDropTrailingSlashes()
    {
        auto config = DeploymentConfig::parse(u"a = https://x.example//\nb = https://y.example");
        QCOMPARE(config.baseAddress("a"), QString("https://x.example"));
        QCOMPARE(config.baseAddress("b"), QString("https://y.example"));
        QCOMPARE(config.baseAddress("missing"), QString());
    }

    void theUsersFileOverridesTheShippedOneKeyByKey()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        QVERIFY(QDir(home.path()).mkpath("market-terminal"));
        QFile file(DeploymentConfig::userFilePath());
        QVERIFY(file.fileName().startsWith(home.path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("realtimeHost = http://127.0.0.1:9\n");
        file.close();

        const auto config = DeploymentConfig::load();
        QCOMPARE(config.value("realtimeHost"), QString("http://127.0.0.1:9"));
        // Keys the user leaves alone keep the shipped value.
        QCOMPARE(config.value("chartServiceHost"), QString("https://query1.finance.yahoo.com"));
        QCOMPARE(config.value("stockHost"), QString());
    }

    void withoutAUserFileTheShippedSettingsStand()
    {
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        const auto config = DeploymentConfig::load();
        QCOMPARE(config.value("chartServiceHost"), QString("https://query1.finance.yahoo.com"));
        QCOMPARE(config.value("realtimeHost"), QString());
    }
};

QTEST_GUILESS_MAIN(TestDeploymentConfig)
#include "tst_deploymentconfig.moc"
