/*
 * Builds the strip's texts from a benchmark, its optional quote and the optional next benchmark,
 * keeping no state.
 */
#include "views/market/BenchmarkTexts.h"

#include "market/instruments/Instrument.h"
#include "market/instruments/YahooIndexSymbol.h"

namespace BenchmarkTexts {

QString unit(const Benchmark &benchmark)
{
    if (benchmark.symbol == YahooIndex::symbol())
        return QStringLiteral("Yahoo Finance · ") + benchmark.unit;
    return benchmark.unit;
}

QString toolTip(const Benchmark &benchmark, const std::optional<Quote> &quote)
{
    // A temporary instrument is built from symbol and name only to ask which source quotes it.
    const QString source = Instrument{benchmark.symbol, benchmark.name}.quoteSource();
    return QStringList{QStringLiteral("点击查看 K 线与详情"),
                       benchmark.name + QStringLiteral(" · ") + source + u' ' + benchmark.symbol,
                       QStringLiteral("行情时间：") + (quote ? quote->stamp : QStringLiteral("等待行情")),
                       QStringLiteral("报价可能延迟，以数据源时间为准")}
        .join(u'\n');
}

QString accessibleName(const Benchmark &benchmark)
{
    return QStringLiteral("查看") + benchmark.name;
}

QString cycleToolTip(const std::optional<Benchmark> &next)
{
    // Qt shows no tooltip for an empty string.
    return next ? QStringLiteral("下一个：") + next->name : QString();
}

QString cycleAccessibleName(int index, const std::optional<Benchmark> &next)
{
    // Index 0 reads as 第1项. The number is filled in before the name is appended, so a "%1" inside
    // a name stays as it is.
    return QStringLiteral("切换顶部第%1项，下一个：").arg(index + 1) + (next ? next->name : QString());
}

} // namespace BenchmarkTexts
