#pragma once

#include <QStringView>
#include <optional>

namespace CompactHistory {

// Reads the bit stream of one compact-history payload: every character is a 6-bit value of the
// Base64 alphabet, bits are taken least-significant first and fields are little-endian across
// characters. Reads that would overflow throw Malformed.
class BitReader
{
public:
    // None when a character lies outside the alphabet.
    static std::optional<BitReader> fromText(QStringView text);

    // By default bits past the end read as 0; a strict reader throws Malformed instead.
    void setStrict(bool strict) { m_strict = strict; }

    bool atEnd() const { return m_index >= m_text.size(); }
    qsizetype index() const { return m_index; }
    qsizetype size() const { return m_text.size(); }

    int bit();
    // An unsigned field of `width` bits (nothing read and 0 when width <= 0; above 62 bits
    // the payload is malformed).
    qint64 u(qint64 width);
    // The same field read as two's complement.
    qint64 s(qint64 width);
    // The signed unary step: a sign bit, then ones ended by a zero; never 0.
    qint64 ustep();

private:
    explicit BitReader(QStringView text) : m_text(text) {}
    int sextet(qsizetype index) const;

    QStringView m_text;
    qsizetype m_index = 0;
    int m_bit = 0;
    bool m_strict = false;
};

} // namespace CompactHistory
