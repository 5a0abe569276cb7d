#pragma once

#include "market/instruments/CatalogEntry.h"

#include <QJsonObject>
#include <QString>

// The delivery contract a publisher named as one futures product's main contract, with
// the day and the figures it was chosen by. The record tests nothing; its readers do.
struct MainContractMatch
{
    CatalogEntry entry;
    // "yyyy-MM-dd"
    QString tradingDay;
    double openInterest = 0;
    double volume = 0;

    // All four keys are written, the figures as JSON numbers.
    QJsonObject toJson() const;
    // All four keys required; a missing key, a null or another type throws JsonDecodeError.
    static MainContractMatch fromJson(const QJsonObject &object);

    bool operator==(const MainContractMatch &) const = default;
};
