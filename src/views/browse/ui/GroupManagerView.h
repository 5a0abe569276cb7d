#pragma once

#include "views/theme/ui/ComingLaterNotice.h"

class MarketStore;

// The content of the window "groups": the watch-list group manager. Not built yet: says so.
class GroupManagerView : public ComingLaterNotice
{
public:
    explicit GroupManagerView(MarketStore &, QWidget *parent = nullptr) : ComingLaterNotice(QStringLiteral("自选分组管理"), parent) {}
};
