#pragma once

#include <QWidget>
#include <functional>

class GroupSwitcher;
class MarketTabBar;
class MarketViewState;
class QLabel;
class TerminalButton;
class TerminalMenuButton;
class TerminalSearchField;
class WatchList;

// The main window's left column, 280 wide: the count of listed rows and the way to the
// catalog, the group switcher, the filter, the market tabs, the sort menu with Page Up / Page
// Down stepping, and the watch list.
class WatchListSidebar : public QWidget
{
    Q_OBJECT

public:
    // `state` and its store must outlive the widget.
    WatchListSidebar(MarketViewState &state, std::function<void(const QString &id)> openWindow,
                     QWidget *parent = nullptr);

    QLabel *count() const { return m_count; }
    TerminalButton *addButton() const { return m_add; }
    GroupSwitcher *groupSwitcher() const { return m_groups; }
    TerminalSearchField *searchField() const { return m_search; }
    MarketTabBar *tabBar() const { return m_tabs; }
    TerminalMenuButton *sortMenu() const { return m_sort; }
    TerminalButton *previousButton() const { return m_previous; }
    TerminalButton *nextButton() const { return m_next; }
    WatchList *list() const { return m_list; }

private:
    QWidget *header(const std::function<void(const QString &)> &openWindow);
    QWidget *sortBar();
    void showState();

    MarketViewState &m_state;
    QLabel *m_count = nullptr;
    TerminalButton *m_add = nullptr;
    GroupSwitcher *m_groups = nullptr;
    TerminalSearchField *m_search = nullptr;
    MarketTabBar *m_tabs = nullptr;
    TerminalMenuButton *m_sort = nullptr;
    TerminalButton *m_previous = nullptr;
    TerminalButton *m_next = nullptr;
    WatchList *m_list = nullptr;
};
