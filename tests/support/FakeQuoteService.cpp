/*
 * Plays a small HTTP server on the test's own event loop, with one answer per connection. serve()
 * gathers the bytes of a request until its head is complete, records it, emits requested() and
 * then asks answer() for the scripted response. A timer sends that response after its delay, whole
 * or byte by byte, and closes the connection. Since sockets and timers are event-driven, the loop
 * must run for anything to be served.
 */
#include "FakeQuoteService.h"

#include <QTcpSocket>
#include <QTimer>

QByteArray FakeQuoteService::Request::header(QByteArrayView name) const
{
    // Names match in any case and the first match wins; without one the result is a null byte
    // array.
    for (const auto &[key, value] : headers)
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

FakeQuoteService::FakeQuoteService(QObject *parent) : QObject(parent)
{
    // Port 0 lets the system pick a free port, so baseUrl() is where a test learns it.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal can stand for several waiting connections, so the queue is
        // drained.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString FakeQuoteService::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void FakeQuoteService::route(const QString &path, Response response)
{
    m_routes.insert(path, std::move(response));
}

void FakeQuoteService::setFallback(std::function<Response(const Request &)> handler)
{
    m_fallback = std::move(handler);
}

FakeQuoteService::Response FakeQuoteService::answer(const Request &request) const
{
    // An exact route wins over the fallback, and 404 is left for when neither exists.
    if (const auto it = m_routes.constFind(request.path); it != m_routes.constEnd())
        return *it;
    if (m_fallback)
        return m_fallback(request);
    return Response{404, {}, {}, 0};
}

void FakeQuoteService::serve(QTcpSocket *socket)
{
    // Requests carry no body: wait for the blank line that ends the head.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    // A head may arrive in pieces over several readyRead signals; the property carries what has
    // come so far to the next call.
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    // Set before requested() is emitted, so bytes that arrive later on this connection can't
    // trigger a second answer.
    socket->setProperty("answered", true);

    const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    const QByteArray target = requestLine.value(1);
    Request request;
    const qsizetype q = target.indexOf('?');
    request.path = QString::fromLatin1(q < 0 ? target : target.left(q));
    request.query = q < 0 ? QString() : QString::fromLatin1(target.mid(q + 1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // Recorded before the signal, and answered after it: a directly connected slot can read the
    // request and still set the route that answers it.
    m_requests.append(request);
    emit requested();

    const Response response = answer(request);
    QByteArray status = "HTTP/1.1 " + QByteArray::number(response.status) + " Scripted\r\n";
    for (const auto &[name, value] : response.headers)
        status += name + ": " + value + "\r\n";
    // Announces the full body even when cutAfter shortens it: 100 bytes cut after 40 announce 100,
    // send 40 and close.
    if (m_contentLengthSent)
        status += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    status += "Connection: close\r\n\r\n";
    const QByteArray body = response.cutAfter >= 0 ? response.body.left(response.cutAfter) : response.body;

    // The socket is the timers' context: a client that gives up first simply drops the answer.
    QTimer::singleShot(response.delayMs, socket, [socket, status, body, trickleMs = response.trickleMs] {
        if (trickleMs <= 0) {
            socket->write(status + body);
            socket->disconnectFromHost();
            return;
        }
        socket->write(status);
        auto *timer = new QTimer(socket);
        // Each tick sends one byte, and the tick after the last one closes: 3 bytes at 10 ms end
        // at about 40 ms.
        connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent = qsizetype(0)]() mutable {
            if (sent < body.size()) {
                socket->write(body.mid(sent++, 1));
                return;
            }
            timer->stop();
            socket->disconnectFromHost();
        });
        timer->start(trickleMs);
    });
}
