#pragma once

#include "market/instruments/Instrument.h"
#include "views/market/QuoteDetail.h"

#include <QWidget>
#include <functional>
#include <optional>

class CatalogStore;
class Favorites;
class MainContractsStore;
class MarketViewState;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QuoteSummary;
class ShrinkingLabel;

// The detail pane's header: name, category and code, change and price against their
// reference, the instrument's buttons, and the quote's time with a failure note.
class QuoteHeaderView : public QWidget
{
    Q_OBJECT

public:
    QuoteHeaderView(MarketViewState &state, CatalogStore &catalog, MainContractsStore &mainContracts,
                    Favorites &favorites,
                    std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);

    const QuoteDetail::Header &content() const { return m_content; }
    ShrinkingLabel *name() const { return m_name; }
    QLabel *stamp() const { return m_stamp; }
    QLabel *failure() const { return m_failure; }
    QuoteSummary *summary() const { return m_summary; }
    // The instrument's buttons, none without an instrument.
    QWidget *actions() const { return m_actions; }

private:
    void refresh();
    // The buttons belong to one instrument: a new selection makes new ones.
    void buildButtons(const std::optional<Instrument> &instrument);

    MarketViewState &m_state;
    CatalogStore &m_catalog;
    MainContractsStore &m_mainContracts;
    Favorites &m_favorites;
    std::function<void(const QString &)> m_openWindow;
    QuoteDetail::Header m_content;
    std::optional<Instrument> m_buttonsFor;

    ShrinkingLabel *m_name;
    QLabel *m_category;
    QLabel *m_code;
    QuoteSummary *m_summary;
    QLabel *m_reference;
    QVBoxLayout *m_quoteBlock;
    QWidget *m_extended = nullptr;
    QVBoxLayout *m_actionBlock;
    QWidget *m_actions = nullptr;
    QLabel *m_stamp;
    QLabel *m_failure;
};
