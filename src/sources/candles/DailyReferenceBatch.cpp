/*
 * Loads daily references for a list of quotes by adapting two callbacks to a shared batch runner,
 * with four as its in-flight bound. The shorter overload supplies the standard loader. Neither
 * overload is a coroutine: each returns the runner's task.
 */
#include "sources/candles/DailyReferenceBatch.h"

#include "platform/BoundedBatch.h"
#include "sources/candles/OrvelDailyReferences.h"

namespace DailyReferenceBatch {

namespace {

constexpr int maximumInFlight = 4;

} // namespace

QCoro::Task<void> fetch(QList<Quote> quotes, Load load, Receive receive, CancelToken token)
{
    // Both adapters capture their callback by value, because the returned task can outlive this
    // call.
    const BoundedBatch::Load<Quote, QList<DailyReference>> loadQuote = [load](Quote quote, CancelToken child) {
        return load(Instrument{quote.symbol, quote.name}, std::move(child));
    };
    const BoundedBatch::Deliver<Quote, QList<DailyReference>> deliver =
        [receive](Quote quote, std::optional<QList<DailyReference>> references, std::exception_ptr error) {
            return receive(std::move(quote), Result{std::move(references), error});
        };
    return BoundedBatch::run(std::move(quotes), maximumInFlight, loadQuote, deliver, std::move(token));
}

QCoro::Task<void> fetch(QList<Quote> quotes, Receive receive, CancelToken token)
{
    return fetch(std::move(quotes), Orvel::dailyReferences, std::move(receive), std::move(token));
}

} // namespace DailyReferenceBatch
