#pragma once

#include "views/theme/ui/ComingLaterNotice.h"

class MarketStore;

// The content of the window "monitor": the monitored group's chart panels. Not built yet: says so.
class ComparisonView : public ComingLaterNotice
{
public:
    explicit ComparisonView(MarketStore &, QWidget *parent = nullptr) : ComingLaterNotice(QStringLiteral("多品种看盘"), parent) {}
};
