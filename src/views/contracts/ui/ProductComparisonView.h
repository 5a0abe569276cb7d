#pragma once

#include "views/theme/ui/ComingLaterNotice.h"

class CatalogStore;
class MarketStore;

// The content of the window "product-contracts": one product's month contracts. Not built yet: says so.
class ProductComparisonView : public ComingLaterNotice
{
public:
    ProductComparisonView(MarketStore &, CatalogStore &, QWidget *parent = nullptr) : ComingLaterNotice(QStringLiteral("同品种对比"), parent) {}
};
