#include "stores/monitor/ComparisonChartStore.h"

#include "platform/FailureText.h"
#include "stores/market/RequestedWait.h"

#include <QPointer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace {

// The backoff's interval, or the wait the service asked for when that is longer.
std::chrono::milliseconds failureWait(const std::exception_ptr &error, double interval)
{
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

QString ComparisonChartStore::identity() const
{
    return m_instrument.symbol + (m_intradayMode ? QStringLiteral("分时") : Periods::rawValue(m_period));
}

void ComparisonChartStore::announce()
{
    const QPointer<ComparisonChartStore> alive(this);
    const QList<Signal> pending = std::exchange(m_pending, {});
    for (const Signal changed : pending) {
        if (!alive)
            return;
        emit(this->*changed)();
    }
}

void ComparisonChartStore::assignCandles(QList<Candle> value)
{
    m_liveChart.reset();
    assign(m_candles, std::move(value), &ComparisonChartStore::candlesChanged);
}

void ComparisonChartStore::assignHistory(std::optional<ContractHistoryData> value)
{
    m_liveChart.reset();
    m_historyData = std::move(value);
}

void ComparisonChartStore::prepareForReload(StockAdjustmentMode adjustment)
{
    // Held 5-minute bars outlast what one download returns; keep them across the owner's restarts.
    const bool keeps = m_period == Period::five && !m_intradayMode && identity() == m_sourceKey
                       && m_adjustmentKey == adjustment;
    if (keeps) {
        m_token = QUuid::createUuid();
        m_retryAt = SteadyTime::min();
    } else {
        clear();
    }
    m_adjustmentKey = adjustment;
    announce();
}

void ComparisonChartStore::invalidate()
{
    clear();
    announce();
}

void ComparisonChartStore::clear()
{
    m_minuteRepairSchedule = MinuteRepairSchedule();
    m_liveCandles = LiveCandleState();
    m_intradayMerge = IntradayMergeState();
    m_token = QUuid::createUuid();
    m_sourceKey.clear();
    assignHistory(std::nullopt);
    assignCandles({});
    assign(m_intraday, OptionalIntraday(), &ComparisonChartStore::intradayChanged);
    assign(m_error, OptionalText(), &ComparisonChartStore::errorChanged);
    m_retryAt = SteadyTime::min();
    if (m_loading)
        assign(m_loading, false, &ComparisonChartStore::loadingChanged);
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
    merge(quote);
    announce();
}

void ComparisonChartStore::merge(const std::optional<Quote> &quote)
{
    if (identity() != m_sourceKey)
        return;
    if (m_intradayMode) {
        OptionalIntraday next = m_intradayMerge.display(quote, m_instrument);
        if (next != m_intraday)
            assign(m_intraday, std::move(next), &ComparisonChartStore::intradayChanged);
        return;
    }
    if (m_historyData && m_liveChart.update(m_candles, *m_historyData, quote, m_instrument, m_period, m_liveCandles))
        m_pending.append(&ComparisonChartStore::candlesChanged);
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
    const QUuid request = QUuid::createUuid();
    m_token = request;
    const QString key = identity();
    if (key != m_sourceKey) {
        m_intradayMerge = IntradayMergeState();
        assignCandles({});
        assignHistory(std::nullopt);
        assign(m_intraday, OptionalIntraday(), &ComparisonChartStore::intradayChanged);
        m_sourceKey = key;
    }
    if (m_candles.isEmpty() && !m_intraday && !m_loading)
        assign(m_loading, true, &ComparisonChartStore::loadingChanged);
    // The request ends when the owner gives up or the store goes away, a listener's doing included.
    const CancelToken life = m_lifetime.token();
    announce();
    if (life.isCancelled())
        throw Cancelled();

    CancelSource scope(token);
    const auto lifeLink = life.onCancel([&scope] { scope.cancel(); });
    // After every await, before anything of the store is touched: whether the outcome is still
    // wanted; a wanted failure is recorded.
    const auto wanted = [&](const std::exception_ptr &error) {
        if (life.isCancelled() || token.isCancelled())
            throw Cancelled();
        if (m_token != request || identity() != key)
            return false;
        if (error)
            fail(error);
        return !error;
    };

    const Period period = m_period;
    std::optional<IntradaySeries> series;
    std::optional<ContractHistoryData> history;
    std::exception_ptr failure;
    try {
        if (m_intradayMode) {
            const std::optional<QString> day = quote ? std::optional<QString>(quote->stamp.left(10)) : std::nullopt;
            series = co_await m_services.intraday(m_instrument, day, scope.token());
        } else {
            history = co_await m_services.history(m_instrument, period, adjustmentMode, scope.token());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!wanted(failure))
        co_return;

    if (series) {
        m_intradayMerge.merge(*series, m_instrument);
    } else {
        // Records the attempt, so that refreshMinuteCandle() does not repair this bar again at once.
        m_minuteRepairSchedule.shouldAttempt(history->current, m_instrument, period, quote, m_services.steadyClock());
        std::optional<ContractHistoryData> supplemented;
        try {
            supplemented = co_await m_services.supplement(std::move(*history), m_instrument, period, quote,
                                                          scope.token());
        } catch (...) {
            failure = std::current_exception();
        }
        if (!wanted(failure))
            co_return;
        if (period == Period::five)
            assignHistory(supplemented->retainingFiveMinuteHistory(m_historyData));
        else
            assignHistory(std::move(supplemented));
    }
    merge(quote);
    succeed();
    announce();
}

void ComparisonChartStore::succeed()
{
    m_backoff.succeeded();
    m_retryAt = SteadyTime::min();
    if (m_error)
        assign(m_error, OptionalText(), &ComparisonChartStore::errorChanged);
    if (m_loading)
        assign(m_loading, false, &ComparisonChartStore::loadingChanged);
}

void ComparisonChartStore::fail(const std::exception_ptr &error)
{
    m_intradayMerge.interruptConfirmation();
    m_backoff.failed();
    m_retryAt = m_services.steadyClock() + failureWait(error, m_backoff.interval());
    // What is still worth looking at stays: the day's minutes, and 5-minute bars the next load merges into.
    if (!m_intradayMode && m_period != Period::five) {
        assignCandles({});
        assignHistory(std::nullopt);
        m_liveCandles = LiveCandleState();
    }
    assign(m_error, QStringLiteral("图表更新失败，自动重试：") + failureText(error),
           &ComparisonChartStore::errorChanged);
    if (m_loading)
        assign(m_loading, false, &ComparisonChartStore::loadingChanged);
    announce();
}
