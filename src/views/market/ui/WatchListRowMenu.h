#pragma once

#include "market/instruments/Instrument.h"

#include <QMenu>
#include <functional>

class MarketViewState;

// The context menu of a watch-list row: groups, taking it out of the shown group, pinning it to
// the menu bar, and moving it to the top, up or down.
class WatchListRowMenu : public QMenu
{
    Q_OBJECT

public:
    WatchListRowMenu(MarketViewState &state, const Instrument &instrument,
                     std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);
};
