#include "stores/market/MarketStore.h"

#include "stores/market/LiveRefreshCadence.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr double shortestPause = 0.05;
constexpr std::chrono::seconds fullChartLoadEvery{30};

std::chrono::milliseconds seconds(double value)
{
    return std::chrono::milliseconds(qint64(std::llround(value * 1000)));
}

// When the quote pass after one begun at `started` is due: a refresh interval after it, never
// before the retry time the store announced for a failed refresh (a pass sooner would find the
// wait not over and fetch nothing for a whole interval more), and not at once.
SteadyTime nextQuotePass(SteadyTime started, double interval, SteadyTime retryAt, SteadyTime now)
{
    return std::max({started + seconds(interval), retryAt, now + seconds(shortestPause)});
}

// A coarse timer may fire a little early: the rest is slept again.
QCoro::Task<void> sleepUntil(const MarketServices &services, SteadyTime moment, CancelToken token)
{
    for (SteadyTime now = services.steadyClock(); now < moment; now = services.steadyClock()) {
        co_await services.sleep(std::chrono::ceil<std::chrono::milliseconds>(moment - now), token);
        token.throwIfCancelled();
    }
}

} // namespace

void MarketStore::startPolling()
{
    if (m_polling)
        return;
    m_pollingActivity = m_services.activity->begin(QStringLiteral("持续更新正在查看的行情"));
    m_polling = std::make_unique<CancelSource>(m_lifetime.token());
    static_cast<void>(healthLoop(m_polling->token()));
    static_cast<void>(quoteLoop(m_polling->token()));
    static_cast<void>(chartLoop(m_polling->token()));
}

// Every loop leaves without touching the store once its token fires: the store fires it
// when it goes away.
QCoro::Task<void> MarketStore::healthLoop(CancelToken token)
{
    try {
        while (!token.isCancelled()) {
            const SteadyTime now = m_services.steadyClock();
            OrvelConnectionHealth health = m_services.health(now);
            advanceMenuBar(now);
            if (health != m_connectionHealth)
                setConnectionHealth(std::move(health));
            co_await m_services.sleep(std::chrono::seconds(1), token);
        }
    } catch (const Cancelled &) {
    }
}

QCoro::Task<void> MarketStore::quoteLoop(CancelToken token)
{
    try {
        while (!token.isCancelled()) {
            const SteadyTime started = m_services.steadyClock();
            co_await refresh(token);
            token.throwIfCancelled();
            const SteadyTime next = nextQuotePass(started, m_refreshInterval, m_quoteRetryAt, m_services.steadyClock());
            co_await sleepUntil(m_services, next, token);
        }
    } catch (const Cancelled &) {
    }
}

QCoro::Task<void> MarketStore::chartLoop(CancelToken token)
{
    SteadyTime nextFullLoad = longAgo;
    try {
        while (!token.isCancelled()) {
            const QDateTime started = m_services.clock();
            const SteadyTime startedSteady = m_services.steadyClock();
            if (!m_showIntraday && !m_candles.isEmpty() && startedSteady < nextFullLoad) {
                co_await refreshMinuteCandle(token);
            } else {
                co_await loadChart(token);
                token.throwIfCancelled();
                nextFullLoad = m_services.steadyClock() + fullChartLoadEvery;
            }
            token.throwIfCancelled();
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::milliseconds>(m_services.steadyClock() - startedSteady);
            co_await m_services.sleep(seconds(LiveRefreshCadence::delay(started, elapsed)), token);
        }
    } catch (const Cancelled &) {
    }
}
