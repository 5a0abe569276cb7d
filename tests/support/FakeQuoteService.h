#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <functional>

// A scripted HTTP service on 127.0.0.1 for tests: answers GET requests by path with a
// chosen status, headers, body and delay, and records every request it receives. An answer
// may announce its whole body and close after part of it, or send its body slowly.
class FakeQuoteService : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QString path;   // without the query, as sent (not decoded)
        QString query;  // as sent, without "?"
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray header(QByteArrayView name) const;
    };

    struct Response
    {
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
        int delayMs = 0;
        qsizetype cutAfter = -1; // close after this many bytes of the announced body; -1 sends it all
        int trickleMs = 0;       // after the head, one byte of the body every so many milliseconds
    };

    // A delay no test outlasts, however loaded the machine: the answer comes only if nothing
    // cancels or gives up first.
    static constexpr int neverMs = 60'000;

    explicit FakeQuoteService(QObject *parent = nullptr);

    // "http://127.0.0.1:<port>"
    QString baseUrl() const;

    // Exact-path routes; a path without a route answers 404.
    void route(const QString &path, Response response);
    // Answers every request for which no route exists.
    void setFallback(std::function<Response(const Request &)> handler);

    // Answers without Content-Length: each body then ends where the connection closes.
    void setContentLengthSent(bool sent) { m_contentLengthSent = sent; }

    const QList<Request> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

signals:
    // A request has arrived: tests act on it instead of guessing a delay.
    void requested();

private:
    void serve(QTcpSocket *socket);
    Response answer(const Request &request) const;

    QTcpServer m_server;
    QHash<QString, Response> m_routes;
    std::function<Response(const Request &)> m_fallback;
    QList<Request> m_requests;
    bool m_contentLengthSent = true;
};
