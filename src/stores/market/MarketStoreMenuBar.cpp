/*
 * Chooses the instrument, quote and title shown in the menu bar and stores the user's settings for
 * it. With rotation on, menuBarInstrument follows m_menuBarRotationSymbol through the favourites
 * that are not excluded; otherwise it uses the fixed or the selected symbol. advanceMenuBar moves
 * that rotation symbol and is driven by healthLoop about once a second.
 */
#include "stores/market/MarketStore.h"

#include <algorithm>

namespace {

constexpr std::chrono::milliseconds rotationStep{5000};

} // namespace

void MarketStore::setMenuBarVisible(bool value)
{
    m_changes.publish(m_menuBarVisible, value, &MarketStore::menuBarVisibleChanged);
    write(QStringLiteral("menuBarVisible"), m_menuBarVisible);
    // A popover that vanished with the ticker must not keep the rotation paused.
    if (!m_menuBarVisible)
        m_menuBarPopoverVisible = false;
}

void MarketStore::setMenuBarSymbol(QString value)
{
    m_changes.publish(m_menuBarSymbol, std::move(value), &MarketStore::menuBarSymbolChanged);
    write(QStringLiteral("menuBarSymbol"), m_menuBarSymbol);
}

void MarketStore::setMenuBarRotates(bool value)
{
    m_changes.publish(m_menuBarRotates, value, &MarketStore::menuBarRotatesChanged);
    write(QStringLiteral("menuBarRotates"), m_menuBarRotates);
}

void MarketStore::setMenuBarExcluded(QSet<QString> value)
{
    m_changes.publish(m_menuBarExcluded, std::move(value), &MarketStore::menuBarExcludedChanged);
    // Sets have no fixed order, so the order of the written list carries no meaning.
    write(QStringLiteral("menuBarExcluded"), QStringList(m_menuBarExcluded.cbegin(), m_menuBarExcluded.cend()));
}

// The rotation position is published but, unlike the settings above, not written.
void MarketStore::setMenuBarRotationSymbol(QString value)
{
    m_changes.publish(m_menuBarRotationSymbol, std::move(value), &MarketStore::menuBarRotationSymbolChanged);
}

QList<Instrument> MarketStore::menuBarRotationItems() const
{
    QList<Instrument> items = orderedFavorites();
    items.removeIf([this](const Instrument &instrument) { return m_menuBarExcluded.contains(instrument.symbol); });
    return items;
}

MarketStore::OptionalInstrument MarketStore::menuBarInstrument() const
{
    if (m_menuBarRotates) {
        const QList<Instrument> items = menuBarRotationItems();
        if (!items.isEmpty()) {
            for (const Instrument &item : items)
                if (item.symbol == m_menuBarRotationSymbol)
                    return item;
            // The rotation symbol may be empty, excluded or no longer a favourite; the first item
            // then stands in until the next step.
            return items.first();
        }
    }
    // Reached with rotation off or with nothing left to rotate. An empty m_menuBarSymbol means the
    // ticker follows the selection.
    return resolve(m_menuBarSymbol.isEmpty() ? m_selected : m_menuBarSymbol);
}

std::optional<Quote> MarketStore::menuBarQuote() const
{
    const auto instrument = menuBarInstrument();
    return instrument ? quoteOf(instrument->symbol) : std::nullopt;
}

QString MarketStore::menuBarTitle() const
{
    const auto instrument = menuBarInstrument();
    if (!instrument)
        return QStringLiteral("ORVEL —");
    const auto quote = menuBarQuote();
    // The name in the quote is preferred to the one stored with the instrument.
    QString title = (quote ? quote->name : instrument->name) + u' ';
    if (m_failedSymbols.contains(instrument->symbol))
        title += QStringLiteral("! ");
    return title + changeText(quote);
}

QList<Instrument> MarketStore::availableInstruments() const
{
    QList<Instrument> candidates = orderedFavorites();
    for (const Benchmark &benchmark : Benchmark::all())
        candidates.append(Instrument{benchmark.symbol, benchmark.name});
    if (const auto shown = menuBarInstrument())
        candidates.append(*shown);
    QList<Instrument> choices;
    QSet<QString> seen;
    // The first occurrence of a symbol wins, so a favourite that is also a benchmark keeps its
    // place and name among the favourites.
    for (Instrument &candidate : candidates)
        if (!seen.contains(candidate.symbol)) {
            seen.insert(candidate.symbol);
            choices.append(std::move(candidate));
        }
    return choices;
}

void MarketStore::advanceMenuBar(SteadyTime now)
{
    if (!m_menuBarVisible || !m_menuBarRotates || m_menuBarPopoverVisible)
        return;
    // The time of the last step does not move while rotation is paused, so the first call after a
    // pause of 5 s or more steps at once.
    if (now < m_menuBarRotatedAt + rotationStep)
        return;
    const QList<Instrument> items = menuBarRotationItems();
    if (items.isEmpty())
        return;
    const auto shown = std::find_if(items.cbegin(), items.cend(), [this](const Instrument &item) {
        return item.symbol == m_menuBarRotationSymbol;
    });
    // Wraps at the end: with three items and the last one shown, (2 + 1) % 3 gives 0. A symbol no
    // longer in the list also restarts at 0.
    const qsizetype next = shown == items.cend() ? 0 : (shown - items.cbegin() + 1) % items.size();
    setMenuBarRotationSymbol(items.at(next).symbol);
    m_menuBarRotatedAt = now;
}
