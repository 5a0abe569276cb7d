#pragma once

#include <QStringList>
#include <QWidget>

class MarketStore;
class QCheckBox;
class QLabel;
class QScrollArea;
class QVBoxLayout;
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
    QScrollArea *list() const { return m_list; }
    // One per ordered favourite, in order.
    QList<QCheckBox *> checkBoxes() const { return m_checkBoxes; }
    QLabel *noFavorites() const { return m_noFavorites; }
    QLabel *noneRotating() const { return m_noneRotating; }

private:
    void setExpanded(bool expanded);
    void refresh();
    void rebuildList();

    MarketStore &m_store;
    bool m_expanded = false;
    TerminalButton *m_row;
    QWidget *m_chevron;
    QLabel *m_count;
    QWidget *m_details;
    QWidget *m_selectAll;
    QWidget *m_selectNone;
    QScrollArea *m_list;
    QList<QCheckBox *> m_checkBoxes;
    // The favourites the checkboxes stand for.
    QStringList m_listed;
    QLabel *m_noFavorites;
    QLabel *m_noneRotating;
};
