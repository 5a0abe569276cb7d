/*
 * Suspends a coroutine until a timer or the token settles one shared Continuation, whichever comes
 * first.
 */
#include "platform/AsyncSleep.h"

#include "platform/Continuation.h"

#include <QTimer>

QCoro::Task<void> sleepFor(std::chrono::milliseconds duration, CancelToken token)
{
    token.throwIfCancelled();
    auto done = Continuation<void>::make();
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [done] { done->resume(); });
    timer.start(std::max(duration, std::chrono::milliseconds(0)));
    const auto registration = token.onCancel([done] { done->cancel(); });
    co_await *done;
    // The token may fire after the timer has settled the wait but before the coroutine resumes.
    token.throwIfCancelled();
}
