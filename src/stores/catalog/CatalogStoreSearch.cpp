#include "stores/catalog/CatalogSearch.h"
#include "stores/catalog/CatalogStore.h"

namespace {

constexpr qsizetype memoCapacity = 16;

} // namespace

size_t qHash(const CatalogStore::SearchRequest &request, size_t seed)
{
    seed = qHashMulti(seed, request.query, request.market, request.kind, request.favorites.has_value());
    return request.favorites ? qHash(*request.favorites, seed) : seed;
}

CatalogStore::SearchRequest CatalogStore::requestOf(const QString &query, const QString &market, const QString &kind,
                                                    bool onlyFavorites, const QSet<QString> &favorites)
{
    const QString normalized = CatalogSearch::normalized(query);
    // A query searches everything, whatever the filters say.
    if (!normalized.isEmpty())
        return SearchRequest{normalized, QStringLiteral("全部市场"), QStringLiteral("全部类型"), std::nullopt};
    return SearchRequest{normalized, market, kind, onlyFavorites ? std::optional(favorites) : std::nullopt};
}

QList<CatalogEntry> CatalogStore::results(const QString &query, const QString &market, const QString &kind,
                                          bool onlyFavorites, const QSet<QString> &favorites)
{
    SearchRequest request = requestOf(query, market, kind, onlyFavorites, favorites);
    // A hit keeps its age: the memo evicts in the order requests were first computed.
    if (const auto hit = m_searchResults.constFind(request); hit != m_searchResults.cend())
        return *hit;
    // A query typed before the keys are in finds what it will find once they are.
    if (!request.query.isEmpty())
        computeMissingSearchKeys();
    // Until the keys are laid out anew on a worker, each row's key is looked up.
    QList<CatalogEntry> found = CatalogSearch::results(m_entries, m_searchKeys, request.query, market, kind,
                                                       onlyFavorites, favorites, m_keyIndex ? &*m_keyIndex : nullptr);
    if (m_searchOrder.size() >= memoCapacity)
        m_searchResults.remove(m_searchOrder.takeFirst());
    m_searchOrder.append(request);
    m_searchResults.insert(std::move(request), found);
    return found;
}

bool CatalogStore::isMemoized(const QString &query, const QString &market, const QString &kind, bool onlyFavorites,
                              const QSet<QString> &favorites) const
{
    return m_searchResults.contains(requestOf(query, market, kind, onlyFavorites, favorites));
}
