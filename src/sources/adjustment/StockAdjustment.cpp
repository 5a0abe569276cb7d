/*
 * Turns the text of a factor file into a table of divisors and offsets, then applies that table to
 * candles and price limits. Both parsers take their rows from one reader and throw at the first
 * bad row, so no partial table comes out. Lookups are binary searches over days compared as text,
 * so the factors must stand in ascending day order; each parser brings them into it before
 * returning.
 */
#include "sources/adjustment/StockAdjustment.h"

#include "market/quotes/MarketError.h"
#include "platform/JsonFields.h"
#include "platform/StrictNumber.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <algorithm>
#include <cmath>

namespace {

// The rows of a factor file: the JSON object between its first "{" and last "}",
// with "data" an array of objects and "total" its row count.
QJsonArray rows(QStringView text, const QString &formatMessage)
{
    // Cutting at the outer braces lets script text stand around the object: "x={...};" yields
    // "{...}".
    const qsizetype open = text.indexOf(u'{');
    const qsizetype close = text.lastIndexOf(u'}');
    if (open < 0 || close < open)
        throw MarketError(formatMessage);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.sliced(open, close - open + 1).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonDecodeError(error.errorString());
    const QJsonObject object = document.object();
    const QJsonValue data = object.value(QLatin1String("data"));
    const QJsonValue total = object.value(QLatin1String("total"));
    // toArray gives an empty list for anything but an array, so the type is tested as well: a
    // missing "data" with a "total" of 0 would otherwise pass as an empty table.
    const QJsonArray list = data.toArray();
    if (!data.isArray() || !total.isDouble() || total.toDouble() != double(list.size())
        || !std::all_of(list.begin(), list.end(), [](const QJsonValue &row) { return row.isObject(); }))
        throw MarketError(formatMessage);
    return list;
}

// "f": finite and above zero. Its reciprocal must be finite too, or a tiny factor
// would turn into an infinite divisor that flattens every price.
std::optional<double> factorValue(const QJsonObject &row)
{
    const auto f = StrictNumber::fromJson(row.value(QLatin1String("f")));
    if (!f || *f <= 0 || !std::isfinite(1 / *f))
        return std::nullopt;
    return f;
}

std::optional<double> cash(const QJsonObject &row) { return StrictNumber::fromJson(row.value(QLatin1String("c"))); }

// "yyyy-MM-dd" in shape: four, two and two ASCII digits.
bool isDayShape(QStringView day)
{
    // The fixed width with leading zeros is what makes text order equal calendar order.
    if (day.size() != 10)
        return false;
    for (qsizetype i = 0; i < day.size(); ++i) {
        const char16_t c = day[i].unicode();
        if (i == 4 || i == 7 ? c != u'-' : (c < u'0' || c > u'9'))
            return false;
    }
    return true;
}

double adjusted(double price, const StockAdjustment::Factor &factor) { return price / factor.divisor + factor.offset; }

} // namespace

StockAdjustment StockAdjustment::parse(QStringView text, bool usStock, StockAdjustmentMode mode)
{
    const MarketError invalid(QStringLiteral("股票复权因子无效"));
    QMap<QString, Factor> byDay;
    for (const QJsonValue &value : rows(text, QStringLiteral("股票复权因子格式异常"))) {
        const QJsonObject row = value.toObject();
        const QJsonValue day = row.value(QLatin1String("d"));
        if (!day.isString() || !isDayShape(day.toString()))
            throw invalid;
        const auto f = factorValue(row);
        if (!f)
            throw invalid;
        double offset = 0;
        if (usStock) {
            const auto c = cash(row);
            if (!c)
                throw MarketError(QStringLiteral("美股复权现金因子无效"));
            offset = *c;
        }
        // A forward file outside the US holds the divisor itself: f = 4 shows a raw 10 as 2.5. The
        // other files hold a multiplier, stored as its reciprocal: f = 4 gives divisor 0.25 and
        // shows 10 as 40, before the offset.
        const Factor factor{day.toString(), usStock || mode == StockAdjustmentMode::backward ? 1 / *f : *f, offset};
        // A repeated day is harmless when divisor and offset match exactly; any difference rejects
        // the file, since neither row could be preferred.
        if (const auto it = byDay.constFind(factor.day); it != byDay.constEnd()) {
            if (*it != factor)
                throw MarketError(QStringLiteral("股票复权因子日期冲突"));
            continue;
        }
        byDay.insert(factor.day, factor);
    }
    // QMap lists its values in key order, which is the day order position() needs.
    return StockAdjustment{byDay.values()};
}

StockAdjustment StockAdjustment::parseHK(QStringView text, StockAdjustmentMode mode)
{
    StockAdjustment table;
    for (const QJsonValue &value : rows(text, QStringLiteral("港股复权因子格式异常"))) {
        const QJsonObject row = value.toObject();
        const QJsonValue day = row.value(QLatin1String("d"));
        const auto f = factorValue(row);
        if (!day.isString() || !f)
            throw MarketError(QStringLiteral("港股复权因子无效"));
        double offset = 0;
        // Cash is required for the backward mode alone; other modes ignore "c" and keep the offset
        // at 0.
        if (mode == StockAdjustmentMode::backward) {
            const auto c = cash(row);
            if (!c)
                throw MarketError(QStringLiteral("港股复权现金因子无效"));
            offset = *c;
        }
        table.factors.append(Factor{day.toString(), 1 / *f, offset});
    }
    // Rows of one day keep their file order.
    std::stable_sort(table.factors.begin(), table.factors.end(),
                     [](const Factor &a, const Factor &b) { return a.day < b.day; });
    return table;
}

StockAdjustment StockAdjustment::backwardFromForward() const
{
    if (factors.isEmpty())
        return {};
    const double d0 = factors.first().divisor;
    const double o0 = factors.first().offset;
    StockAdjustment backward;
    backward.factors.reserve(factors.size());
    // Solves the forward formula so that the first row becomes divisor 1, offset 0. With a first
    // row of divisor 4, offset 1, a later row of divisor 2, offset 3 becomes divisor 0.5, offset
    // 8: a raw 10 shows as 28, which equals its forward price 8, less 1, times 4.
    for (const Factor &f : factors)
        backward.factors.append(Factor{f.day, f.divisor / d0, (f.offset - o0) * d0});
    return backward;
}

qsizetype StockAdjustment::position(QStringView stamp) const
{
    // A stamp may carry a time after the day; the first ten characters are the day.
    const QStringView key = stamp.left(10);
    const auto after = std::upper_bound(factors.begin(), factors.end(), key,
                                        [](QStringView k, const Factor &f) { return k.compare(f.day) < 0; });
    // upper_bound lands past every row of the same day, so the last of several such rows wins. A
    // stamp before the first day gets index 0 as well.
    return after == factors.begin() ? 0 : after - factors.begin() - 1;
}

StockAdjustment::Factor StockAdjustment::factor(QStringView stamp) const
{
    return factors.isEmpty() ? Factor{} : factors[position(stamp)];
}

QList<Candle> StockAdjustment::apply(QList<Candle> candles) const
{
    if (factors.isEmpty())
        return candles;
    // Candles come oldest first, so the factor of the previous candle mostly still holds.
    qsizetype at = 0;
    const auto holds = [this, &at](QStringView key) {
        return (at == 0 || key.compare(factors[at].day) >= 0)
               && (at + 1 == factors.size() || key.compare(factors[at + 1].day) < 0);
    };
    for (Candle &candle : candles) {
        const QStringView key = QStringView(candle.time).left(10);
        // A candle that skips a period or goes back in time is looked up afresh, so candle order
        // affects the speed and not the result.
        if (!holds(key))
            at = position(key);
        const Factor &f = factors[at];
        candle.open = adjusted(candle.open, f);
        candle.high = adjusted(candle.high, f);
        candle.low = adjusted(candle.low, f);
        candle.close = adjusted(candle.close, f);
    }
    return candles;
}

std::optional<PriceLimits> StockAdjustment::limits(const std::optional<PriceLimits> &limits, const QString &stamp) const
{
    if (!limits)
        return std::nullopt;
    const Factor f = factor(stamp);
    return PriceLimits{adjusted(limits->upper, f), adjusted(limits->lower, f)};
}
