#include "sources/intraday/LiveIntraday.h"

#include "market/sessions/FuturesSession.h"
#include "market/sessions/IntradayTimeline.h"
#include "platform/FixedDate.h"
#include "sources/intraday/IntradayOrder.h"

#include <cmath>

namespace LiveIntraday {

namespace {

constexpr qint64 minutesPerDay = 1440;

// Whether a quote of `liveDay` at minute `liveTime` belongs to the series' trading day.
bool belongs(const IntradaySeries &series, const Instrument &instrument, const QString &liveDay,
             const QString &liveTime, qint64 liveOrder)
{
    const std::optional<QDate> seriesDate = FixedDate::parseDay(series.day);
    const std::optional<QDate> liveDate = FixedDate::parseDay(liveDay);
    if (!seriesDate || !liveDate)
        return false;
    // Calendar days the trading day lies after the quote's day.
    const qint64 dd = liveDate->daysTo(*seriesDate);
    const bool sameDay = liveDay == series.day;
    const QString &lastTime = series.points.constLast().time;

    if (!instrument.future())
        return sameDay;
    if (instrument.overseas()) {
        // The hours after midnight of a session come from the next calendar day.
        if (liveOrder >= minutesPerDay && series.day < liveDay)
            return dd == -1;
        return sameDay;
    }
    if (FuturesSession::isDayOnly(instrument, QString()))
        return sameDay;
    if (liveTime >= u"20:00") // the evening before the trading day; a Friday evening for a Monday
        return dd >= 1 && dd <= 3 && lastTime >= u"20:00";
    if (liveTime >= u"03:00")
        return sameDay;
    return dd >= 0 && dd <= 2 && (lastTime >= u"20:00" || lastTime < u"03:00");
}

} // namespace

qint64 order(const QString &time, const Instrument &instrument, const IntradaySeries &series)
{
    return IntradayOrder(instrument, series).key(time);
}

std::optional<double> livePrice(const IntradaySeries &series, const std::optional<Quote> &quote,
                                const Instrument &instrument)
{
    if (!quote || quote->symbol != instrument.symbol || !quote->validPrice() || !std::isfinite(quote->last)
        || series.points.isEmpty() || quote->stamp.size() < 16)
        return std::nullopt;
    const QString stamp = quote->chartStamp();
    const QString liveTime = stamp.mid(11, 5);
    if (!IntradayTimeline::minute(liveTime))
        return std::nullopt;
    const IntradayOrder ordering(instrument, series);
    const qint64 liveOrder = ordering.key(liveTime);
    if (liveOrder < ordering.key(series.points.constLast().time))
        return std::nullopt;
    if (!belongs(series, instrument, stamp.left(10), liveTime, liveOrder))
        return std::nullopt;
    return quote->last;
}

} // namespace LiveIntraday
