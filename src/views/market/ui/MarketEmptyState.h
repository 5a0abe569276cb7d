#pragma once

#include <QWidget>
#include <functional>

class TerminalButton;

// The right column while nothing is selected: an invitation to browse the whole market.
class MarketEmptyState : public QWidget
{
    Q_OBJECT

public:
    // `openWindow` opens a window by its id.
    explicit MarketEmptyState(std::function<void(const QString &)> openWindow, QWidget *parent = nullptr);

    TerminalButton *browseButton() const { return m_browse; }

private:
    TerminalButton *m_browse;
};
