/*
 * Finds a symbol's table row by scanning from the top, so the first match wins.
 */
#include "views/contracts/ProductQuoteRows.h"

int ProductQuoteRows::rowOf(const std::optional<QString> &symbol) const
{
    if (!symbol)
        return -1;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].instrument.symbol == *symbol)
            return int(i);
    return -1;
}
