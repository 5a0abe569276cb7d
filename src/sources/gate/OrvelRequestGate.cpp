#include "sources/gate/OrvelRequestGate.h"

#include "market/quotes/MarketError.h"
#include "platform/HttpSession.h"
#include "platform/StrictNumber.h"
#include "sources/gate/OrvelHosts.h"
#include "sources/gate/OrvelRequestFailure.h"

#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>
#include <cmath>

namespace {

// Waits beyond this are shown as they are but never push a date past what QDateTime holds.
constexpr double maximumWait = 1e9;
// An address whose wait ended this long ago without being asked again starts over.
constexpr double staleAfter = 300;

QDateTime after(const QDateTime &now, double seconds)
{
    return now.addMSecs(qint64(std::min(seconds, maximumWait) * 1000.0));
}

double secondsBetween(const QDateTime &from, const QDateTime &to)
{
    return double(from.msecsTo(to)) / 1000.0;
}

std::unique_ptr<OrvelRequestGate> &sharedSlot()
{
    static std::unique_ptr<OrvelRequestGate> gate;
    return gate;
}

} // namespace

OrvelRequestGate::OrvelRequestGate(QString sourceName, Clock clock, std::chrono::milliseconds timeout,
                                   std::chrono::milliseconds transferLimit, QObject *parent)
    : QObject(parent), m_session(new HttpSession(this)), m_sourceName(std::move(sourceName)), m_clock(std::move(clock)),
      m_timeout(timeout), m_transferLimit(transferLimit)
{
}

OrvelRequestGate::~OrvelRequestGate() = default;

OrvelRequestGate &OrvelRequestGate::shared()
{
    auto &gate = sharedSlot();
    if (!gate)
        gate = std::make_unique<OrvelRequestGate>();
    return *gate;
}

void OrvelRequestGate::setShared(std::unique_ptr<OrvelRequestGate> gate)
{
    sharedSlot() = std::move(gate);
}

QCoro::Task<QByteArray> OrvelRequestGate::data(QString address, CancelToken token)
{
    return m_requests.value(address, [this, address](CancelToken flight) { return perform(address, flight); },
                            std::move(token));
}

std::optional<double> OrvelRequestGate::retryAfter(const std::optional<QByteArray> &value, const QDateTime &now)
{
    if (!value)
        return std::nullopt;
    if (const auto seconds = StrictNumber::parse(QByteArrayView(*value)))
        return std::max(*seconds, 1.0);
    // An HTTP date, "EEE, dd MMM yyyy HH:mm:ss GMT".
    QString text = QString::fromLatin1(*value);
    if (!text.endsWith(QLatin1String(" GMT")))
        return std::nullopt;
    text.chop(4);
    QDateTime date = QLocale::c().toDateTime(text, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"));
    if (!date.isValid())
        return std::nullopt;
    date.setTimeZone(QTimeZone::utc());
    return std::max(secondsBetween(now, date), 1.0);
}

QCoro::Task<QByteArray> OrvelRequestGate::perform(QString address, CancelToken token)
{
    const QUrl url(address, QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    if (!url.isValid() || !web || url.host().isEmpty())
        throw MarketError(QStringLiteral("无效行情地址"));
    const QString host = url.host();
    const QString endpoint = host + url.path(QUrl::FullyDecoded);

    QDateTime now = m_clock();
    for (auto it = m_retryDates.begin(); it != m_retryDates.end();) {
        if (after(it.value(), staleAfter) < now) {
            m_backoffs.remove(it.key());
            it = m_retryDates.erase(it);
        } else {
            ++it;
        }
    }
    // One instrument's previous days or adjustment may never be asked for again: its problem
    // must not warn for the rest of the run. A path still asked and failing has a fresh date.
    std::erase_if(m_problems, [&](const auto &entry) { return after(entry.second.retry, staleAfter) < now; });
    m_hostRetryDates.removeIf([&](const auto &entry) { return !(entry.value() > now); });

    QDateTime retryAt = m_retryDates.value(address);
    const QDateTime hostRetry = m_hostRetryDates.value(host);
    if (hostRetry.isValid() && (!retryAt.isValid() || hostRetry > retryAt))
        retryAt = hostRetry;
    if (retryAt.isValid() && retryAt > now) {
        const auto problem = m_problems.find(endpoint);
        throw OrvelRequestFailure(QStringLiteral("行情连接恢复中，自动重试"), secondsBetween(now, retryAt),
                                  problem != m_problems.end() ? problem->second.issue : OrvelConnectionIssue::service);
    }

    HttpRequest request{url, {}, m_timeout};
    request.transferLimit = m_transferLimit;
    const QString finance = OrvelHosts::finance();
    if (!finance.isEmpty())
        request.headers.append(std::pair<QByteArray, QByteArray>("Referer", (finance + u'/').toUtf8()));
    request.headers.append(std::pair<QByteArray, QByteArray>("User-Agent", "Mozilla/5.0"));
    request.headers.append(std::pair<QByteArray, QByteArray>("Cache-Control", "no-cache, no-store"));

    QPointer<OrvelRequestGate> self(this);
    HttpResponse response;
    try {
        response = co_await m_session->get(request, token);
    } catch (const Cancelled &) {
        throw;
    } catch (...) {
        if (!self || token.isCancelled())
            throw Cancelled();
        recordFailure(address, host, endpoint, std::current_exception());
    }
    if (!self || token.isCancelled())
        throw Cancelled();

    try {
        if (response.status == 0)
            throw MarketError(QStringLiteral("行情响应异常"));
        if (response.status != 200) {
            const auto hinted = retryAfter(response.header("Retry-After"), m_clock());
            const bool refusal = response.status == 403 || response.status == 429 || response.status == 503;
            throw OrvelRequestFailure(m_sourceName + QStringLiteral("行情服务暂不可用（") + QString::number(response.status)
                                          + QStringLiteral("），自动重试"),
                                      hinted.value_or(refusal ? 30.0 : 2.0), OrvelConnectionIssues::http(response.status));
        }
        if (response.body.isEmpty())
            throw MarketError(QStringLiteral("Orvel返回空行情，自动重试"));
    } catch (...) {
        recordFailure(address, host, endpoint, std::current_exception());
    }

    m_backoffs.remove(address);
    m_retryDates.remove(address);
    m_problems.erase(endpoint);
    // The watched symbols change the quote-list path; a list no longer asked for must not
    // keep warning once the current list gets through.
    const QString listPrefix = host + QStringLiteral("/list=");
    if (endpoint.startsWith(listPrefix))
        std::erase_if(m_problems, [&](const auto &entry) { return entry.first.startsWith(listPrefix); });
    co_return response.body;
}

void OrvelRequestGate::recordFailure(const QString &address, const QString &host, const QString &endpoint,
                                     std::exception_ptr error)
{
    RefreshBackoff backoff = m_backoffs.value(address);
    backoff.failed();
    m_backoffs.insert(address, backoff);

    double hinted = 0;
    OrvelConnectionIssue issue = OrvelConnectionIssue::service;
    QString message;
    bool requestFailure = false;
    try {
        std::rethrow_exception(error);
    } catch (const OrvelRequestFailure &failure) {
        hinted = failure.retryAfter;
        issue = failure.issue;
        message = failure.message;
        requestFailure = true;
    } catch (const NetworkError &failure) {
        issue = OrvelConnectionIssue::network;
        message = failure.message();
    } catch (const MarketError &failure) {
        message = failure.message();
    }

    const double delay = std::max(backoff.interval(), hinted);
    const QDateTime now = m_clock();
    const QDateTime retry = after(now, delay);
    m_retryDates.insert(address, retry);
    if (requestFailure && hinted >= 30) {
        const QDateTime current = m_hostRetryDates.value(host);
        if (!current.isValid() || retry > current)
            m_hostRetryDates.insert(host, retry);
    }
    m_problems[endpoint] = Problem{issue, retry, message};
    throw OrvelRequestFailure(message, delay, issue);
}

OrvelConnectionHealth OrvelRequestGate::health(const QDateTime &now) const
{
    if (m_problems.empty())
        return {};
    QStringList labels;
    for (OrvelConnectionIssue issue : OrvelConnectionIssues::allCases()) {
        const bool present = std::any_of(m_problems.begin(), m_problems.end(),
                                         [&](const auto &entry) { return entry.second.issue == issue; });
        if (present)
            labels.append(OrvelConnectionIssues::rawValue(issue));
    }
    QDateTime earliest;
    QStringList lines;
    for (const auto &[key, problem] : m_problems) {
        if (!earliest.isValid() || problem.retry < earliest)
            earliest = problem.retry;
        lines.append(key + QStringLiteral("：") + problem.message);
    }
    const qint64 seconds = qint64(std::ceil(secondsBetween(now, earliest)));
    const QString suffix = seconds < 1 ? QStringLiteral("正在重试") : QString::number(seconds) + QStringLiteral(" 秒后重试");
    return {labels.join(QStringLiteral(" / ")) + QStringLiteral(" · ") + suffix, lines.join(u'\n')};
}
