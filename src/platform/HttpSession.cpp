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

QString interruptedText()
{
    return QStringLiteral("网络连接中断");
}

QString timeoutText()
{
    return QStringLiteral("请求超时。");
}

NetworkError tooLargeError()
{
    return NetworkError(QStringLiteral("应答数据过大"), NetworkError::Cause::tooLarge);
}

// The user's text for a failed transfer, by class; Qt's own text is English.
QString transportText(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
        return interruptedText();
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return timeoutText();
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("安全连接失败");
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return QStringLiteral("无法连接服务器");
    default:
        return QStringLiteral("服务器应答异常");
    }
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
    : NetworkError(std::move(message), timedOut ? Cause::timedOut : Cause::failed)
{
}

NetworkError::NetworkError(QString message, Cause cause)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8()), m_cause(cause)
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

    // Both limits act while the answer arrives: an endless answer is never buffered whole.
    enum class Overrun { none, size, time };
    Overrun overrun = Overrun::none;
    QObject limitGuard; // drops the connections below with this frame
    const auto abortFor = [reply, &overrun](Overrun cause) {
        if (reply && overrun == Overrun::none) {
            overrun = cause;
            reply->abort();
        }
    };
    const auto checkSize = [abortFor, cap = request.maxBodyBytes](qint64 bytes) {
        if (bytes > cap)
            abortFor(Overrun::size);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &limitGuard, [reply, checkSize] {
        if (reply)
            checkSize(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &limitGuard,
                     [checkSize](qint64 received, qint64) { checkSize(received); });
    QTimer wholeTransfer;
    wholeTransfer.setSingleShot(true);
    QObject::connect(&wholeTransfer, &QTimer::timeout, &limitGuard, [abortFor] { abortFor(Overrun::time); });
    wholeTransfer.start(request.transferLimit);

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

    // Nothing of an answer past a limit is used, not even its status.
    if (overrun == Overrun::size)
        throw tooLargeError();
    if (overrun == Overrun::time)
        throw NetworkError(timeoutText(), NetworkError::Cause::timedOut);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    HttpResponse response;
    response.status = status.toInt();
    response.headers = reply->rawHeaderPairs();
    const QNetworkReply::NetworkError error = reply->error();
    // Every other abort (cancellation, the limits) is marked above: this is the silence limit.
    if (error == QNetworkReply::OperationCanceledError)
        throw NetworkError(timeoutText(), NetworkError::Cause::timedOut);
    response.body = reply->readAll();
    // An error status is still an answer, and so is a redirect Qt could not follow; a transfer
    // that broke off after the head (closed early, reset, a body shorter than announced) is not,
    // even though it carries a status.
    const bool redirect = response.status >= 300 && response.status < 400;
    const bool answered = status.isValid() && (isStatusError(error) || redirect);
    if (error != QNetworkReply::NoError && !answered)
        throw NetworkError(transportText(error), NetworkError::Cause::failed);
    // After an error status Qt may report the status instead of the cut that followed it. The
    // body of a redirect is never read.
    if (!redirect && shorterThanAnnounced(*reply, response.body.size()))
        throw NetworkError(interruptedText(), NetworkError::Cause::failed);
    if (response.body.size() > request.maxBodyBytes)
        throw tooLargeError();
    co_return response;
}
