#pragma once

#include "market/instruments/CatalogEntry.h"

#include <QHash>
#include <QList>
#include <QScrollArea>
#include <functional>

class Favorites;
class MainContractRow;
class MainContractsState;
class QLabel;

// The scrolling main-contract list: row i of the listed entries lies at 32 × i of the content,
// or "没有匹配的主力合约" when nothing is listed. Rows are made when an entry is first listed
// and kept while the directory holds it, so a keystroke only shows, hides and places rows. It
// scrolls the selected row to the middle.
class MainContractsList : public QScrollArea
{
    Q_OBJECT

public:
    MainContractsList(MainContractsState &state, Favorites &favorites,
                      std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);

    // The listed rows in order.
    QList<MainContractRow *> rows() const;
    MainContractRow *row(const QString &symbol) const;
    QLabel *emptyText() const { return m_empty; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showList();
    void place();
    void showStates();
    void scrollToSelection();

    MainContractsState &m_state;
    Favorites &m_favorites;
    std::function<void(const QString &)> m_openWindow;
    QWidget *m_content;
    QLabel *m_empty;
    QHash<QString, MainContractRow *> m_rows;
    QList<MainContractRow *> m_listed;
};
