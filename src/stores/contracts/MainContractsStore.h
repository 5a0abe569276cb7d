#pragma once

#include "market/instruments/CatalogEntry.h"
#include "market/instruments/MainContractMatch.h"
#include "platform/Clock.h"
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

class SettingsStore;

// The futures main-contract directory: per catalog node, the main contract of each product,
// as the shared catalog names it. It downloads nothing: the catalog store lets it check each
// shared snapshot's section before accepting the snapshot and then hands the section over.
// A property signals on every assignment. Main thread only.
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

    // `preferences` must outlive the store; `clock` dates the checks of a section.
    explicit MainContractsStore(SettingsStore &preferences, Clock clock = systemClock(), QObject *parent = nullptr);

    // One entry per symbol, by market order, then by symbol.
    const QList<CatalogEntry> &entries() const { return m_entries; }
    const QStringList &errors() const { return m_errors; }
    const OptionalTime &updated() const { return m_updated; }
    const QSet<QString> &unverifiedSymbols() const { return m_unverifiedSymbols; }
    const Groups &groups() const { return m_groups; }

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

private:
    template <typename T>
    void publish(T &field, T value, void (MainContractsStore::*changed)())
    {
        field = std::move(value);
        emit(this->*changed)();
    }

    void rebuild();
    void persist();

    SettingsStore &m_preferences;
    Clock m_clock;
    Groups m_groups;
    Refresh m_coordinatedRefresh;

    QList<CatalogEntry> m_entries;
    QStringList m_errors;
    OptionalTime m_updated;
    QSet<QString> m_unverifiedSymbols;
};
