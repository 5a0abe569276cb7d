/*
 * Checks the rules for Hong Kong symbols, US index data and the US quotes outside regular hours.
 * Two clocks are in play: the regular stamps are in Beijing time, the extended ones in New York
 * time, and the gap is 13 hours in winter and 12 in summer. The helpers build a synthetic quote
 * line and turn it into the views that the extended quote parser takes; parsing then either gives
 * a full quote or nothing.
 */
#include "market/instruments/HKStockSymbol.h"
#include "market/instruments/USIndices.h"
#include "market/instruments/YahooIndexSymbol.h"
#include "market/quotes/USExtendedQuote.h"

#include <QTest>

using OptionalText = std::optional<QString>;

namespace {

// A US stock quote line: field 3 the line's Beijing stamp, 21-24 the extended price,
// change percent, change amount and US time.
QStringList line(const QString &usTime, const QString &price = "101.5", const QString &amount = "1.5",
                 qsizetype size = 27)
{
    // Untouched fields hold "0", so a parser that reads the wrong position gets a price of zero
    // and not a plausible one. The size must be at least 4, because the stamp is written without a
    // check.
    QStringList fields(size, QStringLiteral("0"));
    fields[3] = QStringLiteral("2024-01-10 10:00:00");
    if (size > 24) {
        fields[21] = price;
        fields[22] = QStringLiteral("1.5");
        fields[23] = amount;
        fields[24] = usTime;
    }
    return fields;
}

// The quote parser hands over views into the answer text.
QList<QStringView> views(const QStringList &fields)
{
    // The views point into the strings of the given list, which must outlive them. A temporary
    // from line() lives until the end of the full expression, long enough for parse() to read it.
    QList<QStringView> result;
    for (const QString &field : fields)
        result.append(field);
    return result;
}

} // namespace

class TestUSConventions : public QObject
{
    Q_OBJECT

private slots:
    void hongKongSymbol_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("symbol"); // empty: none
        QTest::newRow("HK prefix") << "HK700" << "rt_hk00700";
        QTest::newRow("five digits") << "00700" << "rt_hk00700";
        QTest::newRow("rt_hk upper-case") << "RT_HK09988" << "rt_hk09988";
        // Short codes are padded with zeros to five digits, so 1 becomes 00001.
        QTest::newRow("hk one digit") << "hk1" << "rt_hk00001";
        // Without a prefix only exactly five digits are accepted; "700" alone could mean too many
        // things, while "HK700" is fine.
        QTest::newRow("three digits, no prefix") << "700" << "";
        QTest::newRow("six digits after hk") << "hk123456" << "";
        QTest::newRow("letter inside") << "hk7a0" << "";
        QTest::newRow("value zero") << "rt_hk00000" << "";
        QTest::newRow("hk alone") << "hk" << "";
        QTest::newRow("five characters, not digits") << "ab123" << "";
        // Full-width digits count as digits in Unicode, and QChar::isDigit accepts them, so the
        // check has to be limited to ASCII 0 to 9.
        QTest::newRow("full-width digits") << QString::fromUtf8("hk７００") << "";
    }

    void hongKongSymbol()
    {
        QFETCH(QString, input);
        QFETCH(QString, symbol);
        QCOMPARE(HKStocks::symbol(input), symbol.isEmpty() ? OptionalText() : OptionalText(symbol));
    }

    void indexTables()
    {
        const auto &products = USIndices::products();
        QCOMPARE(products.size(), 3);
        QCOMPARE(products[0].symbol, QString("gb_ixic"));
        QCOMPARE(products[1].name, QString("纳斯达克100指数"));
        QCOMPARE(products[2].symbol, YahooIndex::symbol());
        // Aliases are one text separated by single blanks; splitting makes sure the ticker is a
        // whole alias and not part of a longer one.
        QVERIFY(products[2].aliases.split(u' ').contains(YahooIndex::ticker()));
    }

    void chartStamp_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("chartStamp");
        // Winter time is 13 hours behind Beijing: 04:30 on the 10th becomes 15:30 on the 9th.
        QTest::newRow("winter in session") << "2024-01-10 04:30:00" << "2024-01-09 15:30:00";
        // Subtracting 13 hours gives 18:00, which is held at the 16:00 close so that the point
        // stays inside the chart's session.
        QTest::newRow("winter after close") << "2024-01-10 07:00:00" << "2024-01-09 16:00:00";
        // Summer time is 12 hours behind, so 04:00 lands exactly on the close.
        QTest::newRow("summer at close") << "2024-07-10 04:00:00" << "2024-07-09 16:00:00";
        QTest::newRow("summer morning") << "2024-07-09 22:30:00" << "2024-07-09 10:30:00";
        // A stamp without seconds cannot be converted and comes back as it was, not empty.
        QTest::newRow("unreadable passes") << "2024-01-10 4:30" << "2024-01-10 4:30";
    }

    void chartStamp()
    {
        QFETCH(QString, stamp);
        QFETCH(QString, chartStamp);
        QCOMPARE(USIndices::chartStamp(stamp), chartStamp);
    }

    void sessionNames()
    {
        QCOMPARE(USExtendedSessions::title(USExtendedSession::pre), QString("盘前"));
        QCOMPARE(USExtendedSessions::title(USExtendedSession::post), QString("盘后"));
        QCOMPARE(USExtendedSessions::fromRawValue(u"post"), std::optional(USExtendedSession::post));
        QVERIFY(!USExtendedSessions::fromRawValue(u"Post"));
    }

    void extendedSessionWindows_data()
    {
        // The line is stamped 2024-01-10 10:00 Beijing, 2024-01-09 21:00 in New York (EST).
        QTest::addColumn<QString>("usTime");
        QTest::addColumn<QString>("session"); // empty: no quote
        // The windows do not treat their ends alike: the early one includes 04:00 and stops before
        // 09:30, the late one runs from 13:00 to 20:00 with both ends included. Times between them
        // give no quote at all.
        QTest::newRow("03:59 too early") << "Jan 09 03:59AM EST" << "";
        QTest::newRow("04:00 pre") << "Jan 09 04:00AM EST" << "pre";
        QTest::newRow("09:29 pre") << "Jan 09 09:29AM EST" << "pre";
        QTest::newRow("09:30 regular") << "Jan 09 09:30AM EST" << "";
        QTest::newRow("12:59 none") << "Jan 09 12:59PM EST" << "";
        QTest::newRow("13:00 post") << "Jan 09 01:00PM EST" << "post";
        QTest::newRow("20:00 post") << "Jan 09 08:00PM EST" << "post";
        QTest::newRow("20:01 none") << "Jan 09 08:01PM EST" << "";
        // The blank before PM alone makes the time unreadable, so the whole quote is dropped even
        // though 20:00 is inside the window.
        QTest::newRow("unreadable time") << "Jan 09 08:00 PM EST" << "";
    }

    void extendedSessionWindows()
    {
        QFETCH(QString, usTime);
        QFETCH(QString, session);
        const auto quote = USExtendedQuote::parse(views(line(usTime)));
        QCOMPARE(quote.has_value(), !session.isEmpty());
        if (quote)
            QCOMPARE(USExtendedSessions::rawValue(quote->session), session);
    }

    void extendedQuoteFields()
    {
        const auto quote = USExtendedQuote::parse(views(line("Jan 09 07:45PM EST")));
        QVERIFY(quote);
        // The fourth value is the reference price, computed as price less change: 101.5 - 1.5 =
        // 100. The US time carries no year, so 2024 comes from the line's own stamp, and 07:45PM
        // becomes 19:45.
        QCOMPARE(*quote, (USExtendedQuote{USExtendedSession::post, 101.5, 1.5, 100, "2024-01-09 19:45:00"}));
        QCOMPARE(quote->day(), QString("2024-01-09"));
        QCOMPARE(quote->time(), QString("19:45"));
    }

    void extendedQuoteRefusals_data()
    {
        QTest::addColumn<QStringList>("fields");
        const QString time = "Jan 09 07:45PM EST";
        // Index 24 still exists in a list of 26, so this row pins the required length itself and
        // not just the last field read.
        QTest::newRow("26 fields") << line(time, "101.5", "1.5", 26);
        QTest::newRow("price zero") << line(time, "0", "1.5");
        QTest::newRow("price with blank") << line(time, "101.5 ", "1.5");
        QTest::newRow("price not a number") << line(time, "--", "1.5");
        // Here 101.5 - 101.5 leaves a reference of 0, which cannot serve as the base of a change.
        QTest::newRow("reference zero") << line(time, "101.5", "101.5");
        // Both inputs are finite, but 1e308 + 1e308 exceeds the range of a double and becomes
        // infinite, so the result needs its own check.
        QTest::newRow("reference overflows") << line(time, "1e308", "-1e308");
        QTest::newRow("amount infinite") << line(time, "101.5", "inf");
    }

    void extendedQuoteRefusals()
    {
        QFETCH(QStringList, fields);
        QVERIFY(!USExtendedQuote::parse(views(fields)));
    }

    void isNewerComparesInstants_data()
    {
        QTest::addColumn<QString>("extendedStamp");
        QTest::addColumn<QString>("regularStamp");
        QTest::addColumn<bool>("newer");
        // The extended stamp is New York time and the other Beijing time. 19:00 plus 13 hours is
        // 08:00 on the 10th, one minute after 07:59, although comparing the texts would say the
        // opposite.
        QTest::newRow("later instant, earlier text") << "2024-01-09 19:00:00" << "2024-01-10 07:59:00" << true;
        QTest::newRow("same instant") << "2024-01-09 19:00:00" << "2024-01-10 08:00:00" << false;
        QTest::newRow("summer offset") << "2024-07-09 19:00:00" << "2024-07-10 06:59:00" << true;
        QTest::newRow("regular unreadable") << "2024-01-09 19:00:00" << "2024-01-10" << false;
        // If either stamp is unreadable the answer is false, even where the date alone looks
        // later.
        QTest::newRow("extended unreadable") << "2024-01-09 19:00" << "2024-01-01 00:00:00" << false;
    }

    void isNewerComparesInstants()
    {
        QFETCH(QString, extendedStamp);
        QFETCH(QString, regularStamp);
        QFETCH(bool, newer);
        const USExtendedQuote quote{USExtendedSession::post, 10, 1, 9, extendedStamp};
        QCOMPARE(quote.isNewer(regularStamp), newer);
    }
};

QTEST_GUILESS_MAIN(TestUSConventions)
#include "tst_usconventions.moc"
