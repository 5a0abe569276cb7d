#pragma once

#include "platform/Cancellation.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <variant>

// A one-shot slot that a coroutine awaits and some callback fills, with a value or
// an error; the first fill wins and later ones are ignored. The waiting coroutine
// is resumed from the event loop, never inside the callback that fills the slot,
// so a filler never runs foreign coroutine code on its own stack.
template <typename T>
class Continuation : public std::enable_shared_from_this<Continuation<T>>
{
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

public:
    static std::shared_ptr<Continuation> make() { return std::shared_ptr<Continuation>(new Continuation); }

    template <typename U = T>
        requires(!std::is_void_v<U>)
    void resume(U value) { settle<1>(std::move(value)); }

    void resume()
        requires std::is_void_v<T>
    {
        settle<1>(std::monostate{});
    }

    void fail(std::exception_ptr error) { settle<2>(std::move(error)); }
    void cancel() { fail(std::make_exception_ptr(Cancelled())); }

    bool isSettled() const { return m_result.index() != 0; }

    auto operator co_await()
    {
        struct Awaiter
        {
            std::shared_ptr<Continuation> self;
            bool await_ready() const noexcept { return self->isSettled(); }
            void await_suspend(std::coroutine_handle<> handle) { self->m_waiter = handle; }
            T await_resume()
            {
                if (self->m_result.index() == 2)
                    std::rethrow_exception(std::get<2>(self->m_result));
                if constexpr (!std::is_void_v<T>)
                    return std::move(std::get<1>(self->m_result));
            }
        };
        return Awaiter{this->shared_from_this()};
    }

private:
    Continuation() = default;

    template <size_t Index, typename R>
    void settle(R &&result)
    {
        if (isSettled())
            return;
        m_result.template emplace<Index>(std::forward<R>(result));
        if (!m_waiter)
            return;
        auto handle = std::exchange(m_waiter, {});
        // Keep the slot alive until the coroutine has taken its result.
        auto keep = this->shared_from_this();
        auto *loop = QCoreApplication::instance();
        if (!loop) {
            handle.resume();
            return;
        }
        QMetaObject::invokeMethod(loop, [handle, keep] { handle.resume(); }, Qt::QueuedConnection);
    }

    std::variant<std::monostate, Stored, std::exception_ptr> m_result;
    std::coroutine_handle<> m_waiter;
};
