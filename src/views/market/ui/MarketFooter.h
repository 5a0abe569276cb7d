#pragma once

#include <QWidget>

class CatalogStore;
class MainContractsStore;
class MarketStore;
class QLabel;
class SettingsStore;
class ShrinkingLabel;

// The main window's bottom row: a status dot and line summing up the quote connection, the
// catalog refresh, the main-contract directory (their failure texts as its tooltip) and
// settings that cannot be stored, the delay notice and the time of the last successful quote
// fetch.
class MarketFooter final : public QWidget
{
    Q_OBJECT

public:
    // The stores must outlive the footer.
    MarketFooter(const MarketStore &store, const CatalogStore &catalog, const MainContractsStore &contracts,
                 const SettingsStore &preferences, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    const MarketStore &m_store;
    const CatalogStore &m_catalog;
    const MainContractsStore &m_contracts;
    const SettingsStore &m_preferences;
    QWidget *m_dot;
    ShrinkingLabel *m_line;
    QLabel *m_fetched;
    QWidget *m_divider;
};
