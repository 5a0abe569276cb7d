#pragma once

#include "market/instruments/Instrument.h"

#include <QString>
#include <QStringList>

// The main window's five market tabs and which favourites each one lists.
namespace MarketTabs {

// "期货", "A 股", "ETF", "海外股票", "自选", in this order; the label is the tab.
const QStringList &all();
// "自选", the tab that lists every favourite.
const QString &everything();

// Whether `tab` lists the instrument; an unknown tab lists nothing.
bool admits(const QString &tab, const Instrument &instrument);

} // namespace MarketTabs
