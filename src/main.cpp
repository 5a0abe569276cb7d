#include "platform/SettingsStore.h"
#include "stores/app/AppChannel.h"
#include "views/app/AppStores.h"
#include "views/app/ui/OrvelMarketApp.h"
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

    std::unique_ptr<SettingsStore> preferences;
    try {
        preferences = SettingsStore::open(AppChannel::settingsPath(AppChannel::isDevelopment()));
    } catch (const SettingsStoreError &error) {
        QMessageBox::critical(nullptr, AppChannel::name(),
                              QStringLiteral("无法打开设置文件：%1").arg(QString::fromStdString(error.what())));
        return 1;
    }
    StandardAppStores stores(*preferences);
    OrvelMarketApp app(*preferences, stores.factories());
    app.launch();
    return QApplication::exec();
}
