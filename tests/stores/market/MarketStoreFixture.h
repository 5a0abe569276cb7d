#pragma once

#include "SignalSpies.h"
#include "platform/SettingsStore.h"
#include "stores/market/MarketStore.h"

#include <QJsonDocument>
#include <QMap>
#include <QSignalSpy>
#include <QStringList>
#include <memory>

// A market store on an in-memory settings store, with every write and every change signal counted.
class MarketStoreFixture
{
public:
    MarketStoreFixture()
    {
        preferences->setWriteObserver([this](const QString &key) { writes.append(key); });
        m_spies.watch(store);
    }

    // Signal name → count, only signals that fired since the last reset.
    QMap<QString, int> signalCounts() const { return m_spies.counts(); }

    void reset()
    {
        writes.clear();
        m_spies.reset();
    }

    QJsonDocument json(const QString &key) const { return QJsonDocument::fromJson(preferences->data(key).value_or("")); }

    // Favourites in this order, known to the store under their symbols as names.
    void watch(const QStringList &symbols)
    {
        QList<Instrument> instruments;
        for (const QString &symbol : symbols)
            instruments.append({symbol, symbol});
        store.setInstruments(instruments);
        store.setFavorites(QSet<QString>(symbols.cbegin(), symbols.cend()));
        store.setFavoriteOrder(symbols);
    }

    std::unique_ptr<SettingsStore> preferences = SettingsStore::inMemory();
    QStringList writes;
    MarketStore store{*preferences};

private:
    SignalSpies m_spies;
};

using SignalCounts = QMap<QString, int>;
