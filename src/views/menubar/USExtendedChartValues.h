#pragma once

#include "market/quotes/USExtendedQuote.h"
#include "market/series/IntradaySeries.h"
#include "sources/yahoo/USExtendedSeries.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the extended-hours plot is given: the series drawn, the price it is measured against
// and what that price is, and the minute axis from where trading started.
struct USExtendedChartValues
{
    IntradaySeries series;
    std::optional<double> reference;
    QString basisLabel;
    QStringList minutes;

    // The quote's reference when the quote is of the series' day, else Yahoo's; a reference
    // not above 0 is none.
    static USExtendedChartValues of(const USExtendedSeries &data, const std::optional<IntradaySeries> &displayed,
                                    const std::optional<USExtendedQuote> &matchingQuote);

    bool operator==(const USExtendedChartValues &) const = default;
};
