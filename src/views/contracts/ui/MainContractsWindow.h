#pragma once

#include "views/theme/ui/ComingLaterNotice.h"

class MainContractsStore;
class MarketStore;

// The content of the window "main-contracts": the futures main contracts. Not built yet: says so.
class MainContractsWindow : public ComingLaterNotice
{
public:
    MainContractsWindow(MarketStore &, MainContractsStore &, QWidget *parent = nullptr) : ComingLaterNotice(QStringLiteral("期货主力"), parent) {}
};
