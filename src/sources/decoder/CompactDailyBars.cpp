/*
 * Decodes a run of daily rows in which prices and volume are stored as differences from the row
 * before. Each row starts with a 6-bit code, optionally followed by header words that move the day
 * or change field widths, and then five packed values. Widths, day, close and volume carry over
 * from row to row, so rows can only be decoded in order from the first.
 */
#include "sources/decoder/CompactDailyBars.h"

#include "sources/decoder/CompactBitReader.h"
#include "sources/decoder/CompactDays.h"
#include "sources/decoder/CompactExact.h"

#include <array>
#include <optional>

namespace CompactHistory {

namespace {

constexpr qint64 maxDecimals = 18;

// The 5-bit values with an even number of set bits; their complements have an odd number.
constexpr std::array<qint64, 16> widthPatterns = {0, 3, 5, 6, 9, 10, 12, 15, 17, 18, 20, 23, 24, 27, 29, 30};

// Rows are copies of one prepared row: refilling known keys is much cheaper than inserting them.
const QJsonObject &rowShape()
{
    static const QJsonObject shape{{QStringLiteral("date"), QString()}, {QStringLiteral("open"), 0.0},
                                   {QStringLiteral("high"), 0.0},       {QStringLiteral("low"), 0.0},
                                   {QStringLiteral("close"), 0.0},      {QStringLiteral("volume"), 0.0}};
    return shape;
}

} // namespace

QList<QJsonObject> dailyBars(BitReader &in)
{
    // The caller's reader stays strict after this call.
    in.setStrict(true);
    const qint64 decimals = in.u(6);
    // The field can hold up to 63, but 10^18 is the largest power of ten that fits the 64-bit
    // scale.
    if (decimals > maxDecimals)
        throw Malformed{};
    // Starts one day early because a row without day words steps forward by one: a stored 5
    // becomes 4, and the first row lands on 5.
    qint64 day = in.s(18) - 1;
    const qint64 priceBase = in.u(3);
    const qint64 volumeBase = in.u(3);
    const qint64 scale = powerOfTen(static_cast<int>(decimals));

    qint64 priceWidth = 0;  // persistent widths, in 3-bit units
    qint64 volumeWidth = 0;
    qint64 close = 0;
    qint64 volume = 0;
    QList<QJsonObject> rows;
    while (!in.atEnd()) {
        // Bit 32 announces header words, bit 16 adds two units to the volume width, and the low
        // four bits pick the pattern of extra units.
        const qint64 code = in.u(6);
        qint64 step = 1;
        std::optional<qint64> oncePriceWidth;
        std::optional<qint64> onceVolumeWidth;
        // Header words: day words first, a width word always last. Each word takes 6 bits and
        // the strict reader fails at the end, so the loop is bounded by the text.
        for (bool more = (code & 32) != 0; more;) {
            const qint64 word = in.u(6);
            more = false;
            // These two values would otherwise be a price-width word with 7 in its low bits, so a
            // lone price width can only add 0 to 6 to its base; 7 needs this two-width form.
            if (word == 47 || word == 63) {
                const qint64 price = in.u(3) + priceBase;
                const qint64 vol = in.u(3) + volumeBase;
                if (word & 16) {
                    priceWidth = price;
                    volumeWidth = vol;
                } else {
                    // A one-off width serves this row only; the persistent one returns with the
                    // next.
                    oncePriceWidth = price;
                    onceVolumeWidth = vol;
                }
            } else if (word & 32) {
                const bool persistent = (word & 16) != 0;
                if (word & 8) {
                    const qint64 price = (word & 7) + priceBase;
                    if (persistent)
                        priceWidth = price;
                    else
                        oncePriceWidth = price;
                } else {
                    const qint64 vol = (word & 7) + volumeBase;
                    if (persistent)
                        volumeWidth = vol;
                    else
                        onceVolumeWidth = vol;
                }
            } else {
                const qint64 kind = word & 15;
                if (kind == 0) {
                    // The step is applied once, after the loop, so a later day word replaces an
                    // earlier step, while a step after an absolute day counts from that day.
                    step = in.u(6);
                } else if (kind == 1) {
                    day = in.u(18); // absolute day index
                    step = 0;
                } else {
                    step = kind;
                }
                more = (word & 16) != 0;
            }
        }
        day = weekdayStep(day, step);

        const qint64 priceUnits = oncePriceWidth.value_or(priceWidth);
        const qint64 volumeUnits = onceVolumeWidth.value_or(volumeWidth);
        qint64 pattern = widthPatterns[static_cast<std::size_t>(code & 15)];
        // The complement makes the sum of the five widths even, so the values fill whole 6-bit
        // characters and the next row starts on a character boundary. The end test of the outer
        // loop depends on this.
        if (volumeUnits % 2 != 0)
            pattern = 31 - pattern;
        std::array<qint64, 5> units = {priceUnits, priceUnits, priceUnits, priceUnits, volumeUnits};
        if (code & 16)
            units[4] += 2;
        for (std::size_t f = 0; f < units.size(); ++f) {
            // Bit 4 belongs to open and bit 0 to volume. Low code bits of 1 select pattern 3,
            // which widens close and volume; with an odd volume width it becomes 28, which widens
            // open, high and low.
            if (pattern & (qint64(1) << (4 - f)))
                units[f] += 1;
        }

        const qint64 openDelta = in.s(3 * units[0]);
        const qint64 highExtension = in.u(3 * units[1]);
        const qint64 lowExtension = in.u(3 * units[2]);
        const qint64 closeDelta = in.s(3 * units[3]);
        const qint64 volumeDelta = in.s(3 * units[4]);

        // After a close of 1000, the values 5, 10, 3 and 7 give open 1005, high 1015, low 1002 and
        // close 1012. The new close is the base of the next row's open.
        const qint64 open = checkedAdd(close, openDelta);
        const qint64 high = checkedAdd(open, highExtension);
        const qint64 low = checkedSub(open, lowExtension);
        close = checkedAdd(open, closeDelta);
        volume = checkedAdd(volume, volumeDelta);
        QJsonObject row = rowShape();
        row[QLatin1String("date")] = dateText(day);
        row[QLatin1String("open")] = nearestQuotient(open, scale);
        row[QLatin1String("high")] = nearestQuotient(high, scale);
        row[QLatin1String("low")] = nearestQuotient(low, scale);
        row[QLatin1String("close")] = nearestQuotient(close, scale);
        row[QLatin1String("volume")] = static_cast<double>(volume);
        rows.append(row);
    }
    return rows;
}

} // namespace CompactHistory
