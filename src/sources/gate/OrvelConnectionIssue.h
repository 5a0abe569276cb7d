/*
 * Sorts failures into four classes and gives each a fixed display text that can also be read back
 * into its class.
 */
#pragma once

#include "platform/RawValues.h"

#include <QList>
#include <QString>
#include <optional>

// The class of a failed quote-service request; the texts are shown to the user.
enum class OrvelConnectionIssue { limited, denied, network, service };

namespace OrvelConnectionIssues {

// Code that goes through the classes follows this list and its order. A new enumerator has to be
// added here too, or the lookup by text will not find it.
inline const QList<OrvelConnectionIssue> &allCases()
{
    static const QList<OrvelConnectionIssue> all{OrvelConnectionIssue::limited, OrvelConnectionIssue::denied,
                                                 OrvelConnectionIssue::network, OrvelConnectionIssue::service};
    return all;
}

inline QString rawValue(OrvelConnectionIssue issue)
{
    switch (issue) {
    case OrvelConnectionIssue::limited: return QStringLiteral("接口限流");
    case OrvelConnectionIssue::denied: return QStringLiteral("访问受限");
    case OrvelConnectionIssue::network: return QStringLiteral("网络异常");
    case OrvelConnectionIssue::service: return QStringLiteral("行情服务异常");
    }
    return {};
}

inline std::optional<OrvelConnectionIssue> fromRawValue(QStringView raw)
{
    return RawValues::find(allCases(), rawValue, raw);
}

// Judges answers that carry a status, so 500 and 503 both become service and network is never
// returned.
inline OrvelConnectionIssue http(int status)
{
    if (status == 429)
        return OrvelConnectionIssue::limited;
    if (status == 403)
        return OrvelConnectionIssue::denied;
    return OrvelConnectionIssue::service;
}

} // namespace OrvelConnectionIssues
