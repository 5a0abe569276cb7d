#pragma once

#include "platform/Cancellation.h"
#include "platform/Continuation.h"

#include <QCoroTask>
#include <memory>
#include <type_traits>

// A fake service's call: waits until the test settles `reply`; the caller's cancel ends it
// as cancelled.
template <typename T>
QCoro::Task<T> awaitReply(std::shared_ptr<Continuation<T>> reply, CancelToken token)
{
    const auto registration = token.onCancel([reply] { reply->cancel(); });
    if constexpr (std::is_void_v<T>) {
        co_await *reply;
    } else {
        T value = co_await *reply;
        co_return value;
    }
}
