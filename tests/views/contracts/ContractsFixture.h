#pragma once

#include "../../stores/market/FakeMarketServices.h"
#include "../../stores/market/FakeQuoteLoader.h"
#include "../../stores/market/MarketStoreFixture.h"
#include "ListedNames.h"
#include "market/sessions/MainContractResolver.h"
#include "stores/contracts/MainContractsStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

inline CatalogEntry mainContract(const QString &symbol, const QString &name, const QString &market)
{
    return CatalogEntry{Instrument{symbol, name}, market, QStringLiteral("期货合约")};
}

// Six products of the six exchanges; 沪深300 and 工业硅 trade only by day.
namespace Contracts {
const CatalogEntry rebar = mainContract(QStringLiteral("nf_RB2510"), QStringLiteral("螺纹钢"), QStringLiteral("上期所"));
const CatalogEntry crude = mainContract(QStringLiteral("nf_SC2507"), QStringLiteral("原油"), QStringLiteral("能源中心"));
const CatalogEntry meal = mainContract(QStringLiteral("nf_M2509"), QStringLiteral("豆粕"), QStringLiteral("大商所"));
const CatalogEntry sugar = mainContract(QStringLiteral("nf_SR605"), QStringLiteral("白糖"), QStringLiteral("郑商所"));
const CatalogEntry index300 = mainContract(QStringLiteral("nf_IF2506"), QStringLiteral("沪深300"), QStringLiteral("中金所"));
const CatalogEntry silicon = mainContract(QStringLiteral("nf_SI2508"), QStringLiteral("工业硅"), QStringLiteral("广期所"));
inline const QList<CatalogEntry> all{rebar, crude, meal, sugar, index300, silicon};
} // namespace Contracts

inline QStringList symbolsOf(const QList<CatalogEntry> &entries)
{
    QStringList symbols;
    for (const CatalogEntry &entry : entries)
        symbols.append(entry.instrument.symbol);
    return symbols;
}

// The section of a directory that names `entries`, one node per product.
inline SharedMainContracts sectionOf(const QList<CatalogEntry> &entries, const QString &generatedAt = {})
{
    SharedMainContracts section;
    section.generatedAt = generatedAt;
    for (const CatalogEntry &entry : entries)
        section.groups[MainContractResolver::prefix(entry.instrument.code()) + QStringLiteral("_qh")].append(
            MainContractMatch{entry, QStringLiteral("2026-02-27"), 100, 5});
    return section;
}

// A market store on fake neighbours (quotes answered at once, sleeps held) and a
// main-contract directory read from a cache of `entries`.
struct ContractsFixture
{
    // Cached `errors` leave every entry unverified.
    explicit ContractsFixture(const QList<CatalogEntry> &entries = Contracts::all, const QStringList &errors = {})
    {
        QJsonObject nodes;
        const SharedMainContracts section = sectionOf(entries);
        for (auto node = section.groups.cbegin(); node != section.groups.cend(); ++node) {
            QJsonArray records;
            for (const MainContractMatch &record : *node)
                records.append(record.toJson());
            nodes.insert(node.key(), records);
        }
        market->preferences->set(QStringLiteral("mainContracts.v3"),
                                QJsonDocument(QJsonObject{{"groups", nodes}, {"errors", QJsonArray::fromStringList(errors)}}).toJson());
        directory = std::make_unique<MainContractsStore>(*market->preferences);
    }

    // The market store's waiting loops end once it is gone and the events have run.
    ~ContractsFixture()
    {
        directory.reset();
        market.reset();
        FakeMarketServices::settle();
    }

    MarketStore &store() { return market->store; }

    FakeMarketServices services;
    FakeQuoteLoader quotes;
    std::unique_ptr<MarketStoreFixture> market =
        std::make_unique<MarketStoreFixture>(services.services(), quotes.loader());
    std::unique_ptr<MainContractsStore> directory;
};
