#pragma once

#include "market/quotes/MarketError.h"

// The quote list answered for the codes asked, but with no quote: the service knows none of
// them (unknown or delisted codes). The codes failed, not the service.
class QuotelessAnswer : public MarketError
{
public:
    using MarketError::MarketError;
};
