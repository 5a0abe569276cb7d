#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/DailyReference.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// The daily close and settlement figures that futures changes are measured against.
namespace Orvel {

// The instrument's day K-line read as references, in the order of the answer.
QCoro::Task<QList<DailyReference>> dailyReferences(Instrument instrument, CancelToken token);

// Rows with a "yyyy-MM-dd" day, each figure kept only when greater than 0; no sorting,
// no de-duplication. MarketError "昨收数据暂不可用" without an array of objects,
// JsonDecodeError for invalid JSON; an empty array is an empty list.
QList<DailyReference> parseDailyReferences(const QString &text);

} // namespace Orvel
