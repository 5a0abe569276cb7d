#pragma once

#include "market/instruments/Benchmark.h"
#include "market/quotes/Quote.h"

#include <QString>
#include <optional>

// The texts of one item of the benchmark strip.
namespace BenchmarkTexts {

// The unit, naming Yahoo Finance for the index quoted from there.
QString unit(const Benchmark &benchmark);
// What a click does, the name, source and symbol, the quote's time (or that it is awaited)
// and the delay note, one per line.
QString toolTip(const Benchmark &benchmark, const std::optional<Quote> &quote);
QString accessibleName(const Benchmark &benchmark);
// The chevron's tooltip, empty without a next benchmark.
QString cycleToolTip(const std::optional<Benchmark> &next);
// `index` counts the items from 0.
QString cycleAccessibleName(int index, const std::optional<Benchmark> &next);

} // namespace BenchmarkTexts
