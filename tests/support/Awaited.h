#pragma once

#include "platform/Cancellation.h"

#include <QCoroTask>
#include <exception>
#include <optional>
#include <type_traits>

// What a coroutine ended with: its value or its exception. QCoro's waitFor never
// returns when the awaited task throws, so tests await through capture().
template <typename T>
struct Outcome
{
    using Value = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Value> value;
    std::exception_ptr error;

    bool cancelled() const { return errorAs<Cancelled>() != nullptr; }

    template <typename E>
    const E *errorAs() const
    {
        if (!error)
            return nullptr;
        try {
            std::rethrow_exception(error);
        } catch (const E &e) {
            return &e; // the exception object lives as long as `error` holds it
        } catch (...) {
            return nullptr;
        }
    }
};

template <typename T>
QCoro::Task<Outcome<T>> capture(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome.value = true;
        } else {
            outcome.value = co_await std::move(task);
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

// Runs the event loop until the task has ended.
template <typename T>
Outcome<T> awaited(QCoro::Task<T> task)
{
    return QCoro::waitFor(capture(std::move(task)));
}

template <typename T>
Outcome<T> awaited(QCoro::Task<Outcome<T>> &capturing)
{
    return QCoro::waitFor(capturing);
}
