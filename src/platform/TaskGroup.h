#pragma once

#include "platform/Cancellation.h"
#include "platform/Continuation.h"

#include <QCoroTask>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

// Child coroutines under one cancellation, whose results are handed over in the
// order they finish. Destroying the group cancels the children still running;
// they end by themselves and their results go nowhere.
template <typename T>
class TaskGroup
{
public:
    struct Result
    {
        std::optional<T> value;
        std::exception_ptr error;
    };

    explicit TaskGroup(const CancelToken &parent) : m_source(parent), m_state(std::make_shared<State>()) {}
    TaskGroup(const TaskGroup &) = delete;
    TaskGroup &operator=(const TaskGroup &) = delete;

    // The token every child must be given.
    CancelToken token() const { return m_source.token(); }
    void cancelAll() { m_source.cancel(); }
    int pending() const { return m_state->running + int(m_state->finished.size()); }

    // Starts a child; `start` receives the group's token and returns the child's task.
    void spawn(std::function<QCoro::Task<T>(CancelToken)> start)
    {
        ++m_state->running;
        run(m_state, std::move(start), token());
    }

    // The next child to finish, or none when no child is left.
    QCoro::Task<std::optional<Result>> next()
    {
        auto state = m_state;
        while (state->finished.empty()) {
            if (state->running == 0)
                co_return std::nullopt;
            state->wake = Continuation<void>::make();
            co_await *state->wake;
        }
        Result result = std::move(state->finished.front());
        state->finished.pop_front();
        co_return result;
    }

private:
    struct State
    {
        int running = 0;
        std::deque<Result> finished;
        std::shared_ptr<Continuation<void>> wake;
    };

    static QCoro::Task<void> run(std::shared_ptr<State> state, std::function<QCoro::Task<T>(CancelToken)> start,
                                 CancelToken token)
    {
        Result result;
        try {
            result.value = co_await start(token);
        } catch (...) {
            result.error = std::current_exception();
        }
        --state->running;
        state->finished.push_back(std::move(result));
        if (auto wake = std::exchange(state->wake, nullptr))
            wake->resume();
    }

    CancelSource m_source;
    std::shared_ptr<State> m_state;
};
