#pragma once

#include "platform/Cancellation.h"
#include "platform/Continuation.h"

#include <QCoroTask>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// One result that any number of coroutines wait for. A waiter whose token fires leaves
// alone with `Cancelled`; the work behind the result goes on for the others (unlike
// InFlightRequests, where the last waiter to leave cancels the load).
template <typename T>
class SharedOutcome : public std::enable_shared_from_this<SharedOutcome<T>>
{
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

public:
    static std::shared_ptr<SharedOutcome> make() { return std::shared_ptr<SharedOutcome>(new SharedOutcome); }

    bool isSettled() const { return m_result.index() != 0; }

    template <typename U = T>
        requires(!std::is_void_v<U>)
    void resolve(U value)
    {
        settle<1>(std::move(value));
    }

    void resolve()
        requires std::is_void_v<T>
    {
        settle<1>(std::monostate{});
    }

    void fail(std::exception_ptr error) { settle<2>(std::move(error)); }

    // The result once it is there; at once when it already is.
    QCoro::Task<T> wait(CancelToken token)
    {
        auto self = this->shared_from_this();
        token.throwIfCancelled();
        if (!self->isSettled()) {
            auto waiter = Continuation<void>::make();
            self->m_waiters.push_back(waiter);
            const auto registration = token.onCancel([waiter] { waiter->cancel(); });
            co_await *waiter;
            token.throwIfCancelled();
        }
        if (self->m_result.index() == 2)
            std::rethrow_exception(std::get<2>(self->m_result));
        // As const: QCoro 0.8 moves from a non-const lvalue given to co_return, and every
        // waiter needs the value.
        if constexpr (!std::is_void_v<T>)
            co_return std::as_const(std::get<1>(self->m_result));
    }

private:
    SharedOutcome() = default;

    template <size_t Index, typename R>
    void settle(R &&result)
    {
        if (isSettled())
            return;
        m_result.template emplace<Index>(std::forward<R>(result));
        for (auto &waiter : std::exchange(m_waiters, {}))
            waiter->resume();
    }

    std::variant<std::monostate, Stored, std::exception_ptr> m_result;
    std::vector<std::shared_ptr<Continuation<void>>> m_waiters;
};
