#pragma once

#include "views/panel/ComparisonPanelTexts.h"
#include "views/theme/ui/QuoteSummary.h"

// The change and price of a panel's quote header at the header's sizes.
QuoteSummary::Fields quoteSummaryFields(const ComparisonPanelTexts::QuoteHeader &header, int changeSize,
                                        int priceSize, bool stacked);
