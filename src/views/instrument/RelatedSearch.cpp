/*
 * Backs the related-instrument editor: it turns a query into a bounded result list, links a result
 * on submit and words the labels. The list from updateResults is what submit expects, since submit
 * neither searches again nor checks for the source itself.
 */
#include "views/instrument/RelatedSearch.h"

#include "stores/catalog/CatalogStore.h"
#include "stores/market/MarketStore.h"

#include <QSet>

namespace RelatedSearch {

QList<CatalogEntry> updateResults(CatalogStore &catalog, const MarketStore &store, const Instrument &source,
                                  const QString &query)
{
    // The two strings are the catalog's filter values for every market and every kind, not display
    // text, so they must match what the catalog understands.
    const QList<CatalogEntry> matches = catalog.results(query, QStringLiteral("全部市场"), QStringLiteral("全部类型"),
                                                        false, store.favorites());
    QList<CatalogEntry> results;
    for (const CatalogEntry &entry : matches) {
        // Checked before each append, so the list stops at exactly resultLimit. The skipped source
        // uses up no place: if it is among the first 81 matches, the other 80 are all kept.
        if (results.size() == resultLimit)
            break;
        if (entry.instrument.symbol != source.symbol)
            results.append(entry);
    }
    return results;
}

void submit(MarketStore &store, const Instrument &source, const QList<CatalogEntry> &results)
{
    // Linked symbols are gathered once, so each result costs one hash lookup.
    QSet<QString> linked;
    for (const Instrument &instrument : store.related(source))
        linked.insert(instrument.symbol);
    for (const CatalogEntry &entry : results) {
        if (linked.contains(entry.instrument.symbol))
            continue;
        // With results A, B, C and A already linked, B is added and the return leaves C alone.
        store.addRelated(entry.instrument, source);
        return;
    }
}

QString linkedTitle(int count)
{
    return QStringLiteral("已关联 · ") + QString::number(count);
}

QString emptyResultsText(bool loading)
{
    return loading ? QStringLiteral("目录加载中…") : QStringLiteral("未找到匹配标的");
}

QString resultAccessibleName(const Instrument &instrument, bool linked)
{
    return (linked ? QStringLiteral("已关联 ") : QStringLiteral("添加关联 ")) + instrument.name + QLatin1Char(' ')
           + instrument.code();
}

QString removeToolTip(const Instrument &linked)
{
    return QStringLiteral("移除关联：") + linked.name;
}

QString removeAccessibleName(const Instrument &linked)
{
    return QStringLiteral("移除关联 ") + linked.code();
}

} // namespace RelatedSearch
