/*
 * Loads and keeps the chart of one instrument, either the candles of a period or the intraday
 * series. load() downloads, stores the outcome and folds in the quote through merge(), while
 * apply() folds later quotes into what is held. m_sourceKey records the identity the held data
 * belongs to, m_token marks the newest request, and m_retryAt blocks loads after a failure until
 * the wait is over. A change of period or mode reaches the data with the next load.
 */
#include "stores/monitor/ComparisonChartStore.h"

#include "stores/market/ChartLoading.h"
#include "stores/market/RequestedWait.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace {

// The backoff's interval, or the wait the service asked for when that is longer.
std::chrono::milliseconds failureWait(const std::exception_ptr &error, double interval)
{
    // The interval is rounded up to whole milliseconds; 2 s with a requested wait of 5000 ms gives
    // 5000 ms.
    return std::max(std::chrono::milliseconds(qint64(std::ceil(interval * 1000))), requestedWait(error));
}

} // namespace

ComparisonChartStore::ComparisonChartStore(Instrument instrument, const MonitorChartPreference &preference,
                                           MarketServices services, QObject *parent)
    : QObject(parent),
      m_instrument(std::move(instrument)),
      m_period(Periods::fromRawValue(preference.period).value_or(Period::day)),
      m_intradayMode(preference.intraday),
      m_services(std::move(services))
{
}

// In candle mode the identity changes with the period, so merge() ignores quotes for the bars
// still held until a load replaces them.
void ComparisonChartStore::setPeriod(Period value)
{
    m_period = value;
    emit periodChanged();
}

void ComparisonChartStore::setIntradayMode(bool value)
{
    m_intradayMode = value;
    emit intradayModeChanged();
}

// The period is left out in intraday mode, so switching periods there does not make the held
// series foreign.
QString ComparisonChartStore::identity() const
{
    return m_instrument.symbol + (m_intradayMode ? QStringLiteral("分时") : Periods::rawValue(m_period));
}

// m_liveChart updates the candles in place, so its state is reset whenever they are replaced as a
// whole.
void ComparisonChartStore::assignCandles(QList<Candle> value)
{
    m_liveChart.reset();
    m_changes.publish(m_candles, std::move(value), &ComparisonChartStore::candlesChanged);
}

void ComparisonChartStore::assignHistory(std::optional<ContractHistoryData> value)
{
    m_liveChart.reset();
    m_historyData = std::move(value);
}

void ComparisonChartStore::prepareForReload(StockAdjustmentMode adjustment)
{
    const ChangeBatch batch(m_changes);
    // Held 5-minute bars outlast what one download returns; keep them across the owner's restarts.
    const bool keeps = m_period == Period::five && !m_intradayMode && identity() == m_sourceKey
                       && m_adjustmentKey == adjustment;
    if (keeps) {
        // The new token makes a load still running unwanted, and clearing the retry time lets the
        // next one start at once.
        m_token = QUuid::createUuid();
        m_retryAt = SteadyTime::min();
    } else {
        clear();
    }
    m_adjustmentKey = adjustment;
}

void ComparisonChartStore::invalidate()
{
    const ChangeBatch batch(m_changes);
    clear();
}

void ComparisonChartStore::clear()
{
    m_minuteRepairSchedule = MinuteRepairSchedule();
    m_liveCandles = LiveCandleState();
    m_intradayMerge = IntradayMergeState();
    m_token = QUuid::createUuid();
    // An empty key matches no identity, so merge() ignores quotes until load() sets it again.
    m_sourceKey.clear();
    assignHistory(std::nullopt);
    assignCandles({});
    m_changes.publish(m_intraday, OptionalIntraday(), &ComparisonChartStore::intradayChanged);
    m_changes.publish(m_error, OptionalText(), &ComparisonChartStore::errorChanged);
    m_retryAt = SteadyTime::min();
    if (m_loading)
        m_changes.publish(m_loading, false, &ComparisonChartStore::loadingChanged);
}

std::optional<PriceLimits> ComparisonChartStore::priceLimits(const std::optional<PriceLimits> &limits,
                                                             const std::optional<Quote> &quote) const
{
    if (m_historyData && m_historyData->adjustment && quote)
        return m_historyData->adjustment->limits(limits, quote->chartStamp());
    return limits;
}

void ComparisonChartStore::apply(const std::optional<Quote> &quote)
{
    const ChangeBatch batch(m_changes);
    merge(quote);
}

void ComparisonChartStore::merge(const std::optional<Quote> &quote)
{
    if (identity() != m_sourceKey)
        return;
    if (m_intradayMode) {
        OptionalIntraday next = m_intradayMerge.display(quote, m_instrument);
        if (next != m_intraday)
            m_changes.publish(m_intraday, std::move(next), &ComparisonChartStore::intradayChanged);
        return;
    }
    // update() edits m_candles in place, so there is no new value to publish; a true result just
    // announces the change.
    if (m_historyData && m_liveChart.update(m_candles, *m_historyData, quote, m_instrument, m_period, m_liveCandles))
        m_changes.announce(&ComparisonChartStore::candlesChanged);
}

QCoro::Task<void> ComparisonChartStore::refreshMinuteCandle(std::optional<Quote> quote, CancelToken token)
{
    if (m_services.steadyClock() < m_retryAt || m_intradayMode || !m_historyData)
        co_return;
    if (m_minuteRepairSchedule.shouldAttempt(m_historyData->current, m_instrument, m_period, quote,
                                             m_services.steadyClock()))
        co_await load(std::move(quote), StockAdjustmentMode::forward, std::move(token));
}

QCoro::Task<void> ComparisonChartStore::load(std::optional<Quote> quote, StockAdjustmentMode adjustmentMode,
                                             CancelToken token)
{
    if (m_services.steadyClock() < m_retryAt)
        co_return;
    // Loads may overlap and the newest wins: an older one finds another token in wanted() and
    // leaves the store untouched.
    const QUuid request = QUuid::createUuid();
    m_token = request;
    const QString key = identity();
    // The request ends when the owner gives up or the store goes away, a listener's doing included.
    const CancelToken life = m_lifetime.token();
    {
        const ChangeBatch batch(m_changes);
        // Data of another identity is cleared before the download, so the old chart is not shown
        // under the new choice.
        if (key != m_sourceKey) {
            m_intradayMerge = IntradayMergeState();
            assignCandles({});
            assignHistory(std::nullopt);
            m_changes.publish(m_intraday, OptionalIntraday(), &ComparisonChartStore::intradayChanged);
            m_sourceKey = key;
        }
        if (m_candles.isEmpty() && !m_intraday && !m_loading)
            m_changes.publish(m_loading, true, &ComparisonChartStore::loadingChanged);
    }
    // A listener told of the changes above may have destroyed the store, so nothing of it is read
    // before this check.
    if (life.isCancelled())
        throw Cancelled();

    CancelSource scope(token);
    const auto lifeLink = life.onCancel([&scope] { scope.cancel(); });
    // After every await, before anything of the store is touched: whether the outcome is still
    // wanted; a wanted failure is recorded.
    const ChartLoading::Wanted wanted = [&](const std::exception_ptr &error) {
        // Tested before the members below, which may no longer exist. A superseded request returns
        // false without recording its failure, since the newer one owns the error and the retry
        // time.
        if (life.isCancelled() || token.isCancelled())
            throw Cancelled();
        if (m_token != request || identity() != key)
            return false;
        if (error)
            fail(error);
        return !error;
    };

    const Period period = m_period;
    // Named, not made in the await's arguments: g++ 12 destroys such temporaries twice.
    const ChartLoading::Request asked{m_instrument, m_intradayMode, period, adjustmentMode};
    const std::function<std::optional<Quote>()> currentQuote = [quote] { return quote; };
    auto loaded = co_await ChartLoading::load(m_services, asked, currentQuote, m_minuteRepairSchedule, wanted,
                                              scope.token());
    if (!loaded)
        co_return;
    const ChangeBatch batch(m_changes);
    if (loaded->series)
        m_intradayMerge.merge(*loaded->series, m_instrument);
    else
        assignHistory(ChartLoading::heldHistory(period, std::move(*loaded->history), m_historyData));
    // Comes after the data is stored, because it derives the shown series or candles from it; an
    // intraday series with content is published nowhere else.
    merge(quote);
    succeed();
}

void ComparisonChartStore::succeed()
{
    m_backoff.succeeded();
    m_retryAt = SteadyTime::min();
    if (m_error)
        m_changes.publish(m_error, OptionalText(), &ComparisonChartStore::errorChanged);
    if (m_loading)
        m_changes.publish(m_loading, false, &ComparisonChartStore::loadingChanged);
}

void ComparisonChartStore::fail(const std::exception_ptr &error)
{
    const ChangeBatch batch(m_changes);
    m_intradayMerge.interruptConfirmation();
    m_backoff.failed();
    m_retryAt = m_services.steadyClock() + failureWait(error, m_backoff.interval());
    // For views that keep their chart the bars stay beside the error. Otherwise candles, history
    // and live state go together, so that later quotes do not build on a partial set.
    if (!ChartLoading::failureKeepsShown(m_intradayMode, m_period)) {
        assignCandles({});
        assignHistory(std::nullopt);
        m_liveCandles = LiveCandleState();
    }
    m_changes.publish(m_error, ChartLoading::errorText(error), &ComparisonChartStore::errorChanged);
    if (m_loading)
        m_changes.publish(m_loading, false, &ComparisonChartStore::loadingChanged);
}
