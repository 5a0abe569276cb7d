#pragma once

#include <QObject>

class MarketStore;

// The menu-bar settings as the settings menu and the tray show them: follows the market store
// and only signals when a value really changes, never writing back.
class MarketMenuSettings final : public QObject
{
    Q_OBJECT

public:
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)

    // Follows `store` while both exist.
    explicit MarketMenuSettings(MarketStore &store, QObject *parent = nullptr);

    // The menu-bar ticker is shown.
    bool visible() const { return m_visible; }

signals:
    void visibleChanged();

private:
    bool m_visible;
};
