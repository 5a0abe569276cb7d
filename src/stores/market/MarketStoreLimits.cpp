/*
 * Works out the price limits of a quote and fetches them for quotes that lack their own.
 * refreshPriceLimits gathers the symbols in view, prunes stored data for the rest and starts one
 * batch for those that are due. runLimitBatch hands each result to receiveLimits, which stores or
 * drops the snapshot and sets the next retry time. The connection generation and the cancel tokens
 * keep results of a replaced batch out of the store.
 */
#include "stores/market/MarketStore.h"

#include "platform/BoundedBatch.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {

constexpr int limitRequestsInFlight = 4;
constexpr auto activeWait = 15s;
constexpr auto otherWait = 60s;
// Applies to every symbol whose fetch gave no snapshot, active or not.
constexpr auto missingWait = 30s;

} // namespace

void MarketStore::setStockAdjustmentMode(StockAdjustmentMode value)
{
    const ChangeBatch batch(m_changes);
    // Another mode is another chart: load it now, even right after a failed load.
    if (value != m_stockAdjustmentMode)
        m_chartRetryAt = longAgo;
    m_changes.publish(m_stockAdjustmentMode, value, &MarketStore::stockAdjustmentModeChanged);
    write(QStringLiteral("stockAdjustmentMode"), StockAdjustmentModes::rawValue(m_stockAdjustmentMode));
}

void MarketStore::setSupplementalLimits(QHash<QString, LimitSnapshot> value)
{
    m_changes.publish(m_supplementalLimits, std::move(value), &MarketStore::supplementalLimitsChanged);
}

std::optional<PriceLimits> MarketStore::priceLimits(const std::optional<Quote> &quote) const
{
    if (!quote)
        return std::nullopt;
    // Limits carried by the quote itself win over a fetched snapshot, and a snapshot counts only
    // if it still matches this quote.
    if (quote->priceLimits)
        return quote->priceLimits;
    const auto stored = m_supplementalLimits.constFind(quote->symbol);
    if (stored != m_supplementalLimits.cend() && stored->matches(*quote))
        return stored->limits;
    return std::nullopt;
}

bool MarketStore::isLimitUp(const std::optional<Quote> &quote) const
{
    // A symbol whose refresh failed is not reported as limit up, whatever its last known price.
    if (!quote || m_failedSymbols.contains(quote->symbol))
        return false;
    const auto limits = priceLimits(quote);
    return limits && limits->isUpperLimit(quote->last);
}

std::optional<PriceLimits> MarketStore::candlePriceLimits() const
{
    const auto selected = quote();
    const auto limits = priceLimits(selected);
    // Candles may be drawn at adjusted prices, so the limits go through the same history
    // adjustment, taken at the stamp of the selected quote.
    if (m_historyData && m_historyData->adjustment && selected)
        return m_historyData->adjustment->limits(limits, selected->chartStamp());
    return limits;
}

void MarketStore::refreshPriceLimits()
{
    // One batch at a time: the slot stays filled until runLimitBatch clears it.
    if (m_limitsTask)
        return;

    QSet<QString> active{m_selected};
    for (const Instrument &instrument : std::as_const(m_activeCharts))
        active.insert(instrument.symbol);
    QSet<QString> wanted = active + m_favorites;
    for (const QList<Instrument> *list : {&m_browsingInstruments, &m_productInstruments})
        for (const Instrument &instrument : *list)
            wanted.insert(instrument.symbol);
    if (m_menuBarVisible)
        if (const auto shown = menuBarInstrument())
            wanted.insert(shown->symbol);

    const auto unwanted = [&wanted](const auto &entry) { return !wanted.contains(entry.key()); };
    // The check comes first so that the table is copied and published only when an entry has to
    // go.
    if (std::any_of(m_supplementalLimits.keyBegin(), m_supplementalLimits.keyEnd(),
                    [&wanted](const QString &symbol) { return !wanted.contains(symbol); })) {
        QHash<QString, LimitSnapshot> kept = m_supplementalLimits;
        kept.removeIf(unwanted);
        setSupplementalLimits(std::move(kept));
    }
    m_limitRetryDates.removeIf(unwanted);

    QStringList order(wanted.cbegin(), wanted.cend());
    // Active symbols come first, then plain text order, so the charts in view are served before
    // the rest. With sz000002 active, the set sh600000, sz000002, sh000001 becomes sz000002,
    // sh000001, sh600000.
    std::sort(order.begin(), order.end(), [&active](const QString &a, const QString &b) {
        const bool activeA = active.contains(a);
        const bool activeB = active.contains(b);
        return activeA != activeB ? activeA : a < b;
    });

    const SteadyTime now = m_services.steadyClock();
    QList<Quote> due;
    for (const QString &symbol : std::as_const(order)) {
        const auto quote = m_quotes.constFind(symbol);
        // Needs a fetch only if the quote is known, has no limits of its own and carries a
        // limitQuoteID.
        if (quote == m_quotes.cend() || quote->priceLimits || !quote->limitQuoteID)
            continue;
        // A symbol without a retry date defaults to longAgo, so it is due on its first pass.
        if (m_limitRetryDates.value(symbol, longAgo) <= now)
            due.append(*quote);
    }
    if (due.isEmpty())
        return;

    m_limitsTask = std::make_unique<CancelSource>(m_lifetime.token());
    static_cast<void>(runLimitBatch(std::move(due), m_connectionGeneration, std::move(active), m_limitsTask->token()));
}

QCoro::Task<void> MarketStore::runLimitBatch(QList<Quote> due, qint64 generation, QSet<QString> active,
                                             CancelToken token)
{
    // Copied before the first suspension, so that it can be asked after the await without touching
    // a store that may be gone.
    const CancelToken life = m_lifetime.token();
    using Snapshot = std::optional<LimitSnapshot>;
    // The token is tested before the generation because the latter reads a member. The active set
    // is captured by value and so keeps the state from the start of the batch.
    const auto deliver = [this, token, generation, active](Quote quote, std::optional<Snapshot> snapshot,
                                                           std::exception_ptr) {
        // A failed fetch counts as no snapshot.
        if (!token.isCancelled() && m_connectionGeneration == generation)
            receiveLimits(quote.symbol, snapshot.value_or(std::nullopt), active.contains(quote.symbol));
        return finished();
    };
    try {
        co_await BoundedBatch::run<Quote, Snapshot>(std::move(due), limitRequestsInFlight, m_services.priceLimits,
                                                    deliver, token);
    } catch (...) {
        // Only cancellation ends the batch early.
    }
    if (life.isCancelled())
        co_return;
    // After a connection reset the slot belongs to the batch that replaced this one.
    if (m_connectionGeneration == generation)
        m_limitsTask.reset();
}

void MarketStore::receiveLimits(const QString &symbol, const std::optional<LimitSnapshot> &snapshot, bool active)
{
    // The quote may have changed while the fetch ran, so the snapshot is matched against the
    // current one. A missing or mismatched snapshot also removes the stored entry.
    const auto current = m_quotes.constFind(symbol);
    if (snapshot && current != m_quotes.cend() && snapshot->matches(*current)) {
        QHash<QString, LimitSnapshot> updated = m_supplementalLimits;
        updated.insert(symbol, *snapshot);
        setSupplementalLimits(std::move(updated));
    } else if (m_supplementalLimits.contains(symbol)) {
        QHash<QString, LimitSnapshot> updated = m_supplementalLimits;
        updated.remove(symbol);
        setSupplementalLimits(std::move(updated));
    }
    // A mismatched snapshot still gets the normal wait. An active symbol is thus asked again after
    // 15 s, but after 30 s if nothing came back.
    const auto wait = !snapshot ? missingWait : active ? activeWait : otherWait;
    m_limitRetryDates.insert(symbol, m_services.steadyClock() + wait);
}
