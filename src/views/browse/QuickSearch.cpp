/*
 * Keeps the quick search's rows and highlight in step: a changed query or catalog goes through
 * refresh(), which cuts the rows to the limit and clamps the highlight.
 */
#include "views/browse/QuickSearch.h"

#include "stores/catalog/CatalogStore.h"

#include <algorithm>

QuickSearch::QuickSearch(CatalogStore &catalog, QString query) : m_catalog(catalog), m_query(std::move(query)) {}

void QuickSearch::setQuery(const QString &query, const QSet<QString> &favorites)
{
    m_query = query;
    m_selected = 0;
    refresh(favorites);
}

void QuickSearch::refresh(const QSet<QString> &favorites)
{
    QList<CatalogEntry> found =
        m_catalog.results(m_query, QStringLiteral("全部市场"), QStringLiteral("全部类型"), false, favorites);
    if (found.size() > limit)
        found.resize(limit);
    m_results = std::move(found);
    // With the highlight at 7 and 3 rows left, min(7, 2) gives 2; with no rows the inner max turns
    // -1 into 0.
    m_selected = std::min(m_selected, std::max(int(m_results.size()) - 1, 0));
}

void QuickSearch::moveUp()
{
    m_selected = std::max(m_selected - 1, 0);
}

void QuickSearch::moveDown()
{
    m_selected = std::min(m_selected + 1, std::max(int(m_results.size()) - 1, 0));
}

std::optional<CatalogEntry> QuickSearch::chosen() const
{
    // On an empty list the highlight rests at 0, which is not below size 0, so nothing is chosen.
    if (m_selected < 0 || m_selected >= m_results.size())
        return std::nullopt;
    return m_results[m_selected];
}

QString QuickSearch::emptyText(bool loading)
{
    return loading ? QStringLiteral("目录加载中…") : QStringLiteral("未找到匹配品种");
}
