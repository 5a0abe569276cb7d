/*
 * Loads a chart's history and, for day and week charts of futures delivery contracts, puts the
 * same month's contracts of earlier years in front of it. `load` fetches the current contract,
 * then walks back year by year: `previous` names the contract and `prepend` keeps what is older
 * than the bars already held. Prices are joined as they are, and the note tells what was joined
 * and why the walk stopped. Stocks with an adjustment mode take a separate path and are never
 * stitched.
 */
#include "sources/chartdata/ContractHistory.h"

#include "market/sessions/MainContractResolver.h"
#include "sources/adjustment/StockAdjustmentSource.h"
#include "sources/candles/OrvelCandles.h"
#include "sources/gate/OrvelRequestFailure.h"

#include <QStringList>
#include <map>

namespace ContractHistory {

namespace {

bool isDeliveryContract(const Instrument &instrument)
{
    return instrument.symbol.startsWith(u"nf_") && MainContractResolver::isDeliveryCode(instrument.code());
}

} // namespace

bool supports(Period period)
{
    return period == Period::day || period == Period::week;
}

std::optional<Instrument> previous(const Instrument &instrument, int years, QStringView asOfDay)
{
    if (years <= 0 || !isDeliveryContract(instrument))
        return std::nullopt;
    const QString code = instrument.code();
    const std::optional<int> month = MainContractResolver::deliveryMonth(code, asOfDay);
    if (!month)
        return std::nullopt;
    // The month is a number such as 202612: divided by 100 it gives the year, and the remainder is
    // the month. The limit of 1999 also guarantees that the walk in `load` ends.
    const int year = *month / 100 - years;
    if (year <= 1999)
        return std::nullopt;
    const QString prefix = MainContractResolver::prefix(code);
    // The earlier code keeps the digit count of the given one. With three digits SR605 in 2026
    // becomes SR505 one year back; with four, AU2612 becomes AU2512.
    const QString yearText =
        code.size() - prefix.size() == 3 ? QString::number(year % 10) : QString::asprintf("%02d", year % 100);
    const QString earlier = prefix + yearText + QString::asprintf("%02d", *month % 100);
    return Instrument{QStringLiteral("nf_") + earlier, earlier};
}

QList<Candle> tagged(QList<Candle> candles, const QString &symbol)
{
    for (Candle &candle : candles)
        candle.sourceSymbol = symbol;
    return candles;
}

QList<Candle> prepend(const QList<Candle> &candles, const QString &symbol, const QList<Candle> &before)
{
    if (before.isEmpty())
        return {};
    // Times are compared as text, so both lists must write them in the same sortable form. Only
    // strictly earlier bars stay: if the held bars start on 2026-03-02, a bar of that day is
    // dropped and one of 2026-02-27 is kept.
    const QString &cut = before.constFirst().time;
    // The map sorts the bars and keeps one per time, the last one given.
    std::map<QString, Candle> kept;
    for (const Candle &candle : candles)
        if (candle.time < cut)
            kept.insert_or_assign(candle.time, candle);
    QList<Candle> result;
    result.reserve(qsizetype(kept.size()));
    for (auto &entry : kept)
        result.append(std::move(entry.second));
    return tagged(std::move(result), symbol);
}

QCoro::Task<ContractHistoryData> load(Instrument instrument, Period period, StockAdjustmentMode adjustmentMode,
                                      CandleSource source, QString asOfDay, CancelToken token)
{
    QList<Candle> candles = co_await source(instrument, period, token);
    // Checked after each wait, so a source that finishes despite cancellation does not lead to
    // further work.
    token.throwIfCancelled();

    ContractHistoryData history;
    if (instrument.usesStockAdjustment() && adjustmentMode != StockAdjustmentMode::none) {
        history.adjustment = co_await StockAdjustmentSource::load(instrument, adjustmentMode, token);
        token.throwIfCancelled();
        history.current = std::move(candles);
        co_return history;
    }
    if (!supports(period) || !isDeliveryContract(instrument)) {
        history.current = std::move(candles);
        co_return history;
    }

    history.current = tagged(std::move(candles), instrument.symbol);
    QStringList stitched;
    std::optional<QString> tail;
    // There is no fixed number of years. The walk ends when no earlier contract can be named, a
    // fetch fails, or a contract adds nothing older.
    for (int years = 1;; ++years) {
        const std::optional<Instrument> earlier = previous(instrument, years, asOfDay);
        if (!earlier)
            break;
        token.throwIfCancelled();
        const QString code = earlier->code();
        QList<Candle> fetched;
        bool failed = false;
        // Weeks are folded at display time, so earlier contracts are always asked for days.
        try {
            fetched = co_await source(*earlier, Period::day, token);
        } catch (const Cancelled &) {
            // These two kinds of failure end the whole load. Any other keeps what has been
            // stitched so far and is only mentioned in the note.
            throw;
        } catch (const OrvelRequestFailure &) {
            throw;
        } catch (...) {
            failed = true;
        }
        // A source that failed after the caller left still ends in cancellation.
        token.throwIfCancelled();
        if (failed) {
            tail = code + QStringLiteral(" 历史暂不可用");
            break;
        }
        // Only the first held candle matters: everything before it is earlier.
        const QList<Candle> &front = history.older.isEmpty() ? history.current : history.older;
        QList<Candle> added = prepend(fetched, earlier->symbol, front);
        if (added.isEmpty()) {
            tail = code + QStringLiteral(" 无更早数据");
            break;
        }
        // The new bars are the oldest, so the held ones go behind them and `older` stays in
        // ascending order. `front` may refer to `older` and must not be used after this.
        added.append(history.older);
        history.older = std::move(added);
        stitched.append(code);
    }

    const QString head = stitched.isEmpty()
                             ? QStringLiteral("尚无可拼接历史")
                             : QStringLiteral("已拼接 ") + stitched.join(QStringLiteral(" / ")) + QStringLiteral(" · 原始价格");
    // After two joined years the note can read "已拼接 AU2512 / AU2412 · 原始价格 · AU2312 无更早数据", newest
    // contract first.
    history.note = tail ? head + QStringLiteral(" · ") + *tail : head;
    co_return history;
}

QCoro::Task<ContractHistoryData> load(Instrument instrument, Period period, StockAdjustmentMode adjustmentMode,
                                      CancelToken token)
{
    // Today is read once, so every step of the walk counts from the same day, even past midnight.
    return load(std::move(instrument), period, adjustmentMode, Orvel::chartSource, MainContractResolver::today(),
                std::move(token));
}

} // namespace ContractHistory
