#pragma once

#include "platform/Cancellation.h"

#include <QObject>
#include <functional>

class AppUpdates;
class CatalogStore;
class MarketStore;
class QAction;
class QMenuBar;
class QWidget;

// The menu commands. Their shortcuts work in every window they are added to.
class AppCommands : public QObject
{
    Q_OBJECT

public:
    // `catalog` makes the catalog store on its first call. `store` must outlive the commands.
    AppCommands(MarketStore &store, AppUpdates &updates, std::function<CatalogStore &()> catalog,
                std::function<void(const QString &id)> openWindow, QObject *parent = nullptr);
    ~AppCommands() override;

    QAction *mainContracts() const { return m_mainContracts; }
    QAction *refreshQuotes() const { return m_refreshQuotes; }
    QAction *refreshCatalog() const { return m_refreshCatalog; }
    // "整组看盘…": opens the monitor settings; the settings menu holds it.
    QAction *monitorSettings() const { return m_monitorSettings; }

    // Makes the shortcuts work while `window` is active.
    void addTo(QWidget *window) const;
    // The main window's menu bar: the application menu (settings, sharing the download link,
    // the update item) and the view menu "显示".
    QMenuBar *makeMenuBar(QWidget *parent) const;

    // The catalog command is enabled only while the catalog is not loading.
    void follow(CatalogStore &catalog);

private:
    MarketStore &m_store;
    AppUpdates &m_updates;
    std::function<CatalogStore &()> m_catalog;
    QAction *m_mainContracts;
    QAction *m_refreshQuotes;
    QAction *m_refreshCatalog;
    QAction *m_monitorSettings;
    CancelSource m_lifetime;
};
