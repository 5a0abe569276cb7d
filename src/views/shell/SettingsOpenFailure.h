#pragma once

#include <QString>

class SettingsStoreError;

// What the start-up dialog says when the settings file cannot be opened: the file's path and,
// in Chinese, what is wrong with it, then the driver's own text for the curious.
QString settingsOpenFailureText(const QString &path, const SettingsStoreError &error);
