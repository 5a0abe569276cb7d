/*
 * Joins path, reason and a fixed closing sentence into one text, with the driver's detail as a
 * last paragraph when there is one.
 */
#include "views/shell/SettingsOpenFailure.h"

#include "platform/SettingsStore.h"

QString settingsOpenFailureText(const QString &path, const SettingsStoreError &error)
{
    QString text = QStringLiteral("无法打开设置文件：") + path + u'\n' + error.reason()
                   + QStringLiteral("。文件未作改动，程序将退出。");
    if (!error.detail().isEmpty())
        text += QStringLiteral("\n\n") + error.detail();
    return text;
}
