#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/PriceLimits.h"
#include "market/quotes/Quote.h"
#include "market/series/Candle.h"
#include "market/series/IntradaySeries.h"
#include "market/series/Period.h"
#include "platform/Cancellation.h"
#include "platform/ChangeSignals.h"
#include "platform/Clock.h"
#include "sources/adjustment/StockAdjustmentMode.h"
#include "sources/candles/LiveCandleState.h"
#include "sources/candles/MinuteRepairSchedule.h"
#include "sources/chartdata/ContractHistoryData.h"
#include "sources/gate/RefreshBackoff.h"
#include "sources/intraday/IntradayMergeState.h"
#include "stores/market/LiveChartCandles.h"
#include "stores/market/MarketServices.h"
#include "stores/market/MonitorChartPreference.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <exception>
#include <optional>

// One instrument's chart for one view: its candles or today's minutes with the live quote merged
// in, and the state of loading, failing and waiting to retry. It has no loop of its own: the view's
// reload loop calls load(), refreshMinuteCandle() and apply(). A load's result is used only while
// no newer load, reset or change of identity came in between. An operation assigns all its fields
// before it signals each property it assigned. Main thread only.
class ComparisonChartStore final : public QObject
{
    Q_OBJECT

public:
    using OptionalIntraday = std::optional<IntradaySeries>;
    using OptionalText = std::optional<QString>;

    Q_PROPERTY(Instrument instrument READ instrument CONSTANT)
    Q_PROPERTY(Period period READ period WRITE setPeriod NOTIFY periodChanged)
    Q_PROPERTY(bool intradayMode READ intradayMode WRITE setIntradayMode NOTIFY intradayModeChanged)
    Q_PROPERTY(QList<Candle> candles READ candles NOTIFY candlesChanged)
    Q_PROPERTY(OptionalIntraday intraday READ intraday NOTIFY intradayChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(OptionalText error READ error NOTIFY errorChanged)

    // A preference period that names no period gives the day chart.
    explicit ComparisonChartStore(Instrument instrument, const MonitorChartPreference &preference = {},
                                  MarketServices services = {}, QObject *parent = nullptr);

    const Instrument &instrument() const { return m_instrument; }
    // Set by the owner only; a new value pauses apply() until the next load.
    Period period() const { return m_period; }
    void setPeriod(Period value);
    bool intradayMode() const { return m_intradayMode; }
    void setIntradayMode(bool value);
    const QList<Candle> &candles() const { return m_candles; }
    const OptionalIntraday &intraday() const { return m_intraday; }
    // A load runs while nothing is shown yet.
    bool loading() const { return m_loading; }
    // "图表更新失败，自动重试：" and the failure; none after a success.
    const OptionalText &error() const { return m_error; }

    // The symbol followed by "分时" or the period's raw value ("sh600519日 K").
    QString identity() const;

    // At the start of a panel's reload loop. A 5-minute chart of the same identity and
    // adjustment keeps its bars and may load at once; anything else starts over.
    void prepareForReload(StockAdjustmentMode adjustment);
    // Forgets everything loaded and voids the loads in flight; the failure count stays.
    void invalidate();

    // The day's limits in the prices drawn: through the held history's adjustment on the
    // quote's chart stamp, else unchanged.
    std::optional<PriceLimits> priceLimits(const std::optional<PriceLimits> &limits,
                                           const std::optional<Quote> &quote) const;

    // Merges the latest quote into what is shown; signals only when that changes.
    void apply(const std::optional<Quote> &quote);

    // Loads the history or today's series, unless a failure's wait has not passed. Every
    // outcome is recorded in the properties; it leaves through `Cancelled`, changing nothing,
    // when `token` fires or the store goes away.
    QCoro::Task<void> load(std::optional<Quote> quote, StockAdjustmentMode adjustmentMode = StockAdjustmentMode::forward,
                           CancelToken token = {});
    // Between full loads: loads again when the newest 5-minute bar of a domestic future needs
    // its repair from one-minute candles.
    QCoro::Task<void> refreshMinuteCandle(std::optional<Quote> quote, CancelToken token = {});

signals:
    void periodChanged();
    void intradayModeChanged();
    void candlesChanged();
    void intradayChanged();
    void loadingChanged();
    void errorChanged();

private:
    using ChangeBatch = ChangeSignals<ComparisonChartStore>::Batch;

    void clear();
    void assignCandles(QList<Candle> value);
    void assignHistory(std::optional<ContractHistoryData> value);
    void merge(const std::optional<Quote> &quote);
    void succeed();
    void fail(const std::exception_ptr &error);

    const Instrument m_instrument;
    Period m_period = Period::day;
    bool m_intradayMode = false;
    QList<Candle> m_candles;
    OptionalIntraday m_intraday;
    bool m_loading = false;
    OptionalText m_error;

    std::optional<ContractHistoryData> m_historyData;
    LiveCandleState m_liveCandles;
    // Redraws only the newest bars of `m_candles` on a quote.
    LiveChartCandles m_liveChart;
    IntradayMergeState m_intradayMerge;
    MinuteRepairSchedule m_minuteRepairSchedule;
    // The identity whose data is held; empty when nothing is.
    QString m_sourceKey;
    // The newest load's; a load applies only while it is still its own.
    QUuid m_token = QUuid::createUuid();
    SteadyTime m_retryAt = SteadyTime::min();
    RefreshBackoff m_backoff;
    // The adjustment of the last prepareForReload().
    std::optional<StockAdjustmentMode> m_adjustmentKey;

    MarketServices m_services;
    ChangeSignals<ComparisonChartStore> m_changes{*this};
    // Fires when the store goes away: a load in flight then ends without touching it.
    CancelSource m_lifetime;
};
