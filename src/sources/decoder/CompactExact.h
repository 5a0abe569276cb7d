#pragma once

#include "sources/decoder/CompactMalformed.h"

#include <QtGlobal>

// Exact integer arithmetic of the compact-history decoder: every overflow is a malformed payload,
// never a wrapped value, and every decimal becomes the double nearest to its exact quotient.
namespace CompactHistory {

__extension__ typedef __int128 Int128;

template <typename T>
T checkedAdd(T a, T b)
{
    T result;
    if (__builtin_add_overflow(a, b, &result))
        throw Malformed{};
    return result;
}

template <typename T>
T checkedSub(T a, T b)
{
    T result;
    if (__builtin_sub_overflow(a, b, &result))
        throw Malformed{};
    return result;
}

template <typename T>
T checkedMul(T a, T b)
{
    T result;
    if (__builtin_mul_overflow(a, b, &result))
        throw Malformed{};
    return result;
}

// The value as a 64-bit integer; outside that range the payload is malformed.
qint64 narrowed(Int128 value);

// floor(numerator / denominator) for a positive denominator.
Int128 floorDivided(Int128 numerator, Int128 denominator);

// numerator / denominator rounded to the nearest integer, ties to even; positive denominator.
Int128 dividedHalfEven(Int128 numerator, Int128 denominator);

// The double nearest to numerator / denominator (ties to even); positive denominator.
double nearestQuotient(Int128 numerator, Int128 denominator);

// 10^exponent for 0 <= exponent <= 18.
qint64 powerOfTen(int exponent);

} // namespace CompactHistory
