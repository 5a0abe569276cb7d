#include "sources/intraday/IntradayOrder.h"

#include "market/sessions/FuturesSession.h"
#include "market/sessions/IntradayTimeline.h"

namespace {

constexpr qint64 minutesPerDay = 1440;
// A night session's evening never starts before 20:00.
constexpr int nightFrom = 1200;

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The usual "HH:mm" read directly; every other text takes the general reading.
qint64 minuteOf(QStringView time)
{
    if (time.size() == 5 && time[2] == u':' && isDigit(time[0]) && isDigit(time[1]) && isDigit(time[3])
        && isDigit(time[4]))
        return (time[0].unicode() - u'0') * 600 + (time[1].unicode() - u'0') * 60 + (time[3].unicode() - u'0') * 10
               + (time[4].unicode() - u'0');
    return IntradayTimeline::minute(time).value_or(0);
}

} // namespace

IntradayOrder::IntradayOrder(const Instrument &instrument, const IntradaySeries &series)
{
    if (instrument.overseas()) {
        // An overseas day runs 24 hours from the series' first minute.
        const QString first = series.points.isEmpty() ? QStringLiteral("00:00") : series.points.constFirst().time;
        m_wrapBelow = IntradayTimeline::minute(first);
    } else if (instrument.future() && !FuturesSession::isDayOnly(instrument, QString())) {
        m_wrapBelow = nightFrom;
    }
}

qint64 IntradayOrder::key(QStringView time) const
{
    const qint64 m = minuteOf(time);
    return m_wrapBelow && m < *m_wrapBelow ? m + minutesPerDay : m;
}
