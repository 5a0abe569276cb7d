/*
 * Loads one instrument's minutes of the day and turns the answer into an IntradaySeries. intraday
 * picks the feed by market: some instruments have their own source, the others get a minute-line
 * address whose answer goes to parseIntraday. The parser picks a row reader by the shape of the
 * JSON, and each reader hands its rows unchecked to one Minutes collector, which alone decides
 * what counts as a point. Array rows bring their own day, while object rows are dated by the quote
 * day passed in. A result without a day or without points is an error.
 */
#include "sources/intraday/OrvelIntraday.h"

#include "market/quotes/MarketError.h"
#include "platform/StrictNumber.h"
#include "sources/foreign/HKStocks.h"
#include "sources/foreign/OrvelUSIndex.h"
#include "sources/gate/OrvelHosts.h"
#include "sources/gate/OrvelRequest.h"
#include "sources/gate/WrappedJson.h"
#include "sources/quotes/OrvelQuoteList.h"
#include "sources/yahoo/YahooIndex.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

namespace Orvel {

namespace {

[[noreturn]] void noValidMinutes()
{
    throw MarketError(QStringLiteral("暂无有效分时数据"));
}

// Today of a list of days, oldest first.
IntradaySeries latestDay(const QList<IntradaySeries> &days)
{
    // last() needs a non-empty list, so an empty one ends here with the error of an answer without
    // points.
    if (days.isEmpty())
        noValidMinutes();
    return days.last();
}

// The fields of one row before they are checked.
struct Candidate
{
    QJsonValue time;
    QJsonValue price;
    QJsonValue average;
    QJsonValue volume;
};

// Zero counts as absent: as a price it drops the whole row, as an average it only leaves that
// field empty.
std::optional<double> positive(const QJsonValue &value)
{
    const std::optional<double> n = StrictNumber::fromJson(value);
    return n && *n > 0 ? n : std::nullopt;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// "HH:mm" from 00:00 to 23:59 and nothing else.
bool isClockMinute(QStringView t)
{
    if (t.size() != 5 || t[2] != u':' || !isDigit(t[0]) || !isDigit(t[1]) || !isDigit(t[3]) || !isDigit(t[4]))
        return false;
    // A leading 2 allows hours up to 23: "23:59" passes, "24:00" fails on its second digit and
    // "09:60" on the tens of its minutes.
    return (t[0] < u'2' || (t[0] == u'2' && t[1] <= u'3')) && t[3] <= u'5';
}

// "yyyy-MM-dd" by shape; the service's own day text.
bool isDayText(QStringView t)
{
    if (t.size() != 10 || t[4] != u'-' || t[7] != u'-')
        return false;
    for (qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isDigit(t[i]))
            return false;
    return true;
}

template <typename Test>
bool allElements(const QJsonArray &array, Test test)
{
    return std::all_of(array.begin(), array.end(), [&](const QJsonValue &v) { return test(v); });
}

bool isArrayOfArrays(const QJsonValue &value)
{
    // True for an empty array as well; readArrayRows then finds no day in it and parseIntraday
    // throws.
    return value.isArray() && allElements(value.toArray(), [](const QJsonValue &v) { return v.isArray(); });
}

// Points in answer order, one per minute: a repeated minute replaces the earlier point
// where it stands.
class Minutes
{
public:
    void add(const Candidate &row)
    {
        if (!row.time.isString())
            return;
        // Cutting off seconds puts "09:31:05" and "09:31:40" on the same minute, where the later
        // row wins.
        const QString time = row.time.toString().left(5);
        if (!isClockMinute(time))
            return;
        const std::optional<double> price = positive(row.price);
        if (!price)
            return;
        // Volume is optional: a negative one is cleared and the point stays, while 0 is kept as a
        // real value.
        std::optional<double> volume = StrictNumber::fromJson(row.volume);
        if (volume && *volume < 0)
            volume.reset();

        const auto found = m_index.constFind(time);
        // A new minute takes the next free position and a known one keeps its own, so ids equal
        // positions. After 09:30 and 09:31, a second 09:30 gets id 0 again and overwrites
        // m_points[0].
        const qsizetype id = found == m_index.cend() ? m_points.size() : *found;
        IntradayPoint point{int(id), time, *price, positive(row.average), volume};
        if (found == m_index.cend()) {
            m_index.insert(time, id);
            m_points.append(std::move(point));
        } else {
            m_points[id] = std::move(point);
        }
    }

    const QList<IntradayPoint> &points() const { return m_points; }

private:
    QList<IntradayPoint> m_points;
    // Position of each minute in m_points; it stays right because points are only appended or
    // overwritten, never removed.
    QHash<QString, qsizetype> m_index;
};

// A domestic future's rows: time, price, average, volume; the day in element 6 of the first row.
void readArrayRows(const QJsonArray &rows, QString &day, Minutes &minutes)
{
    const QJsonArray first = rows.isEmpty() ? QJsonArray() : rows.first().toArray();
    day = first.size() >= 7 && first.at(6).isString() ? first.at(6).toString() : QString();
    for (const QJsonValue &element : rows) {
        const QJsonArray row = element.toArray();
        if (row.size() >= 4)
            minutes.add({row.at(0), row.at(1), row.at(2), row.at(3)});
    }
}

// An overseas future's "minLine_1d": the first row carries four leading fields, the day first.
void readOverseasRows(const QJsonArray &rows, QString &day, Minutes &minutes)
{
    const QJsonArray first = rows.isEmpty() ? QJsonArray() : rows.first().toArray();
    day = !first.isEmpty() && first.at(0).isString() ? first.at(0).toString() : QString();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonArray row = rows.at(i).toArray();
        // The four leading fields shift every column of the first row: time, price and average are
        // elements 4, 5 and 8 there, but 0, 1 and 4 in later rows. The first row thus needs at
        // least nine elements, the others five.
        const qsizetype s = i == 0 ? 4 : 0;
        if (row.size() > s + 4)
            minutes.add({row.at(s), row.at(s + 1), row.at(s + 4), QJsonValue()});
    }
}

// One element that is not an object rejects the whole list, whereas an object with a bad time or
// price loses only its own row.
void readObjectRows(const QJsonValue &data, Minutes &minutes)
{
    if (!data.isArray() || !allElements(data.toArray(), [](const QJsonValue &v) { return v.isObject(); }))
        return;
    for (const QJsonValue &element : data.toArray()) {
        const QJsonObject row = element.toObject();
        minutes.add({row.value(QLatin1String("m")), row.value(QLatin1String("p")), row.value(QLatin1String("avg_p")),
                     row.value(QLatin1String("v"))});
    }
}

// The primary service's minute line of a future or a domestic security.
QString minuteLineURL(const Instrument &instrument)
{
    requireAddressSafe(instrument.symbol);
    if (instrument.overseas())
        return OrvelHosts::futuresData()
               + QStringLiteral("/futures/api/openapi.php/GlobalFuturesService.getGlobalFuturesMinLine?symbol=")
               + instrument.code() + QStringLiteral("&callback=var%20_market=");
    // Only domestic futures get here, because overseas ones have already returned; the order of
    // the two tests matters.
    if (instrument.future())
        return OrvelHosts::futuresData()
               + QStringLiteral("/futures/api/jsonp.php/var%20_market=/InnerFuturesNewService.getMinLine?symbol=")
               + instrument.code();
    return OrvelHosts::mobileQuote() + QStringLiteral("/cn/api/openapi.php/CN_MinlineService.getMinlineData?symbol=")
           + instrument.symbol;
}

} // namespace

// futuresDays also sends each single day of a history answer through here, so a change to the
// accepted shapes affects both.
IntradaySeries parseIntraday(const QString &answer, const Instrument &instrument,
                             const std::optional<QString> &quoteDay)
{
    const bool domestic = instrument.future() && !instrument.overseas();
    const QJsonValue root = WrappedJson::read(answer, domestic ? u'[' : u'{', domestic ? u']' : u'}',
                                              QStringLiteral("分时数据暂不可用"));

    QString day = quoteDay.value_or(QString());
    Minutes minutes;
    if (isArrayOfArrays(root)) {
        readArrayRows(root.toArray(), day, minutes);
    } else if (const QJsonValue result = root.toObject().value(QLatin1String("result")); result.isObject()) {
        const QJsonObject r = result.toObject();
        const QJsonValue lines = r.value(QLatin1String("data")).toObject().value(QLatin1String("minLine_1d"));
        // When "data" is an object without proper rows, readObjectRows adds nothing and the check
        // below throws.
        if (instrument.overseas() && r.value(QLatin1String("data")).isObject() && isArrayOfArrays(lines))
            readOverseasRows(lines.toArray(), day, minutes);
        else
            readObjectRows(r.value(QLatin1String("data")), minutes);
    }

    // An A-share whose quote was not found arrives with an empty day and fails here even when its
    // points are good.
    if (!isDayText(day) || minutes.points().isEmpty())
        noValidMinutes();
    return IntradaySeries{day, minutes.points()};
}

// The parameters are values because the coroutine may still run after the caller's arguments are
// gone.
QCoro::Task<IntradaySeries> intraday(Instrument instrument, std::optional<QString> quoteDay, CancelToken token)
{
    if (instrument.supplementalIndex())
        co_return latestDay(co_await YahooIndex::intraday(token));
    if (instrument.hkStock())
        co_return co_await HKStocks::intraday(instrument, token);
    if (instrument.usMarket())
        co_return latestDay(co_await usIntraday(instrument, token));

    // Built before the quote request, so a symbol that is not address-safe fails before anything
    // is sent.
    const QString address = minuteLineURL(instrument);
    // Only the A-share answer lacks a day; the latest quote's day dates it.
    if (!quoteDay && !instrument.future()) {
        // The function needs its namespace here, since the variable being declared already hides
        // the name. If this request throws, the minute line is never asked for.
        const QHash<QString, Quote> quotes = co_await Orvel::quotes(QStringList(instrument.symbol), token);
        if (const auto found = quotes.constFind(instrument.symbol); found != quotes.cend())
            quoteDay = found->stamp.left(10);
    }
    const QByteArray body = co_await request(address, token);
    co_return parseIntraday(text(body), instrument, quoteDay);
}

} // namespace Orvel
