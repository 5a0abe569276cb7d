#pragma once

#include "market/instruments/CatalogEntry.h"

#include <QList>
#include <QString>
#include <optional>

// What the month-contract table is made of: its rows and the source its spreads are measured
// against. The window makes a new table model only when these differ; a new selection only
// moves the table's selection.
struct ProductQuoteRows
{
    QList<CatalogEntry> rows;
    std::optional<QString> sourceSymbol;

    bool operator==(const ProductQuoteRows &) const = default;

    // The row of a symbol; -1 for none.
    int rowOf(const std::optional<QString> &symbol) const;
};
