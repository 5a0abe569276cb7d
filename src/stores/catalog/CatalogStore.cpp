#include "stores/catalog/CatalogStore.h"

#include "market/instruments/OverseasFutures.h"
#include "market/instruments/USIndices.h"
#include "market/quotes/MarketError.h"
#include "platform/JsonFields.h"
#include "platform/ParallelJsonLists.h"
#include "platform/ReferenceDate.h"
#include "platform/SettingsStore.h"
#include "platform/WorkerThread.h"
#include "sources/catalog/CatalogService.h"
#include "sources/catalog/SharedCatalogClient.h"
#include "sources/catalog/USStockList.h"
#include "sources/foreign/HKStocks.h"
#include "stores/catalog/SearchKey.h"
#include "stores/contracts/MainContractsStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <vector>

namespace {

const QString cacheKey = QStringLiteral("catalog.v1");
const QString sharedSourceName = QStringLiteral("oss");

// Instrument::future by its two prefixes alone: sorting tens of thousands of rows asks it a
// million times, and the full classification of a symbol costs too much for that.
bool future(const CatalogEntry &entry)
{
    const QString &symbol = entry.instrument.symbol;
    return symbol.startsWith(QLatin1StringView("nf_")) || symbol.startsWith(QLatin1StringView("hf_"));
}

// Futures first, then by symbol.
bool listedBefore(bool futureA, const QString &symbolA, bool futureB, const QString &symbolB)
{
    if (futureA != futureB)
        return futureA;
    return symbolA < symbolB;
}

bool listedBefore(const CatalogEntry &a, const CatalogEntry &b)
{
    return listedBefore(future(a), a.instrument.symbol, future(b), b.instrument.symbol);
}

} // namespace

CatalogStore::CatalogStore(SettingsStore &preferences, SharedCatalogClient &shared, Options options, QObject *parent)
    : QObject(parent), m_preferences(preferences), m_remoteLoader(std::move(options.remoteLoader)),
      m_mainContracts(options.mainContracts), m_retryBase(options.retryBase), m_checkInterval(options.checkInterval),
      m_clock(std::move(options.clock)), m_sleep(std::move(options.sleep))
{
    if (options.loaders) {
        m_loaders = std::move(*options.loaders);
    } else {
        m_loaders = CatalogLoaders::reading(shared);
        if (!m_remoteLoader) {
            m_remoteLoader = [client = &shared](CancelToken token) { return client->refresh(true, std::move(token)); };
            m_refreshes = shared.configured();
        }
    }

    readCache();
    mergeBundled(options.bundled);
    addFallbackGroups(m_groups, HKStocks::bundledEntries(), USStocks::bundledEntries(), CatalogService::bundledETFs());
    rebuild();

    if (m_mainContracts)
        m_mainContracts->coordinateRefresh([store = QPointer<CatalogStore>(this)] { return coordinatedRefresh(store); });
}

CatalogStore::~CatalogStore()
{
    m_life.cancel();
    m_retry.reset();
    m_periodicCheck.reset();
    // Callers waiting for the running refresh leave with `Cancelled` instead of hanging.
    if (m_refresh)
        m_refresh->fail(std::make_exception_ptr(Cancelled()));
}

void CatalogStore::readCache()
{
    const auto stored = m_preferences.data(cacheKey);
    if (!stored)
        return;
    try {
        const QJsonDocument document = QJsonDocument::fromJson(*stored);
        if (!document.isObject())
            return;
        const QJsonObject root = document.object();
        const QJsonObject groups = JsonFields::requireObject(root, QStringLiteral("groups"));
        QStringList nodes;
        QList<QJsonArray> arrays;
        for (auto node = groups.constBegin(); node != groups.constEnd(); ++node) {
            if (!node->isArray())
                return;
            nodes.append(node.key());
            arrays.append(node->toArray());
        }
        QList<QList<CatalogEntry>> lists = JsonFields::listsOf<CatalogEntry>(arrays);
        CatalogGroups read;
        for (qsizetype i = 0; i < lists.size(); ++i)
            read.insert(nodes[i], std::move(lists[i]));
        const auto updated = JsonFields::optionalDouble(root, QStringLiteral("updated"));
        const auto source = JsonFields::optionalString(root, QStringLiteral("source"));
        m_groups = std::move(read);
        m_updated = updated ? std::optional(ReferenceDate::instant(*updated)) : std::nullopt;
        m_sharedSource = source == sharedSourceName;
    } catch (const JsonDecodeError &) {
        // An unreadable cache is as good as none.
    }
}

void CatalogStore::mergeBundled(const std::optional<BundledCatalog> &bundled)
{
    if (!bundled)
        return;
    m_bundledDate = bundled->generatedDate();
    // A missing date is the distant past, as std::optional orders it. A shared catalog at
    // least as new as the built-in one is used as it is.
    if (m_sharedSource && !(m_updated < m_bundledDate))
        return;
    // The built-in date stays out of `m_updated`: it is when the shipped file was made, a date
    // that says nothing to the user (the shipped snapshot's is a placeholder in the past).
    m_groups = bundled->merging(m_groups, m_updated);
}

void CatalogStore::addFallbackGroups(CatalogGroups &groups, const QList<CatalogEntry> &hongKong,
                                     const QList<CatalogEntry> &unitedStates, const QList<CatalogEntry> &funds)
{
    const QString hongKongNode = QStringLiteral("hk_stocks");
    const QString unitedStatesNode = QStringLiteral("us_stocks");
    const QString fundsNode = QStringLiteral("etf_hq_fund");
    if (!groups.contains(hongKongNode))
        groups.insert(hongKongNode, hongKong);
    if (!groups.contains(unitedStatesNode) && !unitedStates.isEmpty())
        groups.insert(unitedStatesNode, unitedStates);
    if (!groups.contains(fundsNode))
        groups.insert(fundsNode, funds);
}

CatalogStore::Rebuilt CatalogStore::rebuilt(const CatalogGroups &groups, const QList<CatalogEntry> &current)
{
    // Rows by pointer until the final copy: tens of thousands of them are merged and sorted.
    // Groups in node order, so that a symbol listed twice always ends with the same row.
    const QList<CatalogEntry> indices = USIndices::entries();
    QHash<QStringView, const CatalogEntry *> bySymbol;
    qsizetype rows = CatalogService::overseasEntries().size() + indices.size();
    for (const QList<CatalogEntry> &group : groups)
        rows += group.size();
    bySymbol.reserve(rows);
    const auto add = [&bySymbol](const QList<CatalogEntry> &list) {
        for (const CatalogEntry &entry : list)
            bySymbol.insert(entry.instrument.symbol, &entry);
    };
    for (const QList<CatalogEntry> &group : groups)
        add(group);
    add(CatalogService::overseasEntries());
    add(indices);

    struct Listed
    {
        bool future;
        const CatalogEntry *entry;
    };
    std::vector<Listed> order;
    order.reserve(bySymbol.size());
    for (const CatalogEntry *entry : std::as_const(bySymbol))
        order.push_back({future(*entry), entry});
    std::sort(order.begin(), order.end(), [](const Listed &a, const Listed &b) {
        return listedBefore(a.future, a.entry->instrument.symbol, b.future, b.entry->instrument.symbol);
    });
    Rebuilt result;
    result.rows.reserve(qsizetype(order.size()));
    for (const Listed &listed : order)
        result.rows.append(*listed.entry);
    if (result.rows == current)
        return result;

    result.unchanged = false;
    for (const CatalogEntry &entry : current)
        if (!bySymbol.contains(QStringView(entry.instrument.symbol)))
            result.removed.append(entry.instrument.symbol);
    // Both lists are in listing order: one walk pairs each row with its old version.
    auto old = current.cbegin();
    for (const CatalogEntry &entry : std::as_const(result.rows)) {
        while (old != current.cend() && listedBefore(*old, entry))
            ++old;
        if (old == current.cend() || *old != entry)
            result.changed.append(entry);
    }
    // Every row at construction: the list is shared rather than copied.
    if (result.changed.size() == result.rows.size())
        result.changed = result.rows;
    return result;
}

void CatalogStore::rebuild()
{
    adopt(rebuilt(m_groups, m_entries));
}

void CatalogStore::adopt(Rebuilt rebuilt)
{
    if (rebuilt.unchanged)
        return;
    for (const QString &symbol : std::as_const(rebuilt.removed))
        m_searchKeys.remove(symbol);
    // A stale key must not answer a search while the new one is computed.
    for (const CatalogEntry &entry : std::as_const(rebuilt.changed))
        m_searchKeys.remove(entry.instrument.symbol);
    m_searchResults.clear();
    m_searchOrder.clear();
    m_entries = std::move(rebuilt.rows);
    // Off the window's path: the first transliteration loads the transform's data, over
    // 100 ms, and each name costs up to 50 µs more.
    if (!rebuilt.changed.isEmpty())
        static_cast<void>(computeSearchKeysInBackground(std::move(rebuilt.changed)));
    indexSearchKeys();
    emit entriesChanged();
}

QCoro::Task<void> CatalogStore::computeSearchKeysInBackground(QList<CatalogEntry> rows)
{
    const CancelToken life = m_life.token();
    auto work = [rows] {
        QStringList keys;
        keys.reserve(rows.size());
        for (const CatalogEntry &entry : rows)
            keys.append(CatalogSearch::searchKey(entry));
        return keys;
    };
    const QStringList keys = co_await WorkerThread::run(std::move(work));
    if (life.isCancelled())
        co_return;
    // Only rows still listed as they were, and only where no search computed the key first.
    bool added = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString &symbol = rows[i].instrument.symbol;
        const CatalogEntry *current = row(symbol);
        if (current && *current == rows[i] && !m_searchKeys.contains(symbol)) {
            m_searchKeys.insert(symbol, keys[i]);
            added = true;
        }
    }
    if (added)
        indexSearchKeys();
}

void CatalogStore::computeMissingSearchKeys()
{
    // Every listed row with a key, every key of a listed row.
    if (m_searchKeys.size() == m_entries.size())
        return;
    for (const CatalogEntry &entry : std::as_const(m_entries))
        if (!m_searchKeys.contains(entry.instrument.symbol))
            m_searchKeys.insert(entry.instrument.symbol, CatalogSearch::searchKey(entry));
    indexSearchKeys();
}

void CatalogStore::indexSearchKeys()
{
    m_keyIndex.reset();
    ++m_keyIndexGeneration;
    static_cast<void>(indexSearchKeysInBackground());
}

QCoro::Task<void> CatalogStore::indexSearchKeysInBackground()
{
    const CancelToken life = m_life.token();
    const quint64 generation = m_keyIndexGeneration;
    // Copies share the data: the worker reads them while the store goes on.
    auto work = [rows = m_entries, keys = m_searchKeys] { return CatalogSearch::SearchKeyIndex(rows, keys); };
    CatalogSearch::SearchKeyIndex index = co_await WorkerThread::run(std::move(work));
    if (life.isCancelled() || generation != m_keyIndexGeneration)
        co_return;
    m_keyIndex = std::move(index);
}

const CatalogEntry *CatalogStore::row(const QString &symbol) const
{
    const CatalogEntry probe{Instrument{symbol, QString()}, QString(), QString()};
    const auto found = std::lower_bound(m_entries.cbegin(), m_entries.cend(), probe,
                                        [](const CatalogEntry &a, const CatalogEntry &b) { return listedBefore(a, b); });
    if (found == m_entries.cend() || found->instrument.symbol != symbol)
        return nullptr;
    return &*found;
}

QByteArray CatalogStore::encodedCache(const CatalogGroups &groups, const OptionalTime &updated, bool sharedSource)
{
    QJsonObject nodes;
    for (auto node = groups.cbegin(); node != groups.cend(); ++node)
        nodes.insert(node.key(), JsonFields::arrayOf(*node));
    QJsonObject cache{{QStringLiteral("groups"), nodes}};
    if (updated)
        cache.insert(QStringLiteral("updated"), ReferenceDate::seconds(*updated));
    if (sharedSource)
        cache.insert(QStringLiteral("source"), sharedSourceName);
    return QJsonDocument(cache).toJson(QJsonDocument::Compact);
}

void CatalogStore::persist()
{
    write(encodedCache(m_groups, m_updated, m_sharedSource));
}

void CatalogStore::write(const QByteArray &cache)
{
    if (!m_preferences.set(cacheKey, cache))
        qWarning("catalog: the cache could not be written");
}

void CatalogStore::validate(const QList<CatalogEntry> &rows)
{
    const MarketError incomplete(QStringLiteral("品种目录为空或不完整"));
    if (rows.isEmpty())
        throw incomplete;
    QSet<QString> symbols;
    symbols.reserve(rows.size());
    for (const CatalogEntry &entry : rows) {
        if (symbols.contains(entry.instrument.symbol))
            throw incomplete;
        symbols.insert(entry.instrument.symbol);
    }
    for (const CatalogEntry &entry : rows)
        if (entry.instrument.name.isEmpty())
            throw incomplete;
    for (const CatalogEntry &entry : rows)
        if (Instrument::normalized(entry.instrument.symbol) != entry.instrument.symbol)
            throw incomplete;
}
