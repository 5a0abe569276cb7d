/*
 * Pins down three text rules: how a US ticker becomes a quote symbol, how a New York time becomes
 * a Beijing timestamp, and which futures count as day-only. Each data function fills rows that Qt
 * Test feeds to the function of the same name without the _data suffix. In the first two tables an
 * empty expected text means that no value may be returned.
 */
#include "market/instruments/USStocks.h"
#include "market/sessions/FuturesSession.h"

#include <QTest>

using OptionalText = std::optional<QString>;

class TestUSStocksAndSessions : public QObject
{
    Q_OBJECT

private slots:
    void usSymbol_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("symbol"); // empty: none
        // Upper case is folded and the dot before the class becomes a dollar sign: BRK.B gives
        // gb_brk$b. A dash, as in rds-a, stays as it is.
        QTest::newRow("class share") << "BRK.B" << "gb_brk$b";
        QTest::newRow("plain") << "AAPL" << "gb_aapl";
        QTest::newRow("dash class") << "rds-a" << "gb_rds-a";
        QTest::newRow("ten characters") << "abcdefghij" << "gb_abcdefghij";
        QTest::newRow("leading digit") << "1abc" << "";
        QTest::newRow("eleven characters") << "abcdefghijk" << "";
        // Ten characters in all, so the length of the class part alone is what rejects it.
        QTest::newRow("class part of six") << "brk.abcdef" << "";
        QTest::newRow("two class parts") << "a.b.c" << "";
        QTest::newRow("space") << "brk b" << "";
        QTest::newRow("no trimming") << " aapl" << "";
        QTest::newRow("underscore") << "gb_aapl" << "";
        // A regular expression ending in $ can match before a final line break, so this row
        // demands a match up to the true end.
        QTest::newRow("trailing line break") << "aapl\n" << "";
    }

    void usSymbol()
    {
        QFETCH(QString, input);
        QFETCH(QString, symbol);
        QCOMPARE(USStocks::symbol(input), symbol.isEmpty() ? OptionalText() : OptionalText(symbol));
    }

    void regularStamp_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("stamp"); // empty: none

        // 4 PM EST is 21:00 UTC and 05:00 the next day in Beijing. With the source's year, 2025,
        // the stamp would be 2026-01-01 05:00, far past the source, so 2024 is taken.
        QTest::newRow("year boundary takes the year before")
            << "Dec 31 04:00PM EST" << "2025-01-01 05:00:10" << "2025-01-01 05:00:00";
        QTest::newRow("last EST close before the spring change")
            << "Mar 08 04:00PM EST" << "2024-03-09 06:00:00" << "2024-03-09 05:00:00";
        QTest::newRow("first EDT close after the spring change")
            << "Mar 11 04:00PM EDT" << "2024-03-12 06:00:00" << "2024-03-12 04:00:00";
        QTest::newRow("last EDT close before the autumn change")
            << "Nov 01 04:00PM EDT" << "2024-11-02 06:00:00" << "2024-11-02 04:00:00";
        QTest::newRow("first EST close after the autumn change")
            << "Nov 04 04:00PM EST" << "2024-11-05 06:00:00" << "2024-11-05 05:00:00";
        // New York keeps EDT in July, yet the text says EST, so five hours are added to reach UTC,
        // not four: 05:00 in Beijing instead of 04:00.
        QTest::newRow("abbreviation is a fixed offset")
            << "Jul 01 04:00PM EST" << "2024-07-02 06:00:00" << "2024-07-02 05:00:00";
        QTest::newRow("12AM is midnight") << "Jan 10 12:05AM EST" << "2024-01-10 14:00:00" << "2024-01-10 13:05:00";
        QTest::newRow("12PM is noon") << "Jan 10 12:05PM EST" << "2024-01-11 02:00:00" << "2024-01-11 01:05:00";
        QTest::newRow("one-digit day") << "Jan 9 04:00PM EST" << "2024-01-10 06:00:00" << "2024-01-10 05:00:00";
        // The allowance includes its limit: 05:05:00 is 300 s past 05:00:00 and still counts.
        QTest::newRow("exactly 300 s after the source")
            << "Jan 09 04:05PM EST" << "2024-01-10 05:00:00" << "2024-01-10 05:05:00";
        // Leap days leave no year-before candidate, so these show the window alone.
        QTest::newRow("6 minutes after the source") << "Feb 29 04:06PM EST" << "2024-03-01 05:00:00" << "";
        // 2025 has no Feb 29, and 2024 gives 2024-03-01 05:00, 374 days before the source.
        QTest::newRow("more than 370 days before") << "Feb 29 04:00PM EST" << "2025-03-10 05:00:00" << "";
        QTest::newRow("source without seconds") << "Jan 09 04:00PM EST" << "2024-01-10 06:00" << "";
        QTest::newRow("source date only") << "Jan 09 04:00PM EST" << "2024-01-10" << "";
        // 16:00 PST would be 08:00 in Beijing, an hour before the source, so only the zone name
        // can reject it.
        QTest::newRow("other zone") << "Jan 09 04:00PM PST" << "2024-01-10 09:00:00" << "";
        QTest::newRow("unknown month") << "Foo 09 04:00PM EST" << "2024-01-10 06:00:00" << "";
        QTest::newRow("hour 13") << "Jan 09 13:00PM EST" << "2024-01-10 06:00:00" << "";
        QTest::newRow("hour 0") << "Jan 09 00:30AM EST" << "2024-01-10 06:00:00" << "";
        QTest::newRow("24-hour clock") << "Jan 09 16:00 EST" << "2024-01-10 06:00:00" << "";
        QTest::newRow("trailing text") << "Jan 09 04:00PM EST 2024" << "2024-01-10 06:00:00" << "";
    }

    void regularStamp()
    {
        QFETCH(QString, text);
        QFETCH(QString, source);
        QFETCH(QString, stamp);
        QCOMPARE(USStocks::regularStamp(text, source), stamp.isEmpty() ? OptionalText() : OptionalText(stamp));
    }

    void laterTextFallsBackToTheYearBefore()
    {
        // Beyond the 300 s allowance the year before is tried and lies within 370 days.
        QCOMPARE(USStocks::regularStamp(u"Jan 09 04:06PM EST", u"2024-01-10 05:00:00"),
                 OptionalText("2023-01-10 05:06:00"));
    }

    void dayOnly_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("market");
        QTest::addColumn<bool>("dayOnly");
        QTest::newRow("stock-index future") << "nf_IF2606" << "" << true;
        QTest::newRow("treasury main contract") << "nf_T0" << "" << true;
        QTest::newRow("night product") << "nf_RB2605" << "" << false;
        // The exchange label decides here, since RB with no label is not day-only.
        QTest::newRow("night product on CFFEX label") << "nf_RB2605" << "中金所" << true;
        QTest::newRow("night product on GFEX label") << "nf_RB0" << "广期所" << true;
        QTest::newRow("other exchange label") << "nf_RB2605" << "上期所" << false;
        // T alone is day-only, so matching just the first letter would wrongly catch TA.
        QTest::newRow("prefix is the whole letter run") << "nf_TA605" << "" << false;
        QTest::newRow("lower-case code") << "nf_lc2605" << "" << true;
        // An exchange label has no effect on a symbol without the nf_ prefix.
        QTest::newRow("overseas futures") << "hf_CL" << "中金所" << false;
        QTest::newRow("stock") << "sh600519" << "" << false;
        QTest::newRow("index") << "sh000001" << "中金所" << false;
    }

    void dayOnly()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, market);
        QFETCH(bool, dayOnly);
        QCOMPARE(FuturesSession::isDayOnly(Instrument{symbol, QStringLiteral("名称")}, market), dayOnly);
    }

    void dayOnlyProductSet()
    {
        const auto &products = FuturesSession::dayOnlyProducts();
        // The exact count makes an accidental addition or removal fail; change it together with
        // the set.
        QCOMPARE(products.size(), 32);
        QVERIFY(products.contains("RS") && products.contains("EC") && !products.contains("RB"));
    }
};

QTEST_GUILESS_MAIN(TestUSStocksAndSessions)
#include "tst_usstocksandsessions.moc"
