#pragma once

#include "platform/Cancellation.h"
#include "views/browse/CatalogBrowserFilter.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QWidget>
#include <functional>

class CatalogResultsModel;
class CatalogStore;
class MainContractsStore;
class MarketStore;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QTableView;
class SymbolView;
class TerminalButton;
class TerminalSelectionMenu;

// The content of the window "catalog": the whole catalog by market and kind, or searched across
// every market, with a favourite star and a group menu per row and the catalog's state below.
class CatalogView : public QWidget
{
    Q_OBJECT

public:
    CatalogView(CatalogStore &catalog, MarketStore &store, MainContractsStore &mainContracts,
                std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);
    ~CatalogView() override;

    const CatalogBrowserFilter &filter() const { return m_filter; }
    QLineEdit *searchField() const { return m_field; }
    TerminalButton *clearSearchButton() const { return m_clearSearch; }
    // One per market option, in order.
    const QList<TerminalButton *> &marketButtons() const { return m_marketButtons; }
    QLabel *marketCount(int option) const { return m_marketCounts[option]; }
    QLabel *header() const { return m_header; }
    TerminalButton *backButton() const { return m_back; }
    QCheckBox *onlyFavoritesBox() const { return m_onlyFavorites; }
    TerminalSelectionMenu *kindMenu() const { return m_kindMenu; }
    QTableView *table() const { return m_table; }
    CatalogResultsModel *rows() const { return m_rows; }
    QWidget *overlay() const { return m_overlay; }
    QLabel *overlayText() const { return m_overlayText; }
    TerminalButton *clearFiltersButton() const { return m_clearFilters; }
    QLabel *status() const { return m_status; }
    SymbolView *warningIcon() const { return m_warning; }
    QLabel *catalogTime() const { return m_time; }
    // The disclosure of the unfinished directories: its button, the indicator that it opens.
    TerminalButton *errorsButton() const { return m_errorsButton; }
    SymbolView *errorsChevron() const { return m_errorsChevron; }
    QPlainTextEdit *errorsText() const { return m_errorsText; }

    // Types into the search field as the user would.
    void setQuery(const QString &query);
    void chooseMarket(const QString &label);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> start(CancelToken token);
    QWidget *searchBar();
    QWidget *sidebar();
    QWidget *mainColumn();
    QWidget *footer();
    void showFilter();
    void showResults();
    void showCounts();
    void showFooter();
    void showErrorsOpen(bool open);
    void cellClicked(const QModelIndex &index);

    CatalogStore &m_catalog;
    MarketStore &m_store;
    MainContractsStore &m_mainContracts;
    std::function<void(const QString &)> m_openWindow;
    CatalogBrowserFilter m_filter;
    QSet<QString> m_favorites;

    QWidget *m_searchBar = nullptr;
    QLineEdit *m_field = nullptr;
    TerminalButton *m_clearSearch = nullptr;
    QList<TerminalButton *> m_marketButtons;
    QList<QLabel *> m_marketNames;
    QList<QWidget *> m_marketBars;
    QList<QLabel *> m_marketCounts;
    QLabel *m_header = nullptr;
    TerminalButton *m_back = nullptr;
    QCheckBox *m_onlyFavorites = nullptr;
    TerminalSelectionMenu *m_kindMenu = nullptr;
    QTableView *m_table = nullptr;
    CatalogResultsModel *m_rows = nullptr;
    QWidget *m_overlay = nullptr;
    QProgressBar *m_overlaySpinner = nullptr;
    QLabel *m_overlayText = nullptr;
    TerminalButton *m_clearFilters = nullptr;
    QProgressBar *m_statusSpinner = nullptr;
    SymbolView *m_warning = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_usProgress = nullptr;
    QLabel *m_time = nullptr;
    TerminalButton *m_errorsButton = nullptr;
    SymbolView *m_errorsChevron = nullptr;
    QLabel *m_errorsTitle = nullptr;
    QPlainTextEdit *m_errorsText = nullptr;
};
