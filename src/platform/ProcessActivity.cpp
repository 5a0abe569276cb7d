/*
 * Hands out increasing tokens for declared work and drops them when it ends; running() sorts the
 * tokens, since the hash keeps no order, so that the reasons come out as they began.
 */
#include "platform/ProcessActivity.h"

#include <QList>
#include <algorithm>

ProcessActivity &ProcessActivity::shared()
{
    static ProcessActivity activity;
    return activity;
}

ProcessActivity::Token ProcessActivity::begin(const QString &reason)
{
    const Token token = m_next++;
    m_running.insert(token, reason);
    return token;
}

void ProcessActivity::end(Token token)
{
    m_running.remove(token);
}

QStringList ProcessActivity::running() const
{
    QList<Token> tokens = m_running.keys();
    std::sort(tokens.begin(), tokens.end());
    QStringList reasons;
    for (Token token : tokens)
        reasons.append(m_running.value(token));
    return reasons;
}
