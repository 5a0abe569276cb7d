#pragma once

#include "market/instruments/Instrument.h"
#include "views/market/ReorderDestination.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>
#include <optional>

class MarketStore;
class SettingsStore;

// The main window's own state, shared by its header, watch list, strip and detail, and the
// watch list's operations. Everything but `showsOrderBook` lives as long as the window; that one
// flag is kept in the settings store. A change of the sidebar's group empties the search and
// shows the tab of all favourites.
class MarketViewState : public QObject
{
    Q_OBJECT

public:
    MarketViewState(MarketStore &store, SettingsStore &preferences, QObject *parent = nullptr);

    MarketStore &store() const { return m_store; }

    QString market() const { return m_market; }
    void setMarket(const QString &market);

    QString search() const { return m_search; }
    void setSearch(const QString &search);

    bool sortByChange() const { return m_sortByChange; }
    void setSortByChange(bool on);

    bool showMASettings() const { return m_showMASettings; }
    void setShowMASettings(bool shown);

    // Written to the settings store on every change.
    bool showsOrderBook() const { return m_showsOrderBook; }
    void setShowsOrderBook(bool shown);

    std::optional<QString> dropTarget() const { return m_dropTarget; }
    bool dropAfter() const { return m_dropAfter; }
    void setDrop(std::optional<QString> target, bool after);

    // Row frames in list-content coordinates, by symbol.
    const QHash<QString, QRectF> &rowFrames() const { return m_rowFrames; }
    void setRowFrames(QHash<QString, QRectF> frames);

    // ---- The watch list ---------------------------------------------------------------------
    // The favourites of the sidebar's group that the tab admits and the search matches (by
    // symbol and name, or by the live quote's name), in the group's order or by change, largest
    // first, rows without a change last. Built once per change of what it depends on.
    const QList<Instrument> &filtered() const;
    QStringList listedSymbols() const;
    // Shows the tab; a selection the tab does not list moves to its first row, if any.
    void selectTab(const QString &tab);
    // Back to every favourite, unfiltered.
    void clearFilter();
    // Selects the previous (direction <= 0) or next listed row, wrapping around.
    void stepContract(int direction);

    // ---- Reordering --------------------------------------------------------------------------
    // Where the row `source` dragged to height `y` of the list content would land.
    std::optional<ReorderDestination> reorderDestination(const QString &source, double y) const;
    // A drag of the row `source` at height `y`: shows the drop bar.
    void dragMoved(const QString &source, double y);
    // Moves the row there unless the list is sorted by change; the drop bar goes either way.
    void dragEnded(const QString &source, double y);
    // One place up (offset -1) or down (+1) among the listed rows.
    void moveRow(const QString &symbol, int offset);
    void moveToTop(const QString &symbol);

signals:
    void marketChanged();
    void searchChanged();
    void sortByChangeChanged();
    void showMASettingsChanged();
    void showsOrderBookChanged();
    void dropChanged();
    void rowFramesChanged();
    // Something `filtered` depends on was assigned; the list may or may not differ.
    void filteredInputsChanged();

private:
    void showGroup();
    void forgetFiltered();
    QList<Instrument> filter() const;

    MarketStore &m_store;
    SettingsStore &m_preferences;
    QString m_market = QStringLiteral("期货");
    QString m_search;
    bool m_sortByChange = false;
    bool m_showMASettings = false;
    bool m_showsOrderBook = true;
    std::optional<QString> m_dropTarget;
    bool m_dropAfter = false;
    QHash<QString, QRectF> m_rowFrames;
    mutable std::optional<QList<Instrument>> m_filtered;
    // The group shown last: the store announces every assignment, equal ones too.
    QString m_groupID;
};
