/*
 * Tests the driver between the application and an update package. Requests go from the driver to a
 * fake backend, which logs them; news comes back through the backend's signals and the delegate,
 * and ends up in the driver's properties and menu item. State signalled by the backend arrives on
 * the event loop, so tests wait for it with QTRY macros, while the delegate's calls on the
 * driver's own thread take effect at once. Sharing the download link is tested apart, as it needs
 * only the shared configuration and the clipboard.
 */
#include "FakeUpdateBackend.h"
#include "platform/DeploymentConfig.h"
#include "views/updates/AppUpdates.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <thread>


class TestAppUpdates : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and each data row. The configuration is shared by the whole process, so
    // a share address set in one row would otherwise reach the next.
    void cleanup() { DeploymentConfig::setShared(DeploymentConfig::parse(u"")); }

    void withoutAPackageNothingMoves_data()
    {
        QTest::addColumn<bool>("startUpdater");
        QTest::addColumn<bool>("withFactory");
        // Here a factory is at hand but must not be called; in the other row the driver is asked
        // to start but has no factory.
        QTest::newRow("not asked to start") << false << true;
        QTest::newRow("no package") << true << false;
    }

    void withoutAPackageNothingMoves()
    {
        QFETCH(bool, startUpdater);
        QFETCH(bool, withFactory);
        FakeUpdatePackage package;
        package.automaticChecks = true;
        // The package has automatic checks on, so if a backend were made after all, the mirrored
        // value below would turn true.
        AppUpdates updates(startUpdater, withFactory ? AppUpdates::BackendFactory(package.factory()) : nullptr);
        QCOMPARE(package.made, 0);
        updates.checkForUpdates();
        updates.setAutomaticallyChecksForUpdates(true);
        // Delivers whatever may be queued, so that the values below are false for good and not
        // merely not yet updated.
        QCoreApplication::processEvents();
        QVERIFY(!updates.canCheckForUpdates());
        QVERIFY(!updates.automaticallyChecksForUpdates());
        QCOMPARE(updates.availableVersion(), std::nullopt);
        QCOMPARE(updates.menuItem(), (UpdateMenuItem{QStringLiteral("检查更新…"), false}));
    }

    void startsThePackageAndChecksOnlyWhenAutomaticChecksAreOn_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QStringList>("calls");
        // The order is part of the test: automatic downloads are turned off before the package
        // starts, and the background check comes only after the start.
        QTest::newRow("automatic checks on") << true
                                             << QStringList{"automaticDownloads=0", "start", "backgroundCheck"};
        QTest::newRow("automatic checks off") << false << QStringList{"automaticDownloads=0", "start"};
    }

    void startsThePackageAndChecksOnlyWhenAutomaticChecksAreOn()
    {
        QFETCH(bool, automatic);
        QFETCH(QStringList, calls);
        FakeUpdatePackage package;
        package.automaticChecks = automatic;
        AppUpdates updates(true, package.factory());
        QCOMPARE(package.made, 1);
        // No event loop has run yet, so all of these calls must be made within the constructor.
        QCOMPARE(package.backend->calls, calls);
    }

    void mirrorsThePackageStateThroughTheEventLoop()
    {
        FakeUpdatePackage package;
        package.automaticChecks = true;
        AppUpdates updates(true, package.factory());
        // The first values arrive like every later one: on the event loop.
        QVERIFY(!updates.automaticallyChecksForUpdates());
        // Runs the event loop until the value arrives or the timeout passes. A plain QVERIFY would
        // fail here.
        QTRY_VERIFY(updates.automaticallyChecksForUpdates());

        QSignalSpy canCheck(&updates, &AppUpdates::canCheckForUpdatesChanged);
        package.backend->setCanCheck(true);
        QTRY_VERIFY(updates.canCheckForUpdates());
        QCOMPARE(canCheck.count(), 1);

        // The switch goes to the package; the mirror follows the package's report.
        updates.setAutomaticallyChecksForUpdates(false);
        // The request reaches the package at once, so the log can be read directly. Only the
        // mirrored value on the next line has to be waited for.
        QCOMPARE(package.backend->calls.last(), QStringLiteral("automaticChecks=0"));
        QTRY_VERIFY(!updates.automaticallyChecksForUpdates());
    }

    void aFoundVersionStaysUntilSkippedOrNoneIsFound_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<std::optional<QString>>("version");
        // Skipping is the only choice that drops the version. After installing or dismissing, it
        // is still on offer.
        QTest::newRow("skipped") << "skip" << std::optional<QString>();
        QTest::newRow("installing") << "install" << std::optional<QString>("2.3");
        QTest::newRow("dismissed") << "dismiss" << std::optional<QString>("2.3");
        QTest::newRow("no update, or a failed check") << "none" << std::optional<QString>();
        // The text only selects the last branch of the test. The version itself is written out
        // again there, so the two must be changed together.
        QTest::newRow("a newer one shown") << "show 2.4" << std::optional<QString>("2.4");
    }

    void aFoundVersionStaysUntilSkippedOrNoneIsFound()
    {
        QFETCH(QString, after);
        QFETCH(std::optional<QString>, version);
        FakeUpdatePackage package;
        AppUpdates updates(true, package.factory());
        UpdateDelegate &delegate = package.backend->delegate;
        QVERIFY(delegate.supportsGentleScheduledUpdateReminders());
        // Even with true the driver declines to have a scheduled update shown.
        QVERIFY(!delegate.shouldShowScheduledUpdate(true));

        delegate.didFindValidUpdate(QStringLiteral("2.3"));
        // No waiting is needed: a delegate call on the driver's own thread is applied before it
        // returns.
        QCOMPARE(updates.availableVersion(), std::optional<QString>("2.3"));
        if (after == QLatin1String("skip"))
            delegate.didMakeChoice(UpdateChoice::skip, QStringLiteral("2.3"));
        else if (after == QLatin1String("install"))
            delegate.didMakeChoice(UpdateChoice::install, QStringLiteral("2.3"));
        else if (after == QLatin1String("dismiss"))
            delegate.didMakeChoice(UpdateChoice::dismiss, QStringLiteral("2.3"));
        else if (after == QLatin1String("none"))
            delegate.didNotFindUpdate();
        else
            delegate.willShowUpdate(QStringLiteral("2.4"));
        QCOMPARE(updates.availableVersion(), version);
    }

    void aVersionFoundOnAnotherThreadArrivesOnTheDriversThread()
    {
        FakeUpdatePackage package;
        AppUpdates updates(true, package.factory());
        QSignalSpy changed(&updates, &AppUpdates::availableVersionChanged);
        // The join makes sure that the call has finished before the count is read, and also keeps
        // the captured reference from outliving the backend.
        std::thread([&delegate = package.backend->delegate] { delegate.didFindValidUpdate(QStringLiteral("2.3")); })
            .join();
        // Still 0 although the worker is done: the version has been queued for the driver's
        // thread, not stored from the other one.
        QCOMPARE(changed.count(), 0);
        QTRY_COMPARE(updates.availableVersion(), std::optional<QString>("2.3"));
        QCOMPARE(changed.count(), 1);
    }

    void theMenuItemNamesAFoundVersionAndIsEnabledWhileACheckCanStart()
    {
        FakeUpdatePackage package;
        AppUpdates updates(true, package.factory());
        // Lets the initial state arrive first, so that the disabled item reflects the package's
        // own answer.
        QCoreApplication::processEvents();
        QCOMPARE(updates.menuItem(), (UpdateMenuItem{QStringLiteral("检查更新…"), false}));
        package.backend->setCanCheck(true);
        QTRY_COMPARE(updates.menuItem(), (UpdateMenuItem{QStringLiteral("检查更新…"), true}));
        package.backend->delegate.didFindValidUpdate(QStringLiteral("2.3"));
        // The version changes only the title. Whether the item is enabled still depends on the
        // package being able to check.
        QCOMPARE(updates.menuItem(), (UpdateMenuItem{QStringLiteral("升级到 2.3…"), true}));
        // The item is served by the same call whether or not it names a version, and the package
        // gets an ordinary check.
        updates.checkForUpdates();
        QCOMPARE(package.backend->calls.last(), QStringLiteral("check"));
    }

    void sharesOnlyAWebAddress_data()
    {
        QTest::addColumn<QString>("setting");
        // An empty value means that the setting is refused: nothing is copied and no notice is
        // given.
        QTest::addColumn<QString>("copied");
        QTest::newRow("https") << "https://downloads.example.com/terminal/latest.zip"
                               << "https://downloads.example.com/terminal/latest.zip";
        // Spaces around the address are trimmed off, but one inside it, as in the next row, makes
        // the whole setting invalid.
        QTest::newRow("http, with spaces around") << "  http://example.com/latest.zip "
                                                  << "http://example.com/latest.zip";
        QTest::newRow("a space inside") << "https://example.com/a b.zip" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("not an address") << "download me" << "";
        QTest::newRow("relative") << "/terminal/latest.zip" << "";
        QTest::newRow("no host") << "https://" << "";
        QTest::newRow("another scheme") << "file:///etc/passwd" << "";
        QTest::newRow("script") << "javascript:alert(1)" << "";
    }

    void sharesOnlyAWebAddress()
    {
        QFETCH(QString, setting);
        QFETCH(QString, copied);
        DeploymentConfig config;
        config.set(QStringLiteral("shareURL"), setting);
        DeploymentConfig::setShared(config);
        // A known text to start from. It tells a refused share, which leaves "before" in place,
        // from one that overwrites the clipboard with something empty.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // Declared before the driver, which holds a callback that refers to this list, so the list
        // is destroyed after it.
        QList<ShareNotice> notices;
        // Sharing needs no package.
        AppUpdates updates(false);
        updates.setShareNotice([&notices](const ShareNotice &notice) { notices.append(notice); });

        updates.shareDownloadLink();
        if (copied.isEmpty()) {
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
            QVERIFY(notices.isEmpty());
        } else {
            QCOMPARE(QGuiApplication::clipboard()->text(), copied);
            // Exactly one notice, and it is already there when shareDownloadLink returns, without
            // running the event loop.
            QCOMPARE(notices, QList<ShareNotice>{ShareNotice::linkCopied()});
            QCOMPARE(notices.first().message, QStringLiteral("下载链接已复制"));
            QCOMPARE(notices.first().button, QStringLiteral("好"));
        }
    }
};

QTEST_MAIN(TestAppUpdates)
#include "tst_appupdates.moc"
