#pragma once

#include "FakeQuoteService.h"
#include "platform/DeploymentConfig.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A whole run of the terminal answered from files: "routes.txt" in `folder` lists, one a
// line, a prefix (blanks allowed) and the file that answers every request whose decoded path and query
// ("path?query") start with it (the longest prefix wins). A request no route answers gets 404 and is remembered, and so is every
// symbol asked of the quote list that its answer file has no quote for.
class RecordedMarketService
{
public:
    explicit RecordedMarketService(const QString &folder);

    FakeQuoteService &service() { return m_service; }
    // The shipped settings with every quote-service host on this service and no shared catalog.
    DeploymentConfig deployment() const;

    const QStringList &unanswered() const { return m_unanswered; }
    const QStringList &missingSymbols() const { return m_missingSymbols; }

private:
    FakeQuoteService::Response answer(const FakeQuoteService::Request &request);

    QString m_folder;
    QList<QPair<QString, QString>> m_routes;
    FakeQuoteService m_service;
    QStringList m_unanswered;
    QStringList m_missingSymbols;
};
