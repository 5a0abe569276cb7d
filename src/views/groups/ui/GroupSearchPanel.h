#pragma once

#include "views/groups/GroupSelection.h"

#include <QList>
#include <QWidget>

class MarketStore;
class PlainButton;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class TerminalButton;

// The group switcher's search: a popup below the switcher (above it near the bottom of the
// screen) with a name filter over the tabs; Return or a row switches to a group and closes it.
// A click outside closes it too. The query stays when it closes and is emptied when it opens
// again.
class GroupSearchPanel final : public QWidget
{
    Q_OBJECT

public:
    GroupSearchPanel(MarketStore &store, GroupSelection selection, QWidget *anchor);

    // Empties the query, shows the panel beside the anchor on its screen and focuses the field.
    void open();

    QLineEdit *field() const { return m_field; }
    TerminalButton *closeButton() const { return m_close; }
    QList<PlainButton *> rows() const { return m_rows; }
    // "没有匹配的分组", shown in place of the rows.
    QLabel *emptyNotice() const { return m_empty; }

private:
    void showMatches();
    void submit();
    void choose(const QString &id);

    MarketStore &m_store;
    GroupSelection m_selection;
    QWidget *m_anchor;
    QLineEdit *m_field;
    TerminalButton *m_close;
    QWidget *m_list;
    QScrollArea *m_scroll;
    QVBoxLayout *m_listRows;
    QLabel *m_empty;
    QList<PlainButton *> m_rows;
};
