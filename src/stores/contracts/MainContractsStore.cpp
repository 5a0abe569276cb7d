#include "stores/contracts/MainContractsStore.h"

#include "market/quotes/MarketError.h"
#include "platform/JsonFields.h"
#include "platform/ReferenceDate.h"
#include "platform/SettingsStore.h"
#include "sources/catalog/CatalogService.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {

const QString cacheKey = QStringLiteral("mainContracts.v3");

qsizetype marketIndex(const QString &market)
{
    const qsizetype index = CatalogService::markets().indexOf(market);
    return index < 0 ? 99 : index;
}

} // namespace

MainContractsStore::MainContractsStore(SettingsStore &preferences, Clock clock, QObject *parent)
    : QObject(parent), m_preferences(preferences), m_clock(std::move(clock))
{
}

SharedMainContracts MainContractsStore::validateShared(const BundledCatalog &snapshot) const
{
    if (!snapshot.mainContracts || snapshot.mainContracts->generatedAt != snapshot.generatedAt)
        throw MarketError(QStringLiteral("OSS 品种目录与主力目录版本不一致"));
    const SharedMainContracts &section = *snapshot.mainContracts;
    section.validate(snapshot.groups, m_clock());
    // An unreadable date is the distant past, which std::optional orders first.
    if (section.generatedDate() < m_updated)
        throw MarketError(QStringLiteral("共享主力目录版本较旧，等待新目录"));
    return section;
}

void MainContractsStore::applyShared(const SharedMainContracts &section)
{
    m_groups = section.groups;
    publish(m_updated, section.generatedDate(), &MainContractsStore::updatedChanged);
    publish(m_unverifiedSymbols, {}, &MainContractsStore::unverifiedSymbolsChanged);
    publish(m_errors, {}, &MainContractsStore::errorsChanged);
    rebuild();
    persist();
}

void MainContractsStore::rebuild()
{
    QHash<QString, CatalogEntry> bySymbol;
    for (const QList<MainContractMatch> &node : std::as_const(m_groups))
        for (const MainContractMatch &match : node)
            bySymbol.insert(match.entry.instrument.symbol, match.entry);
    QList<CatalogEntry> sorted = bySymbol.values();
    std::sort(sorted.begin(), sorted.end(), [](const CatalogEntry &a, const CatalogEntry &b) {
        const qsizetype left = marketIndex(a.market);
        const qsizetype right = marketIndex(b.market);
        return left != right ? left < right : a.instrument.symbol < b.instrument.symbol;
    });
    publish(m_entries, std::move(sorted), &MainContractsStore::entriesChanged);
}

void MainContractsStore::persist()
{
    QJsonObject groups;
    for (auto node = m_groups.cbegin(); node != m_groups.cend(); ++node)
        groups.insert(node.key(), JsonFields::arrayOf(*node));
    QJsonObject cache{{QStringLiteral("groups"), groups}, {QStringLiteral("errors"), QJsonArray()}};
    if (m_updated)
        cache.insert(QStringLiteral("updated"), ReferenceDate::seconds(*m_updated));
    if (!m_preferences.set(cacheKey, QJsonDocument(cache).toJson(QJsonDocument::Compact)))
        qWarning("main contracts: the cache could not be written");
}
