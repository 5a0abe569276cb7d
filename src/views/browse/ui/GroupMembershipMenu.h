#pragma once

#include "market/instruments/Instrument.h"

#include <QMenu>
#include <functional>

class MarketStore;

// The menu "分组" that puts one instrument into watch-list groups or takes it out. Not offered
// yet: it shows disabled.
class GroupMembershipMenu : public QMenu
{
    Q_OBJECT

public:
    GroupMembershipMenu(MarketStore &store, const Instrument &instrument,
                        std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);
};
