/*
 * Copies a quote header's change, price, colour, decimals and limit state into the fields of a
 * QuoteSummary, adding the caller's sizes and stacking and a fixed left alignment.
 */
#include "views/panel/ui/QuoteHeaderParts.h"

QuoteSummary::Fields quoteSummaryFields(const ComparisonPanelTexts::QuoteHeader &header, int changeSize,
                                        int priceSize, bool stacked)
{
    QuoteSummary::Fields fields;
    fields.change = header.change;
    fields.last = header.last;
    fields.colour = header.changeColour;
    fields.limitUp = header.limitUp;
    fields.priceDecimals = header.priceDecimals;
    fields.changeSize = changeSize;
    fields.priceSize = priceSize;
    fields.stacked = stacked;
    fields.alignment = Qt::AlignLeft;
    return fields;
}
