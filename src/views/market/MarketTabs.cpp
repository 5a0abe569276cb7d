/*
 * Defines the tab labels, which also serve as the tabs' identifiers, and the test that assigns
 * instruments to them.
 */
#include "views/market/MarketTabs.h"

namespace MarketTabs {

const QStringList &all()
{
    // The labels must match the literals in admits exactly.
    static const QStringList tabs{QStringLiteral("期货"), QStringLiteral("A 股"), QStringLiteral("ETF"),
                                  QStringLiteral("海外股票"), QStringLiteral("自选")};
    return tabs;
}

const QString &everything()
{
    static const QString tab = QStringLiteral("自选");
    return tab;
}

bool admits(const QString &tab, const Instrument &instrument)
{
    const bool foreign = instrument.usMarket() || instrument.hkStock();
    if (tab == u"期货")
        return instrument.future();
    // This tab takes what is left: neither future, foreign nor ETF.
    if (tab == u"A 股")
        return !instrument.future() && !foreign && !instrument.isETF();
    if (tab == u"ETF")
        return instrument.isETF();
    if (tab == u"海外股票")
        return foreign;
    // True for 自选, false for an unknown tab.
    return tab == everything();
}

} // namespace MarketTabs
