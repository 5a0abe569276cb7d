/*
 * Loads an instrument's candle history and turns the answer into checked candles in time order.
 * `candles` asks `chartSource`, which picks the source by symbol: the Yahoo index and Hong Kong
 * stocks have loaders of their own, and the rest go through `load`, which requests an address and
 * gives the text to `parseCandles`. Failures travel as exceptions, and `chartSource` uses them to
 * move from the long share history to the shorter one.
 */
#include "sources/candles/OrvelCandles.h"

#include "market/quotes/MarketError.h"
#include "market/series/WeeklyCandles.h"
#include "sources/candles/KLineAnswer.h"
#include "sources/foreign/HKStocks.h"
#include "sources/foreign/OrvelUSIndex.h"
#include "sources/gate/OrvelHosts.h"
#include "sources/gate/OrvelRequest.h"
#include "sources/yahoo/YahooIndex.h"

#include <QHash>
#include <algorithm>

namespace Orvel {

namespace {

bool isMinute(Period period)
{
    return period == Period::five || period == Period::fifteen || period == Period::hour;
}

QString scale(Period period)
{
    return QString::number(Periods::scale(period));
}

// The long A-share history; its failures only send the caller to `candleURL`.
QString longShareHistoryURL(const Instrument &instrument, Period period)
{
    requireAddressSafe(instrument.symbol);
    return OrvelHosts::kline() + QStringLiteral("/quotes_service/api/json_v2.php/CN_MarketData.getKLineData?symbol=")
           + instrument.symbol + QStringLiteral("&scale=") + scale(period) + QStringLiteral("&ma=no&datalen=100000");
}

QCoro::Task<QList<Candle>> load(QString address, CancelToken token)
{
    const QByteArray body = co_await request(std::move(address), token);
    co_return parseCandles(text(body));
}

} // namespace

QString candleURL(const Instrument &instrument, Period period)
{
    const QString &symbol = instrument.symbol;
    // The symbol is joined into addresses unescaped, so it is checked before one is built.
    requireAddressSafe(symbol);
    const QString code = instrument.code();
    const bool minute = isMinute(period);

    if (symbol.startsWith(u"gb_")) {
        if (minute)
            return usIndexURL(instrument, QStringLiteral("US_MinKService.getMinK"), QStringLiteral("&type=") + scale(period));
        return usIndexURL(instrument, QStringLiteral("US_MinKService.getDailyK"), QString());
    }
    if (symbol.startsWith(u"hf_")) {
        // Minute and day bars of overseas futures come from different hosts, and the day address
        // names no period.
        if (minute)
            return OrvelHosts::overseasMinute()
                   + QStringLiteral("/ft/api/jsonp.php/var%20_market=/GlobalService.getMink?symbol=") + code
                   + QStringLiteral("&type=") + scale(period);
        return OrvelHosts::futuresData()
               + QStringLiteral("/futures/api/jsonp.php/var%20_market/GlobalFuturesService.getGlobalFuturesDailyKLine?symbol=")
               + code;
    }
    if (symbol.startsWith(u"nf_")) {
        const QString method = minute ? QStringLiteral("getFewMinLine") : QStringLiteral("getDailyKLine");
        // Here the scale is sent for day bars as well.
        return OrvelHosts::futuresData()
               + QStringLiteral("/futures/api/jsonp.php/var%20_market/InnerFuturesNewService.") + method + QStringLiteral("?symbol=") + code + QStringLiteral("&type=") + scale(period);
    }
    // Symbols with none of the prefixes above are asked for as A-shares. The 1023 bars are far
    // fewer than the long history asks for: at 48 five-minute bars a trading day they cover about
    // 21 days.
    return OrvelHosts::mobileQuote()
           + QStringLiteral("/cn/api/jsonp.php/var%20_market/CN_MarketDataService.getKLineData?symbol=") + symbol
           + QStringLiteral("&scale=") + scale(period) + QStringLiteral("&ma=no&datalen=1023");
}

QCoro::Task<QList<Candle>> chartSource(Instrument instrument, Period period, CancelToken token)
{
    // The reference points into the coroutine's own copy of the instrument, so it stays valid
    // across the awaits.
    const QString &symbol = instrument.symbol;
    if (symbol == YahooIndex::symbol())
        co_return co_await YahooIndex::candles(period, token);
    if (symbol.startsWith(u"rt_hk") || symbol.startsWith(u"hk"))
        co_return co_await HKStocks::candles(instrument, period, token);

    // `candleURL` is asked for day bars on a week chart; `candles` makes the weeks at the end.
    const Period asked = period == Period::week ? Period::day : period;
    if (symbol.startsWith(u"nf_") || symbol.startsWith(u"hf_") || symbol.startsWith(u"gb_"))
        co_return co_await load(candleURL(instrument, asked), token);

    // Whatever stops the long history, the shorter service may still answer; only
    // cancellation ends the load.
    try {
        // `load` also throws when no row of the answer is valid, so an empty long history leads to
        // the shorter service too.
        co_return co_await load(longShareHistoryURL(instrument, period), token);
    } catch (const Cancelled &) {
        // Must stand before the catch-all, which would swallow the cancellation and start a second
        // request.
        throw;
    } catch (...) {
    }
    // Placed after the handlers because C++ allows no `co_await` inside one.
    co_return co_await load(candleURL(instrument, asked), token);
}

QCoro::Task<QList<Candle>> candles(Instrument instrument, Period period, CancelToken token)
{
    const bool week = period == Period::week;
    QList<Candle> result = co_await chartSource(std::move(instrument), period, std::move(token));
    // Weeks are folded in this one place, whichever source answered.
    co_return week ? WeeklyCandles::aggregate(result) : result;
}

QList<Candle> parseCandles(const QString &answer)
{
    QList<Candle> kept;
    QHash<QString, qsizetype> positions;
    for (const QJsonObject &row : KLineAnswer::rows(answer, QStringLiteral("K 线数据暂不可用"))) {
        const auto time = KLineAnswer::day(row);
        const auto open = KLineAnswer::number(row, {QLatin1StringView("open"), QLatin1StringView("o")});
        const auto high = KLineAnswer::number(row, {QLatin1StringView("high"), QLatin1StringView("h")});
        const auto low = KLineAnswer::number(row, {QLatin1StringView("low"), QLatin1StringView("l")});
        const auto close = KLineAnswer::number(row, {QLatin1StringView("close"), QLatin1StringView("c")});
        // A row without a readable time or price is skipped alone; the other rows still count.
        if (!time || !open || !high || !low || !close)
            continue;
        // The range must enclose open and close: open 10, close 12 and high 11 is dropped.
        if (!(*open > 0 && *close > 0 && *low > 0 && *high >= std::max(*open, *close)
              && *low <= std::min(*open, *close)))
            continue;
        const auto volume = KLineAnswer::number(row, {QLatin1StringView("volume"), QLatin1StringView("v")});
        // A missing volume does not cost the bar; it becomes 0.
        Candle candle{*time, *open, *high, *low, *close, volume.value_or(0), std::nullopt};
        // For a repeated time the later row wins and takes the earlier one's place. The stored
        // positions hold because rows are only appended until the sort below.
        if (const auto it = positions.constFind(*time); it != positions.constEnd()) {
            kept[*it] = std::move(candle);
        } else {
            positions.insert(*time, kept.size());
            kept.append(std::move(candle));
        }
    }
    // Callers get at least one candle or an exception, never an empty list.
    if (kept.isEmpty())
        throw MarketError(QStringLiteral("暂无有效 K 线"));
    // Times compare as text, which is time order as long as the stamps share one form.
    std::stable_sort(kept.begin(), kept.end(), [](const Candle &a, const Candle &b) { return a.time < b.time; });
    return kept;
}

} // namespace Orvel
