#pragma once

#include "market/instruments/MainContractMatch.h"
#include "sources/catalog/CatalogGroups.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// The main-contract section of a catalog snapshot: per futures product node ("…_qh"),
// the main contract of each product.
struct SharedMainContracts
{
    // Production time with a fraction of a second; equals the snapshot's in a shared catalog.
    QString generatedAt;
    QMap<QString, QList<MainContractMatch>> groups;

    std::optional<QDateTime> generatedDate() const;

    // Checks the section against the catalog it travels with. MarketError "OSS 主力目录不完整"
    // when undated, dated more than 300 s after `now`, not covering exactly the catalog's
    // "_qh" nodes, or empty; "OSS 主力目录校验失败" for a contract that contradicts the
    // catalog, is no delivery contract, repeats a product within a node or has impossible
    // figures.
    void validate(const CatalogGroups &catalog, const QDateTime &now) const;

    // Both keys required; JsonDecodeError otherwise.
    static SharedMainContracts fromJson(const QJsonObject &object);
};
