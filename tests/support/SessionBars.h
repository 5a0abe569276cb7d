/*
 * Generates oldest-first candles over consecutive calendar days, weekends included, with prices
 * fixed by the minute of the day.
 */
#pragma once

#include "market/series/Candle.h"
#include "platform/FixedDate.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Five-minute bars of day sessions (9:05–11:30, 13:35–15:00), `days` days back, ending
// 2024-05-07 10:35: a live day's history.
inline QList<Candle> fiveMinuteSessionBars(int days)
{
    QList<Candle> candles;
    const QDate last(2024, 5, 7);
    for (int d = days - 1; d >= 0; --d) {
        const QString day = FixedDate::formatDay(last.addDays(-d)) + u' ';
        for (int minutes = 9 * 60 + 5; minutes <= 15 * 60; minutes += 5) {
            if (minutes > 11 * 60 + 30 && minutes < 13 * 60 + 35)
                continue;
            const QString time = day + QString::asprintf("%02d:%02d:00", minutes / 60, minutes % 60);
            // Comparing text gives time order only while formatDay() writes zero-padded year,
            // month and day in that order. The last day stops here after 19 bars; a full day has
            // 48.
            if (time > QStringLiteral("2024-05-07 10:35:00"))
                break;
            // 9:05 is minute 545, and 545 % 37 = 27, so that bar starts from 3527 on each day.
            const double price = 3500 + (minutes % 37);
            candles.append(Candle{time, price, price + 2, price - 2, price + 1, 100, std::nullopt});
        }
    }
    return candles;
}
