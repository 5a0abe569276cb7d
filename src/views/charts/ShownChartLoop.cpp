/*
 * Ties a chart's registration and its cancellable loop to one shown flag. A call to follow does
 * nothing before show, and hide ends the loop first and the registration second.
 */
#include "views/charts/ShownChartLoop.h"

#include "stores/market/MarketStore.h"

ShownChartLoop::ShownChartLoop(MarketStore &store, Instrument instrument)
    : m_store(store),
      m_instrument(std::move(instrument))
{
}

ShownChartLoop::~ShownChartLoop()
{
    hide();
}

bool ShownChartLoop::show()
{
    if (m_shown)
        return false;
    m_shown = true;
    m_store.registerActiveChart(m_instrument, m_token);
    return true;
}

bool ShownChartLoop::hide()
{
    if (!m_shown)
        return false;
    m_shown = false;
    stop();
    m_store.unregisterActiveChart(m_token);
    return true;
}

void ShownChartLoop::follow(const QString &key, const std::function<void(CancelToken)> &start)
{
    if (!m_shown || (m_loop && key == m_key))
        return;
    stop();
    // Source and key are set before the callback runs, so a nested follow with the same key
    // returns early.
    m_loop = std::make_unique<CancelSource>();
    m_key = key;
    start(m_loop->token());
}

void ShownChartLoop::stop()
{
    m_loop.reset();
    m_key.clear();
}
