#include "TestData.h"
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
        const QList<QJsonObject> rows = IntradayDecoder::rows(payload);
        QCOMPARE(rows.size(), expected.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QString diff = difference(rows[i], expected[i].toObject());
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("row ") + QString::number(i) + QStringLiteral(": ") + diff));
        }
    }

    void levelTwoDiffersOnlyLateInTheDay()
    {
        // Levels 1 and 2 share a layout; only zero-volume records from the 242nd on differ.
        const QString levelOne = compactVector("136-level1-5.json").payload;
        QVERIFY(levelOne.startsWith(u"IC+"));
        QString levelTwo = levelOne;
        levelTwo[2] = u'9';
        const QList<QJsonObject> rows = IntradayDecoder::rows(levelTwo);
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows, IntradayDecoder::rows(levelOne));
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
