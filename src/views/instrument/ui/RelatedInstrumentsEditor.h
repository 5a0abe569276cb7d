#pragma once

#include "market/instruments/CatalogEntry.h"
#include "market/instruments/Instrument.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QDialog>
#include <QList>

class CatalogStore;
class MainContractsStore;
class MarketStore;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;
class TerminalButton;

// The sheet in which the user links instruments to `source` and removes links: the links on
// the left, a search over the whole catalog on the right. Every change goes to the store at
// once; "完成" or Esc closes it.
class RelatedInstrumentsEditor : public QDialog
{
    Q_OBJECT

public:
    RelatedInstrumentsEditor(MarketStore &store, CatalogStore &catalog, MainContractsStore &mainContracts,
                             const Instrument &source, QWidget *parent = nullptr);
    ~RelatedInstrumentsEditor() override;

    QLineEdit *searchField() const { return m_search; }
    const QList<CatalogEntry> &results() const { return m_results; }
    QLabel *linkedTitle() const { return m_linkedTitle; }
    QWidget *linkedList() const { return m_linkedList; }
    QWidget *resultList() const { return m_resultList; }
    QWidget *failureRow() const { return m_failureRow; }
    TerminalButton *retryButton() const { return m_retry; }
    TerminalButton *doneButton() const { return m_done; }

    void updateResults();

private:
    QCoro::Task<void> start(CancelToken token);
    void showLinks();
    void showResults();
    void showCatalogState();
    QWidget *linkedRow(const Instrument &linked, bool isMain);
    QWidget *resultRow(const CatalogEntry &entry, bool linked, bool isMain);

    MarketStore &m_store;
    CatalogStore &m_catalog;
    MainContractsStore &m_mainContracts;
    const Instrument m_source;
    QList<CatalogEntry> m_results;

    QLineEdit *m_search;
    QLabel *m_linkedTitle;
    QWidget *m_linkedList;
    QVBoxLayout *m_linkedRows;
    QWidget *m_resultList;
    QVBoxLayout *m_resultRows;
    QWidget *m_failureRow;
    TerminalButton *m_retry;
    TerminalButton *m_done;
};
