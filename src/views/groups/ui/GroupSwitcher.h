#pragma once

#include "views/groups/GroupSelection.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class GroupSearchPanel;
class GroupTabButton;
class MarketStore;
class QGridLayout;
class QHBoxLayout;
class QScrollArea;
class TerminalButton;

// The tab strip that chooses the watch-list group a view shows: "全部自选" and the user's
// groups, previous and next (Ctrl+Alt+← / →, wrapping) and a name search (Ctrl+K). The
// selected tab is kept in the middle of the scrolling tab area.
class GroupSwitcher : public QWidget
{
    Q_OBJECT

public:
    // `compact`: the sidebar's form, a header of two rows (title, search and manage button;
    // previous and next) over a two-column grid of at most three visible rows; else one
    // 32-high scrolling row, which with `fitsContent` grows no wider than its tabs and 320.
    GroupSwitcher(MarketStore &store, GroupSelection selection, bool compact, bool fitsContent,
                  std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);

    QList<GroupTabButton *> tabs() const { return m_tabs; }
    QScrollArea *tabArea() const { return m_area; }
    // The tab row's width when it was last measured; 160 before that.
    int tabsWidth() const { return m_tabsWidth.value_or(160); }
    TerminalButton *previousButton() const { return m_previous; }
    TerminalButton *nextButton() const { return m_next; }
    TerminalButton *searchButton() const { return m_search; }
    // Only in the compact form.
    TerminalButton *manageButton() const { return m_manage; }
    GroupSearchPanel *searchPanel() const { return m_panel; }

    // Selects the tab `delta` places away, wrapping around.
    void step(int delta);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeControls();
    // A row of the control buttons given.
    static QWidget *controls(const QList<TerminalButton *> &buttons);
    QWidget *compactHeader(const std::function<void(const QString &)> &openWindow);
    void rebuild();
    void follow();
    void measure();
    void centreSelected();

    MarketStore &m_store;
    GroupSelection m_selection;
    const bool m_compact;
    const bool m_fitsContent;
    std::optional<int> m_tabsWidth;
    QScrollArea *m_area = nullptr;
    QWidget *m_row = nullptr;
    QGridLayout *m_grid = nullptr;
    QHBoxLayout *m_strip = nullptr;
    QList<GroupTabButton *> m_tabs;
    TerminalButton *m_previous = nullptr;
    TerminalButton *m_next = nullptr;
    TerminalButton *m_search = nullptr;
    TerminalButton *m_manage = nullptr;
    GroupSearchPanel *m_panel = nullptr;
};
