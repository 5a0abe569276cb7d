#pragma once

#include "platform/Cancellation.h"
#include "platform/Continuation.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

// Shares identical asynchronous loads: concurrent callers of one key wait for one
// operation and all get its value or its error. A waiter that is cancelled leaves
// alone; the last one to leave cancels the load. Nothing is kept after a load ends.
template <typename Value>
class InFlightRequests
{
public:
    // The operation gets the load's own token, which fires when every waiter has left.
    using Operation = std::function<QCoro::Task<Value>(CancelToken)>;

    InFlightRequests() : m_state(std::make_shared<State>()) {}
    ~InFlightRequests() { invalidate(); }
    InFlightRequests(const InFlightRequests &) = delete;
    InFlightRequests &operator=(const InFlightRequests &) = delete;

    // Only the first caller's operation of a running key is ever run.
    QCoro::Task<Value> value(QString key, Operation operation, CancelToken caller)
    {
        caller.throwIfCancelled();
        auto waiter = Continuation<Value>::make();
        const quint64 subscriber = m_state->nextId++;
        std::weak_ptr<State> weak = m_state;

        if (auto it = m_state->flights.find(key); it != m_state->flights.end()) {
            it->waiters.push_back({subscriber, waiter});
        } else {
            const quint64 flightId = m_state->nextId++;
            auto source = std::make_shared<CancelSource>();
            m_state->flights.insert(key, Flight{flightId, source, {{subscriber, waiter}}});
            run(weak, key, flightId, std::move(operation), source->token());
        }

        const auto registration = caller.onCancel([weak, key, subscriber] {
            if (auto state = weak.lock())
                state->leave(key, subscriber);
        });
        // The table may be gone once this resumes; only the waiter's own state is touched.
        Value result = co_await *waiter;
        caller.throwIfCancelled();
        co_return result;
    }

    int activeCount() const { return int(m_state->flights.size()); }

    // Cancels every load; every waiter gets `Cancelled`, late results are dropped.
    void invalidate()
    {
        auto flights = std::exchange(m_state->flights, {});
        for (Flight &flight : flights) {
            flight.source->cancel();
            for (auto &entry : flight.waiters)
                entry.second->cancel();
        }
    }

private:
    using Waiter = std::shared_ptr<Continuation<Value>>;

    struct Flight
    {
        quint64 id = 0;
        std::shared_ptr<CancelSource> source;
        std::vector<std::pair<quint64, Waiter>> waiters;
    };

    struct State
    {
        QHash<QString, Flight> flights;
        quint64 nextId = 1;

        void finish(const QString &key, quint64 flightId, const std::exception_ptr &error, const Value *value)
        {
            auto it = flights.find(key);
            if (it == flights.end() || it->id != flightId)
                return; // cancelled or invalidated, maybe restarted under the same key
            Flight flight = std::move(*it);
            flights.erase(it);
            for (auto &entry : flight.waiters) {
                if (error)
                    entry.second->fail(error);
                else
                    entry.second->resume(*value);
            }
        }

        void leave(const QString &key, quint64 subscriber)
        {
            auto it = flights.find(key);
            if (it == flights.end())
                return;
            auto &waiters = it->waiters;
            const auto found = std::find_if(waiters.begin(), waiters.end(),
                                            [&](const auto &entry) { return entry.first == subscriber; });
            if (found == waiters.end())
                return;
            Waiter waiter = found->second;
            waiters.erase(found);
            if (waiters.empty()) {
                auto source = it->source;
                flights.erase(it);
                source->cancel();
            }
            waiter->cancel();
        }
    };

    // The load itself: holds the table weakly, so a result that outlives the table is dropped.
    static QCoro::Task<void> run(std::weak_ptr<State> weak, QString key, quint64 flightId, Operation operation,
                                 CancelToken token)
    {
        std::optional<Value> value;
        std::exception_ptr error;
        try {
            value = co_await operation(token);
        } catch (...) {
            error = std::current_exception();
        }
        if (auto state = weak.lock())
            state->finish(key, flightId, error, value ? &*value : nullptr);
    }

    std::shared_ptr<State> m_state;
};
