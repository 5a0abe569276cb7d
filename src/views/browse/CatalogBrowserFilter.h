#pragma once

#include "market/instruments/CatalogEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the catalog browser filters by: its search text, market, kind and "仅看自选".
struct CatalogBrowserFilter
{
    static constexpr auto allMarkets = u"全部市场";
    static constexpr auto allKinds = u"全部类型";

    // "全部市场", then the catalog's 14 market labels.
    static const QStringList &marketOptions();
    // "全部类型", then the kinds in menu order.
    static const QStringList &kindOptions();

    QString query;
    QString market = QString::fromUtf16(allMarkets);
    QString kind = QString::fromUtf16(allKinds);
    bool onlyFavorites = false;

    // A query of blanks is no search.
    bool searching() const;
    // Anything set, a query of blanks included: "清除筛选" is offered.
    bool filtered() const;
    // The sidebar highlights a market only while browsing.
    bool marketActive(const QString &label) const { return !searching() && market == label; }

    // Browses a market; kind and favourites stay.
    void chooseMarket(const QString &label);
    void clear();

    // "上期所 · 3 个结果", or "全部市场搜索 · …" while searching.
    QString header(qsizetype count) const;
    // The line over an empty table.
    static QString emptyText(bool loading);
};

// The browser's other texts and counts.
namespace CatalogBrowserTexts {

// The rows of each market option, in `CatalogBrowserFilter::marketOptions()` order.
QList<qsizetype> marketCounts(const QList<CatalogEntry> &entries);

QString loadingStatus(qint64 completed, qint64 total);
QString failureStatus();
QString countStatus(qsizetype entries);
// "目录时间 " and the date and short time, numeric in any locale; empty without a date.
QString catalogTime(const std::optional<QDateTime> &updated);
QString errorsTitle(qsizetype count);
QString footerToolTip();

QString starToolTip(bool favorite, const QString &name);
QString starAccessibleName(bool favorite, const QString &name);

} // namespace CatalogBrowserTexts
