#pragma once

#include <QString>
#include <optional>

// One trading day's close and settlement, from the day K-line.
struct DailyReference
{
    // "yyyy-MM-dd"
    QString day;
    std::optional<double> close;
    std::optional<double> settlement;
};
