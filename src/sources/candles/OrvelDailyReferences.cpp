/*
 * Fetches an instrument's day K-line and reduces its rows to days with a close and a settlement.
 * Fetching only builds the address and passes the body on, so parsing works on text alone.
 */
#include "sources/candles/OrvelDailyReferences.h"

#include "sources/candles/KLineAnswer.h"
#include "sources/candles/OrvelCandles.h"
#include "sources/gate/OrvelRequest.h"

namespace Orvel {

namespace {

bool isDay(QStringView text)
{
    // Only the shape is tested: "2024-01-05" passes, while "2024-1-05" has 9 characters and fails
    // before any position is looked at.
    static constexpr qsizetype dashes[] = {4, 7};
    if (text.size() != 10)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool dash = i == dashes[0] || i == dashes[1];
        if (dash ? text[i] != u'-' : (text[i] < u'0' || text[i] > u'9'))
            return false;
    }
    return true;
}

} // namespace

QCoro::Task<QList<DailyReference>> dailyReferences(Instrument instrument, CancelToken token)
{
    const QByteArray body = co_await request(candleURL(instrument, Period::day), token);
    co_return parseDailyReferences(text(body));
}

QList<DailyReference> parseDailyReferences(const QString &answer)
{
    QList<DailyReference> references;
    for (const QJsonObject &row : KLineAnswer::rows(answer, QStringLiteral("昨收数据暂不可用"))) {
        const auto day = KLineAnswer::day(row);
        if (!day || !isDay(*day))
            continue;
        // The row is added whatever its figures are, so a day can stand in the list without
        // either.
        references.append({*day, KLineAnswer::positive(row, {QLatin1StringView("close"), QLatin1StringView("c")}),
                           KLineAnswer::positive(row, {QLatin1StringView("settlement"), QLatin1StringView("s")})});
    }
    return references;
}

} // namespace Orvel
