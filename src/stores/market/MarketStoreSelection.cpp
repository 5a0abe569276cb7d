/*
 * Moves the selection: select() ignores a symbol that does not resolve and remembers a choice made
 * within the current sidebar group, while browse() adopts the instrument before selecting it.
 */
#include "stores/market/MarketStore.h"

void MarketStore::select(const QString &symbol)
{
    const ChangeBatch batch(m_changes);
    if (!resolve(symbol))
        return;
    setRelatedOrigin(std::nullopt);
    setSelected(symbol);
    if (groupSymbols(m_sidebarGroupID).contains(symbol)) {
        m_sidebarSelections.insert(m_sidebarGroupID, symbol);
        writeSidebarSelections();
    }
}

void MarketStore::browse(const Instrument &instrument)
{
    const ChangeBatch batch(m_changes);
    setRelatedOrigin(std::nullopt);
    if (adopt(instrument))
        save();
    setSelected(instrument.symbol);
}
