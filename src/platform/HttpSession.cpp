#include "platform/HttpSession.h"

#include "platform/Continuation.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

// Keeps no cookie: a session that forgets everything between requests.
class NoCookies : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

// The errors Qt derives from an HTTP status of 400 or more: content (201-299), server (401-499)
// and the invalid operation it reports for 400 and 418. All others are failures of the transfer.
bool isStatusError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499)
           || error == QNetworkReply::ProtocolInvalidOperationError;
}

// A body Qt has not decoded must be as long as its announced length.
bool shorterThanAnnounced(const QNetworkReply &reply, qsizetype received)
{
    if (reply.hasRawHeader("Content-Encoding"))
        return false;
    bool ok = false;
    const qint64 announced = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    return ok && received < announced;
}

} // namespace

std::optional<QByteArray> HttpResponse::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers)
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

NetworkError::NetworkError(QString message, bool timedOut)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8()), m_timedOut(timedOut)
{
}

HttpSession::HttpSession(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    m_network->setCookieJar(new NoCookies(m_network));
}

HttpSession::~HttpSession()
{
    // abort() finishes each reply, which wakes its caller with `Cancelled`
    // before the network manager takes the replies down.
    const auto active = m_active;
    for (QNetworkReply *reply : active) {
        reply->setProperty("cancelled", true);
        reply->abort();
    }
}

QCoro::Task<HttpResponse> HttpSession::get(HttpRequest request, CancelToken token)
{
    token.throwIfCancelled();

    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    if (!request.followRedirects)
        networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    // The limit is on silence: it restarts whenever data arrives, so a long answer that keeps
    // coming is never cut, while a service that stops sending is given up after the limit.
    networkRequest.setTransferTimeout(int(request.timeout.count()));

    QNetworkReply *const raw = m_network->get(networkRequest);
    QPointer<QNetworkReply> reply = raw;
    m_active.insert(raw);
    QPointer<HttpSession> self(this);

    auto finished = Continuation<void>::make();
    QObject::connect(reply, &QNetworkReply::finished, [finished] { finished->resume(); });
    QObject::connect(reply, &QObject::destroyed, [finished] { finished->cancel(); });

    // Refused while it arrives: an endless answer is never buffered whole.
    bool tooLarge = false;
    QObject capGuard; // drops the connections below with this frame
    if (const auto cap = request.maxBodyBytes) {
        const auto abortOver = [reply, cap = *cap, &tooLarge](qint64 bytes) {
            if (bytes > cap && reply && !tooLarge) {
                tooLarge = true;
                reply->abort();
            }
        };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &capGuard, [reply, abortOver] {
            if (reply)
                abortOver(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, &capGuard,
                         [abortOver](qint64 received, qint64) { abortOver(received); });
    }

    const auto registration = token.onCancel([reply] {
        if (reply) {
            reply->setProperty("cancelled", true);
            reply->abort();
        }
    });

    co_await *finished;

    if (self)
        self->m_active.erase(raw);
    if (reply)
        reply->deleteLater();
    if (!reply || !self || reply->property("cancelled").toBool() || token.isCancelled())
        throw Cancelled();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    HttpResponse response;
    response.status = status.toInt();
    response.headers = reply->rawHeaderPairs();
    if (tooLarge) {
        response.bodyTooLarge = true;
        co_return response;
    }
    const QNetworkReply::NetworkError error = reply->error();
    // Every other abort (cancellation, the size cap) is marked above: this is the time-out.
    if (error == QNetworkReply::OperationCanceledError)
        throw NetworkError(QStringLiteral("请求超时。"), true);
    response.body = reply->readAll();
    // An error status is still an answer, and so is a redirect Qt could not follow; a transfer
    // that broke off after the head (closed early, reset, a body shorter than announced) is not,
    // even though it carries a status.
    const bool redirect = response.status >= 300 && response.status < 400;
    const bool answered = status.isValid() && (isStatusError(error) || redirect);
    if (error != QNetworkReply::NoError && !answered)
        throw NetworkError(reply->errorString(), false);
    // After an error status Qt may report the status instead of the cut that followed it. The
    // body of a redirect is never read.
    if (!redirect && shorterThanAnnounced(*reply, response.body.size()))
        throw NetworkError(QStringLiteral("Connection closed"), false);
    if (request.maxBodyBytes && response.body.size() > *request.maxBodyBytes) {
        response.body.clear();
        response.bodyTooLarge = true;
    }
    co_return response;
}
