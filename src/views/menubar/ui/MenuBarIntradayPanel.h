#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/Quote.h"
#include "stores/market/MarketServices.h"
#include "views/charts/ShownChartLoop.h"
#include "views/menubar/MenuBarIntraday.h"

#include <QString>
#include <QUuid>
#include <QWidget>
#include <memory>
#include <optional>

class ComparisonChartStore;
class MarketStore;

// Today's intraday chart of the ticker's instrument in the tray popup. It owns its chart store,
// keeps it loaded once a second while shown and registers its instrument with the market store
// under its own token meanwhile. One panel per instrument: another instrument gets a new panel.
class MenuBarIntradayPanel final : public QWidget
{
    Q_OBJECT

public:
    // `store` must outlive the panel. `services` gives the chart store its loads and the loop
    // its clocks and sleep.
    MenuBarIntradayPanel(MarketStore &store, const Instrument &instrument, MarketServices services = {},
                         QWidget *parent = nullptr);
    ~MenuBarIntradayPanel() override;

    ComparisonChartStore &chart() const { return *m_chart; }
    const QUuid &activeToken() const { return m_shown.token(); }
    // The key the running loop was started with; empty while none runs.
    const QString &loopKey() const { return m_shown.key(); }
    // The TodayIntradayChart, the failure line or the ChartPlaceholder.
    QWidget *body() const { return m_body; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void followQuote();
    void followLoopKey();
    void showBody();

    MarketStore &m_store;
    Instrument m_instrument;
    MarketServices m_services;
    std::unique_ptr<ComparisonChartStore> m_chart;
    // After the chart store: its loop stops before the store goes.
    ShownChartLoop m_shown{m_store, m_instrument};
    // The last quote handed to the chart store, to hand each one over once.
    std::optional<std::optional<Quote>> m_appliedQuote;
    QWidget *m_body = nullptr;
    MenuBarIntraday::Body m_bodyKind = MenuBarIntraday::Body::placeholder;
};
