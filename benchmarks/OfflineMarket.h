#pragma once

#include "market/quotes/MarketError.h"
#include "platform/Continuation.h"
#include "stores/market/MarketStore.h"

// A market store that reaches no service: every load fails at once and its loops wait until
// it goes.

template <typename T>
QCoro::Task<T> offline()
{
    throw MarketError(QStringLiteral("离线"));
    co_return T{};
}

inline QCoro::Task<void> untilCancelled(CancelToken token)
{
    const auto slot = Continuation<void>::make();
    const auto registration = token.onCancel([slot] { slot->cancel(); });
    co_await *slot;
}

// The store polls when the panel shows: every load it makes fails at once without traffic,
// and its loops then wait until the store goes.
inline MarketServices offlineServices()
{
    MarketServices s;
    s.history = [](Instrument, Period, StockAdjustmentMode, CancelToken) { return offline<ContractHistoryData>(); };
    s.intraday = [](Instrument, std::optional<QString>, CancelToken) { return offline<IntradaySeries>(); };
    s.dailyReferences = [](Instrument, CancelToken) { return offline<QList<DailyReference>>(); };
    s.overseasReference = [](Instrument, QString, CancelToken) { return offline<std::optional<OverseasReference>>(); };
    s.priceLimits = [](Quote, CancelToken) { return offline<std::optional<LimitSnapshot>>(); };
    s.sleep = [](std::chrono::milliseconds, CancelToken token) { return untilCancelled(std::move(token)); };
    return s;
}

inline MarketStore::QuoteLoader noQuotes()
{
    return [](QStringList, CancelToken) { return offline<MarketStore::QuoteTable>(); };
}
