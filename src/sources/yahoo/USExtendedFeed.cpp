/*
 * Gets five days of one-minute chart data for a US stock and cuts one day's pre- or post-market
 * series out of it. `load` checks the instrument and the address, makes a single request and
 * passes the body to `parse`, which works on the bytes alone. `parse` rejects a wrong structure
 * first, then pairs times with closes, builds one candidate per trading period that has data, and
 * picks the day asked for or the latest. The HTTP session is the only state kept here between
 * calls, and failures leave as exceptions.
 */
#include "sources/yahoo/USExtendedFeed.h"

#include "market/quotes/MarketError.h"
#include "market/sessions/IntradayTimeline.h"
#include "platform/DeploymentConfig.h"
#include "platform/FixedDate.h"
#include "platform/HttpSession.h"
#include "platform/JsonFields.h"
#include "sources/gate/OrvelRequest.h"
#include "sources/gate/OrvelRequestFailure.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QTimeZone>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace USExtendedFeed {

namespace {

constexpr int minutesPerDay = 1440;

// A timestamp in seconds since 1970 with the close at that time; `parse` lets in only finite
// closes above zero.
struct Sample
{
    double time = 0;
    double close = 0;
};

MarketError missingStructure()
{
    return MarketError(QStringLiteral("Yahoo 未提供该股票延长时段分时"));
}

bool allObjects(const QJsonArray &array)
{
    return std::all_of(array.begin(), array.end(), [](const QJsonValue &v) { return v.isObject(); });
}

// A non-empty array of objects; its first element.
std::optional<QJsonObject> firstObject(const QJsonValue &value)
{
    if (!value.isArray() || value.toArray().isEmpty() || !allObjects(value.toArray()))
        return std::nullopt;
    return value.toArray().first().toObject();
}

// An array of arrays of objects, joined in order; none for any other shape.
std::optional<QList<QJsonObject>> periodObjects(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    // An empty outer array gives an empty list, not none: `parse` then reports a lack of data
    // instead of a broken structure. [[a], [b, c]] becomes a, b, c.
    QList<QJsonObject> joined;
    for (const QJsonValue &inner : value.toArray()) {
        if (!inner.isArray() || !allObjects(inner.toArray()))
            return std::nullopt;
        for (const QJsonValue &period : inner.toArray())
            joined.append(period.toObject());
    }
    return joined;
}

std::optional<double> number(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

// "yyyy-MM-dd HH:mm" in New York; none for a time no stamp can show.
std::optional<QString> newYorkMinute(double seconds)
{
    constexpr double latest = 253402300799.0; // 9999-12-31 23:59:59 UTC
    // The range is checked before the cast, because converting a double that does not fit into
    // qint64 is undefined.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > latest)
        return std::nullopt;
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000.0), QTimeZone::utc());
    return FixedDate::formatStamp(instant, FixedDate::newYork()).left(16);
}

// The close of the last regular session ended by `start`, from the last sample inside it.
std::optional<double> reference(const QList<QJsonObject> &regular, double start, const QList<Sample> &samples)
{
    const QJsonObject *chosen = nullptr;
    double chosenEnd = 0;
    for (const QJsonObject &period : regular) {
        const auto end = number(period, QLatin1String("end"));
        // An end equal to `start` counts. Post-market minutes that begin at 16:00 thus refer to
        // the session that closed at 16:00 that day, while a pre-market start at 04:00 finds an
        // earlier day's session.
        if (end && *end <= start && (!chosen || *end > chosenEnd)) {
            chosen = &period;
            chosenEnd = *end;
        }
    }
    if (!chosen)
        return std::nullopt;
    const auto regularStart = number(*chosen, QLatin1String("start"));
    if (!regularStart)
        return std::nullopt;
    std::optional<double> close;
    // No early exit: each match overwrites the one before, so with samples in time order the last
    // one stays. A sample stamped exactly at the session's end is outside.
    for (const Sample &sample : samples) {
        if (sample.time >= *regularStart && sample.time < chosenEnd)
            close = sample.close;
    }
    return close;
}

QString address(const QString &ticker)
{
    return DeploymentConfig::shared().baseAddress(QStringLiteral("chartServiceHost"))
           + QStringLiteral("/v8/finance/chart/") + QString::fromLatin1(QUrl::toPercentEncoding(ticker))
           + QStringLiteral("?interval=1m&range=5d&includePrePost=true");
}

} // namespace

HttpSession &session()
{
    // Owned by the application, so it goes before the network stack does.
    static QPointer<HttpSession> shared;
    // The QPointer turns null when the application deletes the session, so a later call makes a
    // new one instead of using a dead pointer.
    if (!shared)
        shared = new HttpSession(QCoreApplication::instance());
    return *shared;
}

// The arguments are taken by value because the coroutine reads them after it may have been
// suspended, when the caller's own objects may be gone.
QCoro::Task<USExtendedSeries> load(Instrument instrument, USExtendedSession extendedSession,
                                   std::optional<QString> day, CancelToken token)
{
    if (!instrument.usStock())
        throw MarketError(QStringLiteral("不支持该美股代码"));
    // A dot in the code becomes a dash, so "ABC.B" is asked for as "ABC-B". `parse` gets this form
    // too, since the answer's symbol is compared with it.
    const QString ticker = instrument.code().replace(u'.', u'-');
    Orvel::requireAddressSafe(ticker);
    // The ticker is safe by now: only the host setting can keep the address from forming.
    const QUrl url(address(ticker), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        || url.host().isEmpty())
        throw MarketError(QStringLiteral("无效行情地址"));

    HttpRequest request{url,
                        {{"User-Agent", "Mozilla/5.0"}, {"Cache-Control", "no-cache, no-store"}},
                        std::chrono::seconds(10)};
    // Five days of minutes with the extended hours come to about half a megabyte.
    request.maxBodyBytes = 8'000'000;
    const HttpResponse response = co_await session().get(request, token);
    // A cancellation that came in while the answer was on its way ends the load here, before any
    // status check or parsing.
    token.throwIfCancelled();
    if (response.status != 200) {
        const int status = response.status;
        const QString kind = status == 429 ? QStringLiteral("限流") : QStringLiteral("连接异常");
        // The wait is only handed to the caller inside the exception; nothing pauses here. A 429
        // carries 30 and its own wording, a 503 carries 30 with the general wording, a 500 carries
        // 2.
        const double wait = (status == 403 || status == 429 || status == 503) ? 30 : 2;
        throw OrvelRequestFailure(QStringLiteral("Yahoo 分时") + kind + u'（' + QString::number(status) + u'）', wait,
                                  OrvelConnectionIssue::network);
    }
    co_return parse(response.body, ticker, extendedSession, day);
}

USExtendedSeries parse(const QByteArray &body, const QString &symbol, USExtendedSession extendedSession,
                       const std::optional<QString> &day)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonDecodeError(error.errorString());
    if (!document.isObject())
        throw missingStructure();
    const QJsonValue chart = document.object().value(QLatin1String("chart"));
    const auto result = firstObject(chart.toObject().value(QLatin1String("result")));
    if (!chart.isObject() || !result)
        throw missingStructure();
    const QJsonValue meta = result->value(QLatin1String("meta"));
    const QJsonValue answered = meta.toObject().value(QLatin1String("symbol"));
    if (!meta.isObject() || !answered.isString() || answered.toString().toUpper() != symbol.toUpper())
        throw missingStructure();
    const QJsonValue timestamps = result->value(QLatin1String("timestamp"));
    const QJsonArray stamps = timestamps.toArray();
    if (!timestamps.isArray()
        || !std::all_of(stamps.begin(), stamps.end(), [](const QJsonValue &v) { return v.isDouble(); }))
        throw missingStructure();
    const QJsonValue indicators = result->value(QLatin1String("indicators"));
    const auto quote = firstObject(indicators.toObject().value(QLatin1String("quote")));
    if (!indicators.isObject() || !quote)
        throw missingStructure();
    const QJsonValue closes = quote->value(QLatin1String("close"));
    const QJsonValue tradingPeriods = meta.toObject().value(QLatin1String("tradingPeriods"));
    if (!closes.isArray() || !tradingPeriods.isObject())
        throw missingStructure();
    const QJsonObject periodsBySession = tradingPeriods.toObject();
    const auto periods = periodObjects(periodsBySession.value(USExtendedSessions::rawValue(extendedSession)));
    if (!periods)
        throw missingStructure();
    // Regular periods are optional: without them the series is still built, only with no reference
    // close.
    const QList<QJsonObject> regular =
        periodObjects(periodsBySession.value(QLatin1String("regular"))).value_or(QList<QJsonObject>());

    QList<Sample> samples;
    const QJsonArray prices = closes.toArray();
    // Times and closes belong together by index, so unusable closes are skipped in place and
    // surplus entries of the longer array are ignored. Times 60, 120, 180 with closes 5, null, 6
    // give (60, 5) and (180, 6).
    for (qsizetype i = 0; i < std::min(stamps.size(), prices.size()); ++i) {
        const QJsonValue close = prices.at(i);
        if (close.isDouble() && std::isfinite(close.toDouble()) && close.toDouble() > 0)
            samples.append({stamps.at(i).toDouble(), close.toDouble()});
    }

    QList<USExtendedSeries> items;
    for (const QJsonObject &period : *periods) {
        const auto start = number(period, QLatin1String("start"));
        const auto end = number(period, QLatin1String("end"));
        const auto opening = start ? newYorkMinute(*start) : std::nullopt;
        const auto first = opening ? IntradayTimeline::minute(opening->right(5)) : std::nullopt;
        if (!start || !end || *end <= *start || !first)
            continue;
        // Keyed by "HH:mm", which sorts as text in time order within one day. A later sample of
        // the same minute replaces the earlier one.
        QMap<QString, double> byMinute;
        for (const Sample &sample : samples) {
            // The end is exclusive: a sample at 09:30 is no part of a pre-market period that ends
            // at 09:30.
            if (sample.time < *start || sample.time >= *end)
                continue;
            if (const auto minute = newYorkMinute(sample.time))
                byMinute.insert(minute->right(5), sample.close);
        }
        // A session spans less than a day: an axis longer than one is cut there, and a
        // period too short for one minute has no axis to draw on.
        const int count = int(std::min<double>(std::trunc((*end - *start) / 60), minutesPerDay));
        if (byMinute.isEmpty() || count < 1)
            continue;
        USExtendedSeries item;
        item.series.day = opening->left(10);
        for (auto point = byMinute.cbegin(); point != byMinute.cend(); ++point)
            item.series.points.append({int(item.series.points.size()), point.key(), point.value(), {}, {}});
        // From 04:00 to 09:30 is 19800 seconds, so `count` is 330 and the axis runs from 04:00 to
        // 09:29; the -1 keeps the end minute off it.
        item.minutes = IntradayTimeline::range(*first, *first + count - 1);
        // Takes the full sample list, since the regular session's closes lie outside this period
        // and are not in `byMinute`.
        item.reference = reference(regular, *start, samples);
        item.session = extendedSession;
        items.append(item);
    }

    const QString title = USExtendedSessions::title(extendedSession);
    if (day) {
        const auto found = std::find_if(items.cbegin(), items.cend(),
                                        [&](const USExtendedSeries &item) { return item.series.day == *day; });
        if (found == items.cend())
            throw MarketError(QStringLiteral("Yahoo 暂未返回 ") + *day + title + QStringLiteral("分时"));
        return *found;
    }
    if (items.isEmpty())
        throw MarketError(QStringLiteral("暂无") + title + QStringLiteral("分时数据"));
    const auto latest = std::max_element(items.cbegin(), items.cend(), [](const auto &a, const auto &b) {
        return a.series.day < b.series.day;
    });
    return *latest;
}

} // namespace USExtendedFeed
