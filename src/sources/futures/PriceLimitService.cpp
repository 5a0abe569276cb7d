/*
 * Asks a snapshot service for the limit prices of one quote and hands them out only when they fit
 * that quote. A fetch goes from the pause check through the address builder and the HTTP session
 * to the parser, which refuses the answer at the first field that fails its check. The retry
 * instant is shared by the fetches of one instance, and a status other than 200 sets it anew. The
 * parser is static and does not touch it.
 */
#include "sources/futures/PriceLimitService.h"

#include "market/quotes/MarketError.h"
#include "platform/DeploymentConfig.h"
#include "platform/HttpSession.h"
#include "platform/JsonFields.h"
#include "platform/StrictNumber.h"
#include "sources/gate/OrvelRequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTimeZone>
#include <QUrlQuery>
#include <cmath>

using namespace std::chrono_literals;

namespace {

constexpr qint64 pauseSeconds = 30;
// Beyond this many milliseconds an instant is no longer one a service could mean.
constexpr double latestMilliseconds = 8.64e15;

std::unique_ptr<PriceLimitService> &sharedSlot()
{
    static std::unique_ptr<PriceLimitService> service;
    return service;
}

QString snapshotHost()
{
    return DeploymentConfig::shared().baseAddress(QStringLiteral("limitSnapshotHost"));
}

// A JSON number without fraction; texts and booleans are no integers here.
std::optional<double> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number)
        return std::nullopt;
    return number;
}

std::optional<QDateTime> secondsSinceEpoch(double seconds)
{
    const double milliseconds = seconds * 1000.0;
    // The bound is checked before llround, whose result is unspecified outside its range; the
    // negated test turns away NaN as well.
    if (!(std::abs(milliseconds) <= latestMilliseconds))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(milliseconds)), QTimeZone::utc());
}

} // namespace

PriceLimitService::PriceLimitService(Clock clock, QObject *parent)
    : QObject(parent), m_session(new HttpSession(this)), m_clock(std::move(clock))
{
}

PriceLimitService::~PriceLimitService() = default;

PriceLimitService &PriceLimitService::shared()
{
    auto &service = sharedSlot();
    if (!service)
        service = std::make_unique<PriceLimitService>();
    return *service;
}

void PriceLimitService::setShared(std::unique_ptr<PriceLimitService> service)
{
    // The instance held before is destroyed here, so references taken from shared() end with it.
    // After an empty pointer the next shared() call builds a default instance.
    sharedSlot() = std::move(service);
}

QUrl PriceLimitService::address(const QString &quoteID)
{
    // Checked before the text enters the query, so an identifier holding a character such as &
    // cannot add parameters.
    Orvel::requireAddressSafe(quoteID);
    QUrl url(snapshotHost() + QStringLiteral("/api/qt/stock/get"), QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    if (!url.isValid() || !web || url.host().isEmpty())
        throw MarketError(QStringLiteral("无效行情地址"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("secid"), quoteID);
    query.addQueryItem(QStringLiteral("fields"), QStringLiteral("f51,f52,f57,f59,f86"));
    url.setQuery(query);
    return url;
}

// The quote is taken by value because the coroutine still reads it after the wait, when the
// caller's object may be gone.
QCoro::Task<std::optional<LimitSnapshot>> PriceLimitService::fetch(Quote quote, CancelToken token)
{
    token.throwIfCancelled();
    if (!quote.limitQuoteID)
        co_return std::nullopt;
    if (m_retryAt.isValid() && m_clock() < m_retryAt)
        co_return std::nullopt;

    using Header = std::pair<QByteArray, QByteArray>;
    HttpRequest request{address(*quote.limitQuoteID),
                        {Header("Referer", (snapshotHost() + u'/').toUtf8()), Header("User-Agent", "Mozilla/5.0"),
                         Header("Cache-Control", "no-cache, no-store")},
                        8s};
    // A snapshot is a few hundred bytes.
    request.maxBodyBytes = 1'000'000;

    // The service can be destroyed during the wait, so this guarded pointer has to be tested
    // before a member is used again.
    QPointer<PriceLimitService> self(this);
    // An exception from the session passes through and leaves the pause as it was.
    const HttpResponse response = co_await m_session->get(std::move(request), token);
    if (!self || token.isCancelled())
        throw Cancelled();
    // Status 0 is a reply that was no HTTP answer; it pauses like a refusal.
    if (response.status != 200) {
        m_retryAt = m_clock().addSecs(pauseSeconds);
        co_return std::nullopt;
    }
    co_return parse(response.body, quote);
}

std::optional<LimitSnapshot> PriceLimitService::parse(const QByteArray &body, const Quote &quote)
{
    if (!quote.limitQuoteID)
        return std::nullopt;

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonDecodeError(error.errorString());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    // An absent rc gives an empty optional, which differs from 0.0 and is refused like a wrong
    // number.
    if (wholeNumber(root.value(QLatin1String("rc"))) != 0.0 || !root.value(QLatin1String("data")).isObject())
        return std::nullopt;
    const QJsonObject data = root.value(QLatin1String("data")).toObject();

    const QJsonValue code = data.value(QLatin1String("f57"));
    // An identifier such as 113.rb2510 is compared by its last piece, rb2510, whatever the case of
    // its letters.
    const QStringList pieces = quote.limitQuoteID->split(u'.', Qt::SkipEmptyParts);
    if (!code.isString() || pieces.isEmpty() || pieces.last().toLower() != code.toString().toLower())
        return std::nullopt;

    const auto decimals = wholeNumber(data.value(QLatin1String("f59")));
    if (!decimals || *decimals < 0 || *decimals > 6)
        return std::nullopt;

    const auto scaledUpper = StrictNumber::fromJson(data.value(QLatin1String("f51")));
    const auto scaledLower = StrictNumber::fromJson(data.value(QLatin1String("f52")));
    const auto seconds = StrictNumber::fromJson(data.value(QLatin1String("f86")));
    if (!scaledUpper || !scaledLower || !seconds)
        return std::nullopt;

    // With f59 = 1 the scale is 10, so f51 = 11005 and f52 = 8995 become 1100.5 and 899.5. Their
    // middle, 1000, may differ from the previous price by at most 0.101; the extra hundredth of a
    // step leaves room for rounding.
    const double scale = std::pow(10.0, *decimals);
    const double upper = *scaledUpper / scale;
    const double lower = *scaledLower / scale;
    const double reference = quote.previous;
    // The limits are set around the reference; a middle further off than one price
    // step belongs to another day or contract.
    if (!(std::abs((upper + lower) / 2 - reference) <= 1.01 / scale))
        return std::nullopt;
    const auto limits = PriceLimits::validated(upper, lower, reference);
    // The last price must lie within the limits, both ends included; a NaN fails this test too.
    if (!limits || !(quote.last >= limits->lower && quote.last <= limits->upper))
        return std::nullopt;
    const auto sourceTime = secondsSinceEpoch(*seconds);
    if (!sourceTime)
        return std::nullopt;

    LimitSnapshot snapshot{*quote.limitQuoteID, *limits, *sourceTime, reference};
    if (!snapshot.matches(quote))
        return std::nullopt;
    return snapshot;
}
