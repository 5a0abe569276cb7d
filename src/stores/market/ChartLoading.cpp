/*
 * Gathers the data of one chart in at most two awaited steps: the day's minutes alone, or a
 * history and then its supplement. A failure is caught as an exception_ptr and put to `wanted`,
 * which decides whether the load goes on. The helpers settle what a chart holds and says
 * afterwards.
 */
#include "stores/market/ChartLoading.h"

#include "platform/FailureText.h"

#include <utility>

namespace ChartLoading {

QCoro::Task<std::optional<Loaded>> load(const MarketServices &services, Request request,
                                        std::function<std::optional<Quote>()> quote, MinuteRepairSchedule &repairs,
                                        Wanted wanted, CancelToken token)
{
    Loaded loaded;
    std::exception_ptr failure;
    try {
        if (request.intraday) {
            const auto current = quote();
            const std::optional<QString> day = current ? std::optional<QString>(current->stamp.left(10)) : std::nullopt;
            loaded.series = co_await services.intraday(request.instrument, day, token);
        } else {
            loaded.history = co_await services.history(request.instrument, request.period, request.adjustment, token);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // For a failed history load `wanted` has to return false or throw: the steps below dereference
    // `loaded.history`, which is still empty then.
    if (!wanted(failure))
        co_return std::nullopt;
    if (loaded.series)
        co_return loaded;

    // Called for its record alone: the answer is dropped and the supplement runs either way. It
    // must precede the move of the history below.
    repairs.shouldAttempt(loaded.history->current, request.instrument, request.period, quote(), services.steadyClock());
    try {
        loaded.history = co_await services.supplement(std::move(*loaded.history), request.instrument, request.period,
                                                      quote(), token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!wanted(failure))
        co_return std::nullopt;
    co_return loaded;
}

ContractHistoryData heldHistory(Period period, ContractHistoryData loaded,
                                const std::optional<ContractHistoryData> &held)
{
    if (period != Period::five)
        return loaded;
    return loaded.retainingFiveMinuteHistory(held);
}

bool failureKeepsShown(bool intraday, Period period)
{
    return intraday || period == Period::five;
}

QString errorText(const std::exception_ptr &error)
{
    return QStringLiteral("图表更新失败，自动重试：") + failureText(error);
}

} // namespace ChartLoading
