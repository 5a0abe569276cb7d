/*
 * Keeps one chosen benchmark symbol per benchmark group and turns symbols back into full records.
 * The position in m_benchmarkSymbols is the group number, so cycling a group looks up its current
 * symbol, steps to the next choice, then publishes and writes the whole list. The two lookups at
 * the end search the same sources in the same order, one for a single symbol and one for a long
 * list.
 */
#include "stores/market/MarketStore.h"

#include <QHash>

// Keeps the order of the chosen symbols. A symbol that matches no benchmark is dropped, so the
// result can be shorter than m_benchmarkSymbols and its positions need not be group numbers.
QList<Benchmark> MarketStore::benchmarks() const
{
    QList<Benchmark> chosen;
    for (const QString &symbol : m_benchmarkSymbols)
        for (const Benchmark &benchmark : Benchmark::all())
            if (benchmark.symbol == symbol) {
                chosen.append(benchmark);
                break;
            }
    return chosen;
}

std::optional<Benchmark> MarketStore::nextBenchmark(int group) const
{
    const auto &groups = Benchmark::groups();
    if (group < 0 || group >= groups.size())
        return std::nullopt;
    const QList<Benchmark> &choices = groups[group];
    // The symbol list may be shorter than the groups; an empty string then stands in for the
    // current choice.
    const QString current = group < m_benchmarkSymbols.size() ? m_benchmarkSymbols[group] : QString();
    // An unknown current choice counts as the group's first benchmark.
    qsizetype position = 0;
    for (qsizetype i = 0; i < choices.size(); ++i)
        if (choices[i].symbol == current) {
            position = i;
            break;
        }
    // The modulo wraps the last choice to the first: with three choices, position 2 gives 3 % 3 =
    // 0. The group must hold at least one benchmark.
    return choices[(position + 1) % choices.size()];
}

void MarketStore::cycleBenchmark(int group)
{
    const auto next = nextBenchmark(group);
    if (!next)
        return;
    QStringList symbols = m_benchmarkSymbols;
    // A list assigned shorter than the groups is filled up with the defaults first.
    while (symbols.size() <= group)
        symbols.append(Benchmark::defaults()[symbols.size()]);
    // The loop above guarantees that this index exists: with one symbol and group 2 it appends
    // defaults 1 and 2, which makes the size 3.
    symbols[group] = next->symbol;
    setBenchmarkSymbols(symbols);
    write(QStringLiteral("benchmarkSymbols.v1"), m_benchmarkSymbols);
}

std::optional<Instrument> MarketStore::resolve(const QString &symbol) const
{
    // The order of the lists is the precedence when a symbol is in several of them. Benchmarks
    // come last and yield an instrument with only symbol and name filled in.
    for (const QList<Instrument> *list : {&m_instruments, &m_browsingInstruments, &m_productInstruments})
        for (const Instrument &instrument : *list)
            if (instrument.symbol == symbol)
                return instrument;
    for (const Benchmark &benchmark : Benchmark::all())
        if (benchmark.symbol == symbol)
            return Instrument{benchmark.symbol, benchmark.name};
    return std::nullopt;
}

QList<Instrument> MarketStore::resolved(const QStringList &symbols) const
{
    // One pass over the known instruments, not one per symbol: watch lists run to thousands.
    QHash<QString, std::optional<Instrument>> found;
    found.reserve(symbols.size());
    for (const QString &symbol : symbols)
        found.insert(symbol, std::nullopt);
    const auto take = [&](const Instrument &instrument) {
        const auto slot = found.find(instrument.symbol);
        // Only an empty slot is filled, so the first source wins, as in resolve().
        if (slot != found.end() && !*slot)
            *slot = instrument;
    };
    for (const QList<Instrument> *list : {&m_instruments, &m_browsingInstruments, &m_productInstruments})
        for (const Instrument &instrument : *list)
            take(instrument);
    for (const Benchmark &benchmark : Benchmark::all())
        take(Instrument{benchmark.symbol, benchmark.name});

    QList<Instrument> instruments;
    instruments.reserve(symbols.size());
    // Walking the request again keeps its order and its duplicates, which the hash has lost.
    // Unknown symbols are left out.
    for (const QString &symbol : symbols)
        if (const std::optional<Instrument> &instrument = found.value(symbol))
            instruments.append(*instrument);
    return instruments;
}
