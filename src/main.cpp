/*
 * Brings up the Qt application, opens the settings store and builds the app on it, then runs the
 * event loop until quit. When the settings cannot be opened, it shows an error dialog and exits
 * with code 1.
 */
#include "platform/SettingsStore.h"
#include "stores/app/AppChannel.h"
#include "views/shell/AppStores.h"
#include "views/shell/SettingsOpenFailure.h"
#include "views/shell/ui/OrvelMarketApp.h"
#include "views/theme/TerminalPalette.h"

#include <QApplication>
#include <QMessageBox>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("market-terminal"));
    QApplication::setApplicationDisplayName(AppChannel::name());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(terminalPalette());

    // Declared ahead of the stores and the app, which are built from it, so it is destroyed after
    // both.
    std::unique_ptr<SettingsStore> preferences;
    const QString settingsPath = AppChannel::settingsPath(AppChannel::isDevelopment());
    try {
        preferences = SettingsStore::open(settingsPath);
    } catch (const SettingsStoreError &error) {
        QMessageBox dialog(QMessageBox::Critical, AppChannel::name(), settingsOpenFailureText(settingsPath, error));
        // Plain text keeps markup characters in the path or the error from being rendered as rich
        // text.
        dialog.setTextFormat(Qt::PlainText);
        dialog.exec();
        return 1;
    }
    StandardAppStores stores(*preferences);
    OrvelMarketApp app(*preferences, stores.factories());
    app.launch();
    return QApplication::exec();
}
