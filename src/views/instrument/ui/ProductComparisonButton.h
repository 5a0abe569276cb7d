#pragma once

#include "market/instruments/Instrument.h"

#include <QWidget>
#include <functional>

class MarketStore;

// Opens the month contracts of a domestic future's product side by side. Not built yet: it
// draws nothing.
class ProductComparisonButton : public QWidget
{
    Q_OBJECT

public:
    ProductComparisonButton(MarketStore &store, const Instrument &instrument, bool compact,
                            std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);
};
