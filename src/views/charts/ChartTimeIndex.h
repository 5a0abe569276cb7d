#pragma once

#include <QStringList>

// A half-open range of list indices, lower ≤ upper.
struct IndexRange
{
    qsizetype lower = 0;
    qsizetype upper = 0;

    qsizetype size() const { return upper - lower; }
    bool isEmpty() const { return upper <= lower; }
    bool contains(qsizetype i) const { return lower <= i && i < upper; }
    bool operator==(const IndexRange &) const = default;
};

// Binary searches over time texts in ascending text order, so that a time window maps to
// indices on every redraw at logarithmic cost.
namespace ChartTimeIndex {

// The number of leading entries not after `time`: the index of the first entry after it.
qsizetype upperBound(const QStringList &times, const QString &time);

// The entries from `start` to `end`, both included; empty at the upper bound of `end`
// when `start` lies after `end`, never reversed.
IndexRange indices(const QStringList &times, const QString &start, const QString &end);

} // namespace ChartTimeIndex
