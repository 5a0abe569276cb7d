#pragma once

#include "market/instruments/CatalogEntry.h"
#include "market/instruments/CatalogJob.h"
#include "market/instruments/Instrument.h"
#include "platform/AsyncSleep.h"
#include "platform/Cancellation.h"
#include "platform/Clock.h"
#include "platform/SharedOutcome.h"
#include "sources/catalog/BundledCatalog.h"
#include "sources/catalog/CatalogGroups.h"
#include "sources/catalog/CatalogLoaders.h"
#include "stores/catalog/SearchKeyIndex.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class MainContractsStore;
class SettingsStore;
class SharedCatalogClient;

// How a catalog store gets its data; the application changes none of it.
struct CatalogStoreOptions
{
    using RemoteLoader = std::function<QCoro::Task<BundledCatalog>(CancelToken)>;
    using Sleep = std::function<QCoro::Task<void>(std::chrono::milliseconds, CancelToken)>;

    // Directory loaders; given without a remote loader, the store loads directory by
    // directory. Absent: loaders reading the shared catalog client.
    std::optional<CatalogLoaders> loaders;
    // Base of the automatic retry delays, seconds.
    double retryBase = 5;
    std::optional<BundledCatalog> bundled = BundledCatalog::bundled();
    // Fetches the shared snapshot. Absent without loaders: the client's forced refresh.
    RemoteLoader remoteLoader;
    // Period of the forced check, seconds.
    double checkInterval = 3600;
    // Checks and takes every accepted snapshot's main-contract section.
    MainContractsStore *mainContracts = nullptr;
    Clock clock = systemClock();
    Sleep sleep = sleepFor;
};

// The one instrument catalog of the application: the rows of every market merged from the
// built-in snapshot, the cache "catalog.v1" and the shared catalog, with their search keys and
// a memo of recent searches; refreshed from the shared catalog at the first need and every
// hour, retrying failures. Views read its properties; a property signals on every assignment,
// `entries` and `errors` only when they change. Tasks it starts end with it. Main thread only.
class CatalogStore final : public QObject
{
    Q_OBJECT

public:
    using Options = CatalogStoreOptions;
    using OptionalTime = std::optional<QDateTime>;

    Q_PROPERTY(QList<CatalogEntry> entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(qint64 completed READ completed NOTIFY completedChanged)
    Q_PROPERTY(qint64 total READ total NOTIFY totalChanged)
    Q_PROPERTY(QStringList errors READ errors NOTIFY errorsChanged)
    Q_PROPERTY(QString usProgress READ usProgress NOTIFY usProgressChanged)
    Q_PROPERTY(OptionalTime updated READ updated NOTIFY updatedChanged)
    Q_PROPERTY(OptionalTime retryAt READ retryAt NOTIFY retryAtChanged)

    // Reads the cache and merges the built-in data; writes nothing. `preferences` and `shared`
    // must outlive the store, and so must the main-contracts store of `options`.
    CatalogStore(SettingsStore &preferences, SharedCatalogClient &shared, Options options = {},
                 QObject *parent = nullptr);
    ~CatalogStore() override;

    // One row per symbol: futures first, then by symbol.
    const QList<CatalogEntry> &entries() const { return m_entries; }
    // A refresh is running.
    bool loading() const { return m_loading; }
    // Steps of the running or last refresh that succeeded, and all its steps.
    qint64 completed() const { return m_completed; }
    qint64 total() const { return m_total; }
    // The failure texts, by failure key.
    const QStringList &errors() const { return m_errors; }
    // "美股目录 n/m 页" while the US list loads page by page; empty otherwise.
    const QString &usProgress() const { return m_usProgress; }
    // When the catalog held was generated: a cache's, a download's or a directory load's
    // date. Never the built-in catalog's, whose date only bounds which shared catalog is taken.
    const OptionalTime &updated() const { return m_updated; }
    // When the scheduled automatic retry fires.
    const OptionalTime &retryAt() const { return m_retryAt; }
    // False when the store reads the shared catalog and that has no host or no key: a service
    // not configured is not failing, so the store then serves the built-in catalog and its
    // cache and never refreshes.
    bool refreshes() const { return m_refreshes; }

    // The rows of each directory, as received.
    const CatalogGroups &groups() const { return m_groups; }

    // Adds the built-in lists of the directories `groups` lacks: Hong Kong (even when empty),
    // US (only when not empty) and ETF (even when empty). A directory present stays as it is.
    static void addFallbackGroups(CatalogGroups &groups, const QList<CatalogEntry> &hongKong,
                                  const QList<CatalogEntry> &unitedStates, const QList<CatalogEntry> &funds);

    // The footer's text while failures exist; none without them.
    std::optional<QString> statusMessage() const;
    // Why the product of the instrument's month contracts could not be loaded.
    std::optional<QString> productFailure(const Instrument &instrument) const;

    // The rows matching the query, or without one those of the market, kind and favourites;
    // the 16 latest distinct requests are answered from a memo until the rows change. A query
    // made before the worker has delivered the search keys computes those it lacks.
    QList<CatalogEntry> results(const QString &query, const QString &market, const QString &kind,
                                bool onlyFavorites, const QSet<QString> &favorites);
    // Whether `results` would answer this request from its memo.
    bool isMemoized(const QString &query, const QString &market, const QString &kind, bool onlyFavorites,
                    const QSet<QString> &favorites) const;

    // Loads the catalog once and starts the periodic check; later calls only make sure a
    // retry is scheduled while failures remain. Failures go to `errors`, never to the caller.
    QCoro::Task<void> loadIfNeeded(CancelToken token = {});
    // A refresh now, or the one running.
    QCoro::Task<void> refresh(CancelToken token = {});
    // Makes sure the catalog lists the month contracts of the instrument's futures product.
    // Returns at once for other instruments. Shared catalog: MarketError
    // "共享目录暂无该品种，等待目录更新" when no row belongs to the product.
    QCoro::Task<void> refreshProduct(Instrument instrument, CancelToken token = {});

signals:
    void entriesChanged();
    void loadingChanged();
    void completedChanged();
    void totalChanged();
    void errorsChanged();
    void usProgressChanged();
    void updatedChanged();
    void retryAtChanged();

private:
    // The memo key of a search.
    struct SearchRequest
    {
        QString query;
        QString market;
        QString kind;
        std::optional<QSet<QString>> favorites;

        bool operator==(const SearchRequest &) const = default;
    };
    friend size_t qHash(const SearchRequest &request, size_t seed);
    static SearchRequest requestOf(const QString &query, const QString &market, const QString &kind,
                                   bool onlyFavorites, const QSet<QString> &favorites);

    template <typename T>
    void publish(T &field, T value, void (CatalogStore::*changed)())
    {
        field = std::move(value);
        emit(this->*changed)();
    }
    void setLoading(bool value) { publish(m_loading, value, &CatalogStore::loadingChanged); }
    void setCompleted(qint64 value) { publish(m_completed, value, &CatalogStore::completedChanged); }
    void setTotal(qint64 value) { publish(m_total, value, &CatalogStore::totalChanged); }
    void setUSProgress(QString value) { publish(m_usProgress, std::move(value), &CatalogStore::usProgressChanged); }
    void setUpdated(OptionalTime value) { publish(m_updated, std::move(value), &CatalogStore::updatedChanged); }
    void setRetryAt(OptionalTime value) { publish(m_retryAt, std::move(value), &CatalogStore::retryAtChanged); }

    // Construction and the merged rows.
    void readCache();
    void mergeBundled(const std::optional<BundledCatalog> &bundled);
    // The merged rows of `groups` against the rows listed now; any thread.
    struct Rebuilt
    {
        QList<CatalogEntry> rows;
        bool unchanged = true;
        // Rows new or different: their keys are to compute.
        QList<CatalogEntry> changed;
        // Symbols no longer listed.
        QStringList removed;
    };
    static Rebuilt rebuilt(const CatalogGroups &groups, const QList<CatalogEntry> &current);
    void rebuild();
    void adopt(Rebuilt rebuilt);
    QCoro::Task<void> computeSearchKeysInBackground(QList<CatalogEntry> rows);
    // The keys a search needs that the worker has not delivered yet, computed here.
    void computeMissingSearchKeys();
    void indexSearchKeys();
    QCoro::Task<void> indexSearchKeysInBackground();
    const CatalogEntry *row(const QString &symbol) const;
    static QByteArray encodedCache(const CatalogGroups &groups, const OptionalTime &updated, bool sharedSource);
    void persist();
    void write(const QByteArray &cache);
    static void validate(const QList<CatalogEntry> &rows);

    // Failures and their texts.
    void publishErrors();
    void recordFailure(const QString &key, const QString &prefix, const std::exception_ptr &error);

    // The refresh cycle.
    QCoro::Task<void> runRefresh(bool retryOnly, CancelToken token);
    QCoro::Task<void> runPass(std::shared_ptr<SharedOutcome<void>> flight, bool retryOnly);
    QCoro::Task<void> performRefresh(bool retryOnly, CancelToken life);
    QCoro::Task<void> refreshShared(CancelToken life);
    QCoro::Task<void> acceptSnapshot(BundledCatalog snapshot, CancelToken life);
    void scheduleRetry();
    void cancelRetry();
    QCoro::Task<void> retryAfter(std::chrono::milliseconds delay, CancelToken token);
    QCoro::Task<void> checkPeriodically(CancelToken token);
    static QCoro::Task<void> coordinatedRefresh(QPointer<CatalogStore> store);

    // Direct loading, directory by directory.
    QCoro::Task<void> refreshDirectories(bool retryOnly, CancelToken life);
    QCoro::Task<void> loadPendingDirectories(CancelToken life);
    // Awaits one list, checks it and stages it under `node`; a failure is kept under `key`
    // and leaves the list pending. True when staged.
    QCoro::Task<bool> stageList(QString key, QString prefix, QString node, QCoro::Task<QList<CatalogEntry>> load,
                                CancelToken life);
    CatalogLoaders::Progress usPageProgress();
    void reportUSPages(qint64 loaded, qint64 total);
    QCoro::Task<void> refreshProductDirectory(Instrument instrument, QString product, CancelToken token);

    SettingsStore &m_preferences;
    CatalogLoaders m_loaders;
    Options::RemoteLoader m_remoteLoader;
    QPointer<MainContractsStore> m_mainContracts;
    bool m_refreshes = true;
    double m_retryBase;
    double m_checkInterval;
    Clock m_clock;
    Options::Sleep m_sleep;

    QList<CatalogEntry> m_entries;
    bool m_loading = false;
    qint64 m_completed = 0;
    qint64 m_total = 0;
    QStringList m_errors;
    QString m_usProgress;
    OptionalTime m_updated;
    OptionalTime m_retryAt;
    // A shared catalog older than the built-in one is never taken.
    OptionalTime m_bundledDate;

    CatalogGroups m_groups;
    bool m_sharedSource = false;
    // Symbol → search key; keys are computed on a worker, or by a search that comes first.
    QHash<QString, QString> m_searchKeys;
    // The keys of the listed rows laid out for scanning, made on a worker after each change
    // of rows or keys; none meanwhile.
    std::optional<CatalogSearch::SearchKeyIndex> m_keyIndex;
    quint64 m_keyIndexGeneration = 0;
    QHash<SearchRequest, QList<CatalogEntry>> m_searchResults;
    QList<SearchRequest> m_searchOrder;

    bool m_attempted = false;
    int m_retryFailures = 0;
    QMap<QString, QString> m_failureMessages;
    QMap<QString, CatalogJob> m_pendingJobs;
    QMap<QString, Instrument> m_pendingProducts;
    CatalogGroups m_stagedGroups;
    bool m_needsFutureDirectory = false;
    bool m_needsHK = false;
    bool m_needsUS = false;

    // The running refresh; every further request waits for it.
    std::shared_ptr<SharedOutcome<void>> m_refresh;
    std::optional<CancelSource> m_retry;
    std::optional<CancelSource> m_periodicCheck;
    // Fires when the store goes: its tasks then never touch it again.
    CancelSource m_life;
};
