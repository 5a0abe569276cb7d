/*
 * Checks the rules for reading futures contract codes: whether a code names a delivery month,
 * which letters lead it, which day it is in Beijing, and which year and month a code means as seen
 * from a given day. A code with four digits carries two digits of its year, one with three digits
 * carries a single one, so the as-of day has to supply the decade. Methods ending in _data fill
 * the rows for the test of the same name.
 */
#include "market/sessions/MainContractResolver.h"
#include "platform/FixedDate.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

class TestMainContractResolver : public QObject
{
    Q_OBJECT

private slots:
    void deliveryCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("delivery");
        // A delivery code is a short run of upper-case letters, then three or four digits of which
        // the last two are a month from 01 to 12. Nothing may stand before or after.
        QTest::newRow("RB2505") << "RB2505" << true;
        QTest::newRow("SR505") << "SR505" << true;
        QTest::newRow("T2512") << "T2512" << true;
        QTest::newRow("IF2506") << "IF2506" << true;
        QTest::newRow("month 13") << "RB2513" << false;
        QTest::newRow("month 00") << "RB2500" << false;
        QTest::newRow("three-digit month 00") << "SR500" << false;
        QTest::newRow("three-digit month 13") << "SR513" << false;
        QTest::newRow("lower case") << "rb2505" << false;
        QTest::newRow("mixed case") << "Rb2505" << false;
        QTest::newRow("main contract") << "RB0" << false;
        QTest::newRow("two digits") << "RB25" << false;
        QTest::newRow("five digits") << "RB25050" << false;
        QTest::newRow("four letters") << "ABCD2505" << false;
        QTest::newRow("with nf_") << "nf_RB2505" << false;
        QTest::newRow("leading space") << " RB2505" << false;
        QTest::newRow("trailing space") << "RB2505 " << false;
        // In a regular expression $ also matches before a final line break, so a pattern that ends
        // in $ alone would accept this code.
        QTest::newRow("trailing line break") << "RB2505\n" << false;
        QTest::newRow("empty") << "" << false;
        // Full-width digits are digits in Unicode too, so a check such as QChar::isDigit would let
        // them pass.
        QTest::newRow("full-width digits") << QString::fromUtf8("RB２５０５") << false;
    }

    void deliveryCode()
    {
        QFETCH(QString, code);
        QFETCH(bool, delivery);
        QCOMPARE(MainContractResolver::isDeliveryCode(code), delivery);
    }

    void prefix_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("RB2505") << "RB2505" << "RB";
        QTest::newRow("SR505") << "SR505" << "SR";
        QTest::newRow("RB0") << "RB0" << "RB";
        QTest::newRow("T2512") << "T2512" << "T";
        QTest::newRow("case kept") << "rb2505" << "rb";
        // The prefix ends at the first character that is not a letter, so a symbol with nf_ yields
        // nf and not the product.
        QTest::newRow("underscore ends") << "nf_RB2505" << "nf";
        QTest::newRow("letters only") << "RB" << "RB";
        QTest::newRow("digits first") << "2505" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("Chinese letters") << QString::fromUtf8("螺纹2505") << QString::fromUtf8("螺纹");
        // The mark is no letter by itself, but stopping in front of it would turn é into e.
        QTest::newRow("combining mark stays with its letter") << QString::fromUtf8("Ae\u03012505") << QString::fromUtf8("Ae\u0301");
    }

    void prefix()
    {
        QFETCH(QString, code);
        QFETCH(QString, prefix);
        QCOMPARE(MainContractResolver::prefix(code), prefix);
    }

    void todayIsTheBeijingDay_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("day");
        const QTimeZone utc = QTimeZone::utc();
        // Beijing is 8 hours ahead all year: from 16:00 UTC on, it is already the next day there.
        QTest::newRow("UTC evening, Beijing past midnight") << QDateTime(QDate(2026, 12, 15), QTime(16, 30), utc) << "2026-12-16";
        QTest::newRow("last second of the Beijing day") << QDateTime(QDate(2026, 12, 15), QTime(15, 59, 59), utc) << "2026-12-15";
        QTest::newRow("new year in Beijing only") << QDateTime(QDate(2026, 12, 31), QTime(16, 0), utc) << "2027-01-01";
        // New York is four hours behind UTC in July, so 20:00 there is midnight UTC and 08:00 on 2
        // July in Beijing.
        QTest::newRow("New York evening") << QDateTime(QDate(2026, 7, 1), QTime(20, 0), QTimeZone("America/New_York"))
                                          << "2026-07-02";
    }

    void todayIsTheBeijingDay()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, day);
        QCOMPARE(MainContractResolver::today(now), day);
        // Without an argument the result depends on the clock, so the test can just require that
        // it parses as a day.
        QVERIFY(FixedDate::parseDay(MainContractResolver::today()));
    }

    void deliveryMonth_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("asOfDay");
        QTest::addColumn<int>("month"); // 0: none
        // The result is year * 100 + month; the digits 25 stand for 2025.
        QTest::newRow("4 digits") << "RB2505" << "2025-03-01" << 202505;
        QTest::newRow("4 digits ignore the as-of year") << "RB2505" << "1999-01-01" << 202505;
        // The as-of year does not change a four-digit code, yet it must be readable, or there is
        // no result.
        QTest::newRow("4 digits, empty as-of day") << "RB2505" << "" << 0;
        QTest::newRow("4 digits, unreadable year") << "RB2505" << "25-03-01" << 0;
        QTest::newRow("3 digits same decade") << "SR505" << "2025-03-01" << 202505;
        QTest::newRow("3 digits last year") << "SR501" << "2026-06-30" << 202501;
        QTest::newRow("3 digits decade start") << "SR009" << "2025-07-15" << 202009;
        // The digit is first placed in the as-of decade, and ten years are added if that lies more
        // than five years back. From 2027 the year 2021 is six back, so it becomes 2031; from 2029
        // the year 2024 is exactly five back and stays.
        QTest::newRow("3 digits move ten years on") << "SR101" << "2027-01-01" << 203101;
        QTest::newRow("3 digits exactly five years back") << "SR404" << "2029-12-31" << 202404;
        QTest::newRow("3 digits ahead") << "SR304" << "2029-12-31" << 203304;
        // The decade is not lowered: seen from 2030 a 9 means 2039, although 2029 has just ended.
        QTest::newRow("3 digits never back a decade") << "SR912" << "2030-01-02" << 203912;
        QTest::newRow("3 digits into the next decade") << "SR001" << "2028-05-05" << 203001;
        // The leading four-digit year is enough, so neither month, day nor separator matters.
        QTest::newRow("year only") << "SR509" << "2025" << 202509;
        QTest::newRow("year with slashes") << "SR509" << "2025/03/01" << 202509;
        QTest::newRow("month 13") << "RB2513" << "2025-01-01" << 0;
        QTest::newRow("lower case") << "rb2505" << "2025-01-01" << 0;
        QTest::newRow("main contract") << "RB0" << "2025-01-01" << 0;
    }

    void deliveryMonth()
    {
        QFETCH(QString, code);
        QFETCH(QString, asOfDay);
        QFETCH(int, month);
        QCOMPARE(MainContractResolver::deliveryMonth(code, asOfDay),
                 month == 0 ? std::optional<int>() : std::optional<int>(month));
    }
};

QTEST_GUILESS_MAIN(TestMainContractResolver)
#include "tst_maincontractresolver.moc"
