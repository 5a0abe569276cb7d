/*
 * Tells the development channel from the release channel by one deployment setting, and derives
 * the program name, window titles and settings file from that answer. A development run then has
 * its own store seeded: the release settings are read, some keys are left out and the rest are
 * copied once. The overloads without a channel argument fill in this run's answer and call the
 * ones that take it.
 */
#include "stores/app/AppChannel.h"

#include "platform/DeploymentConfig.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>

Q_LOGGING_CATEGORY(appChannelLog, "terminal.appchannel")

namespace {

// Begins with a prefix that neverCopied refuses, so a marker found among the release settings
// cannot pass for this store's own.
const QString seededKey = QStringLiteral("development.preferencesSeeded");

// Prefixes match by case and without a word boundary: a setting named "NSample" would stay behind
// too.
bool neverCopied(const QString &key)
{
    static const QStringList prefixes{QStringLiteral("SU"),     QStringLiteral("NS"),
                                      QStringLiteral("Apple"),  QStringLiteral("WebKit"),
                                      QStringLiteral("com.apple."), QStringLiteral("development.")};
    if (key == QLatin1String("menuBarVisible"))
        return true;
    for (const QString &prefix : prefixes) {
        if (key.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

bool AppChannel::isDevelopment()
{
    static const bool development = developmentFlag(DeploymentConfig::shared());
    return development;
}

bool AppChannel::developmentFlag(const DeploymentConfig &config)
{
    return config.value(QStringLiteral("developmentBuild")) == QLatin1String("true");
}

QString AppChannel::name()
{
    return name(isDevelopment());
}

QString AppChannel::name(bool development)
{
    return development ? QStringLiteral("Orvel Market Dev") : QStringLiteral("Orvel Market");
}

QString AppChannel::windowTitle(const QString &title)
{
    return title + QStringLiteral(" · ") + name();
}

QString AppChannel::releaseSettingsPath()
{
    return SettingsStore::defaultPath();
}

QString AppChannel::settingsPath(bool development)
{
    if (!development)
        return releaseSettingsPath();
    // Only the directory comes from the release path: "/a/b.sqlite" gives
    // "/a/settings-development.sqlite".
    const QFileInfo release(releaseSettingsPath());
    return release.absolutePath() + QStringLiteral("/settings-development.sqlite");
}

void AppChannel::prepareDevelopmentPreferences(SettingsStore &own)
{
    prepareDevelopmentPreferences(own, isDevelopment(), releaseSettingsPath());
}

void AppChannel::prepareDevelopmentPreferences(SettingsStore &own, bool development, const QString &releasePath)
{
    if (!development)
        return;
    QMap<QString, SettingsStore::Value> production;
    try {
        // With no store to open, `production` stays empty and seeding still sets its marker, so a
        // release file that appears later is not copied.
        if (const auto release = SettingsStore::openReadOnly(releasePath))
            production = release->values();
    } catch (const SettingsStoreError &) {
        // An unreadable release file counts as empty; the copy is still marked as made.
    }
    seedDevelopmentPreferences(own, production);
}

void AppChannel::seedDevelopmentPreferences(SettingsStore &defaults,
                                            const QMap<QString, SettingsStore::Value> &production)
{
    if (defaults.flag(seededKey).value_or(false))
        return;
    // A key whose copy failed is copied at the next start: no marker until every copy is made.
    bool copiedAll = true;
    for (auto it = production.cbegin(); it != production.cend(); ++it) {
        // set() is tried only for a permitted key this store lacks: values already here win, and a
        // retry writes just what is still missing.
        if (!neverCopied(it.key()) && !defaults.contains(it.key()) && !defaults.set(it.key(), it.value())) {
            qCWarning(appChannelLog) << "could not copy the release setting" << it.key();
            copiedAll = false;
        }
    }
    if (copiedAll)
        defaults.set(seededKey, true);
}
