/*
 * Holds the rules for a list of moving-average slots, the simple moving average itself and the
 * JSON form of a slot. The validity check is separate from reading, so a list that parses may
 * still break the slot rules. The averaging accepts any period and candle count and answers with
 * empty entries where no full window exists.
 */
#include "sources/indicators/MASetting.h"

#include "platform/JsonFields.h"

#include <QSet>

QList<MASetting> MASetting::defaults()
{
    return {{0, 5, true}, {1, 20, true}, {2, 60, false}, {3, 120, false}};
}

bool MASetting::valid(const QList<MASetting> &list)
{
    if (list.size() != 4)
        return false;
    // Each id must equal its position, which rules out duplicates, gaps and reordering in one
    // pass.
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].id != i)
            return false;
    for (const MASetting &slot : list)
        if (slot.period < 1 || slot.period > 250)
            return false;
    // Only enabled slots compete for a period: a disabled slot may repeat the period of an enabled
    // one.
    QSet<qint64> enabledPeriods;
    for (const MASetting &slot : list) {
        if (!slot.enabled)
            continue;
        if (enabledPeriods.contains(slot.period))
            return false;
        enabledPeriods.insert(slot.period);
    }
    return true;
}

QList<std::optional<double>> MASetting::values(const QList<Candle> &candles, qint64 period)
{
    const qsizetype n = candles.size();
    QList<std::optional<double>> result(n);
    // Also keeps the division and the window index below valid; the result still has one empty
    // entry per candle.
    if (period < 1)
        return result;
    // A running sum: one addition and at most one subtraction per candle.
    const Candle *candle = candles.constData();
    std::optional<double> *out = result.data();
    double sum = 0;
    for (qsizetype i = 0; i < n; ++i) {
        sum += candle[i].close;
        // Drops the close that just left the window. With closes 1, 2, 3, 4 and period 3, index 2
        // gives 6 / 3 = 2; index 3 adds 4, subtracts 1 and gives 9 / 3 = 3.
        if (i >= period)
            sum -= candle[i - period].close;
        if (i >= period - 1)
            out[i] = sum / static_cast<double>(period);
    }
    return result;
}

QJsonObject MASetting::toJson() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("period"), period}, {QStringLiteral("enabled"), enabled}};
}

MASetting MASetting::fromJson(const QJsonObject &object)
{
    return {JsonFields::requireInteger(object, QStringLiteral("id")),
            JsonFields::requireInteger(object, QStringLiteral("period")),
            JsonFields::requireBool(object, QStringLiteral("enabled"))};
}

QJsonArray MASetting::toJson(const QList<MASetting> &list)
{
    return JsonFields::arrayOf(list);
}

QList<MASetting> MASetting::fromJson(const QJsonArray &array)
{
    return JsonFields::listOf<MASetting>(array);
}
