#pragma once

#include "market/instruments/Instrument.h"
#include "market/series/Candle.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// An overseas future's price at the domestic close, 15:00:00 Beijing time, of one
// domestic trading day. Days and times are Beijing-time texts compared as texts.
struct OverseasReference
{
    // "yyyy-MM-dd"
    QString day;
    double price = 0;

    // day + " 15:00:00"
    QString stamp() const;

    // {"day", "price"}; both required when reading (JsonDecodeError otherwise).
    QJsonObject toJson() const;
    static OverseasReference fromJson(const QJsonObject &object);

    // From the one-day minute line of the futures data host; whatever goes wrong there
    // falls back to the 5-minute candles, and only their failure reaches the caller.
    // MarketError "无效行情地址" for a code that must not stand in an address.
    static QCoro::Task<std::optional<OverseasReference>> load(Instrument instrument, QString day, CancelToken token);

    // The 15:00:00 row of a minute-line answer; none for anything unusable. Only a JSON
    // syntax error between the braces throws (JsonDecodeError).
    static std::optional<OverseasReference> parseMinute(const QString &text, const QString &day);

    // The first candle stamped day + " 15:00:00", when its close is a usable price.
    static std::optional<OverseasReference> fromBars(const QList<Candle> &bars, const QString &day);

    // The reference in force for a quote: the latest eligible day, the target day's own
    // reference only from 15:01:00 on, and never one whose 15:00 the quote precedes.
    static std::optional<OverseasReference> active(const QList<OverseasReference> &references,
                                                   const QString &targetDay, const QString &now,
                                                   const QString &quoteStamp);

    // The latest of the days whose 15:00:00 is not after asOf.
    static std::optional<QString> latestDomesticClose(const QStringList &days, const QString &asOf);

    bool operator==(const OverseasReference &) const = default;
};
