#pragma once

#include <QDateTime>
#include <functional>

// The current instant, replaceable so that waits of seconds or minutes are tested without waiting.
using Clock = std::function<QDateTime()>;

inline Clock systemClock()
{
    return [] { return QDateTime::currentDateTimeUtc(); };
}
