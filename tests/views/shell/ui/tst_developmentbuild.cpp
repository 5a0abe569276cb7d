// What a development build does differently. The channel is read once per run, so this
// program sets it before anything reads it.
#include "../../../stores/market/MarketStoreFixture.h"
#include "../../updates/FakeUpdateBackend.h"
#include "platform/DeploymentConfig.h"
#include "stores/app/AppChannel.h"
#include "views/shell/MarketStatusLabel.h"
#include "views/theme/ui/TerminalWordmark.h"
#include "views/updates/AppUpdates.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>

class TestDevelopmentBuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QtTest calls initTestCase before the other test functions, so the shared configuration
        // is in place when they build their objects. The loaded configuration is kept and two keys
        // are replaced.
        DeploymentConfig config = DeploymentConfig::load();
        config.set(QStringLiteral("developmentBuild"), QStringLiteral("true"));
        config.set(QStringLiteral("shareURL"), QStringLiteral("https://example.com/terminal.zip"));
        DeploymentConfig::setShared(config);
        QVERIFY(AppChannel::isDevelopment());
    }

    void runsWithoutAnUpdatePackageButStillShares()
    {
        FakeUpdatePackage package;
        package.automaticChecks = true;
        // The package on offer has automatic checks switched on, yet the count of zero shows that
        // its factory was not called.
        AppUpdates updates(true, package.factory());
        QCOMPARE(package.made, 0);
        // Lets events already posted run, so the state checked below also holds after them.
        QCoreApplication::processEvents();
        QVERIFY(!updates.canCheckForUpdates());
        QVERIFY(!updates.automaticallyChecksForUpdates());
        QCOMPARE(updates.availableVersion(), std::nullopt);
        QCOMPARE(updates.menuItem(), (UpdateMenuItem{QStringLiteral("开发版 · 本地编译更新"), false}));

        int notices = 0;
        updates.setShareNotice([&notices](const ShareNotice &) { ++notices; });
        updates.shareDownloadLink();
        // The clipboard must hold the share address set in initTestCase, and one call gives
        // exactly one notice.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://example.com/terminal.zip"));
        QCOMPARE(notices, 1);
    }

    void theWordmarkCarriesTheBadgeAndTheDevelopmentName()
    {
        TerminalWordmark wordmark;
        QStringList texts;
        for (const auto *label : wordmark.findChildren<QLabel *>())
            texts << label->text();
        // The comparison covers the order too: findChildren lists the labels as children of the
        // wordmark, with the badge last.
        QCOMPARE(texts, (QStringList{"ORVEL", "MARKET", "DEV"}));
        QCOMPARE(wordmark.accessibleName(), QStringLiteral("Orvel Market Dev"));
    }

    void theTickersAccessibilityLabelSaysDev()
    {
        MarketStoreFixture f;
        f.store.setSelected(QStringLiteral("nothing"));
        const auto label = MarketStatusLabel::of(f.store);
        // The prefix belongs to the accessible name alone; the tooltip of the same label stays
        // without it.
        QCOMPARE(label.accessibleName, QStringLiteral("DEV · ORVEL —"));
        QCOMPARE(label.toolTip, QStringLiteral("ORVEL —"));
    }
};

QTEST_MAIN(TestDevelopmentBuild)
#include "tst_developmentbuild.moc"
