/*
 * Holds the catalog browser's choices and produces its texts. A search overrides the market in the
 * header, while picking a market drops the query, so the two do not compete. The option lists
 * supply both the labels to choose from and the order in which marketCounts() reports its numbers.
 */
#include "views/browse/CatalogBrowserFilter.h"

#include "sources/catalog/CatalogService.h"
#include "stores/catalog/CatalogSearch.h"
#include "views/theme/CatalogDateLine.h"

#include <algorithm>

const QStringList &CatalogBrowserFilter::marketOptions()
{
    // Built on the first call and kept, so the reference stays valid and the market list is read
    // once.
    static const QStringList options = QStringList{QString::fromUtf16(allMarkets)} + CatalogService::markets();
    return options;
}

const QStringList &CatalogBrowserFilter::kindOptions()
{
    static const QStringList options{QString::fromUtf16(allKinds), QStringLiteral("海外期货"), QStringLiteral("股票"),
                                     QStringLiteral("ETF"),         QStringLiteral("指数"),     QStringLiteral("主力连续"),
                                     QStringLiteral("月份合约")};
    return options;
}

bool CatalogBrowserFilter::searching() const
{
    return !CatalogSearch::normalized(query).isEmpty();
}

bool CatalogBrowserFilter::filtered() const
{
    // Tests the raw query, unlike searching(): text that normalizes to nothing is no search but
    // still counts as something to clear.
    return !query.isEmpty() || market != allMarkets || kind != allKinds || onlyFavorites;
}

void CatalogBrowserFilter::chooseMarket(const QString &label)
{
    // Kind and favourites stay as they were; only the query gives way to the market.
    query.clear();
    market = label;
}

void CatalogBrowserFilter::clear()
{
    *this = CatalogBrowserFilter();
}

QString CatalogBrowserFilter::header(qsizetype count) const
{
    const QString label = searching() ? QStringLiteral("全部市场搜索") : market;
    return label + QStringLiteral(" · ") + QString::number(count) + QStringLiteral(" 个结果");
}

QString CatalogBrowserFilter::emptyText(bool loading)
{
    return loading ? QStringLiteral("正在加载市场目录…") : QStringLiteral("没有匹配的品种");
}

namespace CatalogBrowserTexts {

QList<qsizetype> marketCounts(const QList<CatalogEntry> &entries)
{
    // One count per option, in the order of marketOptions(), so both lists share an index. With 5
    // entries of which 2 match the second option, the result begins 5, 2. An option without
    // matches still gets its 0.
    QList<qsizetype> counts;
    for (const QString &label : CatalogBrowserFilter::marketOptions()) {
        if (label == CatalogBrowserFilter::allMarkets)
            counts.append(entries.size());
        else
            counts.append(std::ranges::count_if(
                entries, [&label](const CatalogEntry &entry) { return entry.matchesMarket(label); }));
    }
    return counts;
}

QString loadingStatus(qint64 completed, qint64 total)
{
    // With 3 of 12 done the middle part reads "3/12".
    return QStringLiteral("目录加载中 %1/%2 · 可搜索已加载品种").arg(completed).arg(total);
}

QString failureStatus()
{
    return QStringLiteral("部分目录未更新，保留已有缓存");
}

QString countStatus(qsizetype entries)
{
    return QStringLiteral("共 %1 个品种").arg(entries);
}

QString catalogTime(const std::optional<QDateTime> &updated)
{
    // When there is no date line to show, the caller gets an empty string instead of an optional.
    return catalogDateLine(QStringLiteral("目录时间"), updated).value_or(QString());
}

QString errorsTitle(qsizetype count)
{
    return QStringLiteral("查看未完成的目录（%1）").arg(count);
}

QString footerToolTip()
{
    return QStringLiteral("Orvel当前公布的股票、ETF、指数及期货目录；已退市、已到期或接口未提供的品种可能不在列表中。"
                          "收藏立即同步到行情窗口。");
}

QString starToolTip(bool favorite, const QString &name)
{
    return (favorite ? QStringLiteral("移出自选：") : QStringLiteral("加入自选：")) + name;
}

QString starAccessibleName(bool favorite, const QString &name)
{
    return (favorite ? QStringLiteral("移出自选 ") : QStringLiteral("加入自选 ")) + name;
}

} // namespace CatalogBrowserTexts
