#pragma once

#include "sources/catalog/CatalogGroups.h"
#include "sources/catalog/SharedMainContracts.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// A catalog snapshot: the built-in resource and every shared catalog have this one form
// and pass this one reader, so a download is held to the same rules as the shipped file.
struct BundledCatalog
{
    qint64 schemaVersion = 1;
    // Production time with a required fraction of a second.
    QString generatedAt;
    CatalogGroups groups;
    std::optional<SharedMainContracts> mainContracts;

    std::optional<QDateTime> generatedDate() const;

    // The one reader of the format. The JSON reader's error for bytes that are no snapshot
    // of the right shape; MarketError "内置品种目录校验失败" for a version other than 1, an
    // unreadable date, no node, an empty node, a symbol twice in a node or a symbol not in
    // stored form; the section's own messages when "mainContracts" fails its check.
    static BundledCatalog decode(const QByteArray &data, const QDateTime &now = QDateTime::currentDateTimeUtc());

    // The application's resource "BundledCatalog.json", read once; none when it is missing
    // or rejected.
    static const std::optional<BundledCatalog> &bundled();

    // This snapshot's groups with a cache's groups laid over them. A cache dated strictly
    // later replaces entries of the same symbol; otherwise it only adds missing symbols.
    // Nodes the cache touches come out sorted by symbol; the others keep their order.
    CatalogGroups merging(const CatalogGroups &saved, const std::optional<QDateTime> &savedDate) const;
};
