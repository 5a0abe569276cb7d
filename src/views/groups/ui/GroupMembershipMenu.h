#pragma once

#include "market/instruments/Instrument.h"

#include <QMenu>
#include <functional>

class MarketStore;

// The menu "分组" beside one instrument: one item per watch-list group, checked where the
// instrument is a member; choosing one toggles the membership (joining also makes it a
// favourite, leaving keeps it one). "管理分组…" opens the group manager as it is.
// The items follow the store's groups.
class GroupMembershipMenu : public QMenu
{
    Q_OBJECT

public:
    GroupMembershipMenu(MarketStore &store, const Instrument &instrument,
                        std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);

private:
    void fill();

    MarketStore &m_store;
    const Instrument m_instrument;
    std::function<void(const QString &)> m_openWindow;
};
