/*
 * Decodes daily rows whose layout can change along the way. Before the values of a row, optional
 * control bits can switch modes, precisions, field widths, the day step or the base price, and
 * these are read in a fixed order because each decides how the following bits are understood. A
 * reader object keeps the running prices, volume, amount and settings between rows, so it serves
 * one payload, read once from start to end marker. Sums stay exact integers, and values become
 * doubles only when a row is written.
 */
#include "sources/decoder/CompactExtendedBars.h"

#include "sources/decoder/CompactBitReader.h"
#include "sources/decoder/CompactDays.h"
#include "sources/decoder/CompactExact.h"

#include <array>
#include <cmath>
#include <optional>

namespace CompactHistory {

namespace {

// The largest code gives a scale of 10^10.
constexpr qint64 maxPrecisionCode = 30;

// Precision code q scales by 2^x * 5^y with x = y = q / 3, plus one more 2 (q rem 3 = 1)
// or 5 (q rem 3 = 2): 0 -> 1, 1 -> 2, 2 -> 5, 3 -> 10 …
qint64 precisionScale(qint64 code)
{
    qint64 scale = 1;
    for (qint64 i = 0; i < code / 3; ++i)
        scale *= 10;
    if (code % 3 == 1)
        scale *= 2;
    else if (code % 3 == 2)
        scale *= 5;
    return scale;
}

// Rows are copies of one prepared row: refilling known keys is much cheaper than inserting them.
const QJsonObject &rowShape()
{
    static const QJsonObject shape{{QStringLiteral("date"), QString()}, {QStringLiteral("open"), 0.0},
                                   {QStringLiteral("high"), 0.0},       {QStringLiteral("low"), 0.0},
                                   {QStringLiteral("close"), 0.0},      {QStringLiteral("volume"), 0.0},
                                   {QStringLiteral("amount"), 0.0}};
    return shape;
}

// The order matters: the values index the width table, the first four match the 2-bit selector of
// a width change, and the first six match the slots of the full width list.
enum Width : std::size_t { Open, High, Low, Close, Volume, Amount, PostVolume, PostTerm };

class ExtendedBarsReader
{
public:
    explicit ExtendedBarsReader(BitReader &in) : m_in(in) {}

    QList<QJsonObject> rows()
    {
        for (;;) {
            // A reader that is not strict returns zeros past the end, and a 0 bit means a row
            // without changes, so without this test the loop would go on producing rows.
            if (m_in.atEnd())
                throw Malformed{}; // the text ended before the end marker
            m_step = 1;
            std::optional<qint64> previousClose;
            // A leading 0 means the values follow at once, 10 a single width or day change, and 11
            // three flags for the larger groups; all three flags off ends the data.
            if (m_in.bit() == 1) {
                if (m_in.bit() == 0) {
                    readWidthChange();
                } else {
                    const bool settings = m_in.bit() == 1;
                    const bool widths = m_in.bit() == 1;
                    const bool basePrice = m_in.bit() == 1;
                    if (!settings && !widths && !basePrice)
                        return m_rows; // end marker; anything after it is ignored
                    // Settings come first because they decide which width slots exist, and widths
                    // come before the base price, which is read with the open width.
                    if (settings)
                        readSettings();
                    if (widths)
                        readWidths();
                    if (basePrice)
                        previousClose = readBasePrice();
                }
            }
            readValues(previousClose);
        }
    }

private:
    qint64 &width(Width which) { return m_widths[which]; }

    // A width may drop to zero or below; its field then takes no bits and reads as 0.
    void widen(Width which) { width(which) = checkedAdd(width(which), m_in.ustep()); }

    qint64 field(Width which, bool isSigned)
    {
        // The reader refuses more than 62 bits, so a width of 20 units still works and 21 makes
        // the payload malformed.
        const qint64 bits = checkedMul(qint64(3), width(which));
        return isSigned ? m_in.s(bits) : m_in.u(bits);
    }

    // The prefix 0 is followed by two bits naming open, high, low or close, 10 selects the amount,
    // 110 the volume and 111 the day step. While after-hours fields are on, 10 takes further bits
    // to tell the amount from them.
    void readWidthChange()
    {
        if (m_in.bit() == 0) {
            widen(static_cast<Width>(m_in.u(2)));
        } else if (m_in.bit() == 0) {
            Width target = Amount;
            if (m_postHours && m_in.bit() == 1) {
                target = PostVolume;
                if (m_postTerm && m_in.bit() == 1)
                    target = PostTerm;
            }
            widen(target);
        } else if (m_in.bit() == 0) {
            widen(Volume);
        } else {
            readDayStep();
        }
    }

    void readDayStep()
    {
        const qint64 code = m_in.u(3);
        if (code == 0) {
            m_step = m_in.u(6);
        } else if (code == 1) {
            m_day = m_in.s(18); // absolute day index, taken as it is
            // With a step of 0 the day is kept even when the weekday mask has it closed.
            m_step = 0;
        } else {
            m_step = code;
        }
    }

    // Changes a precision code by one step; the caller rescales what is kept at that code.
    bool stepPrecision(qint64 &code, qint64 &old)
    {
        if (m_in.bit() == 0)
            return false;
        old = code;
        code = checkedAdd(code, m_in.ustep());
        if (code < 0 || code > maxPrecisionCode)
            throw Malformed{};
        return true;
    }

    // Modes are switched before precisions, so the running prices are seeded at the old scale and
    // then rescaled together with the base.
    void readSettings()
    {
        const bool derivedBefore = m_derivedAmount;
        const bool separateBefore = m_separate;
        if (m_in.bit() == 1) {
            // Each bit toggles its mode, so 0 leaves the mode as it was.
            m_derivedAmount ^= m_in.bit() == 1;
            m_postHours ^= m_in.bit() == 1;
            m_postTerm ^= m_in.bit() == 1;
            m_separate ^= m_in.bit() == 1;
            if (m_in.bit() == 1)
                m_mask = static_cast<int>(m_in.u(7));
        }
        // Both layouts continue from the last close: separate mode starts its four running prices
        // there, and leaving it keeps only the running close.
        if (m_separate != separateBefore) {
            if (m_separate)
                m_runOpen = m_runHigh = m_runLow = m_runClose = m_base;
            else
                m_base = m_runClose;
        }
        qint64 old = 0;
        if (stepPrecision(m_priceCode, old)) {
            m_base = rescaled(m_base, old, m_priceCode);
            if (m_separate) {
                for (qint64 *price : {&m_runOpen, &m_runHigh, &m_runLow, &m_runClose})
                    *price = rescaled(*price, old, m_priceCode);
            }
        }
        if (stepPrecision(m_volumeCode, old))
            m_runVolume = rescaled(m_runVolume, old, m_volumeCode);
        if (stepPrecision(m_amountCode, old))
            m_runAmount = rescaled(m_runAmount, old, m_amountCode);
        // These codes need no rescaling, because after-hours values are read whole for each row
        // and nothing is accumulated.
        if (m_postHours) {
            stepPrecision(m_postVolumeCode, old);
            stepPrecision(m_postTermCode, old);
        }
        // In derived mode the running amount is not kept up, so it is seeded from the last row's
        // amount. That amount carries its own code, since the amount precision may have changed
        // just above. Before any row it starts at 0.
        if (derivedBefore && !m_derivedAmount)
            m_runAmount = m_lastAmount ? rescaled(m_lastAmount->value, m_lastAmount->code, m_amountCode) : 0;
    }

    void readWidths()
    {
        // Slots 0 to 5 are the open … amount widths, slot 6 the day step, then the after-hours
        // widths while their fields are on.
        const qint64 last = 6 + (m_postHours ? 1 : 0) + (m_postTerm ? 1 : 0);
        for (qint64 slot = 0; slot <= last; ++slot) {
            if (m_in.bit() == 0)
                continue;
            if (slot == 6)
                readDayStep();
            else
                widen(static_cast<Width>(slot < 6 ? slot : slot - 1));
        }
    }

    std::optional<qint64> readBasePrice()
    {
        // A one-off widening for this read only; the open width stays.
        const qint64 adjust = m_in.bit() == 1 ? m_in.ustep() : 0;
        const qint64 delta = m_in.s(checkedMul(qint64(3), checkedAdd(width(Open), adjust)));
        qint64 previousClose = 0;
        // In separate mode the result is only reported and the running close stays. Otherwise it
        // replaces the base: 1000 with a difference of -20 gives 980, and this row's open counts
        // from there.
        if (m_separate) {
            previousClose = checkedAdd(m_runClose, delta);
        } else {
            m_base = checkedAdd(m_base, delta);
            previousClose = m_base;
        }
        // A result of 0 counts as no previous close, so the row gets no such key.
        return previousClose != 0 ? std::optional<qint64>(previousClose) : std::nullopt;
    }

    void readValues(std::optional<qint64> previousClose)
    {
        const qint64 openDelta = field(Open, true);
        // Separate mode stores high and low as signed changes from the row before; otherwise they
        // are unsigned distances above and below the open.
        const qint64 highDelta = field(High, m_separate);
        const qint64 lowDelta = field(Low, m_separate);
        const qint64 closeDelta = field(Close, true);
        const qint64 volumeDelta = field(Volume, true);
        const qint64 amountDelta = field(Amount, true);
        const qint64 postVolume = m_postHours ? field(PostVolume, false) : 0;
        const qint64 postTerm = m_postHours && m_postTerm ? field(PostTerm, true) : 0;

        m_day = maskedStep(m_day, m_step, m_mask);
        qint64 open = 0, high = 0, low = 0, close = 0;
        if (m_separate) {
            open = m_runOpen = checkedAdd(m_runOpen, openDelta);
            high = m_runHigh = checkedAdd(m_runHigh, highDelta);
            low = m_runLow = checkedAdd(m_runLow, lowDelta);
            close = m_runClose = checkedAdd(m_runClose, closeDelta);
        } else {
            open = checkedAdd(m_base, openDelta);
            high = checkedAdd(open, highDelta);
            low = checkedSub(open, lowDelta);
            close = checkedAdd(open, closeDelta);
            m_base = close;
        }
        m_runVolume = checkedAdd(m_runVolume, volumeDelta);

        qint64 amount = 0;
        if (m_derivedAmount) {
            // The average of the four prices times the volume, moved to the amount's scale.
            const Int128 priceSum = Int128(open) + high + low + close;
            // Adding 2 before the floor rounds the quarter to nearest. Prices 1000, 1020, 990 and
            // 1010 with volume 50 give 201000 and then 50250; at a price scale of 100 and whole
            // amounts that is 502.5, which rounds to the even 502.
            const Int128 product = floorDivided(checkedAdd(checkedMul(priceSum, Int128(m_runVolume)), Int128(2)), 4);
            const Int128 sourceScale = Int128(precisionScale(m_priceCode)) * precisionScale(m_volumeCode);
            const Int128 moved = dividedHalfEven(checkedMul(product, Int128(precisionScale(m_amountCode))), sourceScale);
            // The stored difference corrects the estimate for this row only and is not
            // accumulated.
            amount = checkedAdd(narrowed(moved), amountDelta);
        } else {
            m_runAmount = checkedAdd(m_runAmount, amountDelta);
            amount = m_runAmount;
        }
        // Recorded in both modes, so a later switch to stored amounts has a starting point.
        m_lastAmount = Exact{amount, m_amountCode};

        const double closeValue = decimal(close, m_priceCode);
        QJsonObject row = rowShape();
        row[QLatin1String("date")] = dateText(m_day);
        row[QLatin1String("open")] = decimal(open, m_priceCode);
        row[QLatin1String("high")] = decimal(high, m_priceCode);
        row[QLatin1String("low")] = decimal(low, m_priceCode);
        row[QLatin1String("close")] = closeValue;
        row[QLatin1String("volume")] = decimal(m_runVolume, m_volumeCode);
        row[QLatin1String("amount")] = decimal(amount, m_amountCode);
        if (previousClose)
            row.insert(QStringLiteral("prevclose"), decimal(*previousClose, m_priceCode));
        if (m_postHours) {
            const double postVolumeValue = decimal(postVolume, m_postVolumeCode);
            const double term = m_postTerm ? decimal(postTerm, m_postTermCode) : 0.0;
            row.insert(QStringLiteral("postVol"), postVolumeValue);
            // Adding 0.5 before the floor rounds to a whole number, with halves going up.
            row.insert(QStringLiteral("postAmt"), std::floor(postVolumeValue * closeValue + term + 0.5));
        }
        m_rows.append(row);
    }

    // Going from code 6 to code 3 turns 12345 at scale 100 into 1234.5 at scale 10, and the tie
    // goes to the even 1234. The product fits 128 bits, as scales end at 10^10.
    static qint64 rescaled(qint64 value, qint64 fromCode, qint64 toCode)
    {
        return narrowed(dividedHalfEven(Int128(value) * precisionScale(toCode), precisionScale(fromCode)));
    }

    static double decimal(qint64 value, qint64 code) { return nearestQuotient(value, precisionScale(code)); }

    struct Exact
    {
        qint64 value = 0;
        qint64 code = 0;
    };

    BitReader &m_in;
    QList<QJsonObject> m_rows;

    bool m_derivedAmount = true; // amount from the prices, or stored as a running value
    bool m_postHours = false;
    bool m_postTerm = false;
    bool m_separate = false; // separate running open/high/low/close
    // Code 6 is a scale of 100, so prices start with two decimals.
    qint64 m_priceCode = 6;
    qint64 m_volumeCode = 0;
    qint64 m_amountCode = 0;
    qint64 m_postVolumeCode = 0;
    qint64 m_postTermCode = 0;
    // Prices thus start at 9 bits, volume and amount at 15, and the last field takes no bits until
    // it is widened.
    std::array<qint64, 8> m_widths = {3, 3, 3, 3, 5, 5, 3, 0}; // in 3-bit units, by Width
    qint64 m_base = 0; // previous close
    qint64 m_runOpen = 0;
    qint64 m_runHigh = 0;
    qint64 m_runLow = 0;
    qint64 m_runClose = 0;
    qint64 m_runVolume = 0;
    qint64 m_runAmount = 0;
    std::optional<Exact> m_lastAmount;
    int m_mask = 62; // open weekdays, bit 0 Sunday; 0 also stands for Monday to Friday
    // With the default step of 1, a first row without a day change falls on day 1, not day 0.
    qint64 m_day = 0;
    qint64 m_step = 1;
};

} // namespace

QList<QJsonObject> extendedBars(BitReader &in)
{
    return ExtendedBarsReader(in).rows();
}

} // namespace CompactHistory
