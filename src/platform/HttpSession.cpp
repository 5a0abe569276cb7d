#include "platform/HttpSession.h"

#include "platform/Continuation.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace {

// Keeps no cookie: a session that forgets everything between requests.
class NoCookies : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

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

    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [reply, &timedOut] {
        timedOut = true;
        if (reply)
            reply->abort();
    });
    timer.start(request.timeout);
    const auto registration = token.onCancel([reply] {
        if (reply) {
            reply->setProperty("cancelled", true);
            reply->abort();
        }
    });

    co_await *finished;
    timer.stop();

    if (self)
        self->m_active.erase(raw);
    if (reply)
        reply->deleteLater();
    if (!reply || !self || reply->property("cancelled").toBool() || token.isCancelled())
        throw Cancelled();
    if (timedOut)
        throw NetworkError(QStringLiteral("请求超时。"), true);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    HttpResponse response;
    response.status = status.toInt();
    response.headers = reply->rawHeaderPairs();
    if (tooLarge) {
        response.bodyTooLarge = true;
        co_return response;
    }
    // A reply with an HTTP status is an answer, whatever its code; only a reply
    // without one is a transport failure.
    if (reply->error() != QNetworkReply::NoError && !status.isValid())
        throw NetworkError(reply->errorString(), false);
    response.body = reply->readAll();
    if (request.maxBodyBytes && response.body.size() > *request.maxBodyBytes) {
        response.body.clear();
        response.bodyTooLarge = true;
    }
    co_return response;
}
