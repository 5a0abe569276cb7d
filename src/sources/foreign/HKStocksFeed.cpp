/*
 * Fetches and parses the Hong Kong daily script and today's minute line. Both answers arrive
 * wrapped in script text, so each parser first cuts out the payload between its outermost
 * delimiters, then drops bad rows one by one and fails only when the payload is unusable or no row
 * is left. The daily path runs from the request through the history decoder to sorted candles. The
 * minute path needs a quote on each side of its download, because the rows hold no day.
 */
#include "sources/foreign/HKStocks.h"

#include "market/quotes/MarketError.h"
#include "platform/FixedDate.h"
#include "platform/JsonFields.h"
#include "platform/StrictNumber.h"
#include "sources/decoder/IntradayDecoder.h"
#include "sources/gate/OrvelHosts.h"
#include "sources/gate/OrvelRequest.h"
#include "sources/quotes/OrvelQuoteList.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <cmath>

namespace HKStocks {

namespace {

// Accepts JSON numbers only, so a price given as text counts as missing here, unlike in the reader
// below.
std::optional<double> finiteNumber(const QJsonValue &value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

// A number or a text holding one, finite and not negative.
std::optional<double> reading(const QJsonValue &value)
{
    const auto number = StrictNumber::fromJson(value);
    // Zero passes, since it is a valid volume; callers that need a positive price or average test
    // for that themselves.
    if (!number || *number < 0)
        return std::nullopt;
    return number;
}

// The day of a quote's stamp; none without a quote or without a readable day.
std::optional<QString> quoteDay(const QHash<QString, Quote> &quotes, const QString &symbol)
{
    const auto found = quotes.constFind(symbol);
    if (found == quotes.constEnd())
        return std::nullopt;
    // The stamp's first ten characters must form a real day, so an empty or cut stamp gives none.
    const QString day = found->stamp.left(10);
    if (!FixedDate::parseDay(day))
        return std::nullopt;
    return day;
}

} // namespace

QCoro::Task<QList<Candle>> candles(Instrument instrument, Period period, CancelToken token)
{
    // Checked before the address is built, so an unsupported period costs no request.
    if (period != Period::day && period != Period::week)
        throw MarketError(QStringLiteral("Orvel港股暂不提供分钟 K 线，请选择分时、日 K 或周 K"));
    // The code goes into the address unencoded, so this check has to come before the address is
    // put together.
    Orvel::requireAddressSafe(instrument.symbol);
    // The changing query keeps caches along the way from answering with an old script.
    const QString address = OrvelHosts::finance() + QStringLiteral("/stock/hkstock/") + instrument.hkCode()
                            + QStringLiteral("/klc_kl.js?d=") + QString::number(QDateTime::currentSecsSinceEpoch());
    const QByteArray body = co_await Orvel::request(address, token);
    co_return parseCandles(Orvel::text(body));
}

QList<Candle> parseCandles(const QString &script)
{
    const qsizetype first = script.indexOf(u'"');
    const qsizetype last = script.lastIndexOf(u'"');
    // A single quote mark gives the same index twice and fails here. Two adjacent ones pass with
    // an empty payload.
    if (first < 0 || last <= first)
        throw MarketError(QStringLiteral("港股日 K 暂不可用"));
    // The decoder reports failure as an empty list, which dailyCandles turns into its own error.
    return dailyCandles(IntradayDecoder::rows(QStringView(script).sliced(first + 1, last - first - 1)));
}

QList<Candle> dailyCandles(const QList<QJsonObject> &rows)
{
    QList<Candle> kept;
    for (const QJsonObject &row : rows) {
        const QJsonValue date = row.value(QLatin1StringView("date"));
        const auto open = finiteNumber(row.value(QLatin1StringView("open")));
        const auto high = finiteNumber(row.value(QLatin1StringView("high")));
        const auto low = finiteNumber(row.value(QLatin1StringView("low")));
        const auto close = finiteNumber(row.value(QLatin1StringView("close")));
        if (!date.isString() || !open || !high || !low || !close)
            continue;
        // The high must reach and the low must not exceed both open and close: open 10, close 11
        // and high 10.5 drop the row.
        if (!(*open > 0 && *high > 0 && *low > 0 && *close > 0 && *high >= std::max(*open, *close)
              && *low <= std::min(*open, *close)))
            continue;
        // Volume is optional: a missing, non-finite or negative one becomes 0 and the bar stays.
        const auto volume = finiteNumber(row.value(QLatin1StringView("volume")));
        kept.append(Candle{date.toString().left(10), *open, *high, *low, *close,
                           volume && *volume >= 0 ? *volume : 0, std::nullopt});
    }
    if (kept.isEmpty())
        throw MarketError(QStringLiteral("暂无有效港股日 K"));
    // Days are "yyyy-MM-dd" texts, so text order is date order. The stable sort keeps rows of one
    // day in the order they were decoded.
    std::stable_sort(kept.begin(), kept.end(), [](const Candle &a, const Candle &b) { return a.time < b.time; });
    return kept;
}

QCoro::Task<IntradaySeries> intraday(Instrument instrument, CancelToken token)
{
    Orvel::requireAddressSafe(instrument.symbol);
    const QString address = OrvelHosts::stock()
                            + QStringLiteral("/hkstock/api/jsonp.php/var%20_market=/HK_StockService.getHKMinline?symbol=")
                            + instrument.hkCode();
    // The line carries times only: its day comes from the quote, read on both sides of the
    // download so that a day change meanwhile never stamps one day's minutes with the next.
    const QStringList symbols{instrument.symbol};
    // The three awaits must stay in sequence; run together, the two quotes would no longer enclose
    // the download.
    const auto before = quoteDay(co_await Orvel::quotes(symbols, token), instrument.symbol);
    const QString answer = Orvel::text(co_await Orvel::request(address, token));
    const auto after = quoteDay(co_await Orvel::quotes(symbols, token), instrument.symbol);
    if (!before || !after || *before != *after)
        throw MarketError(QStringLiteral("港股交易日切换中，正在重试"));
    co_return parseIntraday(answer, *before);
}

IntradaySeries parseIntraday(const QString &text, const QString &day)
{
    const MarketError unavailable(QStringLiteral("港股分时暂不可用"));
    const qsizetype open = text.indexOf(u'[');
    const qsizetype close = text.lastIndexOf(u']');
    // Also catches a missing closing bracket, whose index is -1.
    if (open < 0 || close < open)
        throw unavailable;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QStringView(text).sliced(open, close - open + 1).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonDecodeError(error.errorString());
    if (!document.isArray())
        throw unavailable;
    const QJsonArray rows = document.array();
    if (!std::all_of(rows.begin(), rows.end(), [](const QJsonValue &row) { return row.isObject(); }))
        throw unavailable;

    QList<IntradayPoint> points;
    int accepted = 0;
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        const QJsonValue minute = row.value(QLatin1StringView("m"));
        if (!minute.isString())
            continue;
        // Cuts seconds off, so "09:30:00" becomes "09:30".
        const QString time = minute.toString().left(5);
        // Exactly "HH:mm": the label the minute axis places.
        if (!FixedDate::parseClock(time))
            continue;
        const auto price = reading(row.value(QLatin1StringView("p")));
        if (!price || !(*price > 0))
            continue;
        // A zero, negative or unreadable average is dropped, but the point keeps its price.
        auto average = reading(row.value(QLatin1StringView("avg_p")));
        if (average && !(*average > 0))
            average.reset();
        // Ids count every accepted row, so a replaced minute leaves a gap and never a
        // duplicate id after it.
        const int id = accepted++;
        // Rows at 09:30, 09:31 and 09:31 take ids 0, 1 and 2; the last replaces the second,
        // leaving ids 0 and 2.
        if (!points.isEmpty() && points.constLast().time == time)
            points.removeLast();
        points.append(IntradayPoint{id, time, *price, average, reading(row.value(QLatin1StringView("v")))});
    }
    if (points.isEmpty())
        throw MarketError(QStringLiteral("暂无有效港股分时"));
    return IntradaySeries{day, std::move(points)};
}

} // namespace HKStocks
