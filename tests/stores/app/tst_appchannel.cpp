/*
 * Checks how a development build is recognised and named, and how it takes over the release
 * build's preferences once. Most tests fill an in-memory store from release values, given directly
 * or through a temporary settings file, and then look at which keys arrived. The key
 * development.preferencesSeeded ties them together: it is set after a copy without refused writes,
 * and while it is present no further copy is made. The last test replaces the deployment settings
 * shared by the whole process, so it has to remain the only one that asks for the build flag.
 */
#include "platform/DeploymentConfig.h"
#include "platform/SettingsStore.h"
#include "stores/app/AppChannel.h"
#include "stores/market/MarketStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Values = QMap<QString, SettingsStore::Value>;

// An unreadable file gives an empty array, which can't equal the 32 bytes of a real digest.
QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A release build's settings file holding `values`, closed again.
void writeRelease(const QString &path, const Values &values)
{
    const auto release = SettingsStore::open(path);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        release->set(it.key(), it.value());
}

// An in-memory settings store that refuses every write of `key`, as a full or failing disk would.
std::unique_ptr<SettingsStore> refusing(const QString &key)
{
    // The new store's database connection is found by comparing the connection names before and
    // after it is opened.
    const QStringList before = QSqlDatabase::connectionNames();
    auto store = SettingsStore::inMemory();
    for (const QString &name : QSqlDatabase::connectionNames()) {
        if (before.contains(name))
            continue;
        // An in-memory SQLite database is reachable only through the connection that opened it, so
        // the trigger has to be created on that one.
        QSqlQuery trigger(QSqlDatabase::database(name));
        // SQLite allows no bound parameters inside a trigger, so the key is placed in the
        // statement text and must not contain a single quote.
        trigger.prepare(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = '%1' "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                            .arg(key));
        if (!trigger.exec())
            return nullptr;
    }
    return store;
}

} // namespace

class TestAppChannel : public QObject
{
    Q_OBJECT

private slots:
    void onlyTrueMakesADevelopmentBuild_data()
    {
        // Only the text true selects a development build. Everything else, even 1 or an absent
        // entry, counts as a release.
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

    void namesTheChannel()
    {
        QCOMPARE(AppChannel::name(false), QString("Orvel Market"));
        QCOMPARE(AppChannel::name(true), QString("Orvel Market Dev"));
        // With equal paths a development build would write into the release build's settings.
        QVERIFY(AppChannel::settingsPath(true) != AppChannel::settingsPath(false));
        // Seeding reads the release file by this path, so it must be the one that a release build
        // uses for itself.
        QCOMPARE(AppChannel::settingsPath(false), AppChannel::releaseSettingsPath());
    }

    void seedingCopiesOnlyWhatTheDevelopmentBuildLacks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("heldAlready");
        QTest::addColumn<bool>("copied");
        QTest::newRow("a missing key") << "favoriteOrder" << false << true;
        QTest::newRow("a key held already") << "favorites" << true << false;
        // This key and those starting with one of the prefixes below stay behind even though the
        // development build lacks them.
        QTest::newRow("the ticker's visibility") << "menuBarVisible" << false << false;
        QTest::newRow("NS") << "NSWindowFrame" << false << false;
        QTest::newRow("SU") << "SUEnableAutomaticChecks" << false << false;
        QTest::newRow("Apple") << "AppleLanguages" << false << false;
        QTest::newRow("WebKit") << "WebKitDeveloperExtras" << false << false;
        QTest::newRow("com.apple.") << "com.apple.x" << false << false;
        QTest::newRow("development.") << "development.x" << false << false;
        // NS inside a key doesn't exclude it: prefixes count only at the start.
        QTest::newRow("a prefix inside the key") << "menuNSBar" << false << true;
    }

    void seedingCopiesOnlyWhatTheDevelopmentBuildLacks()
    {
        QFETCH(QString, key);
        QFETCH(bool, heldAlready);
        QFETCH(bool, copied);
        auto own = SettingsStore::inMemory();
        if (heldAlready)
            own->set(key, QStringList{"dev"});
        AppChannel::seedDevelopmentPreferences(*own, {{key, QStringList{"release"}}});
        // Three outcomes are possible. For favorites, held already and not copied, the list stays
        // "dev"; a copied key reads "release"; an excluded one is absent and reads as an empty
        // list.
        const auto expected = copied ? QStringList{"release"} : heldAlready ? QStringList{"dev"} : QStringList{};
        QCOMPARE(own->texts(key).value_or(QStringList{}), expected);
        // The marker is set even when the only key was skipped, since skipping is not a failure.
        QCOMPARE(own->flag("development.preferencesSeeded"), std::optional<bool>(true));
    }

    void aFailedCopyLeavesTheCopyUnmarked()
    {
        auto own = refusing("favorites");
        QVERIFY(own);
        // Shows that the trigger really refuses this key before the test relies on it.
        QVERIFY(!own->set("favorites", QStringList{"x"}));
        const Values release{{"favorites", QStringList{"nf_AU0"}}, {"selected", QString("nf_AU0")}};
        AppChannel::seedDevelopmentPreferences(*own, release);
        // One refused key doesn't keep the other from being copied.
        QCOMPARE(own->text("selected"), std::optional<QString>("nf_AU0"));
        QVERIFY(!own->contains("favorites"));
        // Without the marker a later seeding can try again, whereas setting it now would lose
        // favorites for good.
        QVERIFY(!own->contains("development.preferencesSeeded"));
    }

    void seedingRunsOnceEvenWhenNothingWasCopied()
    {
        auto own = SettingsStore::inMemory();
        AppChannel::seedDevelopmentPreferences(*own, {});
        QCOMPARE(own->flag("development.preferencesSeeded"), std::optional<bool>(true));
        // These values appear only after the first seeding, so the marker must keep them out.
        AppChannel::seedDevelopmentPreferences(*own, {{"favorites", QStringList{"nf_AU0"}}});
        QVERIFY(!own->contains("favorites"));
        // Deleting the marker repeats the copy, still without overwriting.
        own->set("selected", QString("sh600519"));
        own->remove("development.preferencesSeeded");
        AppChannel::seedDevelopmentPreferences(*own, {{"favorites", QStringList{"nf_AU0"}},
                                                      {"selected", QString("nf_AU0")}});
        // The repeated copy fills in favorites, which was missing, but selected keeps sh600519
        // instead of taking nf_AU0.
        QCOMPARE(own->texts("favorites"), std::optional<QStringList>(QStringList{"nf_AU0"}));
        QCOMPARE(own->text("selected"), std::optional<QString>("sh600519"));
    }

    void aDevelopmentBuildReadsTheReleaseFileWithoutWritingIt()
    {
        QTemporaryDir dir;
        const QString releasePath = dir.filePath("settings.sqlite");
        // The values cover a text list, raw bytes, a boolean and a number, so the copy is checked
        // for keeping each kind readable through its own getter. The boolean is the excluded key
        // and must not arrive.
        writeRelease(releasePath, {{"favorites", QStringList{"nf_AU0"}}, {"maSettings", QByteArray("[1]")},
                                   {"menuBarVisible", true}, {"refreshInterval", 2.5}});
        // Taken after the release store is closed and before seeding, so a later difference could
        // come only from the development build.
        const QByteArray before = digest(releasePath);
        auto own = SettingsStore::inMemory();
        AppChannel::prepareDevelopmentPreferences(*own, true, releasePath);
        QCOMPARE(own->texts("favorites"), std::optional<QStringList>(QStringList{"nf_AU0"}));
        QCOMPARE(own->data("maSettings"), std::optional<QByteArray>("[1]"));
        QCOMPARE(own->number("refreshInterval"), std::optional<double>(2.5));
        QVERIFY(!own->contains("menuBarVisible"));
        QCOMPARE(digest(releasePath), before);
        // The file is opened for reading only: a write through it fails.
        const auto release = SettingsStore::openReadOnly(releasePath);
        QVERIFY(release);
        QVERIFY(!release->set("favorites", QStringList{}));
        QCOMPARE(release->texts("favorites"), std::optional<QStringList>(QStringList{"nf_AU0"}));
    }

    void aMissingOrForeignReleaseFileCountsAsEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        // A null array stands for no file at all, which is why the test asks isNull and not
        // isEmpty.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a settings file") << QByteArray("plain text");
    }

    void aMissingOrForeignReleaseFileCountsAsEmpty()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString releasePath = dir.filePath("settings.sqlite");
        if (!content.isNull()) {
            QFile file(releasePath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        auto own = SettingsStore::inMemory();
        AppChannel::prepareDevelopmentPreferences(*own, true, releasePath);
        // Exactly one key means that nothing was copied and the seeding still counts as done.
        QCOMPARE(own->values().keys(), QStringList{"development.preferencesSeeded"});
        // Opening a SQLite database for writing would normally create it, so a missing release
        // file must still be missing afterwards.
        QCOMPARE(QFile::exists(releasePath), !content.isNull());
    }

    void aReleaseBuildCopiesNothingAndWritesNoMarker()
    {
        QTemporaryDir dir;
        const QString releasePath = dir.filePath("settings.sqlite");
        // The release file holds a key that could be copied, so only the false flag below can be
        // what prevents it.
        writeRelease(releasePath, {{"favorites", QStringList{"nf_AU0"}}});
        auto own = SettingsStore::inMemory();
        AppChannel::prepareDevelopmentPreferences(*own, false, releasePath);
        QVERIFY(own->values().isEmpty());
    }

    void theShippedSettingsAreARelease()
    {
        QCOMPARE(DeploymentConfig::load().value("developmentBuild"), QString("false"));
    }

    // The flag is read once per run, so this is the only test that reads it.
    void aDevelopmentBuildHidesTheMenuBarTickerByDefault()
    {
        // Starting from the loaded settings keeps the other values as shipped. The change must be
        // shared before the first call of isDevelopment, which fixes the answer.
        DeploymentConfig config = DeploymentConfig::load();
        config.set("developmentBuild", "true");
        DeploymentConfig::setShared(config);
        QVERIFY(AppChannel::isDevelopment());
        QCOMPARE(AppChannel::windowTitle("期货主力"), QString("期货主力 · Orvel Market Dev"));
        auto preferences = SettingsStore::inMemory();
        // The settings are empty, so the hidden ticker comes from the default and not from a saved
        // choice.
        MarketStore store(*preferences);
        QVERIFY(!store.menuBarVisible());
        // Fixed for the run, whatever the settings say later.
        DeploymentConfig::setShared(DeploymentConfig::parse(u"developmentBuild = false"));
        QVERIFY(AppChannel::isDevelopment());
    }
};

// The stores run under a core application alone, so nothing tested here may need a window.
QTEST_GUILESS_MAIN(TestAppChannel)
#include "tst_appchannel.moc"
