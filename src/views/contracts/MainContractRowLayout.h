#pragma once

#include "market/instruments/CatalogEntry.h"
#include "market/instruments/Instrument.h"

#include <QList>
#include <QString>
#include <optional>

// The fixed geometry of the main-contract list and what a row shows as its name.
namespace MainContractRowLayout {

// Every row's height; row i spans height × i to height × (i + 1) of the list's content.
constexpr double height = 32;

// Where a dragged row lands: before `entry`, or after it when `after`.
struct Destination
{
    CatalogEntry entry;
    bool after = false;

    bool operator==(const Destination &) const = default;
};

// Among the rows other than `source` (each keeping its index: the dragged row stays in place),
// the first whose middle lies strictly below `y` (before it), else the last of them (after
// it); none when there is no other row.
std::optional<Destination> destination(const QList<CatalogEntry> &rows, const QString &source, double y);

// The name with the code's delivery digits once: appended to the trimmed name when it lacks
// them; a code ending in fewer than three digits (a continuous contract) keeps the name as is.
QString name(const Instrument &instrument);

} // namespace MainContractRowLayout
