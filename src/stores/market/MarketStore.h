#pragma once

#include "market/instruments/Benchmark.h"
#include "market/instruments/Instrument.h"
#include "market/quotes/ChangeBasis.h"
#include "market/quotes/Quote.h"
#include "market/series/Candle.h"
#include "market/series/IntradaySeries.h"
#include "market/series/Period.h"
#include "platform/Cancellation.h"
#include "platform/ChangeSignals.h"
#include "platform/SettingsStore.h"
#include "sources/adjustment/StockAdjustmentMode.h"
#include "sources/candles/LiveCandleState.h"
#include "sources/candles/MinuteRepairSchedule.h"
#include "sources/chartdata/ContractHistoryData.h"
#include "sources/futures/OverseasReference.h"
#include "sources/futures/OverseasReferenceCache.h"
#include "sources/gate/OrvelConnectionHealth.h"
#include "sources/indicators/IndicatorSettings.h"
#include "sources/indicators/MASetting.h"
#include "sources/indicators/MainIndicator.h"
#include "sources/intraday/IntradayMergeState.h"
#include "sources/quotes/OrvelQuoteList.h"
#include "market/quotes/ChangeReference.h"
#include "market/quotes/DailyReference.h"
#include "stores/market/InstrumentLinks.h"
#include "stores/market/LiveChartCandles.h"
#include "stores/market/MarketServices.h"
#include "stores/market/MonitorChartPreference.h"
#include "stores/market/WatchlistGroup.h"
#include "sources/gate/RefreshBackoff.h"
#include "sources/futures/LimitSnapshot.h"
#include "market/quotes/PriceLimits.h"

#include <QCoroTask>
#include <QDateTime>
#include <QTimeZone>
#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

// The one central state object of the terminal: the user's instruments and watch lists, live
// quotes, the selected instrument and its chart, monitor and menu-bar settings. Views read its
// properties and call its operations; every user setting is written to `preferences` at once.
// A property signals on every assignment, equal values too. Main thread only.
class MarketStore final : public QObject
{
    Q_OBJECT

public:
    using QuoteTable = QHash<QString, Quote>;
    using QuoteLoader = std::function<QCoro::Task<QuoteTable>(QStringList symbols, CancelToken token)>;
    using OptionalInstrument = std::optional<Instrument>;
    using OptionalText = std::optional<QString>;
    using OptionalTime = std::optional<QDateTime>;
    using OptionalIntraday = std::optional<IntradaySeries>;
    using MonitorPreferences = QMap<QString, MonitorChartPreference>;

    // Instruments and selection
    Q_PROPERTY(QList<Instrument> instruments READ instruments WRITE setInstruments NOTIFY instrumentsChanged)
    Q_PROPERTY(QList<Instrument> browsingInstruments READ browsingInstruments WRITE setBrowsingInstruments NOTIFY
                   browsingInstrumentsChanged)
    Q_PROPERTY(QList<Instrument> productInstruments READ productInstruments WRITE setProductInstruments NOTIFY
                   productInstrumentsChanged)
    Q_PROPERTY(OptionalInstrument productComparisonInstrument READ productComparisonInstrument WRITE
                   setProductComparisonInstrument NOTIFY productComparisonInstrumentChanged)
    Q_PROPERTY(OptionalInstrument extendedInstrument READ extendedInstrument WRITE setExtendedInstrument NOTIFY
                   extendedInstrumentChanged)
    Q_PROPERTY(QString selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(InstrumentLinks instrumentLinks READ instrumentLinks WRITE setInstrumentLinks NOTIFY
                   instrumentLinksChanged)
    Q_PROPERTY(OptionalInstrument relatedOrigin READ relatedOrigin WRITE setRelatedOrigin NOTIFY relatedOriginChanged)
    Q_PROPERTY(QStringList benchmarkSymbols READ benchmarkSymbols WRITE setBenchmarkSymbols NOTIFY
                   benchmarkSymbolsChanged)
    // Quotes and connection
    Q_PROPERTY(QuoteTable quotes READ quotes WRITE setQuotes NOTIFY quotesChanged)
    Q_PROPERTY(OptionalText error READ error WRITE setError NOTIFY errorChanged)
    Q_PROPERTY(OrvelConnectionHealth connectionHealth READ connectionHealth WRITE setConnectionHealth NOTIFY
                   connectionHealthChanged)
    Q_PROPERTY(double refreshInterval READ refreshInterval WRITE setRefreshInterval NOTIFY refreshIntervalChanged)
    Q_PROPERTY(qint64 connectionGeneration READ connectionGeneration WRITE setConnectionGeneration NOTIFY
                   connectionGenerationChanged)
    Q_PROPERTY(OptionalTime lastFetch READ lastFetch WRITE setLastFetch NOTIFY lastFetchChanged)
    Q_PROPERTY(QSet<QString> failedSymbols READ failedSymbols WRITE setFailedSymbols NOTIFY failedSymbolsChanged)
    // Chart of the selected instrument
    Q_PROPERTY(Period period READ period WRITE setPeriod NOTIFY periodChanged)
    Q_PROPERTY(bool showIntraday READ showIntraday WRITE setShowIntraday NOTIFY showIntradayChanged)
    Q_PROPERTY(OptionalIntraday intraday READ intraday WRITE setIntraday NOTIFY intradayChanged)
    Q_PROPERTY(QList<MASetting> maSettings READ maSettings NOTIFY maSettingsChanged)
    Q_PROPERTY(IndicatorSettings indicatorSettings READ indicatorSettings NOTIFY indicatorSettingsChanged)
    Q_PROPERTY(QList<Candle> candles READ candles WRITE setCandles NOTIFY candlesChanged)
    Q_PROPERTY(OptionalText chartError READ chartError WRITE setChartError NOTIFY chartErrorChanged)
    Q_PROPERTY(bool chartLoading READ chartLoading WRITE setChartLoading NOTIFY chartLoadingChanged)
    // Price limits and change references
    Q_PROPERTY(StockAdjustmentMode stockAdjustmentMode READ stockAdjustmentMode WRITE setStockAdjustmentMode NOTIFY
                   stockAdjustmentModeChanged)
    Q_PROPERTY(ChangeBasis changeBasis READ changeBasis WRITE setChangeBasis NOTIFY changeBasisChanged)
    // Watch lists and groups
    Q_PROPERTY(QSet<QString> favorites READ favorites WRITE setFavorites NOTIFY favoritesChanged)
    Q_PROPERTY(QStringList favoriteOrder READ favoriteOrder WRITE setFavoriteOrder NOTIFY favoriteOrderChanged)
    Q_PROPERTY(QList<WatchlistGroup> groups READ groups WRITE setGroups NOTIFY groupsChanged)
    Q_PROPERTY(QString sidebarGroupID READ sidebarGroupID WRITE setSidebarGroupID NOTIFY sidebarGroupIDChanged)
    Q_PROPERTY(QString monitorGroupID READ monitorGroupID WRITE setMonitorGroupID NOTIFY monitorGroupIDChanged)
    Q_PROPERTY(QString editingGroupID READ editingGroupID WRITE setEditingGroupID NOTIFY editingGroupIDChanged)
    Q_PROPERTY(int monitorColumns READ monitorColumns WRITE setMonitorColumns NOTIFY monitorColumnsChanged)
    Q_PROPERTY(QList<qint64> monitorCandleCounts READ monitorCandleCounts WRITE setMonitorCandleCounts NOTIFY
                   monitorCandleCountsChanged)
    Q_PROPERTY(MonitorPreferences monitorPreferences READ monitorPreferences WRITE setMonitorPreferences NOTIFY
                   monitorPreferencesChanged)
    Q_PROPERTY(qint64 monitorRefresh READ monitorRefresh WRITE setMonitorRefresh NOTIFY monitorRefreshChanged)
    // Menu bar
    Q_PROPERTY(bool menuBarVisible READ menuBarVisible WRITE setMenuBarVisible NOTIFY menuBarVisibleChanged)
    Q_PROPERTY(QString menuBarSymbol READ menuBarSymbol WRITE setMenuBarSymbol NOTIFY menuBarSymbolChanged)
    Q_PROPERTY(bool menuBarRotates READ menuBarRotates WRITE setMenuBarRotates NOTIFY menuBarRotatesChanged)
    Q_PROPERTY(QSet<QString> menuBarExcluded READ menuBarExcluded WRITE setMenuBarExcluded NOTIFY
                   menuBarExcludedChanged)

    // `preferences` must outlive the store; the application shares one with the other stores.
    explicit MarketStore(SettingsStore &preferences, QuoteLoader quoteLoader = Orvel::quotes,
                         MarketServices services = {}, QObject *parent = nullptr);
    // Ends the store's background loads; none of them touches the store afterwards.
    ~MarketStore() override;

    // ---- Published fields: getters and plain setters --------------------------------------
    const QList<Instrument> &instruments() const { return m_instruments; }
    void setInstruments(QList<Instrument> value);
    const QList<Instrument> &browsingInstruments() const { return m_browsingInstruments; }
    void setBrowsingInstruments(QList<Instrument> value);
    const QList<Instrument> &productInstruments() const { return m_productInstruments; }
    void setProductInstruments(QList<Instrument> value);
    const OptionalInstrument &productComparisonInstrument() const { return m_productComparisonInstrument; }
    void setProductComparisonInstrument(OptionalInstrument value);
    const OptionalInstrument &extendedInstrument() const { return m_extendedInstrument; }
    void setExtendedInstrument(OptionalInstrument value);
    const QString &selected() const { return m_selected; }
    void setSelected(QString value);
    const InstrumentLinks &instrumentLinks() const { return m_instrumentLinks; }
    void setInstrumentLinks(InstrumentLinks value);
    const OptionalInstrument &relatedOrigin() const { return m_relatedOrigin; }
    void setRelatedOrigin(OptionalInstrument value);
    const QStringList &benchmarkSymbols() const { return m_benchmarkSymbols; }
    void setBenchmarkSymbols(QStringList value);

    const QuoteTable &quotes() const { return m_quotes; }
    // The newest published quote of `symbol`, none while the store has none.
    std::optional<Quote> quoteOf(const QString &symbol) const;
    void setQuotes(QuoteTable value);
    const OptionalText &error() const { return m_error; }
    void setError(OptionalText value);
    const OrvelConnectionHealth &connectionHealth() const { return m_connectionHealth; }
    void setConnectionHealth(OrvelConnectionHealth value);
    double refreshInterval() const { return m_refreshInterval; }
    void setRefreshInterval(double value);
    qint64 connectionGeneration() const { return m_connectionGeneration; }
    void setConnectionGeneration(qint64 value);
    const OptionalTime &lastFetch() const { return m_lastFetch; }
    void setLastFetch(OptionalTime value);
    const QSet<QString> &failedSymbols() const { return m_failedSymbols; }
    void setFailedSymbols(QSet<QString> value);

    Period period() const { return m_period; }
    void setPeriod(Period value);
    bool showIntraday() const { return m_showIntraday; }
    void setShowIntraday(bool value);
    const OptionalIntraday &intraday() const { return m_intraday; }
    void setIntraday(OptionalIntraday value);
    // Changed only through setMA and setIndicators, which keep them valid.
    const QList<MASetting> &maSettings() const { return m_maSettings; }
    const IndicatorSettings &indicatorSettings() const { return m_indicatorSettings; }
    const QList<Candle> &candles() const { return m_candles; }
    void setCandles(QList<Candle> value);
    const OptionalText &chartError() const { return m_chartError; }
    void setChartError(OptionalText value);
    bool chartLoading() const { return m_chartLoading; }
    void setChartLoading(bool value);

    StockAdjustmentMode stockAdjustmentMode() const { return m_stockAdjustmentMode; }
    void setStockAdjustmentMode(StockAdjustmentMode value);
    ChangeBasis changeBasis() const { return m_changeBasis; }
    void setChangeBasis(ChangeBasis value);

    const QSet<QString> &favorites() const { return m_favorites; }
    void setFavorites(QSet<QString> value);
    const QStringList &favoriteOrder() const { return m_favoriteOrder; }
    void setFavoriteOrder(QStringList value);
    const QList<WatchlistGroup> &groups() const { return m_groups; }
    void setGroups(QList<WatchlistGroup> value);
    // Stores the group and, when it is another group than before, remembers the row selected
    // in the previous one and restores the row selected last in the new one.
    const QString &sidebarGroupID() const { return m_sidebarGroupID; }
    void setSidebarGroupID(QString value);
    // Stored on every assignment, unchecked against the groups.
    const QString &monitorGroupID() const { return m_monitorGroupID; }
    void setMonitorGroupID(QString value);
    const QString &editingGroupID() const { return m_editingGroupID; }
    void setEditingGroupID(QString value);
    // Stored on every assignment.
    int monitorColumns() const { return m_monitorColumns; }
    void setMonitorColumns(int value);
    // Element k − 1: the default candle count of a chart panel when the grid has k columns.
    const QList<qint64> &monitorCandleCounts() const { return m_monitorCandleCounts; }
    // Exactly four counts, each within 30 … 1,000,000, else nothing changes.
    void setMonitorCandleCounts(QList<qint64> counts);
    // Keyed group id + ":" + symbol. Stored on every assignment.
    const MonitorPreferences &monitorPreferences() const { return m_monitorPreferences; }
    void setMonitorPreferences(MonitorPreferences value);
    qint64 monitorRefresh() const { return m_monitorRefresh; }
    void setMonitorRefresh(qint64 value);

    bool menuBarVisible() const { return m_menuBarVisible; }
    void setMenuBarVisible(bool value);
    const QString &menuBarSymbol() const { return m_menuBarSymbol; }
    void setMenuBarSymbol(QString value);
    bool menuBarRotates() const { return m_menuBarRotates; }
    void setMenuBarRotates(bool value);
    const QSet<QString> &menuBarExcluded() const { return m_menuBarExcluded; }
    void setMenuBarExcluded(QSet<QString> value);
    // Set while the menu-bar popover is open; hiding the ticker clears it.
    bool menuBarPopoverVisible() const { return m_menuBarPopoverVisible; }
    void setMenuBarPopoverVisible(bool value) { m_menuBarPopoverVisible = value; }
    const QString &menuBarRotationSymbol() const { return m_menuBarRotationSymbol; }

    const std::optional<QString> &overseasDay() const { return m_overseasDay; }
    const OverseasReferenceCache &overseasCache() const { return m_overseasCache; }
    const QHash<QString, ChangeReference> &changeReferences() const { return m_changeReferences; }

    // ---- Watch-list persistence ------------------------------------------------------------
    // Writes "instruments", "favorites", "watchlistGroups" and "favoriteOrder".
    void save();

    // ---- Benchmarks and symbol resolution --------------------------------------------------
    QList<Benchmark> benchmarks() const;
    // None for an index outside the four groups.
    std::optional<Benchmark> nextBenchmark(int group) const;
    // Moves the group's slot to its next benchmark and stores every slot.
    void cycleBenchmark(int group);
    // The store's own instruments, then the browsing, product and benchmark lists.
    std::optional<Instrument> resolve(const QString &symbol) const;
    std::optional<Instrument> instrument() const { return resolve(m_selected); }

    // ---- Favourites and groups ---------------------------------------------------------
    // Adds or removes a favourite. Removing the selected one moves the selection to the
    // preferred favourite unless `keepingSelection`.
    void toggle(const QString &symbol, bool keepingSelection = false);
    // Also makes the instrument known to the store, whichever way the toggle goes.
    void toggle(const Instrument &instrument, bool keepingSelection = false);
    // Reorders the list shown in the sidebar among the `visible` rows.
    void moveFavorite(const QString &source, const QString &target, const QStringList &visible, bool after);
    // The new group's id, or none for an empty, reserved or taken name.
    std::optional<QString> createGroup(const QString &name);
    bool renameGroup(const QString &id, const QString &name);
    void deleteGroup(const QString &id);
    void setMembership(const Instrument &instrument, const QString &groupID, bool included);
    // The empty id stands for all favourites.
    QStringList groupSymbols(const QString &id) const;
    QString groupName(const QString &id) const;
    QList<Instrument> sidebarInstruments() const { return resolved(groupSymbols(m_sidebarGroupID)); }
    QList<Instrument> monitorInstruments() const { return resolved(groupSymbols(m_monitorGroupID)); }
    QList<Instrument> orderedFavorites() const { return resolved(m_favoriteOrder); }
    // Selects the row remembered for the sidebar group, else its first row when the
    // selection is not in it; an empty group keeps the selection.
    void restoreGroupSelection();

    // ---- Monitor and indicator settings ----------------------------------------------------
    qint64 monitorCandleCount(int columns) const;
    MonitorChartPreference monitorPreference(const QString &group, const QString &symbol) const;
    void setMonitorPreference(const QString &group, const QString &symbol, Period period, bool intraday);
    // One assignment and one write for the whole list.
    void setMonitorPeriods(const QString &group, const QList<Instrument> &instruments, Period period, bool intraday);
    // Invalid slots or settings are ignored.
    void setMA(const QList<MASetting> &ma);
    void setIndicators(const IndicatorSettings &settings);
    void setChartVolume(bool on);
    MainIndicator mainIndicator() const { return m_indicatorSettings.selection(m_maSettings); }
    // Makes the choice explicit and switches on a line of it when none is on.
    void selectMainIndicator(MainIndicator kind);

    // ---- Selection, browsing and related instruments ---------------------------------------
    // Ignored for a symbol that does not resolve; recorded for the sidebar group when it shows it.
    void select(const QString &symbol);
    // Opens any instrument in the main window, making it known to the store.
    void browse(const Instrument &instrument);
    QList<Instrument> related(const Instrument &instrument) const;
    void addRelated(const Instrument &target, const Instrument &source);
    void removeRelated(const Instrument &target, const Instrument &source);
    // Browses the target and remembers the origin as the way back.
    void browseRelated(const Instrument &target, const Instrument &origin);

    // ---- Chart of the selected instrument --------------------------------------------------
    // Selection, period or "分时", the adjustment mode for adjustable stocks, the generation.
    QString chartIdentity() const;
    // The selected instrument's latest quote.
    std::optional<Quote> quote() const;
    // Loads and shows the selected chart. Overlapping calls may run; only the one started
    // last applies its result. A failure is shown in chartError and retried by the next call
    // after a wait of at least 2 s. Ends silently when `token` fires or the store goes away.
    QCoro::Task<void> loadChart(CancelToken token = {});
    // Other windows' charts, by the showing view's token; their symbols join the quote
    // refresh and are served first by the reference fetches.
    void registerActiveChart(const Instrument &instrument, const QUuid &token);
    void unregisterActiveChart(const QUuid &token);
    // The link targets of the selection and of every registered chart.
    QSet<QString> activeRelatedSymbols() const;

    // ---- Change references -----------------------------------------------------------------
    // The price a change is measured against; no basis means the store's own, and for an
    // overseas future its 15:00 reference.
    std::optional<double> referencePrice(const std::optional<Quote> &quote,
                                         std::optional<ChangeBasis> basis = std::nullopt) const;
    // In percent.
    std::optional<double> change(const std::optional<Quote> &quote) const;
    // "+1.23%", or "—" without a change.
    QString changeText(const std::optional<Quote> &quote) const;
    // What the change is measured against, for the quote and for the selection.
    QString referenceLabel(const std::optional<Quote> &quote) const;
    QString referenceLabel() const { return referenceLabel(quote()); }

    // ---- Menu bar --------------------------------------------------------------------------
    // The ordered favourites not excluded.
    QList<Instrument> menuBarRotationItems() const;
    OptionalInstrument menuBarInstrument() const;
    std::optional<Quote> menuBarQuote() const;
    QString menuBarTitle() const;
    // The picker's choices: favourites, benchmarks, the shown instrument, each symbol once.
    QList<Instrument> availableInstruments() const;
    // One rotation step, at least 5 s after the last; paused while the popover is open.
    void advanceMenuBar(SteadyTime now);

    // ---- Quote refresh and connection --------------------------------------------------
    // Fetches every watched symbol in slices of 100, one after another. A slice answered
    // without a quote only fails its symbols; a slice that fails, or no quote at all, fails
    // the refresh. Returns at once while another refresh runs or before the retry time of a
    // failure. Never throws.
    QCoro::Task<void> refresh(CancelToken token = {});
    // False while the connection recovers from a failed refresh.
    bool canLoadCharts() const { return !m_recoveringQuotes; }
    QString refreshStatus() const;
    bool connectionWarning() const;
    QString connectionMessage() const;

    // ---- Price limits --------------------------------------------------------------------
    // The quote's own limits, else a fetched snapshot that belongs to this quote.
    std::optional<PriceLimits> priceLimits(const std::optional<Quote> &quote) const;
    // Never for a symbol the last refresh did not return.
    bool isLimitUp(const std::optional<Quote> &quote) const;
    // The selected quote's limits on the price scale of the shown candles.
    std::optional<PriceLimits> candlePriceLimits() const;
    const QHash<QString, LimitSnapshot> &supplementalLimits() const { return m_supplementalLimits; }

    // ---- Polling -------------------------------------------------------------------------
    // Starts the health, quote and chart loops once per store; later calls do nothing.
    void startPolling();

signals:
    void instrumentsChanged();
    void browsingInstrumentsChanged();
    void productInstrumentsChanged();
    void productComparisonInstrumentChanged();
    void extendedInstrumentChanged();
    void selectedChanged();
    void instrumentLinksChanged();
    void relatedOriginChanged();
    void benchmarkSymbolsChanged();
    void quotesChanged();
    void errorChanged();
    void connectionHealthChanged();
    void refreshIntervalChanged();
    void connectionGenerationChanged();
    void lastFetchChanged();
    void failedSymbolsChanged();
    void periodChanged();
    void showIntradayChanged();
    void intradayChanged();
    void maSettingsChanged();
    void indicatorSettingsChanged();
    void candlesChanged();
    void chartErrorChanged();
    void chartLoadingChanged();
    void stockAdjustmentModeChanged();
    void changeBasisChanged();
    void favoritesChanged();
    void favoriteOrderChanged();
    void groupsChanged();
    void sidebarGroupIDChanged();
    void monitorGroupIDChanged();
    void editingGroupIDChanged();
    void monitorColumnsChanged();
    void monitorCandleCountsChanged();
    void monitorPreferencesChanged();
    void monitorRefreshChanged();
    void menuBarVisibleChanged();
    void menuBarSymbolChanged();
    void menuBarRotatesChanged();
    void menuBarExcludedChanged();
    void changeReferencesChanged();
    void overseasCacheChanged();
    void overseasDayChanged();
    void menuBarRotationSymbolChanged();
    void supplementalLimitsChanged();
    // Derived: the selection or a list it is resolved among changed, so `instrument()` may
    // have; after the field's own signal.
    void selectedInstrumentChanged();
    // Derived: the monitor group, its members or a list they are resolved among changed, so
    // `monitorInstruments()` may have; after the field's own signal.
    void monitorInstrumentsChanged();

private:
    friend class MarketStoreFixture;

    static constexpr SteadyTime longAgo = SteadyTime::min();

    using ChangeBatch = ChangeSignals<MarketStore>::Batch;

    // A failed write is logged; the setting in memory stays as assigned.
    void write(const QString &key, const SettingsStore::Value &value);
    void writeJson(const QString &key, const QJsonDocument &document);
    void writeSidebarSelections();
    void saveInstrumentLinks();
    // The watch-list keys an operation changed, each written whole.
    struct WatchListChanges
    {
        bool instruments = false;
        bool favorites = false;
        bool groups = false;
        bool order = false;
    };
    // Writes only the keys changed, in the order `save()` writes them.
    void save(WatchListChanges changed);
    // One assignment of the table for all symbols, then one write.
    void storeMonitorPreferences(const QString &group, const QStringList &symbols, Period period, bool intraday);

    QList<Instrument> resolved(const QStringList &symbols) const;
    // Appends the instrument to `instruments` unless one there has its symbol; true when it did.
    bool adopt(const Instrument &instrument);
    // The first future of the ordered favourites, else the first favourite, else "".
    QString preferredFavorite() const;

    // What a batch callback of the reference and limit fetches returns.
    static QCoro::Task<void> finished();

    // Chart
    QCoro::Task<void> refreshMinuteCandle(CancelToken token = {});
    // Merges the selected quote into the shown chart; publishes only what changed.
    void updateLiveChart();
    void assignHistory(std::optional<ContractHistoryData> history);
    void failChart(const std::exception_ptr &error);

    // Change and overseas references
    void setChangeReferences(QHash<QString, ChangeReference> value);
    void setOverseasCache(OverseasReferenceCache value);
    void setOverseasDay(std::optional<QString> value);
    void refreshReferences();
    QCoro::Task<void> runReferenceBatch(QList<Quote> candidates, qint64 generation, CancelToken token);
    void receiveReferences(const Quote &requested, const std::exception_ptr &error,
                           const std::optional<QList<DailyReference>> &references);
    void updateOverseasDay();
    void refreshOverseasReferences();
    QCoro::Task<void> runOverseasPass(CancelToken token);
    std::optional<OverseasReference> overseasReference(const Quote &quote) const;
    // "yyyy-MM-dd HH:mm:ss" in Beijing time.
    QString beijingNow() const;

    void setMenuBarRotationSymbol(QString value);

    // Start-up: reads every stored setting back.
    void restore();
    // The stored groups, else the legacy comparison list as one group.
    void restoreGroups();
    static bool validCandleCounts(const QList<qint64> &counts);

    // Quote refresh
    QStringList watchedSymbols() const;
    void publishQuotes(QuoteTable answer, const QStringList &asked);
    void failRefresh(const std::exception_ptr &error, const QStringList &asked);
    // The connection reset: raises the generation and drops the live data loaded before it.
    void invalidateLiveData();

    // Price limits
    void setSupplementalLimits(QHash<QString, LimitSnapshot> value);
    void refreshPriceLimits();
    QCoro::Task<void> runLimitBatch(QList<Quote> due, qint64 generation, QSet<QString> active, CancelToken token);
    void receiveLimits(const QString &symbol, const std::optional<LimitSnapshot> &snapshot, bool active);

    // Polling
    QCoro::Task<void> healthLoop(CancelToken token);
    QCoro::Task<void> quoteLoop(CancelToken token);
    QCoro::Task<void> chartLoop(CancelToken token);

    SettingsStore &m_preferences;
    const QuoteLoader m_quoteLoader;
    const MarketServices m_services;
    // Fires when the store goes; every coroutine of the store checks it after each await.
    CancelSource m_lifetime;

    QList<Instrument> m_instruments;
    QList<Instrument> m_browsingInstruments;
    QList<Instrument> m_productInstruments;
    OptionalInstrument m_productComparisonInstrument;
    OptionalInstrument m_extendedInstrument;
    QString m_selected = QStringLiteral("sh600519");
    InstrumentLinks m_instrumentLinks;
    OptionalInstrument m_relatedOrigin;
    QStringList m_benchmarkSymbols = Benchmark::defaults();

    QuoteTable m_quotes;
    OptionalText m_error;
    OrvelConnectionHealth m_connectionHealth;
    double m_refreshInterval = 1.0;
    qint64 m_connectionGeneration = 0;
    OptionalTime m_lastFetch;
    QSet<QString> m_failedSymbols;
    bool m_recoveringQuotes = false;
    bool m_loading = false;
    SteadyTime m_quoteRetryAt = longAgo;
    RefreshBackoff m_quoteBackoff;

    Period m_period = Period::day;
    bool m_showIntraday = false;
    OptionalIntraday m_intraday;
    QList<MASetting> m_maSettings = MASetting::defaults();
    IndicatorSettings m_indicatorSettings = IndicatorSettings::defaults();
    QList<Candle> m_candles;
    OptionalText m_chartError;
    bool m_chartLoading = false;
    QHash<QUuid, Instrument> m_activeCharts;
    SteadyTime m_chartRetryAt = longAgo;
    QUuid m_chartToken = QUuid::createUuid();
    // The chart identity the shown data belongs to.
    QString m_chartKey;
    std::optional<ContractHistoryData> m_historyData;
    LiveCandleState m_liveCandles;
    IntradayMergeState m_intradayMerge;
    MinuteRepairSchedule m_minuteRepairSchedule;
    LiveChartCandles m_liveChart;

    StockAdjustmentMode m_stockAdjustmentMode = StockAdjustmentMode::forward;
    ChangeBasis m_changeBasis = ChangeBasis::close;
    QHash<QString, LimitSnapshot> m_supplementalLimits;
    QHash<QString, SteadyTime> m_limitRetryDates;
    // Set while a snapshot batch runs; destroying it cancels the batch.
    std::unique_ptr<CancelSource> m_limitsTask;
    QHash<QString, ChangeReference> m_changeReferences;
    QHash<QString, SteadyTime> m_referenceRetryDates;
    // Set while a batch runs; destroying it cancels the batch.
    std::unique_ptr<CancelSource> m_referenceTask;
    OverseasReferenceCache m_overseasCache;
    std::optional<QString> m_overseasDay;
    std::unique_ptr<CancelSource> m_overseasReferenceTask;
    SteadyTime m_overseasChecked = longAgo;
    SteadyTime m_domesticCalendarChecked = longAgo;

    QSet<QString> m_favorites;
    QStringList m_favoriteOrder;
    QList<WatchlistGroup> m_groups;
    QString m_sidebarGroupID;
    // Group id → the symbol selected last in that group.
    QMap<QString, QString> m_sidebarSelections;
    QString m_monitorGroupID;
    QString m_editingGroupID;
    int m_monitorColumns = 2;
    QList<qint64> m_monitorCandleCounts{240, 240, 240, 240};
    MonitorPreferences m_monitorPreferences;
    qint64 m_monitorRefresh = 0;

    bool m_menuBarVisible;
    QString m_menuBarSymbol;
    bool m_menuBarRotates = true;
    QSet<QString> m_menuBarExcluded;
    QString m_menuBarRotationSymbol;
    bool m_menuBarPopoverVisible = false;
    SteadyTime m_menuBarRotatedAt = longAgo;

    ChangeSignals<MarketStore> m_changes{*this};

    // Set once polling has started; the three loops end when it fires.
    std::unique_ptr<CancelSource> m_polling;
    std::optional<ProcessActivity::Token> m_pollingActivity;
};
