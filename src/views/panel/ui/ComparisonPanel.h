#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/Quote.h"
#include "market/series/Period.h"
#include "stores/market/MarketServices.h"
#include "views/charts/ShownChartLoop.h"
#include "views/charts/ui/MASettingsView.h"
#include "views/panel/ComparisonChartArea.h"

#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

class CatalogStore;
class ChartPeriodCommand;
class ComparisonChartStore;
class CompactQuoteHeader;
class Favorites;
class MainContractsStore;
class MarketStore;
class QLabel;
class QVBoxLayout;
class TerminalChartToolbar;
class TopQuoteHeader;

// One instrument's chart panel: a quote header, the chart toolbar, the chart's and the quote's
// failure lines, the chart and a footer. It owns the instrument's chart store and keeps it
// loaded and live while it is shown, follows the window's period command, and saves its
// period choice under group id ":" symbol.
class ComparisonPanel : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        // The namespace of the period command's key and of the saved choice.
        QString groupID;
        bool showProductComparison = true;
        int defaultCandleCount = 240;
        // Part of the candle chart's identity.
        int layoutKey = 0;
        // The compact quote header on top, else the full one with the related instruments.
        bool compactQuoteAtTop = false;
    };

    // The stores and the command must outlive the panel. `services` gives the chart store its
    // loads and the reload loop its clocks and sleep.
    ComparisonPanel(MarketStore &store, CatalogStore &catalog, MainContractsStore &mainContracts,
                    const Instrument &instrument, Options options,
                    ChartPeriodCommand &periodCommand, std::function<void(const QString &id)> openWindow,
                    MarketServices services = {}, QWidget *parent = nullptr);
    ~ComparisonPanel() override;

    // A new grid layout: a new candle chart showing `defaultCandleCount` bars; the data stays.
    void setCandleLayout(int layoutKey, int defaultCandleCount);

    ComparisonChartStore &chart() const { return *m_chart; }
    const QUuid &activeToken() const { return m_shown.token(); }
    // The key the running reload loop was started with; empty while none runs.
    const QString &loopKey() const { return m_shown.key(); }

    // Null unless chosen.
    CompactQuoteHeader *compactHeader() const { return m_compactHeader; }
    TopQuoteHeader *topHeader() const { return m_topHeader; }
    QWidget *actions() const { return m_actions; }
    TerminalChartToolbar *toolbar() const { return m_toolbar; }
    QLabel *chartError() const { return m_error; }
    QLabel *quoteFailure() const { return m_failure; }
    // The IntradayChart, CandleChart or ChartPlaceholder shown.
    QWidget *chartView() const { return m_chartView; }
    QWidget *footer() const { return m_footer; }
    QLabel *modeLabel() const { return m_mode; }
    QLabel *quoteTime() const { return m_time; }
    // Open while the indicator parameters are edited.
    MASettingsView *maSettings() const { return m_maSettings; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The toolbar's and the period command's rule: intraday flag first, then the period; the
    // panel follows the new identity once.
    void choose(Period period, bool intraday);
    void followPeriodCommand();
    void followChart();
    void followQuote();
    // What the store and the chart show, redrawn.
    void refresh();
    void showToolbar();
    void showChartView();
    void showFooter();
    void openMASettings();
    // Starts the loop when shown and its key differs from the running one's.
    void followLoopKey();

    MarketStore &m_store;
    Instrument m_instrument;
    Options m_options;
    ChartPeriodCommand &m_periodCommand;
    std::function<void(const QString &)> m_openWindow;
    MarketServices m_services;
    Favorites *m_favorites;
    std::unique_ptr<ComparisonChartStore> m_chart;
    // After the chart store: its loop stops before the store goes.
    ShownChartLoop m_shown{m_store, m_instrument};
    bool m_choosing = false;
    QString m_identity;
    // The last quote handed to the chart store, to hand each one over once.
    std::optional<std::optional<Quote>> m_appliedQuote;

    CompactQuoteHeader *m_compactHeader = nullptr;
    TopQuoteHeader *m_topHeader = nullptr;
    QWidget *m_actions = nullptr;
    QVBoxLayout *m_column;
    TerminalChartToolbar *m_toolbar = nullptr;
    std::optional<std::tuple<Period, bool>> m_toolbarFor;
    QLabel *m_error;
    QLabel *m_failure;
    QVBoxLayout *m_chartArea;
    QWidget *m_chartView = nullptr;
    ComparisonChartArea::Kind m_chartKind = ComparisonChartArea::Kind::placeholder;
    QString m_chartIdentity;
    QWidget *m_footer;
    QLabel *m_mode;
    QLabel *m_time;
    QPointer<MASettingsView> m_maSettings;
};
