/*
 * Reads, edits and saves the links from one instrument to others. Changes are made on a copy, set
 * on the store and written as JSON straight away. Browsing a linked instrument also records where
 * the user came from.
 */
#include "stores/market/MarketStore.h"

QList<Instrument> MarketStore::related(const Instrument &instrument) const
{
    QList<Instrument> targets = m_instrumentLinks.targets(instrument.symbol);
    // The current name where the store knows the instrument.
    for (Instrument &target : targets)
        if (auto known = resolve(target.symbol))
            target = std::move(*known);
    return targets;
}

void MarketStore::addRelated(const Instrument &target, const Instrument &source)
{
    InstrumentLinks links = m_instrumentLinks;
    links.add(target, source.symbol);
    setInstrumentLinks(links);
    saveInstrumentLinks();
}

void MarketStore::removeRelated(const Instrument &target, const Instrument &source)
{
    InstrumentLinks links = m_instrumentLinks;
    links.remove(target.symbol, source.symbol);
    setInstrumentLinks(links);
    saveInstrumentLinks();
}

void MarketStore::saveInstrumentLinks()
{
    writeJson(InstrumentLinks::preferenceKey, QJsonDocument(m_instrumentLinks.toJson()));
}

void MarketStore::browseRelated(const Instrument &target, const Instrument &origin)
{
    if (target.symbol == origin.symbol)
        return;
    const ChangeBatch batch(m_changes);
    browse(target);
    // Set after browse, so that the origin stands whatever browse did to it.
    setRelatedOrigin(origin);
}
