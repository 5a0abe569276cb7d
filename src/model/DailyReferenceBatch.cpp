/*
 * Loads daily references for a list of quotes, at most four at once, and passes results on in the
 * order they finish. A failed load is delivered as a result with its error, so it does not stop
 * the others. Cancelling stops new starts, drains the running loads and ends in a throw.
 */
#include "model/DailyReferenceBatch.h"

#include "model/OrvelDailyReferences.h"
#include "platform/TaskGroup.h"

namespace DailyReferenceBatch {

namespace {

constexpr qsizetype maximumInFlight = 4;

struct Delivery
{
    Quote quote;
    Result result;
};

// Never throws: the load's error, cancellation included, travels with its quote.
QCoro::Task<Delivery> loadOne(Quote quote, Load load, CancelToken token)
{
    Delivery delivery{std::move(quote), {}};
    try {
        token.throwIfCancelled();
        // A named value: GCC 12 destroys a braced temporary inside co_await twice.
        Instrument instrument{delivery.quote.symbol, delivery.quote.name};
        delivery.result.references = co_await load(std::move(instrument), token);
    } catch (...) {
        delivery.result.error = std::current_exception();
    }
    co_return delivery;
}

} // namespace

QCoro::Task<void> fetch(QList<Quote> quotes, Load load, Receive receive, CancelToken token)
{
    TaskGroup<Delivery> group(token);
    qsizetype started = 0;
    const auto startNext = [&] {
        if (started == quotes.size() || token.isCancelled())
            return;
        // loadOne takes its arguments by value, so its coroutine keeps its own copies after this
        // lambda is gone.
        group.spawn([quote = quotes[started++], load](CancelToken child) { return loadOne(quote, load, child); });
    };
    for (qsizetype i = 0; i < maximumInFlight; ++i)
        startNext();

    while (auto finished = co_await group.next()) {
        if (token.isCancelled()) {
            group.cancelAll();
            while (co_await group.next()) {
            }
            break;
        }
        // The receiver is awaited before the next load starts, so a slow receiver also slows the
        // loading.
        co_await receive(std::move(finished->value->quote), std::move(finished->value->result));
        startNext();
    }
    token.throwIfCancelled();
}

QCoro::Task<void> fetch(QList<Quote> quotes, Receive receive, CancelToken token)
{
    return fetch(std::move(quotes), Orvel::dailyReferences, std::move(receive), std::move(token));
}

} // namespace DailyReferenceBatch
