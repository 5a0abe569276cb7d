/*
 * Builds an extended-hours quote from the fields of a quote line and compares its age with the
 * regular quote. The one-argument parse() reads the source stamp from field 3 and hands over to
 * the other, which gives none at the first value that does not read or fit.
 */
#include "market/quotes/USExtendedQuote.h"

#include "market/instruments/USStocks.h"
#include "platform/FixedDate.h"
#include "platform/StrictNumber.h"

#include <cmath>

bool USExtendedQuote::isNewer(const QString &regularStamp) const
{
    const auto regular = FixedDate::parseStamp(regularStamp, FixedDate::shanghai());
    const auto extended = FixedDate::parseStamp(stamp, FixedDate::newYork());
    // Both stamps become instants first, because their texts are in different time zones and
    // cannot be compared as they stand.
    return regular && extended && *extended > *regular;
}

std::optional<USExtendedQuote> USExtendedQuote::parse(std::span<const QStringView> fields)
{
    if (fields.size() < 27)
        return std::nullopt;
    const auto source = USStocks::SourceStamp::read(fields[3]);
    if (!source)
        return std::nullopt;
    return parse(fields, *source);
}

std::optional<USExtendedQuote> USExtendedQuote::parse(std::span<const QStringView> fields,
                                                      const USStocks::SourceStamp &source)
{
    if (fields.size() < 27)
        return std::nullopt;
    const auto price = StrictNumber::parse(fields[21]);
    const auto change = StrictNumber::parse(fields[22]);
    // In price units, not percent: a price of 102 with an amount of 2 gives a reference of 100.
    const auto amount = StrictNumber::parse(fields[23]);
    if (!price || *price <= 0 || !change || !amount)
        return std::nullopt;
    // Two finite values can still overflow when subtracted.
    const double reference = *price - *amount;
    if (!std::isfinite(reference) || reference <= 0)
        return std::nullopt;

    const auto instant = USStocks::regularInstant(fields[24], source);
    if (!instant)
        return std::nullopt;
    QString stamp = FixedDate::formatStamp(*instant, FixedDate::newYork());
    const QStringView time = QStringView(stamp).last(8);

    USExtendedSession session;
    // Fixed-width times compare as text. 09:30:00 itself lies in neither window, while 20:00:00
    // still counts as post.
    if (time >= u"04:00:00" && time < u"09:30:00")
        session = USExtendedSession::pre;
    else if (time >= u"13:00:00" && time <= u"20:00:00")
        session = USExtendedSession::post;
    else
        return std::nullopt;
    return USExtendedQuote{session, *price, *change, reference, std::move(stamp)};
}
