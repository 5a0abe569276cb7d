#pragma once

#include "market/instruments/CatalogEntry.h"
#include "market/instruments/MainContractMatch.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "sources/catalog/BundledCatalog.h"
#include "sources/catalog/SharedMainContracts.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The futures main-contract directory: per catalog node, the main contract of each product,
// as the shared catalog names it, and the user's order of the products. It downloads nothing:
// it starts from its cache "mainContracts.v3", and the catalog store lets it check each shared
// snapshot's section before accepting the snapshot and then hands the section over.
// A property signals only when its value changed. Main thread only.
class MainContractsStore final : public QObject
{
    Q_OBJECT

public:
    using OptionalTime = std::optional<QDateTime>;
    using Groups = QMap<QString, QList<MainContractMatch>>;
    // A refresh of the catalog that also brings this directory up to date.
    using Refresh = std::function<QCoro::Task<void>()>;

    Q_PROPERTY(QList<CatalogEntry> entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(QStringList errors READ errors NOTIFY errorsChanged)
    Q_PROPERTY(OptionalTime updated READ updated NOTIFY updatedChanged)
    Q_PROPERTY(QSet<QString> unverifiedSymbols READ unverifiedSymbols NOTIFY unverifiedSymbolsChanged)
    Q_PROPERTY(QStringList productOrder READ productOrder NOTIFY productOrderChanged)

    // Reads the saved product order and the cached directory; a cache that does not decode is
    // ignored. Writes nothing. `preferences` must outlive the store; `clock` dates the checks
    // of a section.
    explicit MainContractsStore(SettingsStore &preferences, Clock clock = systemClock(), QObject *parent = nullptr);

    // One entry per symbol, by market order, then by symbol.
    const QList<CatalogEntry> &entries() const { return m_entries; }
    const QStringList &errors() const { return m_errors; }
    const OptionalTime &updated() const { return m_updated; }
    const QSet<QString> &unverifiedSymbols() const { return m_unverifiedSymbols; }
    const Groups &groups() const { return m_groups; }
    // Product keys as the user arranged them; keys of products no longer listed stay.
    const QStringList &productOrder() const { return m_productOrder; }

    // The entry's market, ":" and the product letters of its code, case kept ("上期所:RB").
    static QString productKey(const CatalogEntry &entry);
    // `entries` by product: the saved order first, the other products by futures sector.
    QList<CatalogEntry> orderedEntries() const;
    // The domestic delivery contracts among the entries ("nf_"), which other views mark.
    QSet<QString> mainContractSymbols() const;

    // Puts the source's product before the target's (after it when `after`) among the products
    // of `visible`; hidden products keep their places. When the order changed, the whole order
    // is saved under "mainContracts.productOrder.v1".
    void move(const CatalogEntry &source, const CatalogEntry &target, const QList<CatalogEntry> &visible, bool after);
    // Back to the sector order; saves an empty order.
    void resetOrder();

    // Keeps the action through which this store has the catalog refreshed, replacing an earlier one.
    void coordinateRefresh(Refresh refresh) { m_coordinatedRefresh = std::move(refresh); }
    const Refresh &coordinatedRefresh() const { return m_coordinatedRefresh; }

    // The snapshot's section when it belongs to the snapshot, passes its checks against the
    // snapshot's groups and is not older than the directory held; MarketError otherwise
    // ("OSS 品种目录与主力目录版本不一致", the section's own messages, "共享主力目录版本较旧，等待新目录").
    // Changes nothing.
    SharedMainContracts validateShared(const BundledCatalog &snapshot) const;
    // Takes a checked section over and saves it under "mainContracts.v3".
    void applyShared(const SharedMainContracts &section);

signals:
    void entriesChanged();
    void errorsChanged();
    void updatedChanged();
    void unverifiedSymbolsChanged();
    void productOrderChanged();

private:
    // The hourly pass hands the same section over again: an equal value signals nothing.
    template <typename T>
    void publish(T &field, T value, void (MainContractsStore::*changed)())
    {
        if (field == value)
            return;
        field = std::move(value);
        emit(this->*changed)();
    }

    void rebuild();
    // The saved order, then every other product by sector, each key once.
    QStringList completeProductOrder() const;
    void persist();
    void write(const QString &key, const SettingsStore::Value &value);

    SettingsStore &m_preferences;
    Clock m_clock;
    Groups m_groups;
    Refresh m_coordinatedRefresh;

    QList<CatalogEntry> m_entries;
    QStringList m_errors;
    OptionalTime m_updated;
    QSet<QString> m_unverifiedSymbols;
    QStringList m_productOrder;
};
