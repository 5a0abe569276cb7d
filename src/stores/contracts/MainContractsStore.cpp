/*
 * Holds the main-contract directory in memory, in step with a JSON cache in the settings. The
 * constructor restores the cache; later a section goes through validateShared, which only checks,
 * and then applyShared, which replaces the groups and saves them. rebuild derives the flat entry
 * list from the groups, so it must follow each change to them. The product order is stored
 * separately and is merged with the current entries whenever it is needed, so new products appear
 * without a saved position.
 */
#include "stores/contracts/MainContractsStore.h"

#include "market/quotes/MarketError.h"
#include "market/sessions/FuturesSector.h"
#include "market/sessions/MainContractResolver.h"
#include "platform/JsonFields.h"
#include "platform/ReferenceDate.h"
#include "sources/catalog/CatalogService.h"
#include "sources/catalog/NodeLists.h"
#include "stores/market/WatchlistOrder.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <limits>

namespace {

const QString cacheKey = QStringLiteral("mainContracts.v3");
const QString orderKey = QStringLiteral("mainContracts.productOrder.v1");

qsizetype marketIndex(const QString &market)
{
    // A market missing from the list gets 99 and sorts behind the listed ones; several such
    // markets tie and are then ordered by symbol.
    const qsizetype index = CatalogService::markets().indexOf(market);
    return index < 0 ? 99 : index;
}

// What "mainContracts.v3" holds.
struct Cache
{
    MainContractsStore::Groups groups;
    MainContractsStore::OptionalTime updated;
    QStringList errors;

    QByteArray encoded() const
    {
        QJsonObject nodes;
        for (auto node = groups.cbegin(); node != groups.cend(); ++node)
            nodes.insert(node.key(), JsonFields::arrayOf(*node));
        QJsonObject cache{{QStringLiteral("groups"), nodes},
                          {QStringLiteral("errors"), QJsonArray::fromStringList(errors)}};
        // Left out when there is no time, which decoded reads back as an empty optional.
        if (updated)
            cache.insert(QStringLiteral("updated"), ReferenceDate::seconds(*updated));
        return QJsonDocument(cache).toJson(QJsonDocument::Compact);
    }

    // "groups" and "errors" required, "updated" optional; none when anything does not decode.
    static std::optional<Cache> decoded(const QByteArray &data)
    {
        // Malformed JSON gives a null document, which is not an object, so it is rejected here as
        // well.
        const QJsonDocument document = QJsonDocument::fromJson(data);
        if (!document.isObject())
            return std::nullopt;
        const QJsonObject root = document.object();
        try {
            Cache cache;
            cache.groups = readNodeLists<MainContractMatch>(root, QStringLiteral("groups"));
            for (const QJsonValue &error : JsonFields::requireArray(root, QStringLiteral("errors"))) {
                // One wrong element rejects the whole cache: the constructor then starts with an
                // empty directory instead of a partial one.
                if (!error.isString())
                    return std::nullopt;
                cache.errors.append(error.toString());
            }
            if (const auto seconds = JsonFields::optionalDouble(root, QStringLiteral("updated")))
                cache.updated = ReferenceDate::instant(*seconds);
            return cache;
        } catch (const JsonDecodeError &) {
            return std::nullopt;
        }
    }
};

} // namespace

MainContractsStore::MainContractsStore(SettingsStore &preferences, Clock clock, QObject *parent)
    : QObject(parent), m_preferences(preferences), m_clock(std::move(clock)),
      m_productOrder(preferences.texts(orderKey).value_or(QStringList()))
{
    // The product order was already read in the initializer list, so an unusable cache does not
    // cost the user their arrangement.
    const auto stored = preferences.data(cacheKey);
    std::optional<Cache> cache = stored ? Cache::decoded(*stored) : std::nullopt;
    if (!cache)
        return;
    // Only delivery contracts are main contracts; a node left empty stays.
    for (QList<MainContractMatch> &node : cache->groups)
        node.removeIf([](const MainContractMatch &match) {
            return !MainContractResolver::isDeliveryCode(match.entry.instrument.code());
        });
    m_groups = std::move(cache->groups);
    m_updated = cache->updated;
    m_errors = cache->errors;
    // Fills m_entries from m_groups, so it has to come after the assignment above and before the
    // loop below, which would otherwise find no symbols to mark.
    rebuild();
    // Rows of a directory whose last update failed await the next one.
    if (!m_errors.isEmpty())
        for (const CatalogEntry &entry : std::as_const(m_entries))
            m_unverifiedSymbols.insert(entry.instrument.symbol);
}

QString MainContractsStore::productKey(const CatalogEntry &entry)
{
    return entry.market + u':' + MainContractResolver::prefix(entry.instrument.code());
}

QStringList MainContractsStore::completeProductOrder() const
{
    // The first occurrence of a key fixes its place. With 上期所:RB saved and the sectors giving HC
    // before RB, the result is RB, then HC: the second RB is skipped.
    QStringList order;
    QSet<QString> seen;
    const auto add = [&](const QString &key) {
        if (!seen.contains(key)) {
            seen.insert(key);
            order.append(key);
        }
    };
    for (const QString &key : m_productOrder)
        add(key);
    for (const FuturesSector::Group &sector : FuturesSector::groups(m_entries))
        for (const CatalogEntry &entry : sector.entries)
            add(productKey(entry));
    return order;
}

QList<CatalogEntry> MainContractsStore::orderedEntries() const
{
    const QStringList order = completeProductOrder();
    // Each product key is mapped to its position so that entries can be ranked without searching
    // the list. With RB at 0 and HC at 1, entries HC, RB become (1, HC), (0, RB) and come out as
    // RB, HC.
    QHash<QString, qsizetype> place;
    place.reserve(order.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        place.insert(order[i], i);

    QList<std::pair<qsizetype, CatalogEntry>> ranked;
    ranked.reserve(m_entries.size());
    // A key absent from the order gets the largest rank and goes last. The stable sort keeps
    // entries of equal rank in their m_entries order.
    for (const CatalogEntry &entry : m_entries)
        ranked.append({place.value(productKey(entry), std::numeric_limits<qsizetype>::max()), entry});
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });

    QList<CatalogEntry> ordered;
    ordered.reserve(ranked.size());
    for (auto &[rank, entry] : ranked)
        ordered.append(std::move(entry));
    return ordered;
}

QSet<QString> MainContractsStore::mainContractSymbols() const
{
    QSet<QString> symbols;
    for (const CatalogEntry &entry : m_entries)
        if (entry.instrument.symbol.startsWith(QLatin1StringView("nf_"))
            && MainContractResolver::isDeliveryCode(entry.instrument.code()))
            symbols.insert(entry.instrument.symbol);
    return symbols;
}

void MainContractsStore::move(const CatalogEntry &source, const CatalogEntry &target,
                              const QList<CatalogEntry> &visible, bool after)
{
    // The move works on the complete order, not on the saved one, which may be empty or lack newer
    // products. A successful move therefore also saves positions for products the user never
    // touched.
    const QStringList order = completeProductOrder();
    QSet<QString> shown;
    for (const CatalogEntry &entry : visible)
        shown.insert(productKey(entry));
    QStringList moved = WatchlistOrder::move(order, productKey(source), productKey(target), shown, after);
    if (moved == order)
        return;
    // The new order has been moved into the field, so the field is what gets written; `moved` must
    // not be read after this.
    publish(m_productOrder, std::move(moved), &MainContractsStore::productOrderChanged);
    write(orderKey, m_productOrder);
}

void MainContractsStore::resetOrder()
{
    publish(m_productOrder, {}, &MainContractsStore::productOrderChanged);
    // The empty list is saved even if the order was already empty; completeProductOrder then falls
    // back to the sectors alone.
    write(orderKey, QStringList());
}

SharedMainContracts MainContractsStore::validateShared(const BundledCatalog &snapshot) const
{
    // Both halves must carry the same generation stamp, or the contracts would be checked against
    // groups from another edition.
    if (!snapshot.mainContracts || snapshot.mainContracts->generatedAt != snapshot.generatedAt)
        throw MarketError(QStringLiteral("OSS 品种目录与主力目录版本不一致"));
    const SharedMainContracts &section = *snapshot.mainContracts;
    section.validate(snapshot.groups, m_clock());
    // An unreadable date is the distant past, which std::optional orders first.
    if (section.generatedDate() < m_updated)
        throw MarketError(QStringLiteral("共享主力目录版本较旧，等待新目录"));
    return section;
}

void MainContractsStore::applyShared(const SharedMainContracts &section)
{
    // The groups are replaced before any signal, but the entries only in rebuild. A directly
    // connected slot for the next three signals thus sees new groups with old entries;
    // entriesChanged comes last. Saving waits until m_updated is set, because persist writes it.
    m_groups = section.groups;
    publish(m_updated, section.generatedDate(), &MainContractsStore::updatedChanged);
    publish(m_unverifiedSymbols, {}, &MainContractsStore::unverifiedSymbolsChanged);
    publish(m_errors, {}, &MainContractsStore::errorsChanged);
    rebuild();
    persist();
}

void MainContractsStore::rebuild()
{
    // A symbol listed in several nodes is kept once, with the entry from the last node in key
    // order.
    QHash<QString, CatalogEntry> bySymbol;
    for (const QList<MainContractMatch> &node : std::as_const(m_groups))
        for (const MainContractMatch &match : node)
            bySymbol.insert(match.entry.instrument.symbol, match.entry);
    QList<CatalogEntry> sorted = bySymbol.values();
    // The hash yields its values in no fixed order. Symbols are unique here, so market and symbol
    // give one definite order; without it, publish could take equal contents for a change and
    // signal.
    std::sort(sorted.begin(), sorted.end(), [](const CatalogEntry &a, const CatalogEntry &b) {
        const qsizetype left = marketIndex(a.market);
        const qsizetype right = marketIndex(b.market);
        return left != right ? left < right : a.instrument.symbol < b.instrument.symbol;
    });
    publish(m_entries, std::move(sorted), &MainContractsStore::entriesChanged);
}

void MainContractsStore::persist()
{
    // The errors are written as an empty array, not omitted, because decoded requires the field.
    // applyShared has just cleared m_errors.
    write(cacheKey, Cache{m_groups, m_updated, {}}.encoded());
}

void MainContractsStore::write(const QString &key, const SettingsStore::Value &value)
{
    // A failed write is only logged: the new value stays in use in memory, but it is not in the
    // settings for the next start.
    if (!m_preferences.set(key, value))
        qWarning("main contracts: %s could not be written", qUtf8Printable(key));
}
