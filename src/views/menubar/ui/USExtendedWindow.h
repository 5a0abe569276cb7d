#pragma once

#include "views/theme/ui/ComingLaterNotice.h"

class MarketStore;

// The content of the window "us-extended": a US stock's pre- and after-market. Not built yet: says so.
class USExtendedWindow : public ComingLaterNotice
{
public:
    explicit USExtendedWindow(MarketStore &, QWidget *parent = nullptr) : ComingLaterNotice(QStringLiteral("美股盘前／盘后"), parent) {}
};
