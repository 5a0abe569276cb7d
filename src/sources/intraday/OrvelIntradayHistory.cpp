/*
 * Collects an instrument's earlier days as a sorted list. intradayHistory picks the feed by
 * market, and parseIntradayHistory cuts the answers of futures and domestic securities into days.
 * Futures days are nested JSON arrays that are written out again for parseIntraday; share days are
 * encoded segments of one quoted text, decoded first and then built by ShareHistoryDay. A day that
 * does not read is dropped, and only a list left empty becomes an error.
 */
#include "sources/intraday/OrvelIntradayHistory.h"

#include "market/quotes/MarketError.h"
#include "platform/JsonFields.h"
#include "sources/decoder/IntradayDecoder.h"
#include "sources/foreign/OrvelUSIndex.h"
#include "sources/gate/OrvelHosts.h"
#include "sources/gate/OrvelRequest.h"
#include "sources/gate/WrappedJson.h"
#include "sources/intraday/OrvelIntraday.h"
#include "sources/intraday/ShareHistoryDay.h"
#include "sources/yahoo/YahooIndex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace Orvel {

namespace {

QString unavailable()
{
    return QStringLiteral("历史分时暂不可用");
}

// Takes a plain function pointer, so that isRows itself can be the test for isDays.
bool isArrayOf(const QJsonValue &value, bool (*test)(const QJsonValue &))
{
    // Needed because toArray() makes an empty array of anything else, and all_of is true for that.
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    return std::all_of(array.begin(), array.end(), [test](const QJsonValue &v) { return test(v); });
}

bool isRows(const QJsonValue &value)
{
    return isArrayOf(value, [](const QJsonValue &v) { return v.isArray(); });
}

// Days of rows: an array of arrays of arrays.
bool isDays(const QJsonValue &value)
{
    return isArrayOf(value, isRows);
}

// Each day goes back through the one-day minute-line parser as the text it would read.
QList<IntradaySeries> futuresDays(const QString &text, const Instrument &instrument)
{
    const bool overseas = instrument.overseas();
    const QJsonValue root = WrappedJson::read(text, overseas ? u'{' : u'[', overseas ? u'}' : u']', unavailable());
    const QJsonValue result = root.toObject().value(QLatin1String("result"));
    if (overseas && result.isObject()) {
        const QJsonValue data = result.toObject().value(QLatin1String("data"));
        // Thrown outside the per-day try below, so it reaches the caller instead of costing just
        // one day.
        if (data.isUndefined() || data.isNull())
            throw IntradayHistoryUnavailable();
    }

    QList<QByteArray> dayTexts;
    if (!overseas && isDays(root)) {
        for (const QJsonValue &day : root.toArray())
            dayTexts.append(QJsonDocument(day.toArray()).toJson(QJsonDocument::Compact));
    } else if (const QJsonValue days = result.toObject().value(QLatin1String("data")).toObject().value(instrument.code());
               isDays(days)) {
        for (const QJsonValue &day : days.toArray()) {
            // Rebuilds the nesting in which parseIntraday looks for overseas rows; domestic days
            // above go in as the bare array it expects for them.
            const QJsonObject data{{QStringLiteral("minLine_1d"), day}};
            const QJsonObject wrapped{{QStringLiteral("result"), QJsonObject{{QStringLiteral("data"), data}}}};
            dayTexts.append(QJsonDocument(wrapped).toJson(QJsonDocument::Compact));
        }
    }

    QList<IntradaySeries> series;
    for (const QByteArray &dayText : dayTexts) {
        try {
            // Without a quote day, a day counts only with the date its own rows carry.
            series.append(parseIntraday(QString::fromUtf8(dayText), instrument, std::nullopt));
        } catch (const MarketError &) {
        } catch (const JsonDecodeError &) {
        }
    }
    return series;
}

QList<IntradaySeries> shareDays(const QString &text)
{
    const qsizetype first = text.indexOf(u'"');
    const qsizetype last = text.lastIndexOf(u'"');
    // A lone quote mark gives last == first and counts as no envelope. An empty pair passes with
    // length 0, yields no segment and ends in the other error, that of parseIntradayHistory.
    if (first < 0 || last <= first)
        throw MarketError(unavailable());

    QList<IntradaySeries> series;
    // The segments are views into `text` itself, so they outlive the temporary view they are split
    // from.
    for (QStringView segment : QStringView(text).sliced(first + 1, last - first - 1).split(u',', Qt::SkipEmptyParts)) {
        if (std::optional<IntradaySeries> day = ShareHistoryDay::fromRows(IntradayDecoder::rows(segment)))
            series.append(std::move(*day));
    }
    return series;
}

// The history address of a future or a domestic security.
QString historyURL(const Instrument &instrument)
{
    requireAddressSafe(instrument.symbol);
    if (instrument.overseas())
        return OrvelHosts::futuresData()
               + QStringLiteral("/futures/api/openapi.php/GlobalFuturesService.getGlobalFutures5MLine?symbol=")
               + instrument.code() + QStringLiteral("&callback=var%20_market=");
    if (instrument.future())
        return OrvelHosts::futuresData()
               + QStringLiteral("/futures/api/jsonp.php/var%20_market=/InnerFuturesNewService.getFourDaysLine?symbol=")
               + instrument.code();
    return OrvelHosts::finance() + QStringLiteral("/realstock/company/") + instrument.symbol
           + QStringLiteral("/hisdata/klc_cm.js");
}

} // namespace

QList<IntradaySeries> parseIntradayHistory(const QString &text, const Instrument &instrument)
{
    QList<IntradaySeries> days = instrument.future() ? futuresDays(text, instrument) : shareDays(text);
    if (days.isEmpty())
        throw MarketError(QStringLiteral("Orvel暂无有效历史分时"));
    // Days written "yyyy-MM-dd" sort by date when compared as text; the stable sort keeps entries
    // of the same day in answer order.
    std::stable_sort(days.begin(), days.end(),
                     [](const IntradaySeries &a, const IntradaySeries &b) { return a.day < b.day; });
    return days;
}

QCoro::Task<QList<IntradaySeries>> intradayHistory(Instrument instrument, CancelToken token)
{
    // This list and the US one below are those from which intraday takes the last day; here they
    // are passed on whole.
    if (instrument.supplementalIndex())
        co_return co_await YahooIndex::intraday(token);
    if (instrument.hkStock())
        throw IntradayHistoryUnavailable();
    if (instrument.usMarket())
        co_return co_await usIntraday(instrument, token);

    const QByteArray body = co_await request(historyURL(instrument), token);
    co_return parseIntradayHistory(text(body), instrument);
}

} // namespace Orvel
