/*
 * Holds the fixed benchmark table and turns a stored list of choices into one valid symbol per
 * group. The groups, the defaults and the stored list are tied together by position alone. The
 * tables are function-local statics, built on first use and returned by reference.
 */
#include "market/instruments/Benchmark.h"

#include <algorithm>

const QList<QList<Benchmark>> &Benchmark::groups()
{
    static const QList<QList<Benchmark>> table{
        {
            {QStringLiteral("sh000001"), QStringLiteral("上证指数"), QStringLiteral("点")},
            {QStringLiteral("sz399006"), QStringLiteral("创业板指"), QStringLiteral("点")},
            {QStringLiteral("sh000852"), QStringLiteral("中证1000"), QStringLiteral("点")},
            {QStringLiteral("sh000300"), QStringLiteral("沪深300"), QStringLiteral("点")},
        },
        {
            {QStringLiteral("hf_NQ"), QStringLiteral("纳斯达克期货"), QStringLiteral("点")},
            {QStringLiteral("gb_ixic"), QStringLiteral("纳斯达克"), QStringLiteral("点")},
            {QStringLiteral("gb_ndx"), QStringLiteral("纳斯达克100"), QStringLiteral("点")},
            {QStringLiteral("gb_nxtq"), QStringLiteral("纳斯达克50"), QStringLiteral("点")},
        },
        {
            {QStringLiteral("hf_CL"), QStringLiteral("纽约原油"), QStringLiteral("美元/桶")},
            {QStringLiteral("hf_OIL"), QStringLiteral("布伦特原油"), QStringLiteral("美元/桶")},
        },
        {
            {QStringLiteral("hf_GC"), QStringLiteral("美国黄金"), QStringLiteral("美元/盎司")},
            {QStringLiteral("hf_SI"), QStringLiteral("美国白银"), QStringLiteral("美元/盎司")},
        },
    };
    return table;
}

const QStringList &Benchmark::defaults()
{
    // Entry i must belong to group i, and there must be one for each group: selections() indexes
    // this list by group number without a bounds check.
    static const QStringList symbols{QStringLiteral("sh000852"), QStringLiteral("hf_NQ"), QStringLiteral("hf_CL"),
                                     QStringLiteral("hf_GC")};
    return symbols;
}

const QList<Benchmark> &Benchmark::all()
{
    static const QList<Benchmark> list = [] {
        QList<Benchmark> joined;
        for (const auto &group : groups())
            joined += group;
        return joined;
    }();
    return list;
}

QStringList Benchmark::selections(const QStringList &stored)
{
    QStringList chosen;
    for (qsizetype i = 0; i < groups().size(); ++i) {
        const auto &group = groups()[i];
        // The size test comes first so that a short stored list is not read past its end. A symbol
        // from another group does not count: stored {"gb_ndx"} gives sh000852, hf_NQ, hf_CL,
        // hf_GC, because gb_ndx belongs to the second group but stands first.
        const bool fits = i < stored.size() && std::any_of(group.cbegin(), group.cend(), [&](const Benchmark &b) {
                              return b.symbol == stored[i];
                          });
        chosen << (fits ? stored[i] : defaults()[i]);
    }
    return chosen;
}
