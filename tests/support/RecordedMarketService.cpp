/*
 * Replays stored answers through a fake quote service. The constructor loads the route table once
 * and registers answer() as the fallback; each request is then matched against that table and its
 * answer file read afresh. Misses are collected for the test to inspect.
 */
#include "RecordedMarketService.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing answer file %s", qPrintable(path));
    return file.readAll();
}

} // namespace

RecordedMarketService::RecordedMarketService(const QString &folder) : m_folder(folder)
{
    const QString table = QString::fromUtf8(contents(folder + QStringLiteral("/routes.txt")));
    for (const QString &line : table.split(u'\n')) {
        // The prefix may hold blanks: the file is the last word.
        const qsizetype cut = line.lastIndexOf(u' ');
        // Drops empty lines, comments and lines without a blank, where cut is -1. "/a b c.txt"
        // becomes prefix "/a b" and file "c.txt". Nothing is trimmed, so a trailing blank would
        // leave the file name empty.
        if (cut > 0 && !line.startsWith(u'#'))
            m_routes.append({line.left(cut), line.mid(cut + 1)});
    }
    // The callback keeps this object's address, so the object must stay where it was built.
    m_service.setFallback([this](const FakeQuoteService::Request &request) { return answer(request); });
}

DeploymentConfig RecordedMarketService::deployment() const
{
    DeploymentConfig config = DeploymentConfig::load();
    // A host key absent from this list keeps its loaded value.
    for (const char *host : {"realtimeHost", "klineHost", "mobileQuoteHost", "futuresDataHost", "overseasMinuteHost",
                             "stockHost", "financeHost", "chartServiceHost", "limitSnapshotHost"})
        config.set(QString::fromLatin1(host), m_service.baseUrl());
    config.set(QStringLiteral("sharedCatalogHost"), QString());
    return config;
}

FakeQuoteService::Response RecordedMarketService::answer(const FakeQuoteService::Request &request)
{
    const QString path = QUrl::fromPercentEncoding(request.path.toUtf8());
    const QString target = request.query.isEmpty() ? path : path + u'?' + QUrl::fromPercentEncoding(request.query.toUtf8());
    const QPair<QString, QString> *best = nullptr;
    for (const auto &route : m_routes) {
        // The strict comparison lets the earlier of two equally long matches win.
        if (target.startsWith(route.first) && (!best || route.first.size() > best->first.size()))
            best = &route;
    }
    if (!best) {
        m_unanswered.append(target);
        return {404, {}, {}, 0};
    }
    const QByteArray body = contents(m_folder + u'/' + best->second);
    if (path.startsWith(QStringLiteral("/list="))) {
        for (const QString &symbol : path.mid(6).split(u',', Qt::SkipEmptyParts)) {
            // The closing "=" keeps a symbol from matching a longer one that starts with it.
            if (!body.contains("hq_str_" + symbol.toUtf8() + "=") && !m_missingSymbols.contains(symbol))
                m_missingSymbols.append(symbol);
        }
    }
    return {200, body, {}, 0};
}
