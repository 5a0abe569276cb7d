#pragma once

#include "market/quotes/ChangeBasis.h"
#include "market/quotes/DailyReference.h"
#include "market/quotes/Quote.h"

#include <QList>
#include <QString>
#include <optional>

// The previous-day figures that belong to one trading session of one instrument.
struct ChangeReference
{
    // The key of sessionFor().
    QString session;
    std::optional<double> close;
    std::optional<double> settlement;

    // The quote's date, followed by " 夜盘" for a domestic futures night quote (20:00 on).
    static QString sessionFor(const Quote &quote);

    // The figures of the day before the quote's session: the latest earlier day for a day
    // quote, the quote's own date for a night quote (the night opens the next trading day).
    static ChangeReference resolve(const QList<DailyReference> &references, const Quote &quote);

    // The price the quote's change is measured against; none when it is not a positive number.
    static std::optional<double> price(const Quote &quote, ChangeBasis basis,
                                       const std::optional<ChangeReference> &reference);
};
