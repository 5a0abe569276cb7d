#pragma once

#include "views/browse/GroupSelection.h"

#include <QWidget>
#include <functional>

class MarketStore;
class TerminalButton;

// The tab strip that chooses the watch-list group a view shows. For now it has the one tab of
// all favourites, and choosing groups is not offered.
class GroupSwitcher : public QWidget
{
    Q_OBJECT

public:
    // `compact`: the stacked form of the main window's sidebar, else one 32-high row.
    GroupSwitcher(MarketStore &store, GroupSelection selection, bool compact, bool fitsContent,
                  std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);

    QList<TerminalButton *> tabs() const { return m_tabs; }

private:
    QList<TerminalButton *> m_tabs;
};
