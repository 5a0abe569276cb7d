/*
 * Finds an overseas contract's price at 15:00 on a given day and selects which stored reference
 * applies to a quote. Loading tries the minute line first and falls back to five-minute candles
 * when that fails or lacks a usable price. Days and stamps are compared as text throughout, which
 * gives time order only while they keep the fixed "yyyy-MM-dd HH:mm:ss" form.
 */
#include "sources/futures/OverseasReference.h"

#include "platform/JsonFields.h"
#include "platform/StrictNumber.h"
#include "sources/candles/OrvelCandles.h"
#include "sources/gate/OrvelHosts.h"
#include "sources/gate/OrvelRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// The leading blank joins it straight to a day. The stamp, both price searches and the domestic
// close share this text, so they change together.
const QString closeTime = QStringLiteral(" 15:00:00");

bool usable(double price)
{
    return std::isfinite(price) && price > 0;
}

// The value as a JSON array of arrays; none when any level has another type.
std::optional<QList<QJsonArray>> rows(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<QJsonArray> list;
    for (const QJsonValue &row : value.toArray()) {
        if (!row.isArray())
            return std::nullopt;
        list.append(row.toArray());
    }
    return list;
}

} // namespace

QString OverseasReference::stamp() const
{
    return day + closeTime;
}

QJsonObject OverseasReference::toJson() const
{
    return {{QStringLiteral("day"), day}, {QStringLiteral("price"), price}};
}

OverseasReference OverseasReference::fromJson(const QJsonObject &object)
{
    return {JsonFields::requireString(object, QStringLiteral("day")),
            JsonFields::requireDouble(object, QStringLiteral("price"))};
}

QCoro::Task<std::optional<OverseasReference>> OverseasReference::load(Instrument instrument, QString day,
                                                                      CancelToken token)
{
    const QString code = instrument.code();
    Orvel::requireAddressSafe(code);
    const QString address = OrvelHosts::futuresData()
                            + QStringLiteral("/futures/api/openapi.php/GlobalFuturesService.getGlobalFuturesMinLine")
                            + QStringLiteral("?symbol=") + code + QStringLiteral("&callback=var%20_market=");
    std::optional<OverseasReference> found;
    try {
        const QByteArray body = co_await Orvel::request(address, token);
        found = parseMinute(Orvel::text(body), day);
    } catch (const Cancelled &) {
        throw;
    } catch (...) {
        // Any fault of the minute line leaves the candles to answer.
    }
    // Stops a request cancelled in the meantime before a result is returned or the candles are
    // fetched.
    token.throwIfCancelled();
    if (found)
        co_return found;
    // Nothing catches a failure here, so an error of the candles reaches the caller.
    const QList<Candle> bars = co_await Orvel::candles(instrument, Period::five, token);
    token.throwIfCancelled();
    co_return fromBars(bars, day);
}

std::optional<OverseasReference> OverseasReference::parseMinute(const QString &text, const QString &day)
{
    const qsizetype open = text.indexOf(u'{');
    const qsizetype close = text.lastIndexOf(u'}');
    if (open < 0 || close < 0 || close < open)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.sliced(open, close - open + 1).toUtf8(), &error);
    // Thrown rather than returned as none: load absorbs it and goes on to the candles, but a
    // direct caller has to handle it.
    if (error.error != QJsonParseError::NoError)
        throw JsonDecodeError(error.errorString());

    const QJsonValue result = document.object().value(QLatin1String("result"));
    // Qt turns a value of another type into an empty object, so these lookups are harmless before
    // the types are checked below.
    const QJsonValue data = result.toObject().value(QLatin1String("data"));
    if (!result.isObject() || !data.isObject())
        return std::nullopt;
    const auto lines = rows(data.toObject().value(QLatin1String("minLine_1d")));
    if (!lines)
        return std::nullopt;

    const QString target = day + closeTime;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        // The first row carries the day's header fields before the minute's own.
        const bool first = i == 0;
        const QJsonArray &row = lines->at(i);
        // The first row's four extra leading fields shift everything: its time is at 9 and price
        // at 5, against 5 and 1 in later rows. The size check keeps those positions in range.
        if (row.size() < (first ? 10 : 6))
            continue;
        if (StrictNumber::textForm(row.at(first ? 9 : 5)) != target)
            continue;
        const auto price = StrictNumber::fromJson(row.at(first ? 5 : 1));
        // An unusable price does not end the search; a later row with the same time may still
        // answer.
        if (price && usable(*price))
            return OverseasReference{day, *price};
    }
    return std::nullopt;
}

std::optional<OverseasReference> OverseasReference::fromBars(const QList<Candle> &bars, const QString &day)
{
    const QString target = day + closeTime;
    // Only a bar stamped exactly at the close counts; a neighbouring bar is never used in its
    // place.
    const auto bar = std::find_if(bars.cbegin(), bars.cend(), [&](const Candle &c) { return c.time == target; });
    if (bar == bars.cend() || !usable(bar->close))
        return std::nullopt;
    return OverseasReference{day, bar->close};
}

std::optional<OverseasReference> OverseasReference::active(const QList<OverseasReference> &references,
                                                           const QString &targetDay, const QString &now,
                                                           const QString &quoteStamp)
{
    // The target day's own reference waits until one minute after the close. At 15:00:30 an
    // earlier day's reference is still chosen, from 15:01:00 the new one can be.
    const QString takesEffect = targetDay + QStringLiteral(" 15:01:00");
    std::optional<OverseasReference> chosen;
    for (const OverseasReference &reference : references) {
        // The quote must also be stamped at or after the reference's close, so an older quote is
        // not paired with a later price.
        const bool eligible = reference.day <= targetDay && usable(reference.price) && quoteStamp >= reference.stamp()
                              && (reference.day != targetDay || now >= takesEffect);
        // The list may be in any order: the latest eligible day wins, and among equal days the
        // first one listed stays.
        if (eligible && (!chosen || reference.day > chosen->day))
            chosen = reference;
    }
    return chosen;
}

std::optional<QString> OverseasReference::latestDomesticClose(const QStringList &days, const QString &asOf)
{
    std::optional<QString> latest;
    for (const QString &day : days) {
        // A day counts from its close on: with asOf at 14:59:59 the day itself is left out and the
        // latest earlier one listed is returned, at 15:00:00 it is included.
        if (day + closeTime <= asOf && (!latest || day > *latest))
            latest = day;
    }
    return latest;
}
