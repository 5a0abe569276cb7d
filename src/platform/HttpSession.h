#pragma once

#include "platform/Cancellation.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <exception>
#include <optional>
#include <set>

struct HttpRequest
{
    QUrl url;
    // Every header is set explicitly; nothing else is sent.
    QList<std::pair<QByteArray, QByteArray>> headers;
    // The longest silence: the request fails once no data has arrived for this long.
    std::chrono::milliseconds timeout{10'000};
    // Off: a 3xx comes back as the answer instead of being followed.
    bool followRedirects = true;
    // A larger announced length or body aborts the transfer: NetworkError `tooLarge`.
    // The default holds the longest answers of the quote services many times over.
    qint64 maxBodyBytes = 16'000'000;
    // The longest whole transfer, however steadily the data comes: NetworkError `timedOut`.
    std::chrono::milliseconds transferLimit{60'000};
};

struct HttpResponse
{
    int status = 0;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;

    // Case-insensitive look-up; none when the answer lacks the header.
    std::optional<QByteArray> header(QByteArrayView name) const;
};

// A transport failure: no connection, a refused certificate, a time-out, an answer cut off
// after its head or larger than its cap. Cancellation is never one of these; it arrives as
// `Cancelled`. The message is the user's text, in Chinese, by the class of the failure.
class NetworkError : public std::exception
{
public:
    enum class Cause { failed, timedOut, tooLarge };

    NetworkError(QString message, bool timedOut);
    NetworkError(QString message, Cause cause);
    const QString &message() const { return m_message; }
    bool timedOut() const { return m_cause == Cause::timedOut; }
    bool tooLarge() const { return m_cause == Cause::tooLarge; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
    Cause m_cause;
};

// An ephemeral HTTP session: no disk cache, no cookies kept or sent, every
// request loaded from the network. Certificate errors are never ignored.
// Destroying the session aborts its requests; their callers get `Cancelled`.
class HttpSession : public QObject
{
    Q_OBJECT

public:
    explicit HttpSession(QObject *parent = nullptr);
    ~HttpSession() override;

    QCoro::Task<HttpResponse> get(HttpRequest request, CancelToken token);

private:
    QNetworkAccessManager *m_network;
    std::set<QNetworkReply *> m_active;
};
