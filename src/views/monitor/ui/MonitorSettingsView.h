#pragma once

#include "views/theme/ui/ComingLaterNotice.h"

class MarketStore;

// The content of the window "monitor-settings": default candle counts per column count. Not built yet: says so.
class MonitorSettingsView : public ComingLaterNotice
{
public:
    explicit MonitorSettingsView(MarketStore &, QWidget *parent = nullptr) : ComingLaterNotice(QStringLiteral("整组看盘设置"), parent) {}
};
