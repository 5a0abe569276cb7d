#pragma once

#include "market/instruments/CatalogEntry.h"

#include <QHash>
#include <QList>
#include <QScrollArea>
#include <QStringList>
#include <functional>

class Favorites;
class MainContractRow;
class MainContractsState;
class QLabel;

// The scrolling main-contract list: row i of the listed entries lies at 32 × i of the content,
// or "没有匹配的主力合约" when nothing is listed. Only the rows in view are shown; a row is made
// when its entry first comes into view and kept, hidden, while the directory holds it, so a
// keystroke or a scroll only places and shows a screenful; a row's drag goes on while the row
// scrolls out of view. It scrolls the selected row to the middle.
class MainContractsList : public QScrollArea
{
    Q_OBJECT

public:
    MainContractsList(MainContractsState &state, Favorites &favorites,
                      std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);

    // The rows in view, in list order.
    QList<MainContractRow *> rows() const;
    // The row of a listed symbol while it is in view; none otherwise.
    MainContractRow *row(const QString &symbol) const;
    QLabel *emptyText() const { return m_empty; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showList();
    // Shows and places the rows in view and hides the others.
    void showRowsInView();
    void showStates();
    void scrollToSelection();

    MainContractsState &m_state;
    Favorites &m_favorites;
    std::function<void(const QString &)> m_openWindow;
    QWidget *m_content;
    QLabel *m_empty;
    QHash<QString, MainContractRow *> m_rows;
    QStringList m_listed;
    QList<MainContractRow *> m_inView;
};
