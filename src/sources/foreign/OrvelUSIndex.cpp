/*
 * Builds addresses for the US-market service and parses its quoted minute text. The payload is
 * split at blanks into day blocks, each block at semicolons into records and each record at commas
 * into fields. A bad record or block is skipped, and an answer fails only when it has no quoted
 * payload or no valid point. The pieces are views into the answer, which must outlive the parsing;
 * dates and times are copied before they are stored.
 */
#include "sources/foreign/OrvelUSIndex.h"

#include "market/quotes/MarketError.h"
#include "platform/FixedDate.h"
#include "platform/StrictNumber.h"
#include "sources/gate/OrvelHosts.h"
#include "sources/gate/OrvelRequest.h"

#include <QRegularExpression>
#include <algorithm>

namespace Orvel {

namespace {

// Runs of blanks act as one separator and give no empty pieces; start is -1 while outside a piece.
QList<QStringView> blankSeparated(QStringView text)
{
    QList<QStringView> pieces;
    qsizetype start = -1;
    // Runs one step past the end, where the end counts as a blank, so a last piece without a
    // trailing blank is still closed. The size test must come first, as it keeps text[i] in range.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool blank = i == text.size() || text[i].isSpace();
        if (blank && start >= 0) {
            pieces.append(text.sliced(start, i - start));
            start = -1;
        } else if (!blank && start < 0) {
            start = i;
        }
    }
    return pieces;
}

QList<IntradayPoint> blockPoints(QStringView records, bool stock)
{
    QList<IntradayPoint> points;
    for (QStringView record : records.split(u';', Qt::SkipEmptyParts)) {
        // Empty fields are kept so that positions hold: 0 is the time, 1 the volume, 2 the average
        // and 3 the price.
        const QList<QStringView> fields = record.split(u',');
        if (fields.size() < 4)
            continue;
        const auto price = StrictNumber::parse(fields[3]);
        if (!price || !(*price > 0))
            continue;
        // A field shorter than five characters is taken whole, as first() must not be asked for
        // more than there is; the clock check then rejects it.
        const QString time = fields[0].first(std::min<qsizetype>(5, fields[0].size())).toString();
        // Exactly "HH:mm", the label the minute axis places: "09:3:" never passes as 09:30.
        if (time < u"09:30" || time > u"16:00" || !FixedDate::parseClock(time))
            continue;
        std::optional<double> average;
        if (stock) {
            average = StrictNumber::parse(fields[2]);
            if (average && !(*average > 0))
                average.reset();
        }
        auto volume = StrictNumber::parse(fields[1]);
        if (volume && *volume < 0)
            volume.reset();
        // Ids are positions among the accepted points of this block, so skipped records leave no
        // gap and each day starts again at 0.
        points.append(IntradayPoint{int(points.size()), time, *price, average, volume});
    }
    return points;
}

} // namespace

QString usIndexURL(const Instrument &instrument, const QString &method, const QString &parameters)
{
    requireAddressSafe(instrument.symbol);
    return OrvelHosts::stock() + QStringLiteral("/usstock/api/jsonp.php/var%20_market=/") + method
           + QStringLiteral("?symbol=") + (instrument.usIndex() ? QStringLiteral(".") : QString()) + instrument.code()
           + parameters;
}

QList<IntradaySeries> parseUSIndexIntraday(const QString &answer, const std::optional<QString> &day, bool stock)
{
    const qsizetype first = answer.indexOf(u'"');
    const qsizetype last = answer.lastIndexOf(u'"');
    if (first < 0 || last <= first)
        throw MarketError(QStringLiteral("美股市场分时暂不可用"));
    const QStringView payload = QStringView(answer).sliced(first + 1, last - first - 1).trimmed();

    static const QRegularExpression datedBlock(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2},"));
    static const QRegularExpression wholeDate(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    QList<IntradaySeries> series;
    for (QStringView block : blankSeparated(payload)) {
        QString date;
        QStringView records;
        // The match guarantees ten date characters and a comma, so the records begin at offset 11,
        // possibly empty.
        if (datedBlock.match(block).hasMatch()) {
            date = block.first(10).toString();
            records = block.sliced(11);
        } else if (day) {
            date = *day;
            records = block;
        } else {
            continue;
        }
        // A date cut from a block already has this shape; the test matters for the caller's day.
        if (!wholeDate.match(date).hasMatch())
            continue;
        QList<IntradayPoint> points = blockPoints(records, stock);
        if (!points.isEmpty())
            series.append(IntradaySeries{date, std::move(points)});
    }
    if (series.isEmpty())
        throw MarketError(QStringLiteral("暂无有效美股市场分时"));
    std::stable_sort(series.begin(), series.end(),
                     [](const IntradaySeries &a, const IntradaySeries &b) { return a.day < b.day; });
    return series;
}

QCoro::Task<QList<IntradaySeries>> usIntraday(Instrument instrument, CancelToken token)
{
    const QString address = usIndexURL(instrument, QStringLiteral("US_MinlineNService.getMinline"),
                                       QStringLiteral("&day=5"));
    const QByteArray body = co_await request(address, token);
    // No fallback day is given, so undated blocks are skipped here.
    co_return parseUSIndexIntraday(text(body), std::nullopt, instrument.usStock());
}

} // namespace Orvel
