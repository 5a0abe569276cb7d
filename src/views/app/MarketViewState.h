#pragma once

#include <QHash>
#include <QObject>
#include <QRectF>
#include <QString>
#include <optional>

class MarketStore;
class SettingsStore;

// The main window's own state, shared by its header, watch list, strip and detail. Everything
// but `showsOrderBook` lives as long as the window; that one flag is kept in the settings store.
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

signals:
    void marketChanged();
    void searchChanged();
    void sortByChangeChanged();
    void showMASettingsChanged();
    void showsOrderBookChanged();
    void dropChanged();
    void rowFramesChanged();

private:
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
};
