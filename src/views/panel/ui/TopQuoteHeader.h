#pragma once

#include "market/instruments/Instrument.h"

#include <QWidget>

class ShrinkingLabel;
class MarketStore;
class QLabel;
class QuoteSummary;

// The large quote header of the contract windows' panels: name over code, change over price,
// and the instrument's buttons at the right.
class TopQuoteHeader : public QWidget
{
    Q_OBJECT

public:
    // Takes `actions`.
    TopQuoteHeader(MarketStore &store, const Instrument &instrument, QWidget *actions, QWidget *parent = nullptr);

    // Reads the store again.
    void refresh();

    ShrinkingLabel *name() const { return m_name; }
    QLabel *code() const { return m_code; }
    QuoteSummary *summary() const { return m_summary; }

private:
    MarketStore &m_store;
    Instrument m_instrument;
    ShrinkingLabel *m_name;
    QLabel *m_code;
    QuoteSummary *m_summary;
};
