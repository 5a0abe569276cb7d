#pragma once

#include "market/instruments/Instrument.h"

#include <QPointF>
#include <QWidget>
#include <functional>
#include <optional>

class MarketViewState;
class QLabel;
class QuoteSummary;
class SymbolView;
class TerminalButton;

// One watch-list row: drag handle, star, and the instrument with its live quote. A click
// selects it, the star removes the favourite, the handle reorders it and the context menu
// offers groups, the menu bar and moves. The caller calls `showState` when the store changes.
class WatchListRow : public QWidget
{
    Q_OBJECT

public:
    // `content` is the widget the rows lie in: drags are measured in its coordinates.
    WatchListRow(MarketViewState &state, const Instrument &instrument, QWidget *content,
                 std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);

    const Instrument &instrument() const { return m_instrument; }
    SymbolView *handle() const { return m_handle; }
    TerminalButton *star() const { return m_star; }
    TerminalButton *body() const { return m_body; }
    QLabel *nameLabel() const { return m_name; }
    QuoteSummary *summary() const { return m_summary; }

    void showState();

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    MarketViewState &m_state;
    const Instrument m_instrument;
    QWidget *m_content;
    std::function<void(const QString &)> m_openWindow;
    SymbolView *m_handle;
    TerminalButton *m_star;
    TerminalButton *m_body;
    QLabel *m_name;
    QuoteSummary *m_summary;
    // Where the press on the handle was, in content coordinates, and whether it became a drag.
};
