#pragma once

#include "market/instruments/CatalogEntry.h"
#include "platform/Cancellation.h"
#include "platform/Clock.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

class MainContractsStore;
class MarketStore;

// The main-contracts window without its widgets: the selection, the search and exchange
// filter with the list they leave, stepping, the default selection, the quotes of every main
// contract while the window is on screen, the night-session clock, and reordering by drag and
// by menu. Lives as long as the window's content; main thread only.
class MainContractsState : public QObject
{
    Q_OBJECT

public:
    // Which items of a row's context menu apply.
    struct RowMenu
    {
        bool pinToTop = false;
        bool moveUp = false;
        bool moveDown = false;
        bool pinToBottom = false;
        bool resetOrder = false;

        bool operator==(const RowMenu &) const = default;
    };

    // The stores must outlive the state. `clock` dates the night-session marking.
    MainContractsState(MarketStore &store, MainContractsStore &directory, Clock clock = systemClock(),
                       QObject *parent = nullptr);
    ~MainContractsState() override;

    MarketStore &store() const { return m_store; }
    MainContractsStore &directory() const { return m_directory; }

    // The selected symbol; empty for none.
    const QString &selected() const { return m_selected; }
    void setSelected(const QString &symbol);
    // The directory's entry of the selection, hidden by the filter or not.
    std::optional<CatalogEntry> selectedEntry() const;

    const QString &query() const { return m_query; }
    void setQuery(const QString &query);
    const QString &exchange() const { return m_exchange; }
    void setExchange(const QString &exchange);
    // The directory in the user's product order, of the exchange chosen, whose search key
    // holds every term of the query.
    const QList<CatalogEntry> &matches() const { return m_matches; }

    // The row before (direction < 0) or after the selection, wrapping; from a hidden
    // selection the last or the first row. Nothing for an empty list.
    void step(int direction);
    // Keeps a selection the directory holds, else takes the first listed row.
    void selectDefault();

    // The window appeared: every main contract joins the quote list, the default selection
    // runs, the store polls and refreshes once, and the directory's changes are followed.
    void shown();
    // The window went: the quotes of the main contracts are no longer asked for.
    void left();
    bool onScreen() const { return m_onScreen; }

    // The moment the rows judge the night session by, advanced every 30 s while on screen.
    const QDateTime &sessionClock() const { return m_sessionClock; }
    void advanceSessionClock();
    const QTimer &sessionTimer() const { return m_sessionTimer; }
    // A product without a night session while the night session runs: the row is muted.
    bool dimmed(const CatalogEntry &entry) const;

    // The row a drag would drop beside; none while no drag shows a destination.
    const std::optional<QString> &dropTarget() const { return m_dropTarget; }
    bool dropAfter() const { return m_dropAfter; }
    // `y` in the list's content, whose row i spans 32 × i to 32 × (i + 1).
    void dragMoved(const CatalogEntry &source, double y);
    void dragEnded(const CatalogEntry &source, double y);
    // A drag ended without a move.
    void dragDropped();

    RowMenu rowMenu(const QString &symbol) const;
    void moveToTop(const CatalogEntry &entry);
    void moveToBottom(const CatalogEntry &entry);
    // One place up (offset −1) or down (+1) among the listed rows.
    void moveRow(const CatalogEntry &entry, int offset);
    void resetOrder();

signals:
    void selectedChanged();
    void queryChanged();
    void exchangeChanged();
    // Only when the listed rows differ.
    void matchesChanged();
    void dropChanged();
    void sessionClockChanged();

private:
    QCoro::Task<void> appear(CancelToken token);
    void directoryChanged();
    void orderChanged();
    void refilter();
    void syncQuotes();
    void setDrop(std::optional<QString> target, bool after);

    MarketStore &m_store;
    MainContractsStore &m_directory;
    Clock m_clock;
    QString m_selected;
    QString m_query;
    QString m_exchange;
    // Search keys by symbol, made once per directory: transliterating is slow.
    QHash<QString, QString> m_keys;
    QList<CatalogEntry> m_ordered;
    QList<CatalogEntry> m_matches;
    bool m_onScreen = false;
    std::unique_ptr<CancelSource> m_appearing;
    QDateTime m_sessionClock;
    QTimer m_sessionTimer;
    std::optional<QString> m_dropTarget;
    bool m_dropAfter = false;
};
