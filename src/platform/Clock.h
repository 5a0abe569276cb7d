#pragma once

#include <QDateTime>
#include <chrono>
#include <functional>

// The current instant, replaceable so that waits of seconds or minutes are tested without waiting.
using Clock = std::function<QDateTime()>;

inline Clock systemClock()
{
    return [] { return QDateTime::currentDateTimeUtc(); };
}

// Time for waits: it never moves when the user or NTP sets the wall clock. Replaceable like Clock.
using SteadyTime = std::chrono::steady_clock::time_point;
using SteadyClock = std::function<SteadyTime()>;

inline SteadyClock systemSteadyClock()
{
    return [] { return std::chrono::steady_clock::now(); };
}
