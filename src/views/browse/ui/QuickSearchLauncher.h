#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class CatalogStore;
class MainContractsStore;
class MarketStore;
class QuickContractSearch;
class QWidget;
class WindowKeyMonitor;
struct WindowKey;

// Puts the quick search on a window: while the window is active, Ctrl+J opens an empty search
// sheet, and a letter or digit typed while no text is edited opens it with that character.
// One sheet at a time; no key opens it while the window shows another sheet. Clicks on the
// window's background end text editing.
class QuickSearchLauncher : public QObject
{
    Q_OBJECT

public:
    QuickSearchLauncher(CatalogStore &catalog, MarketStore &store, MainContractsStore &mainContracts,
                        std::function<void(const QString &id)> openWindow, QWidget *window);

    // The open sheet; none while closed.
    QuickContractSearch *sheet() const;
    WindowKeyMonitor *monitor() const { return m_monitor; }

    // Opens the sheet with `seed` in its field; nothing while one is open.
    void open(const QString &seed);

private:
    bool handle(const WindowKey &key, QWidget *window);

    CatalogStore &m_catalog;
    MarketStore &m_store;
    MainContractsStore &m_mainContracts;
    std::function<void(const QString &)> m_openWindow;
    QWidget *m_window;
    WindowKeyMonitor *m_monitor;
    QPointer<QuickContractSearch> m_sheet;
};
