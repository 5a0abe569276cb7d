#include "TestData.h"
#include "sources/decoder/CompactDays.h"
#include "sources/decoder/CompactExact.h"
#include "sources/decoder/IntradayDecoder.h"

#include <QDate>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

// Writes fields the way the compact history is read: least-significant bit first, six bits per
// character of the Base64 alphabet, zero bits filling the last character.
class BitWriter
{
public:
    BitWriter &put(qint64 value, int width)
    {
        for (int i = 0; i < width; ++i)
            m_bits.append(((static_cast<quint64>(value) >> i) & 1) != 0);
        return *this;
    }

    // The signed unary step: sign bit, |k| - 1 ones, a zero.
    BitWriter &step(qint64 k)
    {
        put(k > 0 ? 1 : 0, 1);
        for (qint64 i = 1; i < std::abs(k); ++i)
            put(1, 1);
        return put(0, 1);
    }

    BitWriter &zeros(int count)
    {
        for (int i = 0; i < count; ++i)
            m_bits.append(false);
        return *this;
    }

    QString text() const
    {
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        QString out;
        for (qsizetype i = 0; i < m_bits.size(); i += 6) {
            int value = 0;
            for (qsizetype b = 0; b < 6 && i + b < m_bits.size(); ++b)
                value |= (m_bits[i + b] ? 1 : 0) << b;
            out.append(QLatin1Char(alphabet[value]));
        }
        return out;
    }

private:
    QList<bool> m_bits;
};

QString shown(const QJsonValue &value)
{
    return value.isDouble() ? QString::number(value.toDouble(), 'g', 17)
                            : QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

// Empty when the rows match exactly: same keys, dates as text, numbers as the same double.
QString difference(const QJsonObject &actual, const QJsonObject &expected)
{
    if (actual.keys() != expected.keys())
        return QStringLiteral("keys ") + actual.keys().join(u',') + QStringLiteral(" instead of ") + expected.keys().join(u',');
    for (const QString &key : expected.keys()) {
        const QJsonValue got = actual.value(key);
        const QJsonValue want = expected.value(key);
        const bool same = want.isString() ? got.isString() && got.toString() == want.toString()
                                          : got.isDouble() && got.toDouble() == want.toDouble();
        if (!same)
            return key + QStringLiteral(": ") + shown(got) + QStringLiteral(" instead of ") + shown(want);
    }
    return {};
}

// Empty when the rows are the expected ones, row by row.
QString rowsDifference(const QList<QJsonObject> &rows, const QJsonArray &expected)
{
    if (rows.size() != expected.size())
        return QString::number(rows.size()) + QStringLiteral(" rows instead of ") + QString::number(expected.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString diff = difference(rows[i], expected[i].toObject());
        if (!diff.isEmpty())
            return QStringLiteral("row ") + QString::number(i) + QStringLiteral(": ") + diff;
    }
    return {};
}

QJsonArray jsonRows(const char *json)
{
    return QJsonDocument::fromJson(json).array();
}

// Format 1479 with the given price decimals and one record of zero-width fields.
QString dailyBarsPayload(int decimals)
{
    BitWriter w;
    w.put(1479, 12).put(63, 6).put(decimals, 6).put(12132, 18).put(1, 3).put(1, 3);
    w.put(0, 6);
    return w.text();
}

// Format 136 level 0 with the given price decimals and one record ending on the last bit.
QString minuteLinePayload(int decimals)
{
    BitWriter w;
    w.put(136, 12).put(63, 6).put(12133, 18);
    w.put(1, 3).put(1, 3).put(1, 4).put(1, 1).put(1, 1).put(0, 1).put(decimals, 5).put(1000, 30);
    w.put(0, 1).put(1, 1).put(5, 10).put(1, 3).put(0, 3);
    return w.text();
}

// Format 136 level 1 whose one record widens the volume field from 15 units by `widening`
// and stores `volume` in it, as a round lot or not.
QString widenedMinuteLinePayload(qint64 widening, bool roundLot, qint64 volume)
{
    BitWriter w;
    w.put(136, 12).put(62, 6).put(12133, 18);
    w.put(1, 4).put(1, 4).put(15, 4).put(1, 1).put(1, 1).put(0, 1).put(2, 3).put(1, 3).put(5, 3).put(1000, 30);
    w.put(1, 1).put(1, 1).step(widening).put(0, 1).put(0, 1).put(roundLot ? 0 : 1, 1);
    w.put(volume, static_cast<int>(3 * (15 + widening) + (roundLot ? 0 : 7)));
    w.put(1, 3).put(0, 3);
    return w.text();
}

// Format 3466: one control record stepping the price precision code from 6, then the end marker.
QString extendedBarsPayload(qint64 priceCodeStep)
{
    BitWriter w;
    w.put(3466, 12).put(63, 6);
    w.put(1, 1).put(1, 1).put(1, 1).put(0, 1).put(0, 1);   // control, settings only
    w.put(0, 1).put(1, 1).step(priceCodeStep).put(0, 1).put(0, 1);
    w.zeros(66);                                          // default-width values, all 0
    w.put(1, 1).put(1, 1).put(0, 3);                      // end marker
    return w.text();
}

// Format 136 at level 1 or 2: 242 records of one unit of volume at 10.01, except record 120
// and the closing record 241, which have none. Record 241 carries a price step of +1 and a
// correction of +3 for a reader that reads them. 4440 bits: at level 2, where record 241
// reads no price, the last character is left with t = 242, whose remainder 2 is the count check.
QString lateZeroVolumeDay(int level)
{
    BitWriter w;
    w.put(136, 12).put(63 ^ level, 6).put(12133, 18);
    w.put(1, 4).put(1, 4).put(1, 4).put(1, 1).put(1, 1).put(0, 1).put(2, 3).put(2, 3).put(5, 3).put(1000, 30);
    for (int t = 0; t < 242; ++t) {
        w.put(0, 1).put(1, 1);               // no width change; volume not in round lots
        if (t == 120) {
            w.put(0, 10);                    // skipped at every level: no price follows
        } else if (t == 241) {
            w.put(0, 10).put(1, 3).put(3, 3);
        } else {
            w.put(1, 10).put(t == 0 ? 1 : 0, 3).put(0, 3);
        }
    }
    return w.text();
}

// Format 3466: a control record turns the after-hours fields and their term on (term code
// 0 -> 3), widens the term in the widths part (slot 8, +2) and gives a row; the next record
// widens the term again through the third level of "1 0 1 0"; then the end marker.
QString afterHoursBars()
{
    BitWriter w;
    w.put(3466, 12).put(63, 6);
    w.put(1, 1).put(1, 1).put(1, 1).put(1, 1).put(0, 1);       // control: settings and widths
    w.put(1, 1).put(0, 1).put(1, 1).put(1, 1).put(0, 1).put(0, 1); // flags: ph, phx on; no mask
    w.put(0, 1).put(0, 1).put(0, 1).put(0, 1).put(1, 1).step(3); // codes p, v, a, e unchanged; t +3
    w.zeros(8).put(1, 1).step(2);                               // widths: only slot 8 (wt) +2
    w.put(210, 9).put(5, 9).put(5, 9).put(2, 9).put(5000, 15).put(37, 15).put(300, 9).put(-23, 6);
    w.put(1, 1).put(0, 1).put(1, 1).put(0, 1).put(1, 1).put(1, 1).step(1); // "1 0 1 0", we, wt: +1
    w.put(3, 9).put(10, 9).put(0, 9).put(8, 9).put(1000, 15).put(0, 15).put(100, 9).put(150, 9);
    w.put(1, 1).put(1, 1).put(0, 3);
    return w.text();
}

// Format 3466: a row with the derived amount, then a control record that switches the derived
// amount off and moves the amount code 0 -> 1, then a plain record; then the end marker.
QString amountSwitchedOff()
{
    BitWriter w;
    w.put(3466, 12).put(63, 6);
    w.put(0, 1).put(210, 9).put(5, 9).put(5, 9).put(2, 9).put(5000, 15).put(37, 15);
    w.put(1, 1).put(1, 1).put(1, 1).put(0, 1).put(0, 1);       // control: settings only
    w.put(1, 1).put(1, 1).put(0, 1).put(0, 1).put(0, 1).put(0, 1); // flags: avp off; no mask
    w.put(0, 1).put(0, 1).put(1, 1).step(1);                    // codes p, v unchanged; a +1
    w.put(3, 9).put(10, 9).put(0, 9).put(8, 9).put(1000, 15).put(100, 15);
    w.put(0, 1).put(0, 9).put(0, 9).put(0, 9).put(0, 9).put(0, 15).put(51, 15);
    w.put(1, 1).put(1, 1).put(0, 3);
    return w.text();
}

} // namespace

class TestIntradayDecoder : public QObject
{
    Q_OBJECT

private slots:
    void vectors_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QJsonArray>("expected");
        const QStringList names = compactVectorNames();
        QVERIFY2(names.size() >= 14, "the compact-history vectors are missing");
        for (const QString &name : names) {
            const CompactVector vector = compactVector(name);
            QTest::newRow(qPrintable(QFileInfo(name).baseName())) << vector.payload << vector.rows;
        }
    }

    void vectors()
    {
        QFETCH(QString, payload);
        QFETCH(QJsonArray, expected);
        const QString diff = rowsDifference(IntradayDecoder::rows(payload), expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void levelTwoDiffersOnlyLateInTheDay()
    {
        // Levels 1 and 2 share a layout: a short day reads the same at both.
        const QString levelOne = compactVector("136-level1-5.json").payload;
        QVERIFY(levelOne.startsWith(u"IC+"));
        QString levelTwo = levelOne;
        levelTwo[2] = u'9';
        QCOMPARE(IntradayDecoder::rows(levelTwo).size(), 5);
        QCOMPARE(IntradayDecoder::rows(levelTwo), IntradayDecoder::rows(levelOne));

        // A full day: the zero-volume record 120 is skipped at both levels; the closing
        // zero-volume record 241 still reads its price and correction at level 1 only.
        const QList<QJsonObject> one = IntradayDecoder::rows(lateZeroVolumeDay(1));
        const QList<QJsonObject> two = IntradayDecoder::rows(lateZeroVolumeDay(2));
        QCOMPARE(one.size(), 242);
        QCOMPARE(two.size(), 242);
        QCOMPARE(one.first(241), two.first(241));
        const QJsonArray early = jsonRows(R"([
            {"date": "2024-03-08T00:00:00.000Z", "prevclose": 10, "volume": 1, "price": 10.01, "avg_price": 10.01},
            {"volume": 0, "price": 10.01, "avg_price": 10.01}])");
        QVERIFY2(difference(one[0], early[0].toObject()).isEmpty(), qPrintable(difference(one[0], early[0].toObject())));
        QVERIFY2(difference(one[120], early[1].toObject()).isEmpty(), qPrintable(difference(one[120], early[1].toObject())));
        const QJsonArray late = jsonRows(R"([{"volume": 0, "price": 10.02, "avg_price": 10.013},
                                            {"volume": 0, "price": 10.01, "avg_price": 10.01}])");
        QVERIFY2(difference(one[241], late[0].toObject()).isEmpty(), qPrintable(difference(one[241], late[0].toObject())));
        QVERIFY2(difference(two[241], late[1].toObject()).isEmpty(), qPrintable(difference(two[241], late[1].toObject())));
    }

    void extendedBarRules_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QJsonArray>("expected");
        // Term -2.3 (code 3) and 15; amounts derived: (2.10 + 2.15 + 2.05 + 2.12) / 4 x 5000 + 37,
        // (2.15 + 2.25 + 2.15 + 2.23) / 4 x 6000.
        QTest::newRow("after-hours term and its widths") << afterHoursBars() << jsonRows(R"([
            {"date": "1990-12-20T00:00:00.000Z", "open": 2.1, "high": 2.15, "low": 2.05, "close": 2.12,
             "volume": 5000, "amount": 10562, "postVol": 300, "postAmt": 634},
            {"date": "1990-12-21T00:00:00.000Z", "open": 2.15, "high": 2.25, "low": 2.15, "close": 2.23,
             "volume": 6000, "amount": 13170, "postVol": 100, "postAmt": 238}])");
        // The running amount restarts from the last row's 10562, at the new code: 21124 halves,
        // then + 100 and + 51 halves.
        QTest::newRow("running amount after the derived amount") << amountSwitchedOff() << jsonRows(R"([
            {"date": "1990-12-20T00:00:00.000Z", "open": 2.1, "high": 2.15, "low": 2.05, "close": 2.12,
             "volume": 5000, "amount": 10562},
            {"date": "1990-12-21T00:00:00.000Z", "open": 2.15, "high": 2.25, "low": 2.15, "close": 2.23,
             "volume": 6000, "amount": 10612},
            {"date": "1990-12-24T00:00:00.000Z", "open": 2.23, "high": 2.23, "low": 2.23, "close": 2.23,
             "volume": 6000, "amount": 10637.5}])");
    }

    void extendedBarRules()
    {
        QFETCH(QString, payload);
        QFETCH(QJsonArray, expected);
        const QString diff = rowsDifference(IntradayDecoder::rows(payload), expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void maskedStepBeforeTheEpoch_data()
    {
        QTest::addColumn<qint64>("day");
        QTest::addColumn<qint64>("steps");
        QTest::addColumn<int>("mask");
        QTest::addColumn<qint64>("expected");
        // Below -3 only days whose truncated remainder of d + 3 is 0 are open, as Sundays.
        QTest::newRow("mask 63 from -11") << qint64(-11) << qint64(1) << 63 << qint64(-10);
        QTest::newRow("mask 63 two steps from -11") << qint64(-11) << qint64(2) << 63 << qint64(-3);
        QTest::newRow("mask 127 from -20") << qint64(-20) << qint64(1) << 127 << qint64(-17);
        QTest::newRow("mask 127 from -10") << qint64(-10) << qint64(1) << 127 << qint64(-3);
        QTest::newRow("no Sunday from -20") << qint64(-20) << qint64(1) << 62 << qint64(-2);
        QTest::newRow("mask 0 stands for 62") << qint64(-131072) << qint64(1) << 0 << qint64(-2);
        QTest::newRow("Sundays only from far below") << qint64(-131072) << qint64(3) << 1 << qint64(-131057);
    }

    void maskedStepBeforeTheEpoch()
    {
        QFETCH(qint64, day);
        QFETCH(qint64, steps);
        QFETCH(int, mask);
        QFETCH(qint64, expected);
        QCOMPARE(CompactHistory::maskedStep(day, steps, mask), expected);
    }

    void malformedAndLimits_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<int>("rowCount");
        const QString daily = compactVector("1479-daily-6.json").payload;
        QTest::newRow("non-ASCII character") << QString(daily).insert(20, QChar(0xE9)) << 0;
        QTest::newRow("NUL character") << QString(daily).insert(20, QChar(0)) << 0;
        QTest::newRow("trading-date list") << QStringLiteral("LC/AAAAAAAA") << 0;
        QTest::newRow("integer table") << QStringLiteral("FD/AAAAAAAA") << 0;
        QTest::newRow("close-only series") << QStringLiteral("ID/AAAAAAAA") << 0;
        QTest::newRow("header only") << QStringLiteral("HX/") << 0;

        QTest::newRow("daily decimals 18") << dailyBarsPayload(18) << 1;
        QTest::newRow("daily decimals 19") << dailyBarsPayload(19) << 0;
        QTest::newRow("minute decimals 18") << minuteLinePayload(18) << 1;
        QTest::newRow("minute decimals 19") << minuteLinePayload(19) << 0;
        QTest::newRow("minute field of 61 bits") << widenedMinuteLinePayload(3, false, 7) << 1;
        QTest::newRow("minute field of 64 bits") << widenedMinuteLinePayload(4, false, 7) << 0;
        const qint64 largestLots = std::numeric_limits<qint64>::max() / 100;
        QTest::newRow("round-lot volume at the 64-bit limit") << widenedMinuteLinePayload(5, true, largestLots) << 1;
        QTest::newRow("round-lot volume past the 64-bit limit") << widenedMinuteLinePayload(5, true, largestLots + 1) << 0;
        QTest::newRow("precision code 30") << extendedBarsPayload(24) << 1;
        QTest::newRow("precision code 31") << extendedBarsPayload(25) << 0;
        QTest::newRow("precision code -1") << extendedBarsPayload(-7) << 0;
    }

    void malformedAndLimits()
    {
        QFETCH(QString, payload);
        QFETCH(int, rowCount);
        QCOMPARE(IntradayDecoder::rows(payload).size(), rowCount);
    }

    void roundLotVolumeIsExact()
    {
        const qint64 largestLots = std::numeric_limits<qint64>::max() / 100;
        const QList<QJsonObject> rows = IntradayDecoder::rows(widenedMinuteLinePayload(5, true, largestLots));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value(u"volume").toDouble(), static_cast<double>(largestLots * 100));
        QCOMPARE(rows[0].value(u"price").toDouble(), 10.01);
        QCOMPARE(rows[0].value(u"avg_price").toDouble(), 10.01);
    }

    void datesEndAtYear9999_data()
    {
        QTest::addColumn<int>("extraSteps");
        QTest::addColumn<int>("rowCount");
        QTest::newRow("last day") << 0 << 6338;
        QTest::newRow("one step beyond") << 1 << 0;
    }

    void datesEndAtYear9999()
    {
        QFETCH(int, extraSteps);
        QFETCH(int, rowCount);
        // Only the weekday of 9999-12-31 is open; steps of 63 open days (63 weeks) from an
        // absolute day reach it exactly.
        const QDate lastDate(9999, 12, 31);
        const qint64 lastDay = QDate(1990, 12, 19).daysTo(lastDate);
        const qint64 week63 = 63 * 7;
        const qint64 steps = (lastDay - 131071 + week63 - 1) / week63;
        const qint64 start = lastDay - steps * week63;

        BitWriter w;
        w.put(3466, 12).put(63, 6);
        w.put(1, 1).put(1, 1).put(1, 1).put(0, 1).put(0, 1);                 // control, settings
        w.put(1, 1).put(0, 4).put(1, 1).put(1 << (lastDate.dayOfWeek() % 7), 7).put(0, 3);
        w.zeros(66);
        w.put(1, 1).put(0, 1).put(1, 1).put(1, 1).put(1, 1).put(1, 3).put(start, 18); // absolute day
        w.zeros(66);
        for (qint64 i = 0; i < steps + extraSteps; ++i) {
            w.put(1, 1).put(0, 1).put(1, 1).put(1, 1).put(1, 1).put(0, 3).put(63, 6);
            w.zeros(66);
        }
        w.put(1, 1).put(1, 1).put(0, 3);

        const QList<QJsonObject> rows = IntradayDecoder::rows(w.text());
        QCOMPARE(rows.size(), rowCount);
        if (rowCount > 0) {
            QCOMPARE(rows[1].value(u"date").toString(),
                     QDate(1990, 12, 19).addDays(start).toString(u"yyyy-MM-dd") + QStringLiteral("T00:00:00.000Z"));
            QCOMPARE(rows.last().value(u"date").toString(), QStringLiteral("9999-12-31T00:00:00.000Z"));
        }
    }

    void exactQuotientsRoundOnce()
    {
        using CompactHistory::Int128;
        const Int128 two53 = Int128(1) << 53;
        struct Case
        {
            Int128 numerator;
            Int128 denominator;
            double expected;
        };
        const Case cases[] = {
            {Int128(1234567), 100, 12345.67},
            {two53 + 1, 1, 9007199254740992.0},                // tie, to even below
            {two53 + 3, 1, 9007199254740996.0},                // tie, to even above
            {(two53 + 1) * 10, 10, 9007199254740992.0},       // exact tie after division
            {(two53 + 1) * 10 + 1, 10, 9007199254740994.0},   // just above the tie
            {-((two53 + 1) * 10 + 1), 10, -9007199254740994.0},
            {Int128(1) << 60, Int128(3) << 60, 1.0 / 3.0},     // quotient below 1
            {(Int128(1) << 100) + 1, 1, 1267650600228229401496703205376.0},
            {Int128(-5), 1000, -0.005},
        };
        for (const Case &c : cases) {
            const double got = CompactHistory::nearestQuotient(c.numerator, c.denominator);
            QVERIFY2(got == c.expected, qPrintable(QString::number(got, 'g', 17) + QStringLiteral(" instead of ")
                                                   + QString::number(c.expected, 'g', 17)));
        }
        QCOMPARE(static_cast<qint64>(CompactHistory::dividedHalfEven(5, 2)), 2);
        QCOMPARE(static_cast<qint64>(CompactHistory::dividedHalfEven(7, 2)), 4);
        QCOMPARE(static_cast<qint64>(CompactHistory::dividedHalfEven(-3, 2)), -2);
        QCOMPARE(static_cast<qint64>(CompactHistory::dividedHalfEven(-7, 4)), -2);
        QCOMPARE(static_cast<qint64>(CompactHistory::dividedHalfEven(2, 3)), 1);
        QCOMPARE(static_cast<qint64>(CompactHistory::floorDivided(-1, 4)), -1);
        QCOMPARE(static_cast<qint64>(CompactHistory::floorDivided(7, 4)), 1);
    }

    void cutPayloadsNeverInventRows_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("strict");
        for (const QString &name : compactVectorNames()) {
            const CompactVector vector = compactVector(name);
            if (!vector.rows.isEmpty())
                QTest::newRow(qPrintable(QFileInfo(name).baseName())) << vector.payload << vector.payload.startsWith(u"HX/");
        }
    }

    void cutPayloadsNeverInventRows()
    {
        QFETCH(QString, payload);
        QFETCH(bool, strict);
        const QList<QJsonObject> full = IntradayDecoder::rows(payload);
        QVERIFY(!full.isEmpty());
        for (qsizetype length = 0; length < payload.size(); ++length) {
            const QList<QJsonObject> rows = IntradayDecoder::rows(QStringView(payload).first(length));
            const QByteArray where = "cut at " + QByteArray::number(length);
            QVERIFY2(rows.size() <= full.size(), where.constData());
            // Only the record that runs into the cut may read differently.
            for (qsizetype i = 0; i + 1 < rows.size(); ++i)
                QVERIFY2(rows[i] == full[i], where.constData());
            // Daily bars fail on any read past the end: what is left is a clean prefix.
            if (strict && !rows.isEmpty())
                QVERIFY2(rows == full.first(rows.size()), where.constData());
        }
    }

    void randomPayloadsGiveRowsOrNothing()
    {
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const QStringList headers = {QStringLiteral("IC/"), QStringLiteral("IC+"), QStringLiteral("IC9"),
                                     QStringLiteral("HX/"), QStringLiteral("K2/")};
        QStringList valid;
        for (const QString &name : compactVectorNames()) {
            const CompactVector vector = compactVector(name);
            if (!vector.rows.isEmpty())
                valid.append(vector.payload);
        }
        QVERIFY(!valid.isEmpty());
        QRandomGenerator random(20240308);
        for (int round = 0; round < 6000; ++round) {
            QString text;
            if (round % 3 == 0) {
                // Any characters of the first 256 code points.
                const int length = random.bounded(64);
                for (int i = 0; i < length; ++i)
                    text.append(QChar(random.bounded(256)));
            } else if (round % 3 == 1) {
                // Alphabet text behind a supported header.
                text = headers[random.bounded(headers.size())];
                const int length = random.bounded(400);
                for (int i = 0; i < length; ++i)
                    text.append(QLatin1Char(alphabet[random.bounded(64)]));
            } else {
                // A valid payload with a few characters changed after its header, to reach deep
                // into the formats whose endings are strict.
                text = valid[random.bounded(valid.size())];
                for (int changes = 1 + random.bounded(3); changes > 0; --changes)
                    text[3 + random.bounded(text.size() - 3)] = QLatin1Char(alphabet[random.bounded(64)]);
            }
            const QList<QJsonObject> rows = IntradayDecoder::rows(text);
            const bool minutes = text.startsWith(u"IC");
            for (const QJsonObject &row : rows) {
                const QByteArray where = "round " + QByteArray::number(round);
                QVERIFY2(row.contains(u"volume") && row.contains(minutes ? u"avg_price" : u"close"), where.constData());
                for (auto it = row.begin(); it != row.end(); ++it) {
                    if (it.key() == u"date")
                        QVERIFY2(it.value().toString().size() == 24, where.constData());
                    else
                        QVERIFY2(it.value().isDouble() && std::isfinite(it.value().toDouble()), where.constData());
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestIntradayDecoder)
#include "tst_intradaydecoder.moc"
