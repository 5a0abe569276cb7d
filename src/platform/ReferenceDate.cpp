/*
 * Converts between instants and fractional seconds from one fixed UTC origin, counting in
 * milliseconds and rounding to the nearest one on return.
 */
#include "platform/ReferenceDate.h"

#include <QTimeZone>
#include <cmath>

namespace {

const QDateTime &origin()
{
    static const QDateTime value(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return value;
}

} // namespace

double ReferenceDate::seconds(const QDateTime &instant)
{
    return double(origin().msecsTo(instant)) / 1000.0;
}

QDateTime ReferenceDate::instant(double seconds)
{
    return origin().addMSecs(std::llround(seconds * 1000.0));
}
