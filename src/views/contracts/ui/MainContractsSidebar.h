#pragma once

#include "views/contracts/ui/MainContractsInfoPopover.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class Favorites;
class MainContractsList;
class MainContractsState;
class QLabel;
class TerminalButton;
class TerminalSearchField;
class TerminalSelectionMenu;

// The main-contracts window's left column, 480 wide: the title with the count of listed rows
// and the directory's information, the search field, the exchange menu with Page Up / Page
// Down stepping, and the list.
class MainContractsSidebar : public QWidget
{
    Q_OBJECT

public:
    // `state` and `favorites` must outlive the sidebar.
    MainContractsSidebar(MainContractsState &state, Favorites &favorites,
                         std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);

    QLabel *count() const { return m_count; }
    TerminalButton *infoButton() const { return m_info; }
    // Open while the information shows.
    MainContractsInfoPopover *infoPopover() const { return m_popover; }
    bool showingInfo() const { return m_popover != nullptr; }
    TerminalSearchField *searchField() const { return m_search; }
    TerminalSelectionMenu *exchangeMenu() const { return m_exchange; }
    TerminalButton *previousButton() const { return m_previous; }
    TerminalButton *nextButton() const { return m_next; }
    MainContractsList *list() const { return m_list; }

private:
    QWidget *header();
    QWidget *controls();
    void toggleInfo();
    void showCount();
    void showExchange();

    MainContractsState &m_state;
    QLabel *m_count = nullptr;
    TerminalButton *m_info = nullptr;
    QPointer<MainContractsInfoPopover> m_popover;
    TerminalSearchField *m_search = nullptr;
    TerminalSelectionMenu *m_exchange = nullptr;
    TerminalButton *m_previous = nullptr;
    TerminalButton *m_next = nullptr;
    MainContractsList *m_list = nullptr;
};
