#pragma once

#include "market/instruments/Instrument.h"

#include <QList>
#include <QWidget>
#include <functional>

class ShrinkingLabel;
class MarketStore;
class QHBoxLayout;
class QLabel;
class QuoteSummary;
class TerminalButton;

// The monitor grid's one 32-high line over a chart: market tag and name, change and price,
// the extended-hours button and one chip per related instrument in a row that scrolls, then
// the instrument's buttons.
class CompactQuoteHeader : public QWidget
{
    Q_OBJECT

public:
    // Takes `actions`. A chip selects its instrument in the main window and opens it there.
    CompactQuoteHeader(MarketStore &store, const Instrument &instrument, QWidget *actions,
                       std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);

    // Reads the store again.
    void refresh();

    QWidget *nameBlock() const { return m_nameBlock; }
    ShrinkingLabel *name() const { return m_name; }
    QuoteSummary *summary() const { return m_summary; }
    // Only for the index served by Yahoo Finance.
    QLabel *sourceLabel() const { return m_source; }

    struct Chip
    {
        TerminalButton *button;
        QLabel *change;
    };
    // Made again only when the links change; the quotes change them in place.
    const QList<Chip> &chips() const { return m_chips; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showLinks(const QList<Instrument> &links);

    MarketStore &m_store;
    Instrument m_instrument;
    std::function<void(const QString &)> m_openWindow;
    QList<Instrument> m_links;

    QWidget *m_nameBlock;
    ShrinkingLabel *m_name;
    QuoteSummary *m_summary;
    QLabel *m_source = nullptr;
    QHBoxLayout *m_scrollRow = nullptr;
    QList<Chip> m_chips;
};
