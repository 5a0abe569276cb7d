#pragma once

#include "market/instruments/CatalogEntry.h"
#include "market/instruments/Instrument.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// The sector of a domestic futures product, by the letters of its contract code. The Chinese
// title is the sector's identity.
struct FuturesSector
{
    // In the order sectors are listed.
    enum Case {
        equityIndex,
        treasury,
        precious,
        nonferrous,
        newEnergy,
        ferrous,
        petroleum,
        chemical,
        oilseeds,
        agriculture,
        shipping,
        other,
    };

    struct Group;

    FuturesSector(Case sector) : value(sector) {}

    Case value;

    // "股指期货", "国债期货", … "其他".
    QString rawValue() const;
    QString id() const { return rawValue(); }

    static const QList<FuturesSector> &allCases();
    static std::optional<FuturesSector> fromRawValue(QStringView title);

    // By the product letters of the display code (RB of RB2605, case ignored); `other` when
    // they are in no sector's list or the code starts with no letter.
    static FuturesSector classify(const Instrument &instrument);

    // One group per sector that has rows, in sector order; within a group the rows sorted by
    // display code, equal codes in input order.
    static QList<Group> groups(const QList<CatalogEntry> &entries);

    bool operator==(const FuturesSector &) const = default;
};

// Rows of one sector, ordered by display code.
struct FuturesSector::Group
{
    FuturesSector sector;
    QList<CatalogEntry> entries;

    QString id() const { return sector.id(); }
};

inline size_t qHash(FuturesSector sector, size_t seed = 0) { return qHash(sector.rawValue(), seed); }
