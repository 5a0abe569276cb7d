/*
 * Lays the points of several sessions on one shared minute axis. The main constructor takes a
 * day's labels from the caller or from the market's schedule, adds labels found only in the data,
 * sorts them into trading order and gives each point its slot. For futures the schedule itself may
 * depend on the points, so the sessions are passed down to it. Labels stay text; minute() turns
 * them into numbers for ordering and range() turns numbers back into labels.
 */
#include "market/sessions/IntradayTimeline.h"

#include "market/sessions/FuturesSession.h"
#include "market/sessions/MainContractResolver.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr int minutesPerDay = 1440;
constexpr int nightStart = 1260; // 21:00

// A whole decimal number in ASCII digits with an optional sign, as far as 64 bits hold it.
std::optional<qint64> wholeNumber(QStringView piece)
{
    // toLongLong alone would accept surrounding spaces, so the digits are checked first. A lone
    // sign leaves no digits and fails.
    const QStringView digits = piece.startsWith(u'+') || piece.startsWith(u'-') ? piece.sliced(1) : piece;
    if (digits.isEmpty()
        || !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 number = piece.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// The day session of commodity futures, with the 10:15 break and the lunch break.
QStringList domesticDay()
{
    // 09:00 to 10:15, 10:30 to 11:30 and 13:30 to 15:00, both ends of each stretch included.
    return IntradayTimeline::range(540, 615) + IntradayTimeline::range(630, 690) + IntradayTimeline::range(810, 900);
}

// How late the night session of a product runs by the exchange's timetable.
int tableNightEnd(const QString &product)
{
    static const QSet<QString> halfPastTwo{"AU", "AG", "SC"};
    static const QSet<QString> one{"CU", "AL", "ZN", "PB", "NI", "SN", "SS", "BC", "AO"};
    // Ends are counted on past midnight: 1590 is 02:30 of the next morning, 1500 is 01:00 and 1380
    // is 23:00.
    if (halfPastTwo.contains(product))
        return 1590;
    if (one.contains(product))
        return 1500;
    return 1380;
}

QStringList domesticFutureMinutes(const Instrument &instrument, const QList<IntradaySeries> &sessions)
{
    const QString product = MainContractResolver::prefix(instrument.code()).toUpper();
    if (product == u"IF" || product == u"IH" || product == u"IC" || product == u"IM")
        return IntradayTimeline::range(570, 690) + IntradayTimeline::range(780, 900);
    // These products close at 15:15 (915), a quarter of an hour after the four index products
    // above.
    if (product == u"T" || product == u"TF" || product == u"TS" || product == u"TL")
        return IntradayTimeline::range(570, 690) + IntradayTimeline::range(780, 915);

    // One point in the night hours proves a night session and overrules the day-only list below.
    bool nightData = false;
    std::optional<int> latestNight;
    for (const IntradaySeries &session : sessions) {
        for (const IntradayPoint &point : session.points) {
            if (point.time >= u"21:00" || point.time < u"03:00")
                nightData = true;
            const std::optional<int> m = IntradayTimeline::minute(point.time);
            // Daytime minutes say nothing about the night's end, so just 21:00 onward and 00:00 to
            // 03:00 count.
            if (!m || (*m > 180 && *m < nightStart))
                continue;
            // After midnight a day is added so that later means larger: 01:15 is 75 and becomes
            // 1515, beyond 23:00 at 1380.
            const int order = *m >= nightStart ? *m : *m + minutesPerDay;
            latestNight = std::max(latestNight.value_or(order), order);
        }
    }
    if (!nightData && FuturesSession::isDayOnly(instrument, QString()))
        return domesticDay();
    // A night that ran past its timetable widens the axis rather than losing minutes.
    const int nightEnd = std::max(tableNightEnd(product), latestNight.value_or(0));
    // For CU the table says 1500; a last point at 01:05 has order 1505, so the night is drawn to
    // 01:05.
    return IntradayTimeline::range(nightStart, nightEnd) + domesticDay();
}

// An overseas day runs 24 hours from where the newest session began.
QStringList overseasMinutes(const QList<IntradaySeries> &sessions)
{
    // 07:00, used when the newest session has no points or its first time cannot be read.
    int start = 420;
    if (!sessions.isEmpty() && !sessions.constLast().points.isEmpty())
        start = IntradayTimeline::minute(sessions.constLast().points.constFirst().time).value_or(start);
    // Labels repeat every day; reducing first keeps start + 1439 inside int.
    start = (start % minutesPerDay + minutesPerDay) % minutesPerDay;
    return IntradayTimeline::range(start, start + minutesPerDay - 1);
}

} // namespace

// Stores parts that are already laid out; the slots must have been computed for these labels and
// days.
IntradayTimeline::IntradayTimeline(QList<Sample> placed, QStringList labels, QStringList sessionDays)
    : samples(std::move(placed)), minutes(std::move(labels)), days(std::move(sessionDays))
{
}

IntradayTimeline::IntradayTimeline(const Instrument &instrument, const QList<IntradaySeries> &sessions,
                                   const std::optional<QStringList> &scheduled)
{
    const QStringList base = scheduled ? *scheduled : scheduledMinutes(instrument, sessions);
    // An empty schedule, or one whose first label cannot be read, counts as starting at midnight.
    const int first = minute(base.isEmpty() ? QStringLiteral("00:00") : base.constFirst()).value_or(0);
    // A night or overseas day runs across midnight: what comes before its start belongs
    // after midnight.
    const bool wraps = instrument.overseas() || first >= nightStart;

    // Distinct labels in the order met, and the label of every point by its index there,
    // so each point is hashed once.
    QStringList labels;
    QHash<QString, int> labelIndex;
    labelIndex.reserve(base.size() + 8);
    const auto indexOf = [&](const QString &label) {
        if (const auto found = labelIndex.constFind(label); found != labelIndex.cend())
            return found.value();
        labelIndex.insert(label, int(labels.size()));
        labels.append(label);
        return int(labels.size() - 1);
    };
    // Scheduled labels go in first and so get the lowest indexes, which the stable sort relies on
    // below.
    for (const QString &label : base)
        indexOf(label);
    // Unscheduled minutes with data (an A-share 11:30, a trade after the close) still get a place.
    QList<int> pointLabels;
    for (const IntradaySeries &session : sessions)
        for (const IntradayPoint &point : session.points)
            pointLabels.append(indexOf(point.time));

    QList<std::pair<qint64, int>> ordered;
    ordered.reserve(labels.size());
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // A label that cannot be read sorts as minute 0, so its points still get a slot.
        qint64 order = minute(labels.at(i)).value_or(0);
        // With a 21:00 start (1260), 09:00 is 540 and sorts as 1980, after 01:00 at 1500.
        if (wraps && order < first)
            order += minutesPerDay;
        ordered.append({order, int(i)});
    }
    // Stable, so different texts for the same minute, such as "09:30" and "9:30", keep the order
    // in which they were met.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });

    // Maps a label's index in meeting order to its place on the sorted axis.
    QList<int> position(labels.size());
    minutes.reserve(labels.size());
    for (const auto &[order, label] : std::as_const(ordered)) {
        position[label] = int(minutes.size());
        minutes.append(labels.at(label));
    }

    const int perDay = int(minutes.size());
    samples.reserve(pointLabels.size());
    // Moves in step with the points: the loops below must visit sessions and points in the same
    // order as the ones that filled pointLabels.
    auto pointLabel = pointLabels.cbegin();
    for (qsizetype k = 0; k < sessions.size(); ++k) {
        const IntradaySeries &session = sessions.at(k);
        days.append(session.day);
        for (const IntradayPoint &point : session.points)
            samples.append({session.day, point, position.at(*pointLabel++) + int(k) * perDay});
    }
}

int IntradayTimeline::slotCount() const
{
    // Multiplied in 64 bits before the small counts 0, 1 and 2 are all turned into 2.
    const qint64 count = qint64(minutes.size()) * days.size();
    return count < 3 ? 2 : int(count);
}

const QStringList &IntradayTimeline::minuteLabels()
{
    static const QStringList labels = [] {
        QStringList list;
        list.reserve(minutesPerDay);
        for (int m = 0; m < minutesPerDay; ++m)
            list.append(QString::asprintf("%02d:%02d", m / 60, m % 60));
        return list;
    }();
    return labels;
}

const QStringList &IntradayTimeline::stockMinutes()
{
    static const QStringList list = range(570, 689) + range(780, 900);
    return list;
}

std::optional<int> IntradayTimeline::minute(QStringView text)
{
    QList<qint64> numbers;
    // Empty pieces and pieces that are not whole numbers are dropped before counting, so "09:30:x"
    // still reads as 570.
    for (QStringView piece : text.split(u':', Qt::SkipEmptyParts)) {
        if (const std::optional<qint64> number = wholeNumber(piece))
            numbers.append(*number);
    }
    if (numbers.size() != 2)
        return std::nullopt;
    // Absurd texts must not overflow; their result is simply none.
    qint64 result = 0;
    if (__builtin_mul_overflow(numbers.at(0), qint64(60), &result)
        || __builtin_add_overflow(result, numbers.at(1), &result)
        || result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(result);
}

QStringList IntradayTimeline::range(int start, int end)
{
    QStringList labels;
    if (end < start)
        return labels;
    const QStringList &table = minuteLabels();
    labels.reserve(qsizetype(end) - start + 1);
    // The 64-bit counter can step past the largest int, so the loop ends even for that end value.
    // The double remainder brings negative minutes into the table: -1 becomes 1439, "23:59".
    for (qint64 m = start; m <= end; ++m)
        labels.append(table.at((m % minutesPerDay + minutesPerDay) % minutesPerDay));
    return labels;
}

QStringList IntradayTimeline::scheduledMinutes(const Instrument &instrument, const QList<IntradaySeries> &sessions)
{
    // The Hong Kong day is 09:30 to 11:59 and 13:00 to 16:10; the US day below is 09:30 to 16:00.
    if (instrument.hkStock())
        return range(570, 719) + range(780, 970);
    if (instrument.usMarket())
        return range(570, 960);
    if (!instrument.future())
        return stockMinutes();
    // Asked after future(), so what reaches this line is a future; the remaining ones are
    // domestic.
    if (instrument.overseas())
        return overseasMinutes(sessions);
    return domesticFutureMinutes(instrument, sessions);
}
