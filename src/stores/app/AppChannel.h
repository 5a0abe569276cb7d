#pragma once

#include "platform/SettingsStore.h"

#include <QMap>
#include <QString>

class DeploymentConfig;

// Release or development build: the same program runs in two channels, told apart by the
// deployment setting "developmentBuild". A development build keeps its own settings file and
// starts from a one-time copy of the release build's settings, which it never writes.
namespace AppChannel {

// Read once from the shared deployment settings on first use; fixed for the whole run.
bool isDevelopment();

// True only for the text "true"; missing, empty or any other text is a release build.
bool developmentFlag(const DeploymentConfig &config);

// "Orvel Market Dev" in a development build, else "Orvel Market".
QString name();
QString name(bool development);
// `title` + " · " + `name()`.
QString windowTitle(const QString &title);

// The release build's settings file, and this channel's own.
QString releaseSettingsPath();
QString settingsPath(bool development);

// Called once before any store reads `own`: in a development build, seeds `own` from the
// release build's settings file at `releasePath`, opened read-only (missing = empty).
void prepareDevelopmentPreferences(SettingsStore &own);
void prepareDevelopmentPreferences(SettingsStore &own, bool development, const QString &releasePath);

// Copies every key of `production` that `defaults` lacks, except the ticker's visibility and
// platform or channel keys, unless an earlier copy was made; then marks the copy as made, once
// every copy succeeded.
void seedDevelopmentPreferences(SettingsStore &defaults, const QMap<QString, SettingsStore::Value> &production);

} // namespace AppChannel
