/*
 * Does the division and rounding that turn scaled integers into other scales or into doubles.
 * Intermediates are 128 bits wide, and rounding is decided on integer remainders, so no result is
 * rounded twice. Denominators must be positive; the functions do not check this.
 */
#include "sources/decoder/CompactExact.h"

#include <cmath>
#include <limits>

namespace CompactHistory {

namespace {

__extension__ typedef unsigned __int128 UInt128;

int bitLength(UInt128 value)
{
    const auto high = static_cast<quint64>(value >> 64);
    // The builtin is undefined for 0, so both halves are tested before it is called.
    if (high != 0)
        return 128 - __builtin_clzll(high);
    const auto low = static_cast<quint64>(value);
    return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

} // namespace

qint64 narrowed(Int128 value)
{
    if (value < std::numeric_limits<qint64>::min() || value > std::numeric_limits<qint64>::max())
        throw Malformed{};
    return static_cast<qint64>(value);
}

Int128 floorDivided(Int128 numerator, Int128 denominator)
{
    Int128 quotient = numerator / denominator;
    // Integer division truncates toward zero: -7 / 4 gives -1 with remainder -3, which is lowered
    // to -2.
    if (numerator % denominator < 0)
        --quotient;
    return quotient;
}

Int128 dividedHalfEven(Int128 numerator, Int128 denominator)
{
    Int128 quotient = numerator / denominator;
    Int128 remainder = numerator % denominator;
    // Moves to the floor so the remainder is never negative: -7 / 2 becomes -4 with remainder 1, a
    // tie that stays at the even -4.
    if (remainder < 0) {
        --quotient;
        remainder += denominator;
    }
    // Compared as r against d - r so that 2r never has to be formed.
    const Int128 rest = denominator - remainder;
    if (remainder > rest || (remainder == rest && (quotient & 1) != 0))
        ++quotient;
    return quotient;
}

double nearestQuotient(Int128 numerator, Int128 denominator)
{
    const bool negative = numerator < 0;
    // Negating as unsigned also works for the smallest 128-bit value, which has no positive signed
    // counterpart.
    const UInt128 magnitude = negative ? UInt128(0) - static_cast<UInt128>(numerator)
                                       : static_cast<UInt128>(numerator);
    const auto divisor = static_cast<UInt128>(denominator);
    // With a large divisor a zero would never gain the 55 bits that the loop below waits for.
    if (magnitude == 0)
        return 0.0;

    constexpr UInt128 exactLimit = UInt128(1) << 53;
    double value = 0.0;
    if (magnitude < exactLimit && divisor < exactLimit) {
        // Both operands are exact doubles, so the one IEEE division rounds correctly.
        value = static_cast<double>(magnitude) / static_cast<double>(divisor);
    } else {
        // Long division until 55 significant bits are known, then round to 53 by hand:
        // converting a wider integer first and dividing after would round twice.
        UInt128 quotient = magnitude / divisor;
        UInt128 remainder = magnitude % divisor;
        int exponent = 0;
        while (bitLength(quotient) < 55) {
            // The remainder is below a divisor under 2^127, so doubling it cannot overflow.
            remainder <<= 1;
            quotient <<= 1;
            if (remainder >= divisor) {
                remainder -= divisor;
                quotient |= 1;
            }
            --exponent;
        }
        // At least 2, since the quotient has 55 bits or more; the half below therefore always has
        // a bit to stand on.
        const int shift = bitLength(quotient) - 53;
        const UInt128 dropped = quotient & ((UInt128(1) << shift) - 1);
        const UInt128 half = UInt128(1) << (shift - 1);
        auto mantissa = static_cast<quint64>(quotient >> shift);
        // A nonzero remainder stands for further bits below the dropped ones, so an apparent tie
        // is then really above half.
        if (dropped > half || (dropped == half && (remainder != 0 || (mantissa & 1) != 0)))
            ++mantissa;
        value = std::ldexp(static_cast<double>(mantissa), shift + exponent);
    }
    return negative ? -value : value;
}

qint64 powerOfTen(int exponent)
{
    qint64 value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

} // namespace CompactHistory
