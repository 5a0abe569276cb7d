#pragma once

#include "market/instruments/Instrument.h"

#include <QWidget>
#include <functional>

class MarketStore;

// A US stock's pre- or post-market change, opening its extended-hours window. Not built yet:
// it draws nothing.
class USExtendedButton : public QWidget
{
    Q_OBJECT

public:
    USExtendedButton(MarketStore &store, const Instrument &instrument,
                     std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);
};
