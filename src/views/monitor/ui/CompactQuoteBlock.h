#pragma once

#include "market/instruments/Instrument.h"
#include "views/monitor/ui/MonitorContext.h"

#include <QWidget>
#include <optional>

class CompactQuoteRow;
class QVBoxLayout;
class RelatedInstrumentsButton;
class ShrinkingLabel;

// The top of a compact tile or quote-only row: the instrument's name as its related-instruments
// menu, the change and price, and a US stock's newer pre- or post-market change.
class CompactQuoteBlock : public QWidget
{
    Q_OBJECT

public:
    // `inTile` chooses the extended line's longer tooltip.
    CompactQuoteBlock(const MonitorContext &context, const Instrument &instrument, bool inTile,
                      QWidget *parent = nullptr);

    // The name button's width follows the block's less the insets.
    void setNameWidth(int width);

    RelatedInstrumentsButton *nameButton() const { return m_nameButton; }
    CompactQuoteRow *quoteRow() const { return m_quoteRow; }
    // Hidden while there is no newer extended quote.
    ShrinkingLabel *extendedLine() const { return m_extended; }

private:
    void refresh();
    void showName();

    const MonitorContext &m_context;
    const Instrument m_instrument;
    const bool m_inTile;
    QVBoxLayout *m_column;
    RelatedInstrumentsButton *m_nameButton = nullptr;
    std::optional<std::pair<QString, int>> m_nameFor;
    int m_nameWidth = 0;
    CompactQuoteRow *m_quoteRow;
    ShrinkingLabel *m_extended;
};
