/*
 * Sends chart loads through three in-flight tables, one per kind of result. Each entry point
 * builds a key and hands the table a loader, which runs only when no load with that key can be
 * joined. The loader works with the table's own token, and the caller's token governs only that
 * caller's wait. `supplementIfNeeded` has no table of its own and shares minute loads through
 * `minuteOHLC`.
 */
#include "sources/chartdata/ChartRequests.h"

#include "platform/InFlightRequests.h"
#include "sources/candles/MinuteCandleRepair.h"
#include "sources/candles/OrvelCandles.h"
#include "sources/chartdata/ContractHistory.h"
#include "sources/gate/OrvelHosts.h"
#include "sources/gate/OrvelRequest.h"
#include "sources/intraday/OrvelIntraday.h"

namespace ChartRequests {

namespace {

// Created once and never destroyed: they live for the whole process.
InFlightRequests<ContractHistoryData> &histories()
{
    static auto *table = new InFlightRequests<ContractHistoryData>;
    return *table;
}

InFlightRequests<IntradaySeries> &intradays()
{
    static auto *table = new InFlightRequests<IntradaySeries>;
    return *table;
}

InFlightRequests<QList<Candle>> &minuteSources()
{
    static auto *table = new InFlightRequests<QList<Candle>>;
    return *table;
}

QCoro::Task<QList<Candle>> loadMinuteCandles(Instrument instrument, CancelToken token)
{
    // This must come before the address is built, because the code goes into it without escaping.
    Orvel::requireAddressSafe(instrument.symbol);
    const QString address = OrvelHosts::futuresData()
                            + QStringLiteral("/futures/api/jsonp.php/var%20_market/InnerFuturesNewService.getFewMinLine?symbol=")
                            + instrument.code() + QStringLiteral("&type=1");
    const QByteArray body = co_await Orvel::request(address, token);
    co_return Orvel::parseCandles(Orvel::text(body));
}

} // namespace

QCoro::Task<ContractHistoryData> history(Instrument instrument, Period period, StockAdjustmentMode adjustmentMode,
                                         CancelToken token)
{
    // The key must name every input the loader uses. If one were left out, a chart could join a
    // load made for other settings and be given its result.
    const QString key = instrument.symbol + u':' + Periods::rawValue(period) + u':'
                        + StockAdjustmentModes::rawValue(adjustmentMode);
    // The loader captures copies, since the load can outlast the caller that started it.
    return histories().value(
        key,
        [instrument, period, adjustmentMode](CancelToken flight) {
            return ContractHistory::load(instrument, period, adjustmentMode, flight);
        },
        std::move(token));
}

QCoro::Task<IntradaySeries> intraday(Instrument instrument, std::optional<QString> quoteDay, CancelToken token)
{
    const QString key = instrument.symbol + u':' + quoteDay.value_or(QString());
    return intradays().value(
        key, [instrument, quoteDay](CancelToken flight) { return Orvel::intraday(instrument, quoteDay, flight); },
        std::move(token));
}

QCoro::Task<QList<Candle>> minuteOHLC(Instrument instrument, CancelToken token)
{
    const QString key = instrument.symbol;
    return minuteSources().value(
        key, [instrument](CancelToken flight) { return loadMinuteCandles(instrument, flight); }, std::move(token));
}

QCoro::Task<ContractHistoryData> supplementIfNeeded(ContractHistoryData data, Instrument instrument, Period period,
                                                    std::optional<Quote> quote, CancelToken token)
{
    // The order matters: `quote` is tested before it is read. A quote for another symbol says
    // nothing about this history's newest bar.
    if (!instrument.symbol.startsWith(u"nf_") || !quote || quote->symbol != instrument.symbol
        || !MinuteCandleRepair::needsSupplement(data.current, quote->chartStamp(), period))
        co_return data;
    try {
        // The token is passed as a copy because the handler below still needs it.
        data.minuteCandles = co_await minuteOHLC(instrument, token);
    } catch (...) {
        // The chart then shows the unrepaired bars; only a caller that has gone stops here.
        token.throwIfCancelled();
        // Drops minute candles that may have come in with `data`, so a failed load leaves none.
        data.minuteCandles.clear();
    }
    co_return data;
}

void invalidate()
{
    histories().invalidate();
    intradays().invalidate();
    minuteSources().invalidate();
}

int activeCount()
{
    // Charts that share a load count once.
    return histories().activeCount() + intradays().activeCount() + minuteSources().activeCount();
}

} // namespace ChartRequests
