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

// The clock waits and retry times are measured on: unlike the wall clock, it never moves back
// when the user or the network sets the time. The wall clock stays for stamps and days.
using SteadyTime = std::chrono::steady_clock::time_point;
using SteadyClock = std::function<SteadyTime()>;

inline SteadyClock steadyClock()
{
    return [] { return std::chrono::steady_clock::now(); };
}
