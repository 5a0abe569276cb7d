#pragma once

#include "market/instruments/CatalogEntry.h"
#include "market/instruments/Instrument.h"

#include <QList>
#include <QString>

class CatalogStore;
class MarketStore;

// The related-instrument editor's search and its texts.
namespace RelatedSearch {

constexpr int resultLimit = 80;

// The catalog's matches over all markets and kinds, the source left out before the first 80
// are kept, in catalog order.
QList<CatalogEntry> updateResults(CatalogStore &catalog, const MarketStore &store, const Instrument &source,
                                  const QString &query);
// Return in the search field: links the first result not linked yet; nothing when every
// result is linked.
void submit(MarketStore &store, const Instrument &source, const QList<CatalogEntry> &results);

QString linkedTitle(int count);
// "目录加载中…" while the catalog loads, else "未找到匹配标的".
QString emptyResultsText(bool loading);
QString resultAccessibleName(const Instrument &instrument, bool linked);
QString removeToolTip(const Instrument &linked);
QString removeAccessibleName(const Instrument &linked);

} // namespace RelatedSearch
