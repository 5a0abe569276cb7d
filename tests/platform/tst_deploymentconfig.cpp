/*
 * Tests how settings text becomes keys and values, which of the values may serve as host
 * addresses, and how the user's file is laid over the shipped settings. The parsing tests work on
 * strings in memory. The last two point XDG_CONFIG_HOME at a temporary folder before they call
 * load, so the result does not depend on the settings of whoever runs them.
 */
#include "platform/DeploymentConfig.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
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
        // value gives the text as written, trailing slash included; only the blanks around it are
        // gone. Dropping slashes is left to baseAddress.
        QCOMPARE(config.value("realtimeHost"), QString("https://quotes.example/"));
        QCOMPARE(config.value("stockHost"), QString("https://stock.example"));
        // An empty value and a missing key look the same here, since QCOMPARE treats a null and an
        // empty QString as equal.
        QCOMPARE(config.value("emptyHost"), QString());
        QCOMPARE(config.value("no equals sign"), QString());
        // The line "= no key" must not be stored under an empty key.
        QCOMPARE(config.value(""), QString());
    }

    // A comment after a value is cut off; a "#" inside a value, as in a link's fragment, stays.
    void commentsEndAtTheLineButNotInsideAValue_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("value");
        QTest::newRow("after a blank") << "realtimeHost = https://quotes.example # our mirror" << "https://quotes.example";
        QTest::newRow("after a tab") << "realtimeHost = https://quotes.example\t#mirror" << "https://quotes.example";
        QTest::newRow("in place of a value") << "realtimeHost = # not yet" << "";
        // No blank stands before this "#", yet it starts a comment because the value has not
        // begun.
        QTest::newRow("right after the sign") << "realtimeHost =#not yet" << "";
        QTest::newRow("a fragment") << "realtimeHost = https://dl.example/app#download" << "https://dl.example/app#download";
        // The first "#" follows a slash and stays. The second follows blanks, so it is cut off
        // together with them.
        QTest::newRow("a fragment, then a comment")
            << "realtimeHost = https://dl.example/#/get  # the page" << "https://dl.example/#/get";
        QTest::newRow("an indented comment line") << "   # realtimeHost = https://quotes.example" << "";
    }

    void commentsEndAtTheLineButNotInsideAValue()
    {
        QFETCH(QString, line);
        QFETCH(QString, value);
        const auto config = DeploymentConfig::parse(line);
        QCOMPARE(config.value("realtimeHost"), value);
        // A host cut from its comment is used, not refused for its scheme.
        if (value.startsWith("https://quotes"))
            QCOMPARE(config.baseAddress("realtimeHost"), value);
    }

    void baseAddressesDropTrailingSlashes()
    {
        // Both slashes at the end of the first value have to go, not just one.
        auto config = DeploymentConfig::parse(u"a = https://x.example//\nb = https://y.example");
        QCOMPARE(config.baseAddress("a"), QString("https://x.example"));
        QCOMPARE(config.baseAddress("b"), QString("https://y.example"));
        QCOMPARE(config.baseAddress("missing"), QString());
    }

    void onlySecureHostsAreUsed_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("used");
        QTest::newRow("https") << "https://quotes.example/" << "https://quotes.example";
        QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:8080" << "http://127.0.0.1:8080";
        QTest::newRow("http to ::1") << "http://[::1]:8080" << "http://[::1]:8080";
        QTest::newRow("http to localhost") << "http://localhost:8080/" << "http://localhost:8080";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("http to another host") << "http://quotes.example" << "";
        // This name begins like the loopback address but is another host, so comparing only the
        // start of the host would wrongly let it through.
        QTest::newRow("http to another loopback name") << "http://127.0.0.1.example" << "";
        QTest::newRow("another scheme") << "ftp://quotes.example" << "";
        QTest::newRow("no scheme") << "quotes.example" << "";
    }

    void onlySecureHostsAreUsed()
    {
        QFETCH(QString, value);
        QFETCH(QString, used);
        DeploymentConfig config;
        config.set("realtimeHost", value);
        // Qt Test fails if an announced message does not come, and one announcement covers one
        // message. With failOnWarning below, a refused value must therefore warn exactly once over
        // the three rounds, and an accepted or empty one not at all.
        if (used.isEmpty() && !value.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("realtimeHost"));
        QTest::failOnWarning(QRegularExpression(".*"));
        // Asked for again and again, a refused key is logged once.
        for (int round = 0; round < 3; ++round)
            QCOMPARE(config.baseAddress("realtimeHost"), used);
        // A refused value is still readable as it was set; only baseAddress turns it down.
        QCOMPARE(config.value("realtimeHost"), value);
    }

    void theUsersFileOverridesTheShippedOneKeyByKey()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // Must come before userFilePath and load, which are expected to look below this folder.
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        // QFile creates the file but not its folder, so the folder has to exist first.
        QVERIFY(QDir(home.path()).mkpath("market-terminal"));
        QFile file(DeploymentConfig::userFilePath());
        // Stops the test before it could write over a real settings file outside the temporary
        // folder.
        QVERIFY(file.fileName().startsWith(home.path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("realtimeHost = http://127.0.0.1:9\n");
        // Closing writes out what is buffered, so that load finds the whole line.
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
        // Replaces the folder left in the environment by an earlier test; this new one is empty,
        // so there is no user file to find.
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        const auto config = DeploymentConfig::load();
        QCOMPARE(config.value("chartServiceHost"), QString("https://query1.finance.yahoo.com"));
        QCOMPARE(config.value("realtimeHost"), QString());
    }
};

QTEST_GUILESS_MAIN(TestDeploymentConfig)
#include "tst_deploymentconfig.moc"
