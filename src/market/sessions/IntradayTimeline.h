#pragma once

#include "market/instruments/Instrument.h"
#include "market/series/IntradaySeries.h"
#include "market/sessions/IntradayTimelineSample.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The x axis of an intraday chart: one day's minute labels of the instrument's market,
// repeated for every session shown, and the slot of every point. Also the minute
// arithmetic the intraday parsers share. A minute of the day is hour × 60 + minute;
// orders from 1440 up stand for the hours after midnight of a session that crosses it.
struct IntradayTimeline
{
    using Sample = IntradayTimelineSample;

    // Every point of every session: sessions in the order given, points in their order.
    QList<Sample> samples;
    // One day's labels "HH:mm", in axis order.
    QStringList minutes;
    // The day of each session, in the order given.
    QStringList days;

    IntradayTimeline(QList<Sample> placed, QStringList labels, QStringList sessionDays);
    // `scheduled` replaces the instrument's own schedule (the extended-hours panel's
    // session). Callers pass earlier days oldest first and today last.
    IntradayTimeline(const Instrument &instrument, const QList<IntradaySeries> &sessions,
                     const std::optional<QStringList> &scheduled = std::nullopt);

    // Number of x positions: labels × days, never below 2 so that a chart always has
    // a first and a last position to spread over its width.
    int slotCount() const;

    // "00:00" … "23:59", entry m for minute m.
    static const QStringList &minuteLabels();
    // A-share minutes: 09:30 … 11:29 and 13:00 … 15:00 (241 labels).
    static const QStringList &stockMinutes();

    // Hours and minutes separated by ":" ("9:5" is 545, "24:00" is 1440); none unless
    // exactly two whole numbers remain, so "09:30:00" has none.
    static std::optional<int> minute(QStringView text);
    // Labels of start … end, both included, each taken modulo 1440; empty when end < start.
    static QStringList range(int start, int end);
    // The labels of one trading day of the instrument. Sessions matter only for
    // overseas futures (where the axis starts) and night-session futures (how late
    // the night runs).
    static QStringList scheduledMinutes(const Instrument &instrument, const QList<IntradaySeries> &sessions);
};
