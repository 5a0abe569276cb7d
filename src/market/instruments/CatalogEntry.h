#pragma once

#include "market/instruments/Instrument.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One row of the instrument catalog, also the row format of its JSON files.
struct CatalogEntry
{
    Instrument instrument;
    // The market label the row is filed under.
    QString market;
    // The kind within the market, for example "指数".
    QString kind;
    std::optional<QString> englishName = std::nullopt;

    QString id() const { return instrument.symbol; }

    // "海外股票" matches every foreign stock whatever its market; any other label matches `market` exactly.
    bool matchesMarket(const QString &label) const;

    // The rows' instruments, in their order.
    static QList<Instrument> instrumentsOf(const QList<CatalogEntry> &entries);

    // "englishName" is left out when none.
    QJsonObject toJson() const;
    // Throws JsonDecodeError on a missing or mistyped member; a null englishName reads as none.
    static CatalogEntry fromJson(const QJsonObject &object);

    bool operator==(const CatalogEntry &) const = default;
};

inline size_t qHash(const CatalogEntry &entry, size_t seed = 0)
{
    return qHashMulti(seed, entry.instrument, entry.market, entry.kind, entry.englishName.has_value(),
                      entry.englishName.value_or(QString()));
}
