#pragma once

#include "market/instruments/Instrument.h"

#include <QWidget>
#include <functional>

class MarketStore;

// The chips of an instrument's related instruments, with a way back to the instrument they
// were opened from. Not built yet: it draws nothing.
class RelatedInstrumentsStrip : public QWidget
{
    Q_OBJECT

public:
    RelatedInstrumentsStrip(MarketStore &store, const Instrument &instrument, bool opensMainWindow = false,
                            bool showsReturn = true, std::function<void(const QString &id)> openWindow = {},
                            QWidget *parent = nullptr);
};
