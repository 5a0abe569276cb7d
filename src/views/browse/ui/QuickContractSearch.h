#pragma once

#include "platform/Cancellation.h"
#include "views/browse/QuickSearch.h"

#include <QCoroTask>
#include <QDialog>
#include <functional>

class CatalogStore;
class MainContractsStore;
class MarketStore;
class QLabel;
class QLineEdit;
class QListView;
class QuickSearchRowDelegate;
class QuickSearchRowModel;
class SearchOutsideClickDismiss;
class TerminalButton;

// The quick-search sheet over a window: a search of every market and kind as the user types,
// at most 80 rows, Up and Down to move, Return or a click to show the row in the main window,
// a star per row, Esc or a click outside to close. It closes itself (and is deleted then).
class QuickContractSearch : public QDialog
{
    Q_OBJECT

public:
    QuickContractSearch(CatalogStore &catalog, MarketStore &store, MainContractsStore &mainContracts,
                        std::function<void(const QString &id)> openWindow, const QString &initialQuery,
                        QWidget *parent);
    ~QuickContractSearch() override;

    QLineEdit *searchField() const { return m_field; }
    QListView *list() const { return m_list; }
    QLabel *emptyLine() const { return m_empty; }
    TerminalButton *closeButton() const { return m_close; }
    const QuickSearch &search() const { return m_search; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> start(CancelToken token);
    void refresh();
    void showRows();
    void showSelection();
    void choose(std::optional<CatalogEntry> entry);
    void toggleFavorite(int row);

    CatalogStore &m_catalog;
    MarketStore &m_store;
    MainContractsStore &m_mainContracts;
    std::function<void(const QString &)> m_openWindow;
    QuickSearch m_search;
    bool m_caretPlaced = false;

    QLineEdit *m_field;
    QListView *m_list;
    QuickSearchRowModel *m_rows;
    QuickSearchRowDelegate *m_delegate;
    QLabel *m_empty;
    TerminalButton *m_close;
    SearchOutsideClickDismiss *m_outside;
};
