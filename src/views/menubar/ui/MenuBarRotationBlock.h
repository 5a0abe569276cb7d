#pragma once

#include <QWidget>

class MarketStore;
class MenuBarRotationList;
class QLabel;
class TerminalButton;

// The tray popup's choice of rotating favourites: a row that shows the count and expands the
// list of favourites with their checkboxes, "全选" and "全不选". Starts collapsed.
class MenuBarRotationBlock final : public QWidget
{
    Q_OBJECT

public:
    // `store` must outlive the block.
    explicit MenuBarRotationBlock(MarketStore &store, QWidget *parent = nullptr);

    bool expanded() const { return m_expanded; }
    TerminalButton *row() const { return m_row; }
    QLabel *count() const { return m_count; }
    QWidget *selectAll() const { return m_selectAll; }
    QWidget *selectNone() const { return m_selectNone; }
    // One row per ordered favourite, in order.
    MenuBarRotationList *list() const { return m_list; }
    QLabel *noFavorites() const { return m_noFavorites; }
    QLabel *noneRotating() const { return m_noneRotating; }

private:
    void setExpanded(bool expanded);
    void refresh();

    MarketStore &m_store;
    bool m_expanded = false;
    TerminalButton *m_row;
    QWidget *m_chevron;
    QLabel *m_count;
    QWidget *m_details;
    QWidget *m_selectAll;
    QWidget *m_selectNone;
    MenuBarRotationList *m_list;
    QLabel *m_noFavorites;
    QLabel *m_noneRotating;
};
