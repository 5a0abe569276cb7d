/*
 * Sends GET requests and holds back addresses that failed until their wait is over. A request runs
 * in one coroutine that drops old entries, refuses an address still waiting, then fetches and
 * checks the answer. Failures of transport or content go to one recorder, which sets the waits and
 * throws; a success clears the entries of its address. Waits are kept per full address and per
 * host, problems per host and path, and the health text is built from the problems. Waits run on
 * the steady clock, so setting the wall clock does not move them.
 */
#include "sources/gate/OrvelRequestGate.h"

#include "market/quotes/MarketError.h"
#include "platform/HttpSession.h"
#include "platform/InternetDateTime.h"
#include "platform/StrictNumber.h"
#include "sources/gate/OrvelHosts.h"
#include "sources/gate/OrvelRequestFailure.h"
#include "sources/gate/ServiceWait.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <cmath>

namespace {

// An address whose wait ended this long ago without being asked again starts over.
constexpr std::chrono::seconds staleAfter{300};

SteadyTime after(SteadyTime now, double seconds)
{
    return now + std::chrono::duration_cast<SteadyTime::duration>(std::chrono::duration<double>(seconds));
}

double secondsBetween(SteadyTime from, SteadyTime to)
{
    return std::chrono::duration<double>(to - from).count();
}

std::unique_ptr<OrvelRequestGate> &sharedSlot()
{
    static std::unique_ptr<OrvelRequestGate> gate;
    return gate;
}

} // namespace

OrvelRequestGate::OrvelRequestGate(QString sourceName, Clock clock, SteadyClock steadyClock,
                                   std::chrono::milliseconds timeout, std::chrono::milliseconds transferLimit,
                                   QObject *parent)
    : QObject(parent), m_session(new HttpSession(this)), m_sourceName(std::move(sourceName)), m_clock(std::move(clock)),
      m_steadyClock(std::move(steadyClock)), m_timeout(timeout), m_transferLimit(transferLimit)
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
    // A plain number is tried first, then an HTTP date. A date 90 seconds ahead gives 90; a past
    // one gives a negative number, which the floor at the end raises to 1.
    std::optional<double> seconds = StrictNumber::parse(QByteArrayView(*value));
    if (!seconds) {
        const auto date = InternetDateTime::parseHttpDate(QString::fromLatin1(*value));
        if (!date)
            return std::nullopt;
        seconds = double(now.msecsTo(*date)) / 1000.0;
    }
    return std::max(*seconds, 1.0);
}

QCoro::Task<QByteArray> OrvelRequestGate::perform(QString address, CancelToken token)
{
    const QUrl url(address, QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    if (!url.isValid() || !web || url.host().isEmpty())
        throw MarketError(QStringLiteral("无效行情地址"));
    const QString host = url.host();
    // The query is left out, so addresses that differ only there share one problem entry but keep
    // their own waits.
    const QString endpoint = host + url.path(QUrl::FullyDecoded);

    const SteadyTime now = m_steadyClock();
    // The backoff goes together with the retry time. A wait that ended at second 100 is kept up to
    // second 400 and dropped after it, so the next failure counts as a first one.
    for (auto it = m_retryTimes.begin(); it != m_retryTimes.end();) {
        if (it.value() + staleAfter < now) {
            m_backoffs.remove(it.key());
            it = m_retryTimes.erase(it);
        } else {
            ++it;
        }
    }
    // One instrument's previous days or adjustment may never be asked for again: its problem
    // must not warn for the rest of the run. A path still asked and failing has a fresh time.
    std::erase_if(m_problems, [&](const auto &entry) { return entry.second.retry + staleAfter < now; });
    m_hostRetryTimes.removeIf([&](const auto &entry) { return !(entry.value() > now); });

    // The later of two waits counts: with 4 seconds left for the address and 30 for its host, the
    // request is refused for 30.
    std::optional<SteadyTime> retryAt;
    if (const auto own = m_retryTimes.constFind(address); own != m_retryTimes.cend())
        retryAt = own.value();
    if (const auto paused = m_hostRetryTimes.constFind(host); paused != m_hostRetryTimes.cend())
        retryAt = std::max(retryAt.value_or(paused.value()), paused.value());
    if (retryAt && *retryAt > now) {
        const auto problem = m_problems.find(endpoint);
        // Thrown directly and not through recordFailure, so asking too early does not lengthen the
        // wait.
        throw OrvelRequestFailure(QStringLiteral("行情连接恢复中，自动重试"), secondsBetween(now, *retryAt),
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
        // A cancelled request says nothing about the service and must not count as a failure.
        throw;
    } catch (...) {
        // recordFailure writes to members, so a gate destroyed during the wait has to be noticed
        // before it is called.
        if (!self || token.isCancelled())
            throw Cancelled();
        // This call does not return: it throws the failure with its wait attached, so no empty
        // response reaches the checks below.
        recordFailure(address, host, endpoint, std::current_exception());
    }
    if (!self || token.isCancelled())
        throw Cancelled();

    // The checks throw into the handler below them, so a bad answer is recorded just like a failed
    // transfer.
    try {
        if (response.status == 0)
            throw MarketError(QStringLiteral("行情响应异常"));
        if (response.status != 200) {
            // Without a usable Retry-After header a 429 carries a hint of 30 seconds and a 500 one
            // of 2.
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

    // A pause of the host is left in place, since another address may have caused it.
    m_backoffs.remove(address);
    m_retryTimes.remove(address);
    m_problems.erase(endpoint);
    forgetEarlierLists(host, endpoint);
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
        hinted = boundedServiceWait(failure.retryAfter);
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
    const SteadyTime retry = after(m_steadyClock(), delay);
    m_retryTimes.insert(address, retry);
    // Tests the hint and not the delay, so a long backoff of one address does not stop the whole
    // host. Transport failures do not stop it either, as requestFailure stays false for them.
    if (requestFailure && hinted >= 30) {
        // A running pause may be extended but not shortened.
        const auto current = m_hostRetryTimes.constFind(host);
        if (current == m_hostRetryTimes.cend() || retry > current.value())
            m_hostRetryTimes.insert(host, retry);
    }
    // Has to come before the new entry is stored, or it would remove that entry too when the path
    // is a list.
    forgetEarlierLists(host, endpoint);
    m_problems[endpoint] = Problem{issue, retry, message};
    throw OrvelRequestFailure(message, delay, issue);
}

void OrvelRequestGate::forgetEarlierLists(const QString &host, const QString &endpoint)
{
    // What follows the equals sign is part of the path, so a changed list is a new endpoint.
    // Without this step the problem of /list=a,b would linger after requests had moved on to
    // /list=a.
    const QString listPrefix = host + QStringLiteral("/list=");
    if (endpoint.startsWith(listPrefix))
        std::erase_if(m_problems, [&](const auto &entry) { return entry.first.startsWith(listPrefix); });
}

OrvelConnectionHealth OrvelRequestGate::health(SteadyTime now) const
{
    if (m_problems.empty())
        return {};
    QStringList labels;
    // Each class appears once, in the order of the case list, however many problems share it.
    for (OrvelConnectionIssue issue : OrvelConnectionIssues::allCases()) {
        const bool present = std::any_of(m_problems.begin(), m_problems.end(),
                                         [&](const auto &entry) { return entry.second.issue == issue; });
        if (present)
            labels.append(OrvelConnectionIssues::rawValue(issue));
    }
    SteadyTime earliest = m_problems.begin()->second.retry;
    QStringList lines;
    for (const auto &[key, problem] : m_problems) {
        earliest = std::min(earliest, problem.retry);
        lines.append(key + QStringLiteral("：") + problem.message);
    }
    // Rounded up, so 2.3 seconds read as 3. A retry time already reached gives 0 or less and
    // selects the text for retrying now.
    const qint64 seconds = qint64(std::ceil(secondsBetween(now, earliest)));
    const QString suffix = seconds < 1 ? QStringLiteral("正在重试") : QString::number(seconds) + QStringLiteral(" 秒后重试");
    return {labels.join(QStringLiteral(" / ")) + QStringLiteral(" · ") + suffix, lines.join(u'\n')};
}
