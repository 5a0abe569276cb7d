#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/DailyReference.h"
#include "market/quotes/Quote.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QList>
#include <exception>
#include <functional>
#include <optional>

// Daily references for many quotes with at most four loads in flight, so that a
// refresh of many futures quotes does not flood the quote service.
namespace DailyReferenceBatch {

// One load's outcome: its references, or its error.
struct Result
{
    std::optional<QList<DailyReference>> references;
    std::exception_ptr error;
};

using Load = std::function<QCoro::Task<QList<DailyReference>>(Instrument, CancelToken)>;
using Receive = std::function<QCoro::Task<void>(Quote, Result)>;

// Loads the references of every quote's instrument and hands each outcome to `receive`
// once, in the order the loads finish, one call at a time; a failed load never stops
// the others. Each finished delivery starts the next load. When the token fires, no
// further delivery is made, the running loads are cancelled and awaited, and the call
// ends with `Cancelled`.
QCoro::Task<void> fetch(QList<Quote> quotes, Load load, Receive receive, CancelToken token);

// As above with `Orvel::dailyReferences` as the load.
QCoro::Task<void> fetch(QList<Quote> quotes, Receive receive, CancelToken token);

} // namespace DailyReferenceBatch
