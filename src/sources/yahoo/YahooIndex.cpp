/*
 * Fetches chart answers for one index through a replaceable request gate and turns them into a
 * quote, candles or one intraday series per day. `quote`, `candles` and `intraday` each choose an
 * interval and a range, await `load` and pass the body to their parser. The parsers all go through
 * `result` first, which rejects an answer about anything else, and `parseQuote` also builds
 * candles to find the opening price. Unusable entries are dropped one by one, and an error is
 * thrown when nothing usable is left. The gate is the only state kept here between calls.
 */
#include "sources/yahoo/YahooIndex.h"

#include "market/quotes/MarketError.h"
#include "platform/DeploymentConfig.h"
#include "platform/FixedDate.h"
#include "platform/JsonFields.h"
#include "sources/gate/OrvelRequestGate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QTimeZone>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace YahooIndex {

namespace {

std::unique_ptr<OrvelRequestGate> &gateSlot()
{
    static std::unique_ptr<OrvelRequestGate> slot;
    return slot;
}

// The parallel arrays of one chart result.
struct ChartSeries
{
    QJsonArray timestamps;
    QJsonObject quote;
};

bool allObjects(const QJsonArray &array)
{
    return std::all_of(array.begin(), array.end(), [](const QJsonValue &v) { return v.isObject(); });
}

// Missing when the array is shorter.
QJsonValue element(const QJsonArray &array, qsizetype i)
{
    // The undefined value fails the test in `number`, so a short price array drops the bar and a
    // short volume array gives 0.
    return i < array.size() ? array.at(i) : QJsonValue(QJsonValue::Undefined);
}

// Returns none instead of throwing, which lets `candlesOf` and `parseIntraday` each raise their
// own message.
std::optional<ChartSeries> series(const QJsonObject &result)
{
    const QJsonValue timestamps = result.value(QLatin1String("timestamp"));
    const QJsonValue indicators = result.value(QLatin1String("indicators"));
    if (!timestamps.isArray() || !indicators.isObject())
        return std::nullopt;
    const QJsonArray stamps = timestamps.toArray();
    if (!std::all_of(stamps.begin(), stamps.end(), [](const QJsonValue &v) { return v.isDouble(); }))
        return std::nullopt;
    const QJsonValue quotes = indicators.toObject().value(QLatin1String("quote"));
    if (!quotes.isArray() || quotes.toArray().isEmpty() || !allObjects(quotes.toArray()))
        return std::nullopt;
    return ChartSeries{stamps, quotes.toArray().first().toObject()};
}

// Seconds since 1970 as an instant; none for a value that is no usable time. Past
// year 9999 a stamp would lose its fixed width, so such times count as unusable.
std::optional<QDateTime> instant(double seconds)
{
    constexpr double latest = 253402300799.0; // 9999-12-31 23:59:59 UTC
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > latest)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000.0), QTimeZone::utc());
}

// Without `minutes` the bars are daily and keyed by their New York date; with it, bars that start
// outside the regular session are dropped and the rest are stamped with their end. Throws when no
// bar survives.
QList<Candle> candlesOf(const QJsonObject &result, std::optional<int> minutes)
{
    const auto chart = series(result);
    if (!chart)
        throw MarketError(QStringLiteral("Yahoo 纳斯达克50 K线暂不可用"));
    // A missing array reads as empty. For a price that drops every bar and ends in the error
    // below; for the volume it only gives zeros.
    const QJsonArray opens = chart->quote.value(QLatin1String("open")).toArray();
    const QJsonArray highs = chart->quote.value(QLatin1String("high")).toArray();
    const QJsonArray lows = chart->quote.value(QLatin1String("low")).toArray();
    const QJsonArray closes = chart->quote.value(QLatin1String("close")).toArray();
    const QJsonArray volumes = chart->quote.value(QLatin1String("volume")).toArray();
    const QString sessionEnd = QStringLiteral("16:00:00");

    // Sorted by stamp, which is time order for fixed-width text; a later entry with the same stamp
    // replaces the earlier one.
    QMap<QString, Candle> byTime;
    for (qsizetype i = 0; i < chart->timestamps.size(); ++i) {
        const auto start = instant(chart->timestamps.at(i).toDouble());
        const auto open = number(element(opens, i));
        const auto high = number(element(highs, i));
        const auto low = number(element(lows, i));
        const auto close = number(element(closes, i));
        if (!start || !open || !high || !low || !close)
            continue;
        // Open and close have to lie between low and high: a bar with open 10, close 12 and high
        // 11 is dropped.
        if (!(*open > 0 && *close > 0 && *low > 0 && *high >= std::max(*open, *close)
              && *low <= std::min(*open, *close)))
            continue;
        const QString stamp = FixedDate::formatStamp(*start, FixedDate::newYork());
        QString time;
        if (!minutes) {
            time = stamp.left(10);
        } else {
            const QString clock = stamp.right(8);
            if (clock < QLatin1String("09:30:00") || clock >= sessionEnd)
                continue;
            // Stamped with the bar's end, and no bar ends after the close.
            const QString end = FixedDate::formatStamp(start->addSecs(qint64(*minutes) * 60), FixedDate::newYork());
            // A 60-minute bar from 15:30 would end at 16:30:00 and is stamped 16:00:00; a 5-minute
            // bar from 09:30 is stamped 09:35:00. The 11 characters are the date with its space.
            time = stamp.left(11) + std::min(end.right(8), sessionEnd);
        }
        const double volume = std::max(number(element(volumes, i)).value_or(0), 0.0);
        byTime.insert(time, Candle{time, *open, *high, *low, *close, volume, std::nullopt});
    }
    if (byTime.isEmpty())
        throw MarketError(QStringLiteral("Yahoo 暂无有效纳斯达克50 K线"));
    return byTime.values();
}

struct ChartRequest
{
    QString interval;
    QString range;
    std::optional<int> minutes;
};

ChartRequest chartRequest(Period period)
{
    // Weeks are folded from daily bars by the caller.
    if (period == Period::day || period == Period::week)
        return {QStringLiteral("1d"), QStringLiteral("10y"), std::nullopt};
    // A scale of 5 gives interval "5m", range "1mo" and 5 minutes; the hour period gets the longer
    // range.
    const int minutes = Periods::scale(period);
    return {QString::number(minutes) + u'm', period == Period::hour ? QStringLiteral("2y") : QStringLiteral("1mo"),
            minutes};
}

} // namespace

OrvelRequestGate &gate()
{
    auto &slot = gateSlot();
    // Made on first use, and again after `setGate` was given null.
    if (!slot)
        slot = std::make_unique<OrvelRequestGate>(QStringLiteral("Yahoo Finance"));
    return *slot;
}

void setGate(std::unique_ptr<OrvelRequestGate> replacement)
{
    // The gate held before is destroyed here, so a reference taken from `gate` earlier must not be
    // used afterwards.
    gateSlot() = std::move(replacement);
}

QCoro::Task<Quote> quote(CancelToken token)
{
    // One-minute bars are needed even for a single quote: `parseQuote` takes the opening price
    // from the first bar of the day.
    const QByteArray body = co_await load(QStringLiteral("1m"), QStringLiteral("1d"), token);
    co_return parseQuote(body);
}

QCoro::Task<QList<Candle>> candles(Period period, CancelToken token)
{
    const ChartRequest request = chartRequest(period);
    const QByteArray body = co_await load(request.interval, request.range, token);
    co_return parseCandles(body, request.minutes);
}

QCoro::Task<QList<IntradaySeries>> intraday(CancelToken token)
{
    const QByteArray body = co_await load(QStringLiteral("1m"), QStringLiteral("5d"), token);
    co_return parseIntraday(body);
}

QCoro::Task<QByteArray> load(QString interval, QString range, CancelToken token)
{
    // Not a coroutine: the gate's task goes straight to the caller, who awaits it.
    // `includePrePost=false` asks for regular hours alone, and the parsing of minute data still
    // filters by clock time.
    const QString address = DeploymentConfig::shared().baseAddress(QStringLiteral("chartServiceHost"))
                            + QStringLiteral("/v8/finance/chart/") + QString::fromLatin1(QUrl::toPercentEncoding(ticker()))
                            + QStringLiteral("?interval=") + interval + QStringLiteral("&range=") + range
                            + QStringLiteral("&includePrePost=false");
    return gate().data(address, std::move(token));
}

QJsonObject result(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonDecodeError(error.errorString());
    const MarketError invalid(QStringLiteral("Yahoo 未返回有效的纳斯达克50指数数据"));
    if (!document.isObject())
        throw invalid;
    const QJsonValue chart = document.object().value(QLatin1String("chart"));
    const QJsonValue results = chart.toObject().value(QLatin1String("result"));
    if (!chart.isObject() || !results.isArray() || results.toArray().isEmpty() || !allObjects(results.toArray()))
        throw invalid;
    const QJsonObject first = results.toArray().first().toObject();
    const QJsonValue meta = first.value(QLatin1String("meta"));
    // The whole answer must describe this one index, however well its data would parse.
    const QJsonObject m = meta.toObject();
    // QJsonValue compares type and content exactly, so a missing field or another letter case
    // fails as well.
    if (!meta.isObject() || m.value(QLatin1String("symbol")) != QJsonValue(ticker())
        || m.value(QLatin1String("instrumentType")) != QJsonValue(QStringLiteral("INDEX"))
        || m.value(QLatin1String("exchangeTimezoneName")) != QJsonValue(QStringLiteral("America/New_York")))
        throw invalid;
    return first;
}

std::optional<double> number(const QJsonValue &value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

// `minutes` has to be the interval the body was asked for, because the end stamps are computed
// from it.
QList<Candle> parseCandles(const QByteArray &body, std::optional<int> minutes)
{
    return candlesOf(result(body), minutes);
}

Quote parseQuote(const QByteArray &body)
{
    const QJsonObject chart = result(body);
    const QJsonObject meta = chart.value(QLatin1String("meta")).toObject();
    const auto price = number(meta.value(QLatin1String("regularMarketPrice")));
    const auto previous = number(meta.value(QLatin1String("previousClose")));
    const auto seconds = number(meta.value(QLatin1String("regularMarketTime")));
    const auto time = seconds ? instant(*seconds) : std::nullopt;
    // Price, previous close and time are required. High and low fall back to the price further
    // down and the volume to 0.
    if (!price || *price <= 0 || !previous || *previous <= 0 || !time)
        throw MarketError(QStringLiteral("Yahoo 纳斯达克50报价或昨收缺失"));

    const QString day = FixedDate::formatStamp(*time, FixedDate::newYork()).left(10);
    const QList<Candle> bars = candlesOf(chart, 1);
    // The bars come sorted, so the first one on the quote's New York day is the earliest usable
    // bar of that day; bars of older days are passed over.
    const auto first = std::find_if(bars.begin(), bars.end(), [&](const Candle &bar) { return bar.time.startsWith(day); });
    if (first == bars.end())
        throw MarketError(QStringLiteral("Yahoo 纳斯达克50当日数据缺失"));

    Quote quote;
    quote.symbol = symbol();
    quote.name = QStringLiteral("纳斯达克50");
    quote.last = *price;
    quote.previous = *previous;
    quote.open = first->open;
    quote.high = number(meta.value(QLatin1String("regularMarketDayHigh"))).value_or(*price);
    quote.low = number(meta.value(QLatin1String("regularMarketDayLow"))).value_or(*price);
    quote.volume = number(meta.value(QLatin1String("regularMarketVolume"))).value_or(0);
    // Given in Shanghai time, so the date can be a day ahead: 16:00 in New York in winter is 05:00
    // the next day.
    quote.stamp = FixedDate::formatStamp(*time, FixedDate::shanghai());
    return quote;
}

QList<IntradaySeries> parseIntraday(const QByteArray &body)
{
    const auto chart = series(result(body));
    const QJsonValue closeValue = chart ? chart->quote.value(QLatin1String("close")) : QJsonValue();
    if (!closeValue.isArray())
        throw MarketError(QStringLiteral("Yahoo 纳斯达克50分时暂不可用"));
    const QJsonArray closes = closeValue.toArray();

    // Day, then minute, then close; both levels sort by text in time order. A day is entered only
    // when a point is kept, so no day in the list is empty.
    QMap<QString, QMap<QString, double>> days;
    const qsizetype count = std::min(chart->timestamps.size(), closes.size());
    for (qsizetype i = 0; i < count; ++i) {
        const auto time = instant(chart->timestamps.at(i).toDouble());
        const auto close = number(closes.at(i));
        if (!time || !close || *close <= 0)
            continue;
        const QString stamp = FixedDate::formatStamp(*time, FixedDate::newYork());
        const QString minute = stamp.mid(11, 5);
        // Both ends of the session are kept: the closing print stands at 16:00.
        if (minute < QLatin1String("09:30") || minute > QLatin1String("16:00"))
            continue;
        // Points carry the start minute, unlike candles: the bar from 09:30 stands at 09:30 here
        // and at 09:31:00 in one-minute candles.
        days[stamp.left(10)].insert(minute, *close);
    }
    if (days.isEmpty())
        throw MarketError(QStringLiteral("Yahoo 暂无有效纳斯达克50分时"));

    QList<IntradaySeries> list;
    for (auto day = days.cbegin(); day != days.cend(); ++day) {
        IntradaySeries daySeries{day.key(), {}};
        for (auto point = day->cbegin(); point != day->cend(); ++point)
            daySeries.points.append(IntradayPoint{int(daySeries.points.size()), point.key(), point.value(), {}, {}});
        list.append(daySeries);
    }
    return list;
}

} // namespace YahooIndex
