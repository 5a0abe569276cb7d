#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace WorkerThread {

// Runs `work` on the shared thread pool and resumes the caller on its own thread with
// the value or the exception. The work cannot be stopped: it must touch nothing but its
// own captures, and the caller checks its token once this returns.
template <typename Work>
QCoro::Task<std::invoke_result_t<Work>> run(Work work)
{
    using Value = std::invoke_result_t<Work>;
    struct Result
    {
        std::optional<Value> value;
        std::exception_ptr error;
    };
    // Named before the await: GCC 12 destroys a temporary with captures in a co_await
    // expression twice.
    auto job = [work = std::move(work)]() mutable {
        Result r;
        try {
            r.value.emplace(work());
        } catch (...) {
            r.error = std::current_exception();
        }
        return r;
    };
    QFuture<Result> future = QtConcurrent::run(std::move(job));
    Result result = co_await future;
    if (result.error)
        std::rethrow_exception(result.error);
    co_return std::move(*result.value);
}

} // namespace WorkerThread
