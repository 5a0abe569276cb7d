/*
 * Sorts futures into sectors by product code. One constant table holds each sector's title and
 * products; a hash built from it on first use answers product lookups, while titles, the list of
 * cases and the order of groups come from the table itself. groups() finds each entry's sector by
 * its code, collects the entries per sector and then sorts each sector by code.
 */
#include "market/sessions/FuturesSector.h"

#include "market/sessions/MainContractResolver.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace {

struct SectorRow
{
    FuturesSector::Case sector;
    const char16_t *title;
    const char16_t *products;
};

// Products are written in upper case because lookups upper-case the code first. A product listed
// in two rows would end up in the later one, as the hash insert replaces the earlier value.
constexpr SectorRow table[] = {
    {FuturesSector::equityIndex, u"股指期货", u"IF IH IC IM"},
    {FuturesSector::treasury, u"国债期货", u"T TF TS TL"},
    {FuturesSector::precious, u"贵金属", u"AU AG PT PD"},
    {FuturesSector::nonferrous, u"有色金属", u"CU AL ZN PB NI SN BC AO AD"},
    {FuturesSector::newEnergy, u"新能源", u"SI LC PS"},
    {FuturesSector::ferrous, u"黑色系", u"RB HC I J JM SF SM SS WR ZC"},
    {FuturesSector::petroleum, u"原油", u"SC FU LU BU PG"},
    {FuturesSector::chemical, u"化工", u"RU NR BR L V PP TA MA EG EB FG SA UR PF PX SH PR PL BZ SP OP"},
    {FuturesSector::oilseeds, u"油脂豆类", u"A B M Y P OI RM RS PK"},
    {FuturesSector::agriculture, u"农副产品", u"C CS CF CY SR AP CJ JD LH RR RI LR JR WH PM FB BB LG"},
    {FuturesSector::shipping, u"航运", u"EC"},
    {FuturesSector::other, u"其他", u""},
};

// rawValue() indexes the table by case.
constexpr bool inCaseOrder()
{
    for (size_t i = 0; i < std::size(table); ++i)
        if (table[i].sector != FuturesSector::Case(i))
            return false;
    // The size check catches a case without a row; it relies on other being the last case.
    return std::size(table) == size_t(FuturesSector::other) + 1;
}
static_assert(inCaseOrder());

const QHash<QString, FuturesSector::Case> &sectorOfProduct()
{
    static const QHash<QString, FuturesSector::Case> map = [] {
        QHash<QString, FuturesSector::Case> products;
        for (const SectorRow &row : table)
            for (const QString &product : QString::fromUtf16(row.products).split(u' ', Qt::SkipEmptyParts))
                products.insert(product, row.sector);
        return products;
    }();
    return map;
}

FuturesSector::Case sectorOfCode(const QString &code)
{
    // A product absent from the table falls to other, whose own row lists none.
    return sectorOfProduct().value(MainContractResolver::prefix(code.toUpper()), FuturesSector::other);
}

} // namespace

QString FuturesSector::rawValue() const { return QString::fromUtf16(table[value].title); }

const QList<FuturesSector> &FuturesSector::allCases()
{
    static const QList<FuturesSector> cases = [] {
        QList<FuturesSector> list;
        for (const SectorRow &row : table)
            list.append(row.sector);
        return list;
    }();
    return cases;
}

std::optional<FuturesSector> FuturesSector::fromRawValue(QStringView title)
{
    for (const SectorRow &row : table)
        if (title == QStringView(row.title))
            return FuturesSector(row.sector);
    return std::nullopt;
}

FuturesSector FuturesSector::classify(const Instrument &instrument)
{
    return sectorOfCode(instrument.code());
}

QList<FuturesSector::Group> FuturesSector::groups(const QList<CatalogEntry> &entries)
{
    // Each code is worked out once: the sort would otherwise ask for it n log n times.
    using Coded = std::pair<QString, const CatalogEntry *>;
    // Sized up front because the sector value is used directly as index. The stored pointers refer
    // into entries, which therefore must not change during the call.
    QList<QList<Coded>> bySector(std::size(table));
    for (const CatalogEntry &entry : entries) {
        QString code = entry.instrument.code();
        // The subscript is evaluated before the arguments of append, so the code is read before it
        // is moved away.
        bySector[sectorOfCode(code)].append({std::move(code), &entry});
    }

    QList<Group> result;
    for (const SectorRow &row : table) {
        QList<Coded> &rows = bySector[row.sector];
        // Sectors without entries get no group, so the result can be shorter than the table, or
        // empty.
        if (rows.isEmpty())
            continue;
        // Stable, so entries with equal codes keep their input order.
        std::stable_sort(rows.begin(), rows.end(), [](const Coded &a, const Coded &b) { return a.first < b.first; });
        QList<CatalogEntry> sorted;
        sorted.reserve(rows.size());
        for (const Coded &coded : std::as_const(rows))
            sorted.append(*coded.second);
        result.append(Group{row.sector, std::move(sorted)});
    }
    return result;
}
