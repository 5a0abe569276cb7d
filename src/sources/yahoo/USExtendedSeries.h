#pragma once

#include "market/quotes/USExtendedQuote.h"
#include "market/quotes/USExtendedSession.h"
#include "market/series/IntradaySeries.h"

#include <QStringList>
#include <optional>

// One New York day of a US stock's pre- or post-market minutes with its session axis.
struct USExtendedSeries
{
    IntradaySeries series;
    // The session's minute axis of that day, "HH:mm" in New York time.
    QStringList minutes;
    // The last regular-session close before the extended session.
    std::optional<double> reference;
    USExtendedSession session = USExtendedSession::pre;

    // The axis from the first minute that has data to the session's end; the whole axis
    // when no point of `shown` lies on it.
    QStringList plotMinutes(const IntradaySeries &shown) const;

    // The extended quote's price when it belongs to this session, day and axis and is not
    // older than the last point; none otherwise.
    std::optional<double> livePrice(const std::optional<USExtendedQuote> &quote) const;

    bool operator==(const USExtendedSeries &) const = default;
};
