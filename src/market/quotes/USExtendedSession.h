/*
 * Gives each session a key, which fromRawValue() reads back, and a separate Chinese title. Both
 * texts treat whatever is not pre as post, so a third case would need its own branch in each, and
 * a place in allCases().
 */
#pragma once

#include "platform/RawValues.h"

#include <QList>
#include <QString>
#include <optional>

enum class USExtendedSession { pre, post };

namespace USExtendedSessions {

inline const QList<USExtendedSession> &allCases()
{
    static const QList<USExtendedSession> all{USExtendedSession::pre, USExtendedSession::post};
    return all;
}

inline QString rawValue(USExtendedSession s)
{
    return s == USExtendedSession::pre ? QStringLiteral("pre") : QStringLiteral("post");
}

inline std::optional<USExtendedSession> fromRawValue(QStringView raw)
{
    return RawValues::find(allCases(), rawValue, raw);
}

inline QString title(USExtendedSession s)
{
    return s == USExtendedSession::pre ? QStringLiteral("盘前") : QStringLiteral("盘后");
}

} // namespace USExtendedSessions
