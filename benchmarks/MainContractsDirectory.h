#pragma once

#include "CatalogFixture.h"
#include "platform/SettingsStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

inline constexpr int productCount = 150;

// 150 products of two letters over the six exchanges, each in its own node, with a
// saved order of all of them, backwards from the sector order.
inline std::unique_ptr<SettingsStore> directory()
{
    QJsonObject nodes;
    QStringList order;
    for (int i = 0; i < productCount; ++i) {
        const QString product = CatalogFixture::product(i);
        const QString market = CatalogFixture::exchanges()[i % CatalogFixture::exchanges().size()];
        const QJsonObject entry = CatalogFixture::entry("nf_" + product + "2610", product, market, "期货合约");
        nodes.insert(product + "_qh", QJsonArray{QJsonObject{
                                          {"entry", entry}, {"tradingDay", "2026-02-27"}, {"openInterest", 100}, {"volume", 5}}});
        order.prepend(market + ':' + product);
    }
    auto preferences = SettingsStore::inMemory();
    preferences->set(QStringLiteral("mainContracts.v3"),
                     QJsonDocument(QJsonObject{{"groups", nodes}, {"errors", QJsonArray()}}).toJson());
    preferences->set(QStringLiteral("mainContracts.productOrder.v1"), order);
    return preferences;
}
