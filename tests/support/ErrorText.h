#pragma once

#include "market/quotes/MarketError.h"
#include "platform/Cancellation.h"
#include "platform/JsonFields.h"
#include "sources/gate/OrvelRequestFailure.h"

#include <QString>
#include <exception>
#include <utility>

// What a failure says, for comparing in tests: a MarketError's message, "json" for the JSON
// reader's error, "request failure", "cancelled", "no error" for none, else "other".
// Header-only: it needs the core library's errors.
inline QString failureText(const std::exception_ptr &error)
{
    if (!error)
        return QStringLiteral("no error");
    try {
        std::rethrow_exception(error);
    } catch (const MarketError &e) {
        return e.message();
    } catch (const JsonDecodeError &) {
        return QStringLiteral("json");
    } catch (const OrvelRequestFailure &) {
        return QStringLiteral("request failure");
    } catch (const Cancelled &) {
        return QStringLiteral("cancelled");
    } catch (...) {
        return QStringLiteral("other");
    }
}

// The failure text of what `call` throws, or "no error".
template <typename Call>
QString failureOf(Call &&call)
{
    try {
        std::forward<Call>(call)();
    } catch (...) {
        return failureText(std::current_exception());
    }
    return QStringLiteral("no error");
}
