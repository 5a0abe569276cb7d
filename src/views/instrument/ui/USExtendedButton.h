#pragma once

#include "market/instruments/Instrument.h"
#include "views/instrument/USExtendedBadge.h"
#include "views/theme/ui/TerminalButton.h"

#include <functional>

class MarketStore;
class QLabel;

// A US stock's pre- or post-market change in its quote header; a click shows the stock in the
// extended-hours window. Absent, taking no space, for every other instrument.
class USExtendedButton : public TerminalButton
{
    Q_OBJECT

public:
    USExtendedButton(MarketStore &store, const Instrument &instrument,
                     std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);

    const USExtendedBadge &badge() const { return m_badge; }
    QLabel *label() const { return m_label; }

private:
    void refresh();

    MarketStore &m_store;
    Instrument m_instrument;
    std::function<void(const QString &)> m_openWindow;
    QLabel *m_label;
    USExtendedBadge m_badge;
};
