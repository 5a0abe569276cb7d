/*
 * Loads the chart of the selected instrument and keeps it current with incoming quotes.
 * loadChart() clears what belongs to another chart, awaits the data, and stores the result only if
 * the request is still the wanted one; updateLiveChart() then combines it with the latest quote.
 * chartIdentity() ties these together: m_chartKey records which chart the held data belongs to,
 * and a mismatch means it must not be updated or shown as the new one. Failures set a time before
 * which further loads return at once.
 */
#include "stores/market/MarketStore.h"

#include "stores/market/ChartLoading.h"
#include "stores/market/RequestedWait.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// After a failed load; longer when the service asks for it.
constexpr std::chrono::milliseconds minimumChartWait = 2s;

} // namespace

void MarketStore::setCandles(QList<Candle> value)
{
    // The live state belongs to the candles being replaced, so it is dropped with them.
    m_liveChart.reset();
    m_changes.publish(m_candles, std::move(value), &MarketStore::candlesChanged);
}

// Joins everything that makes one chart differ from another. Intraday for symbol X at generation 3
// gives "X分时3"; for candles the period takes that place, followed by the adjustment mode where the
// instrument uses one. A new connection generation therefore also counts as a new chart.
QString MarketStore::chartIdentity() const
{
    QString identity = m_selected;
    if (m_showIntraday) {
        identity += QStringLiteral("分时");
    } else {
        identity += Periods::rawValue(m_period);
        const auto instrument = resolve(m_selected);
        if (instrument && instrument->usesStockAdjustment())
            identity += StockAdjustmentModes::rawValue(m_stockAdjustmentMode);
    }
    return identity + QString::number(m_connectionGeneration);
}

std::optional<Quote> MarketStore::quoteOf(const QString &symbol) const
{
    const auto found = m_quotes.constFind(symbol);
    return found == m_quotes.cend() ? std::nullopt : std::optional<Quote>(*found);
}

std::optional<Quote> MarketStore::quote() const
{
    return quoteOf(m_selected);
}

void MarketStore::assignHistory(std::optional<ContractHistoryData> history)
{
    m_liveChart.reset();
    m_historyData = std::move(history);
}

QCoro::Task<void> MarketStore::loadChart(CancelToken token)
{
    // Returning before m_chartToken is replaced leaves an earlier load that is still running
    // valid.
    if (m_recoveringQuotes || m_services.steadyClock() < m_chartRetryAt)
        co_return;
    const qint64 generation = m_connectionGeneration;
    const QUuid chartToken = QUuid::createUuid();
    // The latest call owns the chart: an earlier load finds a different token after its await and
    // gives up its result.
    m_chartToken = chartToken;

    const auto instrument = resolve(m_selected);
    if (!instrument) {
        const ChangeBatch batch(m_changes);
        m_liveCandles = LiveCandleState();
        if (!m_candles.isEmpty())
            setCandles({});
        assignHistory(std::nullopt);
        if (m_intraday)
            setIntraday(std::nullopt);
        // An identity always ends in the generation number, so an empty key matches none and the
        // next load starts afresh.
        m_chartKey.clear();
        if (m_chartError)
            setChartError(std::nullopt);
        if (m_chartLoading)
            setChartLoading(false);
        co_return;
    }

    const QString identity = chartIdentity();
    m_liveCandles.select(*instrument);
    {
        const ChangeBatch batch(m_changes);
        // Reloading the same chart skips this and keeps the old data on display until the new data
        // arrives.
        if (identity != m_chartKey) {
            m_intradayMerge = IntradayMergeState();
            setCandles({});
            assignHistory(std::nullopt);
            setIntraday(std::nullopt);
            m_chartKey = identity;
        }
        // Loading is signalled only when there is nothing to look at; a refresh of a visible chart
        // stays quiet.
        if (m_candles.isEmpty() && !m_intraday && !m_chartLoading)
            setChartLoading(true);
    }

    // The request ends when the caller gives up or the store goes away.
    const CancelToken life = m_lifetime.token();
    CancelSource scope(token);
    // The callback refers to scope, so the link is declared after it and is destroyed before it.
    const auto lifeLink = life.onCancel([&scope] { scope.cancel(); });
    // After every await, before anything of the store is touched: whether the outcome is still
    // wanted; a wanted failure is recorded.
    const ChartLoading::Wanted wanted = [&](const std::exception_ptr &error) {
        // The lifetime check must stay first: the || stops there, before any member of a store
        // that is gone is read.
        if (life.isCancelled() || token.isCancelled() || m_chartToken != chartToken || chartIdentity() != identity
            || m_connectionGeneration != generation)
            return false;
        if (error)
            failChart(error);
        return !error;
    };

    // Named, not made in the await's arguments: g++ 12 destroys such temporaries twice.
    const ChartLoading::Request asked{*instrument, m_showIntraday, m_period, m_stockAdjustmentMode};
    // Reads the quote at the time of the call, since it may change while the load is suspended.
    const std::function<std::optional<Quote>()> currentQuote = [this] { return quote(); };
    auto loaded = co_await ChartLoading::load(m_services, asked, currentQuote, m_minuteRepairSchedule, wanted,
                                              scope.token());
    // Nothing of the store may be touched on this path, as it may no longer exist.
    if (!loaded)
        co_return;
    const ChangeBatch batch(m_changes);
    // Intraday data is merged into the series already held; otherwise the result must carry a
    // history, which is dereferenced unchecked.
    if (loaded->series)
        m_intradayMerge.merge(*loaded->series, *instrument);
    else
        assignHistory(ChartLoading::heldHistory(m_period, std::move(*loaded->history), m_historyData));
    updateLiveChart();
    if (m_chartError)
        setChartError(std::nullopt);
    if (m_chartLoading)
        setChartLoading(false);
}

void MarketStore::failChart(const std::exception_ptr &error)
{
    const ChangeBatch batch(m_changes);
    m_intradayMerge.interruptConfirmation();
    if (!ChartLoading::failureKeepsShown(m_showIntraday, m_period)) {
        setCandles({});
        assignHistory(std::nullopt);
        m_liveCandles = LiveCandleState();
    }
    // The longer wait wins: a request for 500 ms still waits 2 s, one for 10 s waits 10 s.
    m_chartRetryAt = m_services.steadyClock() + std::max(requestedWait(error), minimumChartWait);
    setChartError(ChartLoading::errorText(error));
    if (m_chartLoading)
        setChartLoading(false);
}

QCoro::Task<void> MarketStore::refreshMinuteCandle(CancelToken token)
{
    if (m_recoveringQuotes || m_showIntraday)
        co_return;
    const auto instrument = resolve(m_selected);
    if (!instrument || !m_historyData)
        co_return;
    // A repair is a normal loadChart(), so the retry wait after a failure applies to it as well.
    if (m_minuteRepairSchedule.shouldAttempt(m_historyData->current, *instrument, m_period, quote(),
                                             m_services.steadyClock()))
        co_await loadChart(token);
}

void MarketStore::updateLiveChart()
{
    const auto instrument = resolve(m_selected);
    // After a switch of symbol, period or mode the held data is still that of the former chart.
    // Without this check the new quote would be mixed into it until loadChart() has run.
    if (!instrument || m_chartKey != chartIdentity())
        return;
    if (m_showIntraday) {
        std::optional<IntradaySeries> shown = m_intradayMerge.display(quote(), *instrument);
        // The setter signals equal values too, so the comparison avoids a signal for each quote
        // that changes nothing.
        if (shown != m_intraday)
            setIntraday(std::move(shown));
        return;
    }
    // Only announced, not passed through setCandles(), which would reset the live state that this
    // update relies on.
    if (m_historyData
        && m_liveChart.update(m_candles, *m_historyData, quote(), *instrument, m_period, m_liveCandles))
        m_changes.announce(&MarketStore::candlesChanged);
}

// Keyed by token rather than symbol, so two charts of the same instrument can be removed
// independently.
void MarketStore::registerActiveChart(const Instrument &instrument, const QUuid &token)
{
    m_activeCharts.insert(token, instrument);
}

void MarketStore::unregisterActiveChart(const QUuid &token)
{
    m_activeCharts.remove(token);
}

// Follows links one step from the selected symbol and from each active chart. The sets merge
// duplicates; a source appears in the result only if another link, or its own, targets it.
QSet<QString> MarketStore::activeRelatedSymbols() const
{
    QSet<QString> sources{m_selected};
    for (const Instrument &instrument : m_activeCharts)
        sources.insert(instrument.symbol);
    QSet<QString> related;
    for (const QString &source : std::as_const(sources))
        for (const Instrument &target : m_instrumentLinks.targets(source))
            related.insert(target.symbol);
    return related;
}
