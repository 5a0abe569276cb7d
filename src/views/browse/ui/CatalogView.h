#pragma once

#include "views/theme/ui/ComingLaterNotice.h"

class CatalogStore;
class MarketStore;

// The content of the window "catalog": the catalog browser. Not built yet: says so.
class CatalogView : public ComingLaterNotice
{
public:
    CatalogView(CatalogStore &, MarketStore &, QWidget *parent = nullptr) : ComingLaterNotice(QStringLiteral("发现品种"), parent) {}
};
