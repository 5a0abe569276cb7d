#pragma once

#include <QWidget>
#include <functional>

class MarketViewState;
class QLabel;
class TerminalButton;

// What the watch list shows without rows: why it is empty, a way back to all favourites when
// the filter hides them, and a way to the catalog.
class WatchListEmptyState : public QWidget
{
    Q_OBJECT

public:
    WatchListEmptyState(MarketViewState &state, std::function<void(const QString &id)> openWindow,
                        QWidget *parent = nullptr);

    QLabel *message() const { return m_message; }
    TerminalButton *clearFilter() const { return m_clearFilter; }
    TerminalButton *browse() const { return m_browse; }

    void showState();

private:
    MarketViewState &m_state;
    QLabel *m_message;
    TerminalButton *m_clearFilter;
    TerminalButton *m_browse;
};
