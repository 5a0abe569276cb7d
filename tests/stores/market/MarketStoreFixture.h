#pragma once

#include "platform/SettingsStore.h"
#include "stores/market/MarketStore.h"

#include <QJsonDocument>
#include <QMap>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QStringList>
#include <map>
#include <memory>

// A market store on an in-memory settings store, with every write and every change signal counted.
class MarketStoreFixture
{
public:
    MarketStoreFixture()
    {
        preferences->setWriteObserver([this](const QString &key) { writes.append(key); });
        const QMetaObject *meta = store.metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                m_spies.emplace(QString::fromLatin1(method.name()), std::make_unique<QSignalSpy>(&store, method));
        }
    }

    // Signal name → count, only signals that fired since the last reset.
    QMap<QString, int> signalCounts() const
    {
        QMap<QString, int> counts;
        for (const auto &[name, spy] : m_spies)
            if (spy->count() > 0)
                counts.insert(name, int(spy->count()));
        return counts;
    }

    void reset()
    {
        writes.clear();
        for (auto &entry : m_spies)
            entry.second->clear();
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
    std::map<QString, std::unique_ptr<QSignalSpy>> m_spies;
};

using SignalCounts = QMap<QString, int>;
