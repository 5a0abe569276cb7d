#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class AppUpdates;
class MarketStore;

// The main window's top row: the wordmark, the quick-search reminder, the new-version badge
// and the buttons of the main-contract window and the whole-group monitor (Ctrl+Shift+M while
// the window is active).
class MarketHeader final : public QWidget
{
    Q_OBJECT

public:
    using OpenWindow = std::function<void(const QString &id)>;

    // `store` and `updates` must outlive the header.
    MarketHeader(MarketStore &store, AppUpdates &updates, OpenWindow openWindow, QWidget *parent = nullptr);

private:
    void openMonitor();

    MarketStore &m_store;
    OpenWindow m_openWindow;
};
