/*
 * Builds one set of actions and shares it between the windows, the menu bar and the settings menu,
 * so enabling or disabling an action shows everywhere at once. Window commands go out through the
 * openWindow callback, while refreshes start as tasks that nobody awaits and that carry the token
 * of m_lifetime. The catalog command starts out enabled and tracks the store's loading only after
 * follow() is called.
 */
#include "views/shell/ui/AppCommands.h"

#include "stores/app/AppChannel.h"
#include "stores/catalog/CatalogStore.h"
#include "views/menubar/ui/MarketSettingsMenu.h"
#include "views/shell/RefreshCommand.h"
#include "views/updates/AppUpdates.h"

#include <QAction>
#include <QMenuBar>
#include <QWidget>

namespace {

// The parent owns the action. An empty key sequence, as the catalog refresh passes, leaves it
// without a shortcut.
QAction *command(const QString &title, const QKeySequence &keys, QObject *parent)
{
    auto *action = new QAction(title, parent);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::ApplicationShortcut);
    return action;
}

} // namespace

AppCommands::AppCommands(MarketStore &store, AppUpdates &updates, std::function<CatalogStore &()> catalog,
                         std::function<void(const QString &)> openWindow, QObject *parent)
    : QObject(parent), m_store(store), m_updates(updates), m_catalog(std::move(catalog)),
      m_mainContracts(command(QStringLiteral("期货主力合约"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), this)),
      m_refreshQuotes(command(QStringLiteral("刷新行情"), QKeySequence(Qt::CTRL | Qt::Key_R), this)),
      m_refreshCatalog(command(QStringLiteral("更新共享品种目录"), {}, this)),
      m_monitorSettings(command(QStringLiteral("整组看盘…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), this))
{
    // This connection copies openWindow and the later one moves it; in the opposite order this one
    // would hold an empty function.
    connect(m_mainContracts, &QAction::triggered, this, [openWindow] { openWindow(QStringLiteral("main-contracts")); });
    m_monitorSettings->setToolTip(QStringLiteral("整组看盘设置 · Ctrl+,"));
    connect(m_monitorSettings, &QAction::triggered, this,
            [openWindow = std::move(openWindow)] { openWindow(QStringLiteral("monitor-settings")); });
    // Each press runs its own steps in order; the store skips a refresh while one runs.
    connect(m_refreshQuotes, &QAction::triggered, this,
            [this] { static_cast<void>(refreshEverything(m_store, m_lifetime.token())); });
    // The catalog is asked for at the press, not here, so wiring the command does not create the
    // store.
    connect(m_refreshCatalog, &QAction::triggered, this,
            [this] { static_cast<void>(m_catalog().refresh(m_lifetime.token())); });
}

AppCommands::~AppCommands() = default;

void AppCommands::addTo(QWidget *window) const
{
    window->addActions({m_mainContracts, m_refreshQuotes, m_refreshCatalog, m_monitorSettings});
}

QMenuBar *AppCommands::makeMenuBar(QWidget *parent) const
{
    auto *bar = new QMenuBar(parent);
    QMenu *application = bar->addMenu(AppChannel::name());
    application->addMenu(new MarketSettingsMenu(m_store, m_updates, m_monitorSettings, AppChannel::isDevelopment(), application));
    application->addSeparator();
    // The lambdas below capture the driver itself through this local reference, not `this`, so
    // they do not depend on the commands object.
    AppUpdates &updates = m_updates;
    connect(application->addAction(QStringLiteral("分享下载链接")), &QAction::triggered, &updates,
            [&updates] { updates.shareDownloadLink(); });
    if (AppChannel::isDevelopment()) {
        application->addAction(QStringLiteral("开发版 · 本地编译更新"))->setEnabled(false);
    } else {
        // The text stays empty until the first follow() call below fills it in from the driver.
        QAction *check = application->addAction(QString());
        const auto follow = [&updates, check] {
            const UpdateMenuItem item = updates.menuItem();
            check->setText(item.title);
            check->setEnabled(item.enabled);
        };
        // With the item as context, both connections end when its menu is deleted, and the driver
        // never calls into a dead action.
        connect(&updates, &AppUpdates::availableVersionChanged, check, follow);
        connect(&updates, &AppUpdates::canCheckForUpdatesChanged, check, follow);
        connect(check, &QAction::triggered, &updates, [&updates] { updates.checkForUpdates(); });
        follow();
    }
    QMenu *view = bar->addMenu(QStringLiteral("显示"));
    // Qt menus hide action tooltips by default; without this the reason for a disabled catalog
    // command would not show.
    view->setToolTipsVisible(true);
    view->addActions({m_mainContracts, m_refreshQuotes, m_refreshCatalog});
    return bar;
}

void AppCommands::follow(CatalogStore &catalog)
{
    // Both conditions are read again at each change: a catalog that can refresh but is loading
    // gives false, and true once loading ends.
    const auto update = [this, &catalog] { m_refreshCatalog->setEnabled(catalog.refreshes() && !catalog.loading()); };
    m_refreshCatalog->setToolTip(catalog.refreshes() ? QString() : QStringLiteral("未配置共享品种目录"));
    connect(&catalog, &CatalogStore::loadingChanged, m_refreshCatalog, update);
    // The signal reports later changes only, so the present state is applied by hand.
    update();
}
