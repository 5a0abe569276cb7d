/*
 * Checks that numbers and date stamps are read strictly and that stamps are written correctly
 * across time zones. Number texts go through StrictNumber and must be consumed whole, while JSON
 * values reach the same type either as numbers or as texts. Stamps go through FixedDate together
 * with a zone, once as a date-time and once as plain seconds, and the two readings must agree. The
 * New York tests concentrate on the two clock changes of the year, where a wall-clock time can be
 * missing or occur twice.
 */
#include "platform/FixedDate.h"
#include "platform/StrictNumber.h"

#include <QJsonValue>
#include <QTest>

class TestStrictNumberAndDates : public QObject
{
    Q_OBJECT

private slots:
    // Rows marked false carry 0.0 only as a filler, since the test reads value only when ok is
    // true.
    void strictNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "15" << true << 15.0;
        QTest::newRow("fraction") << "15.25" << true << 15.25;
        QTest::newRow("signed") << "-0.5" << true << -0.5;
        QTest::newRow("plus") << "+2" << true << 2.0;
        QTest::newRow("leading dot") << ".5" << true << 0.5;
        QTest::newRow("trailing dot") << "5." << true << 5.0;
        QTest::newRow("exponent") << "1e3" << true << 1000.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blank before") << " 1" << false << 0.0;
        QTest::newRow("blank after") << "1 " << false << 0.0;
        QTest::newRow("two dots") << "1.2.3" << false << 0.0;
        QTest::newRow("hex") << "0x10" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        // The largest double is about 1.8e308, so this well-formed text has no finite value and is
        // refused instead of becoming infinity.
        QTest::newRow("overflow") << "1e400" << false << 0.0;
        QTest::newRow("bare exponent") << "1e" << false << 0.0;
        QTest::newRow("sign only") << "-" << false << 0.0;
        QTest::newRow("full-width digit") << QString::fromUtf8("１") << false << 0.0;
        QTest::newRow("fifteen digits") << "123456789012.345" << true << 123456789012.345;
        QTest::newRow("sixteen digits") << "1234567890123456" << true << 1234567890123456.0;
        // The digits spell out more of the binary value nearest to 0.1 than a double needs, and
        // must still round to that same double.
        QTest::newRow("long fraction") << "0.1000000000000000055511151231257827" << true << 0.1;
        QTest::newRow("negative zero") << "-0" << true << -0.0;
        QTest::newRow("sign then exponent") << "-1e3" << true << -1000.0;
    }

    void strictNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const auto parsed = StrictNumber::parse(QStringView(text));
        QCOMPARE(parsed.has_value(), ok);
        // QCOMPARE on two doubles allows a relative difference of about 1e-12; it does not compare
        // bit by bit.
        if (ok)
            QCOMPARE(*parsed, value);
    }

    void jsonNumbersAndTextsReadAlike()
    {
        // Both sides are optionals here, so they are compared with plain equality and without the
        // tolerance used for bare doubles.
        QCOMPARE(StrictNumber::fromJson(QJsonValue(12.5)), std::optional<double>(12.5));
        QCOMPARE(StrictNumber::fromJson(QJsonValue("12.5")), std::optional<double>(12.5));
        QVERIFY(!StrictNumber::fromJson(QJsonValue(true)));
        // A default QJsonValue is JSON null; like a boolean it is refused, not read as zero.
        QVERIFY(!StrictNumber::fromJson(QJsonValue()));
        // The text form is the short one: 0.1 without trailing binary digits, and a whole number
        // without a decimal point.
        QCOMPARE(StrictNumber::textForm(QJsonValue(0.1)), std::optional<QString>("0.1"));
        QCOMPARE(StrictNumber::textForm(QJsonValue(15.0)), std::optional<QString>("15"));
    }

    void stampsReadStrictly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("valid") << "2024-05-06 21:05:00" << true;
        QTest::newRow("feb 30") << "2024-02-30 10:00:00" << false;
        QTest::newRow("feb 29 leap") << "2024-02-29 10:00:00" << true;
        QTest::newRow("hour 24") << "2024-05-06 24:00:00" << false;
        QTest::newRow("short month") << "2024-5-06 21:05:00" << false;
        QTest::newRow("T separator") << "2024-05-06T21:05:00" << false;
        QTest::newRow("trailing") << "2024-05-06 21:05:00 " << false;
        QTest::newRow("day only") << "2024-05-06" << false;
    }

    void stampsReadStrictly()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        const auto stamp = FixedDate::parseStamp(text, FixedDate::shanghai());
        QCOMPARE(stamp.has_value(), ok);
        const auto seconds = FixedDate::parseStampSeconds(text, FixedDate::shanghai());
        // parseStampSeconds must refuse exactly the rows that parseStamp refuses and otherwise
        // give the same instant, so a change to one has to be matched in the other.
        QCOMPARE(seconds, stamp ? std::optional(stamp->toSecsSinceEpoch()) : std::nullopt);
    }

    void newYorkStampsFollowTheZoneRulesInAnyOrder()
    {
        // Stamps around both changes of 2026 (Mar 8 07:00 UTC, Nov 1 06:00 UTC), asked for
        // forwards, backwards and across years, each as the zone rules give it.
        const qint64 spring = 1'772'953'200;
        const qint64 autumn = 1'793'512'800;
        // The jumps back and forth over both changes, and to 1970 and 2033, would expose an offset
        // carried over from the call before.
        const qint64 instants[] = {spring - 1, spring,     spring + 1, spring - 1, autumn,        autumn - 1,
                                   spring,     autumn + 1, 0,          autumn,     spring - 86400, 2'000'000'000};
        for (qint64 instant : instants) {
            const QDateTime utc = QDateTime::fromSecsSinceEpoch(instant, Qt::UTC);
            // Qt's own zone conversion serves as the reference for each instant.
            const QString expected = utc.toTimeZone(FixedDate::newYork()).toString("yyyy-MM-dd HH:mm:ss");
            QCOMPARE(FixedDate::formatStamp(instant, FixedDate::newYork()), expected);
        }
        // Fixed texts back up the computed reference. At 07:00 UTC the offset goes from -5 to -4
        // hours, so 01:59:59 is followed by 03:00:00. At 06:00 UTC in autumn it goes back to -5,
        // so 01:59:59 is followed by 01:00:00 and that hour is shown twice.
        QCOMPARE(FixedDate::formatStamp(spring - 1, FixedDate::newYork()), QString("2026-03-08 01:59:59"));
        QCOMPARE(FixedDate::formatStamp(spring, FixedDate::newYork()), QString("2026-03-08 03:00:00"));
        QCOMPARE(FixedDate::formatStamp(autumn - 1, FixedDate::newYork()), QString("2026-11-01 01:59:59"));
        QCOMPARE(FixedDate::formatStamp(autumn, FixedDate::newYork()), QString("2026-11-01 01:00:00"));
    }

    void stampsConvertBetweenZones()
    {
        // Winter: Shanghai 04:30 is New York 15:30 of the day before.
        const auto winter = FixedDate::parseStamp(u"2026-01-06 04:30:00", FixedDate::shanghai());
        QVERIFY(winter);
        QCOMPARE(FixedDate::formatStamp(*winter, FixedDate::newYork()), QString("2026-01-05 15:30:00"));
        // Summer: twelve hours apart.
        const auto summer = FixedDate::parseStamp(u"2026-07-06 04:30:00", FixedDate::shanghai());
        QCOMPARE(FixedDate::formatStamp(*summer, FixedDate::newYork()), QString("2026-07-05 16:30:00"));
        // A New York wall-clock time inside the spring-forward gap does not exist.
        QVERIFY(!FixedDate::parseStamp(u"2026-03-08 02:30:00", FixedDate::newYork()));
    }
};

QTEST_GUILESS_MAIN(TestStrictNumberAndDates)
#include "tst_strictnumberanddates.moc"
