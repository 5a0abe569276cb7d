#pragma once

#include "market/instruments/CatalogEntry.h"

#include <QMenu>
#include <functional>

class MainContractsState;

// The context menu of a main-contract row: the watch-list groups, the four moves among the
// listed rows, and the way back to the sector order.
class MainContractRowMenu : public QMenu
{
    Q_OBJECT

public:
    MainContractRowMenu(MainContractsState &state, const CatalogEntry &entry,
                        std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);
};
