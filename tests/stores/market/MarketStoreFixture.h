#pragma once

#include "SignalSpies.h"
#include "platform/SettingsStore.h"
#include "stores/market/MarketStore.h"

#include <QJsonDocument>
#include <QMap>
#include <QSignalSpy>
#include <QStringList>
#include <memory>

// A market store started on an empty in-memory settings store, its watch list cleared, with
// every later write and change signal counted.
class MarketStoreFixture
{
public:
    explicit MarketStoreFixture(MarketServices services = {}, MarketStore::QuoteLoader quoteLoader = Orvel::quotes)
        : store(*preferences, std::move(quoteLoader), std::move(services))
    {
        // Tests build their own watch list: none of the start-up's defaults, nothing selected
        // but the field's initial symbol.
        store.setInstruments({});
        store.setFavorites({});
        store.setFavoriteOrder({});
        store.setSelected(QStringLiteral("sh600519"));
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

    // The store's own state and steps that other parts of the store drive.
    QStringList watchedSymbols() const { return store.watchedSymbols(); }
    void setRecovering(bool recovering) { store.m_recoveringQuotes = recovering; }
    const QString &chartKey() const { return store.m_chartKey; }
    const std::optional<ContractHistoryData> &historyData() const { return store.m_historyData; }
    // Shows the history as a finished load of the current chart would.
    void showHistory(ContractHistoryData history)
    {
        store.m_chartKey = store.chartIdentity();
        store.assignHistory(std::move(history));
    }
    void updateLiveChart() { store.updateLiveChart(); }
    QCoro::Task<void> refreshMinuteCandle() { return store.refreshMinuteCandle(); }
    void refreshReferences() { store.refreshReferences(); }
    bool referencesRunning() const { return store.m_referenceTask != nullptr; }
    // What a connection reset does to the reference batch.
    void dropReferenceBatch() { store.m_referenceTask.reset(); }
    void setChangeReferences(QHash<QString, ChangeReference> references) { store.setChangeReferences(std::move(references)); }
    void setOverseasCache(OverseasReferenceCache cache) { store.setOverseasCache(std::move(cache)); }
    void updateOverseasDay() { store.updateOverseasDay(); }
    void refreshOverseasReferences() { store.refreshOverseasReferences(); }
    bool overseasRunning() const { return store.m_overseasReferenceTask != nullptr; }
    bool recovering() const { return store.m_recoveringQuotes; }
    SteadyTime quoteRetryAt() const { return store.m_quoteRetryAt; }
    SteadyTime chartRetryAt() const { return store.m_chartRetryAt; }
    void setChartRetryAt(SteadyTime at) { store.m_chartRetryAt = at; }
    void setChartKey(QString key) { store.m_chartKey = std::move(key); }
    void refreshPriceLimits() { store.refreshPriceLimits(); }
    bool limitsRunning() const { return store.m_limitsTask != nullptr; }
    const QHash<QString, SteadyTime> &limitRetryDates() const { return store.m_limitRetryDates; }

    std::unique_ptr<SettingsStore> preferences = SettingsStore::inMemory();
    QStringList writes;
    MarketStore store;

private:
    SignalSpies m_spies;
};

using SignalCounts = QMap<QString, int>;
