/*
 * Unpacks variable-width integers from text that carries 6 bits per character. The factory checks
 * the characters once, so the later table lookups need no check of their own. The signed, unary
 * and single-bit reads go through the unsigned one, which alone moves the position and applies the
 * strict mode.
 */
#include "sources/decoder/CompactBitReader.h"

#include "sources/decoder/CompactMalformed.h"

#include <algorithm>
#include <array>

namespace CompactHistory {

namespace {

constexpr qint8 notInAlphabet = -1;

constexpr std::array<qint8, 128> sextetTable = [] {
    std::array<qint8, 128> table{};
    table.fill(notInAlphabet);
    for (int i = 0; i < 26; ++i) {
        table[static_cast<std::size_t>('A' + i)] = static_cast<qint8>(i);
        table[static_cast<std::size_t>('a' + i)] = static_cast<qint8>(26 + i);
    }
    for (int i = 0; i < 10; ++i)
        table[static_cast<std::size_t>('0' + i)] = static_cast<qint8>(52 + i);
    table['+'] = 62;
    table['/'] = 63;
    return table;
}();

// Keeps 1 << width in the signed read within a positive 64-bit value.
constexpr int maxFieldWidth = 62;

} // namespace

// The reader holds a view, not a copy, so the text must outlive it.
std::optional<BitReader> BitReader::fromText(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= sextetTable.size() || sextetTable[c.unicode()] == notInAlphabet)
            return std::nullopt;
    }
    return BitReader(text);
}

int BitReader::sextet(qsizetype index) const
{
    return sextetTable[m_text[index].unicode()];
}

int BitReader::bit()
{
    return static_cast<int>(u(1));
}

qint64 BitReader::u(qint64 width)
{
    if (width <= 0)
        return 0;
    if (width > maxFieldWidth)
        throw Malformed{};
    quint64 value = 0;
    int filled = 0;
    while (filled < width) {
        if (atEnd()) {
            if (m_strict)
                throw Malformed{};
            break; // the missing high bits read as 0
        }
        // Takes what is left of the character or of the field, whichever is less: from bit 4, a
        // 5-bit field takes 2 bits here and 3 from the next character.
        const int take = std::min(6 - m_bit, static_cast<int>(width) - filled);
        const auto chunk = static_cast<quint64>((sextet(m_index) >> m_bit) & ((1 << take) - 1));
        value |= chunk << filled;
        filled += take;
        m_bit += take;
        if (m_bit == 6) {
            m_bit = 0;
            ++m_index;
        }
    }
    return static_cast<qint64>(value);
}

qint64 BitReader::s(qint64 width)
{
    const qint64 value = u(width);
    // With width 3, a raw 5 is at least 4 and becomes 5 - 8 = -3.
    if (width > 0 && value >= (qint64(1) << (width - 1)))
        return value - (qint64(1) << width);
    return value;
}

// The bits 1, 1, 1, 0 give a positive sign and magnitude 3.
qint64 BitReader::ustep()
{
    const int sign = bit();
    qint64 magnitude = 1;
    // Past the end bits read as 0, so the run of ones ends within the text.
    while (bit() == 1)
        ++magnitude;
    return sign == 1 ? magnitude : -magnitude;
}

} // namespace CompactHistory
