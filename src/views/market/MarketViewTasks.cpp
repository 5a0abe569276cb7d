/*
 * Ties the chart load and polling to the window being shown. shown() picks the tab, starts polling
 * and loads the chart; store signals restart the load when the identity differs; hidden() ends it.
 * The cancel source doubles as the sign that the window is shown.
 */
#include "views/market/MarketViewTasks.h"

#include "stores/market/MarketStore.h"
#include "views/market/MarketViewState.h"

MarketViewTasks::MarketViewTasks(MarketViewState &state, QObject *parent) : QObject(parent), m_state(state)
{
    MarketStore &store = state.store();
    // Everything the chart identity is made of, resolving the selection included.
    for (const auto changed : {&MarketStore::selectedInstrumentChanged, &MarketStore::showIntradayChanged,
                               &MarketStore::periodChanged, &MarketStore::stockAdjustmentModeChanged,
                               &MarketStore::connectionGenerationChanged})
        connect(&store, changed, this, &MarketViewTasks::restartChartIfChanged);
}

void MarketViewTasks::shown()
{
    chooseOpeningTab();
    m_state.store().startPolling();
    startChart();
}

void MarketViewTasks::hidden()
{
    m_chart.reset();
    m_identity.clear();
}

// A fresh window stays on "期货" when the sidebar shows all favourites and one of them is a future.
void MarketViewTasks::chooseOpeningTab()
{
    const MarketStore &store = m_state.store();
    if (store.sidebarGroupID().isEmpty()) {
        for (const Instrument &instrument : store.instruments()) {
            // Returning keeps the tab as it stands; nothing here sets 期货.
            if (instrument.future() && store.favorites().contains(instrument.symbol))
                return;
        }
    }
    m_state.setMarket(QStringLiteral("自选"));
}

void MarketViewTasks::restartChartIfChanged()
{
    // While hidden there is no cancel source, so changes are ignored until shown() loads the
    // chart.
    if (m_chart && m_state.store().chartIdentity() != m_identity)
        startChart();
}

void MarketViewTasks::startChart()
{
    // Replacing the source destroys the previous one, which ends the load it belonged to.
    m_chart = std::make_unique<CancelSource>();
    // Recorded before loading, so a signal raised by the load itself finds the identity equal and
    // does not restart it.
    m_identity = m_state.store().chartIdentity();
    static_cast<void>(m_state.store().loadChart(m_chart->token()));
}
