/*
 * Formats the popover's texts and sizes and turns its controls into store writes. The functions
 * keep no state: each reads the store afresh, and exclusions are replaced as a whole set.
 */
#include "views/menubar/MenuBarPopover.h"

#include "stores/app/AppChannel.h"
#include "stores/market/MarketStore.h"

#include <algorithm>

namespace MenuBarPopover {

namespace {

const QString following = QStringLiteral("跟随当前品种");

QString nameAndCode(const Instrument &instrument)
{
    return instrument.name + QStringLiteral(" · ") + instrument.code();
}

} // namespace

QString selectionTitle(const MarketStore &store)
{
    if (store.menuBarSymbol().isEmpty())
        return following;
    const auto instrument = store.menuBarInstrument();
    // A fixed symbol that yields no instrument falls back to the following title.
    return instrument ? nameAndCode(*instrument) : following;
}

QString rotationCountText(qsizetype rotating, qsizetype favorites)
{
    return QStringLiteral("轮播标的（%1/%2）").arg(rotating).arg(favorites);
}

int rotationListHeight(qsizetype favorites)
{
    // 5 favourites give 140; 6 would give 168 and are capped at 150.
    return int(std::min<qsizetype>(favorites * 28, 150));
}

int pickerHeight(qsizetype choices)
{
    // The + 1 is the following row: 3 choices give 4 * 32 + 12 = 140, and from 11 on the cap
    // applies.
    return int(std::min<qsizetype>((choices + 1) * 32 + 12, 360));
}

void setRotates(MarketStore &store, const QString &symbol, bool checked)
{
    // Works on a copy, so the other symbols' exclusions survive the write.
    QSet<QString> excluded = store.menuBarExcluded();
    if (checked)
        excluded.remove(symbol);
    else
        excluded.insert(symbol);
    store.setMenuBarExcluded(std::move(excluded));
}

void includeAll(MarketStore &store)
{
    store.setMenuBarExcluded({});
}

void excludeAll(MarketStore &store)
{
    // Starts from an empty set, so earlier exclusions of symbols that are no longer favourites are
    // dropped.
    QSet<QString> excluded;
    for (const Instrument &favorite : store.orderedFavorites())
        excluded.insert(favorite.symbol);
    store.setMenuBarExcluded(std::move(excluded));
}

QList<PickerRow> pickerRows(const MarketStore &store)
{
    const QString &fixed = store.menuBarSymbol();
    // An empty stored symbol means following, so this row is checked exactly then.
    QList<PickerRow> rows{{following, QString(), fixed.isEmpty()}};
    for (const Instrument &instrument : store.availableInstruments())
        rows.append({nameAndCode(instrument), instrument.symbol, instrument.symbol == fixed});
    return rows;
}

void choose(MarketStore &store, const QString &symbol)
{
    store.setMenuBarRotates(false);
    store.setMenuBarSymbol(symbol);
}

QString quitTitle(bool development)
{
    return QStringLiteral("退出 ") + AppChannel::name(development);
}

} // namespace MenuBarPopover
