/*
 * Hands one period request to many panels, remembering per key which request id was taken.
 */
#include "views/charts/ChartPeriodCommand.h"

ChartPeriodCommand::ChartPeriodCommand(QObject *parent)
    : QObject(parent)
{
}

void ChartPeriodCommand::select(Period period, bool intraday, const std::optional<QString> &scope)
{
    // Each request gets a fresh id, so older entries could not match again.
    m_consumed.clear();
    m_request = Request{.period = period, .intraday = intraday, .scope = scope};
    emit requestChanged();
}

bool ChartPeriodCommand::consume(const Request &request, const QString &key)
{
    // Scope "a" takes key "a:x" but not "ab:x".
    if (request.scope && !key.startsWith(*request.scope + u':'))
        return false;
    const auto known = m_consumed.constFind(key);
    if (known != m_consumed.cend() && *known == request.id)
        return false;
    m_consumed.insert(key, request.id);
    return true;
}
