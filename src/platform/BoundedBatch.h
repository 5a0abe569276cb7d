#pragma once

#include "platform/Cancellation.h"
#include "platform/TaskGroup.h"

#include <QCoroTask>
#include <QList>
#include <exception>
#include <functional>
#include <optional>

// Loads for many items with at most `limit` in flight, so that one refresh of many
// instruments does not flood a service.
namespace BoundedBatch {

template <typename Item, typename Value>
using Load = std::function<QCoro::Task<Value>(Item, CancelToken)>;

// Gets each item with its value, or with its load's error.
template <typename Item, typename Value>
using Deliver = std::function<QCoro::Task<void>(Item, std::optional<Value>, std::exception_ptr)>;

namespace detail {

template <typename Item, typename Value>
struct Outcome
{
    Item item;
    std::optional<Value> value;
    std::exception_ptr error;
};

// Never throws: the load's error, cancellation included, travels with its item.
template <typename Item, typename Value>
QCoro::Task<Outcome<Item, Value>> loadOne(Load<Item, Value> load, Item item, CancelToken token)
{
    Outcome<Item, Value> outcome{std::move(item), std::nullopt, nullptr};
    try {
        token.throwIfCancelled();
        outcome.value = co_await load(outcome.item, token);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

} // namespace detail

// Loads every item and delivers each outcome once, in the order the loads finish, one
// delivery at a time; a failed load never stops the others, and each finished delivery
// starts the next load. When the token fires nothing more is delivered, the running
// loads are cancelled and awaited, and the call ends with `Cancelled`.
template <typename Item, typename Value>
QCoro::Task<void> run(QList<Item> items, int limit, Load<Item, Value> load, Deliver<Item, Value> deliver,
                      CancelToken token)
{
    using Outcome = detail::Outcome<Item, Value>;
    TaskGroup<Outcome> group(token);
    qsizetype started = 0;
    const auto startNext = [&] {
        if (started == items.size() || token.isCancelled())
            return;
        group.spawn([load, item = items[started++]](CancelToken child) {
            return detail::loadOne<Item, Value>(load, item, std::move(child));
        });
    };
    for (int i = 0; i < limit; ++i)
        startNext();

    while (auto finished = co_await group.next()) {
        if (token.isCancelled()) {
            group.cancelAll();
            while (co_await group.next()) {
            }
            break;
        }
        Outcome &outcome = *finished->value;
        co_await deliver(std::move(outcome.item), std::move(outcome.value), outcome.error);
        startNext();
    }
    token.throwIfCancelled();
}

} // namespace BoundedBatch
