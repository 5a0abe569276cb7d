/*
 * Decodes a packed minute line into JSON rows. The header sets the starting field widths, flags,
 * price scale and previous close, and the loop then reads one record per row until the input ends.
 * Widths, running price, volume and turnover sums carry over between records, so a record has
 * meaning only after those before it. The order of reads is part of the format: each starts where
 * the last one stopped.
 */
#include "sources/decoder/CompactMinuteLine.h"

#include "sources/decoder/CompactBitReader.h"
#include "sources/decoder/CompactDays.h"
#include "sources/decoder/CompactExact.h"

namespace CompactHistory {

namespace {

// Ten to the 18th is the largest power of ten a qint64 holds, while the five-bit field of level 0
// can say up to 31.
constexpr qint64 maxDecimals = 18;
constexpr qint64 lotSize = 100;
constexpr qint64 skippableRecords = 241; // at levels 0 and 1 a day's closing record always carries a price

// Rows are copies of one prepared row: refilling known keys is much cheaper than inserting them.
const QJsonObject &rowShape()
{
    static const QJsonObject shape{{QStringLiteral("volume"), 0.0}, {QStringLiteral("price"), 0.0},
                                   {QStringLiteral("avg_price"), 0.0}};
    return shape;
}

} // namespace

QList<QJsonObject> minuteLine(BitReader &in, int level)
{
    const bool wide = level >= 1;
    const qint64 day = weekdayStep(in.s(18) - 1, 1);
    qint64 wa = in.u(wide ? 4 : 3);
    qint64 wp = in.u(wide ? 4 : 3);
    qint64 wv = in.u(4);
    const bool adjustFlag = in.bit() == 1;
    const bool roundLotFlag = in.bit() == 1;
    const bool zeroFlag = in.bit() == 1;
    const qint64 decimals = in.u(wide ? 3 : 5);
    if (decimals > maxDecimals)
        throw Malformed{};
    // Level 0 carries neither of these two fields: it uses remainder 2, which a 242-record day
    // meets (30 x 8 + 2), and a 30-bit previous close.
    const qint64 countCheck = wide ? in.u(3) : 2;
    const qint64 closeUnits = wide ? in.u(3) : 5;
    const qint64 previousClose = in.u(6 * closeUnits);
    const qint64 scale = powerOfTen(static_cast<int>(decimals));

    qint64 running = previousClose;
    qint64 volumeSum = 0;
    Int128 turnoverSum = 0; // sum of volume x running price
    qint64 correction = 0;  // thousandths
    double lastAverage = 0.0;
    QList<QJsonObject> rows;
    for (qint64 t = 0; !in.atEnd(); ++t) {
        // The last character may carry unused bits; the record count tells them apart.
        if (in.index() == in.size() - 1 && t % 8 == countCheck)
            break;
        // Without adjustFlag the three width-change bits stand in every record; with it, a leading
        // bit says whether they follow.
        if (!adjustFlag || in.bit() == 1) {
            if (in.bit() == 1)
                wv = checkedAdd(wv, in.ustep());
            if (in.bit() == 1)
                wp = checkedAdd(wp, in.ustep());
            if (in.bit() == 1)
                wa = checkedAdd(wa, in.ustep());
        }
        const bool roundLot = roundLotFlag && in.bit() == 0;
        // With wv at 2, a round-lot volume takes 6 bits and a stored 5 means 500; a plain volume
        // takes 13 bits.
        qint64 volume = in.u(checkedAdd(checkedMul(qint64(3), wv), qint64(roundLot ? 0 : 7)));
        if (roundLot)
            volume = checkedMul(volume, lotSize);
        // The last bit is read only when the tests before it hold, so reordering them would shift
        // every later read.
        const bool skip = volume == 0 && (level == 2 || t < skippableRecords)
                          && (!zeroFlag || in.bit() == 0);
        if (!skip) {
            const qint64 priceDelta = in.s(checkedMul(qint64(3), wp));
            const qint64 correctionDelta = in.s(checkedMul(qint64(3), wa));
            running = checkedAdd(running, priceDelta);
            // At level 0 each correction stands alone; at higher levels the record holds a change
            // to the previous one.
            correction = level == 0 ? correctionDelta : checkedAdd(correction, correctionDelta);
        }
        volumeSum = checkedAdd(volumeSum, volume);
        turnoverSum = checkedAdd(turnoverSum, Int128(volume) * running);

        const double price = nearestQuotient(running, scale);
        double average = 0.0;
        if (skip) {
            average = rows.isEmpty() ? price : lastAverage;
        } else if (volumeSum > 0) {
            // Volume-weighted average in thousandths, rounded half up, plus the correction.
            const Int128 numerator = checkedAdd(checkedMul(Int128(2000), turnoverSum),
                                                Int128(volumeSum) * scale);
            // At scale 100, 100 shares at 1000 and 200 at 1001 give 600430000 / 60000, floored to
            // 10007 thousandths, so 10.007.
            const Int128 denominator = Int128(2) * volumeSum * scale;
            const Int128 thousandths = checkedAdd(floorDivided(numerator, denominator), Int128(correction));
            average = nearestQuotient(thousandths, 1000);
        } else {
            average = price + static_cast<double>(correction) / 1000.0;
        }
        lastAverage = average;

        QJsonObject row = rowShape();
        row[QLatin1String("volume")] = static_cast<double>(volume);
        row[QLatin1String("price")] = price;
        row[QLatin1String("avg_price")] = average;
        if (rows.isEmpty()) {
            row.insert(QStringLiteral("date"), dateText(day));
            row.insert(QStringLiteral("prevclose"), nearestQuotient(previousClose, scale));
        }
        rows.append(row);
    }
    return rows;
}

} // namespace CompactHistory
