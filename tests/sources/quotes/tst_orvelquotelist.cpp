/*
 * Checks how Orvel quote lists are decoded, parsed and downloaded. Parser tests build statements
 * from blank fields and fill in only the ones that matter, so the indexes they set show each
 * market's layout. Info lines, whose symbols end in "_i", add price limits or a limit identifier
 * to the quote of the same symbol. Download tests let one fake service play both the list service
 * and Yahoo, told apart by path, and check what is sent and whether quotes, a particular failure
 * or a cancellation comes back.
 */
#include "Awaited.h"
#include "QuoteServiceFixture.h"
#include "TestData.h"
#include "market/quotes/MarketError.h"
#include "sources/gate/OrvelRequest.h"
#include "sources/gate/OrvelRequestFailure.h"
#include "sources/quotes/OrvelQuoteList.h"
#include "sources/quotes/QuotelessAnswer.h"

#include <QTest>
#include <random>

namespace {

// Builds one line of an answer. An index into fields is the field number the parser sees, as the
// values are joined by plain commas.
QString statement(const QString &symbol, const QStringList &fields)
{
    return QStringLiteral("var hq_str_%1=\"%2\";\n").arg(symbol, fields.join(u','));
}

// The count has to exceed the highest index a test sets: 33 for a share, 19 for Hong Kong, 27 for
// a US stock, 18 for a domestic future, and 9 or 25 for info lines.
QStringList blankFields(int count)
{
    return QStringList(count, QString());
}

} // namespace

class TestOrvelQuoteList : public QObject
{
    Q_OBJECT

    std::optional<QuoteServiceFixture> service;

private slots:
    void init() { service.emplace({"realtimeHost", "chartServiceHost"}); }
    void cleanup() { service.reset(); }

    void everyLayoutParses()
    {
        const auto quotes = Orvel::parseQuotes(QString::fromUtf8(fixture("quotes/mixed.txt")));
        // All seven symbols are looked up below. Info lines must not appear as quotes of their
        // own, or this count would be off.
        QCOMPARE(quotes.size(), 7);

        // QHash::value gives a default Quote for a missing key, so a lost line shows up as a wrong
        // name and not as a crash.
        const Quote a = quotes.value("sh600519");
        QCOMPARE(a.name, QString("贵州茅台"));
        QCOMPARE(a.last, 1510.5);
        QCOMPARE(a.previous, 1490.0);
        QCOMPARE(a.amount, std::optional<double>(3775000000.5));
        QCOMPARE(a.stamp, QString("2026-12-16 15:00:03"));
        QCOMPARE(a.bids.size(), 5);
        QCOMPARE(a.asks.size(), 5);
        // A level is its rank, price and volume. The extra parentheses keep the commas inside the
        // braces from splitting the macro's arguments.
        QCOMPARE(a.bids[0], (Level{1, 1510.40, 100}));
        QCOMPARE(a.bids[4], (Level{5, 1510.00, 500}));
        QCOMPARE(a.asks[4], (Level{5, 1510.90, 1000}));
        // Upper limit first, then lower. They lie evenly around the previous close: (1639 + 1341)
        // / 2 = 1490.
        QCOMPARE(a.priceLimits, std::optional<PriceLimits>(PriceLimits{1639, 1341}));

        const Quote hk = quotes.value("rt_hk00700");
        QCOMPARE(hk.name, QString("腾讯控股"));
        QCOMPARE(hk.last, 382.6);
        QCOMPARE(hk.stamp, QString("2026-12-16 16:08:00"));
        QCOMPARE(hk.amount, std::optional<double>(8812345678.0));
        // The one Hong Kong bid has a price but no size, which is given as volume 0.
        QCOMPARE(hk.bids, (QList<Level>{{1, 382.4, 0}}));

        const Quote us = quotes.value("gb_aapl");
        QCOMPARE(us.name, QString("苹果"));
        QCOMPARE(us.previous, 249.0);
        QCOMPARE(us.stamp, QString("2026-12-16 05:00:00")); // Dec 15 16:00 EST in Beijing
        QVERIFY(us.extended);
        QCOMPARE(us.extended->session, USExtendedSession::post);
        // Unlike the stamp above, this one stays in New York time: 19:59 falls after the 16:00
        // close, as a post session must.
        QCOMPARE(us.extended->stamp, QString("2026-12-15 19:59:00"));
        QVERIFY(us.bids.isEmpty());

        const Quote index = quotes.value("gb_ixic");
        QCOMPARE(index.name, QString("纳斯达克综合指数"));
        // An index stamp is not moved to Beijing time; it shows the New York close as 16:00 on
        // December 15.
        QCOMPARE(index.stamp, QString("2026-12-15 16:00:00"));
        QVERIFY(!index.extended);

        const Quote hf = quotes.value("hf_CL");
        QCOMPARE(hf.name, QString("纽约原油"));
        QCOMPARE(hf.last, 70.25);
        QCOMPARE(hf.stamp, QString("2026-12-16 14:59:59"));
        QCOMPARE(hf.asks, (QList<Level>{{1, 70.26, 15}}));

        const Quote au = quotes.value("nf_AU0");
        QCOMPARE(au.name, QString("黄金连续"));
        QCOMPARE(au.interest, std::optional<double>(201234));
        QCOMPARE(au.stamp, QString("2026-12-16 14:59:59"));
        QCOMPARE(au.priceLimits, std::optional<PriceLimits>(PriceLimits{660, 560}));
        // AU0 names no delivery month, yet the identifier does: 2612 has to come from the info
        // line, as infoLinesGiveLimitIdentifiers shows.
        QCOMPARE(au.limitQuoteID, std::optional<QString>("113.au2612"));

        const Quote rb = quotes.value("nf_RB2705");
        QCOMPARE(rb.name, QString("螺纹钢2705"));
        QCOMPARE(rb.stamp, QString("2026-12-16 14:59:59"));
        QCOMPARE(rb.interest, std::optional<double>(1500000));
        // An amount the line does not give is left absent and not set to 0.
        QVERIFY(!rb.amount);
        QCOMPARE(rb.limitQuoteID, std::optional<QString>("113.rb2705"));
    }

    // Statements are found wherever they stand: after garbage, or straight after another one
    // without a line end. An empty statement, one without a closing quote and one without an
    // equals sign give no quote and do not disturb their neighbours.
    void statementsFollowTheGrammar()
    {
        // For a share, field 0 is the name, 3 the last price, 30 the date and 31 the time.
        QStringList a = blankFields(33);
        a[0] = "平安银行";
        a[3] = "11.5";
        a[30] = "2026-12-16";
        a[31] = "15:00:00";
        QStringList b = a;
        b[3] = "12";
        const QString text = QStringLiteral("garbage\nvar hq_str_sz000001=\"\";") + statement("sz000001", a)
                             + statement("sz000001", b) + "var hq_str_sz000002=\"unterminated;"
                             + "x hq_str_sz000003 no equals;";
        const auto quotes = Orvel::parseQuotes(text);
        QCOMPARE(quotes.size(), 1);
        QCOMPARE(quotes.value("sz000001").last, 12.0); // the later line wins
        // Having no quote is an empty table here and not an error; Orvel::quotes is what turns it
        // into a failure.
        QVERIFY(Orvel::parseQuotes("var hq_str_sh600000=\"\";").isEmpty());
    }

    // Text that is not strictly a number reads as 0, and the market decides what follows: a US
    // line without a price is dropped, while a Hong Kong line stays with a last price of 0.
    void numbersReadStrictly()
    {
        QStringList us = blankFields(27);
        us[0] = "X";
        us[1] = "--";
        us[3] = "2026-12-16 05:00:00";
        us[26] = "10";
        QVERIFY(Orvel::parseQuotes(statement("gb_x", us)).isEmpty()); // field 1 reads as 0
        QStringList hk = blankFields(19);
        hk[1] = "港股";
        hk[6] = " 12";
        hk[17] = "2026/12/16";
        hk[18] = "16:08:01";
        const Quote q = Orvel::parseQuotes(statement("rt_hk00001", hk)).value("rt_hk00001");
        QCOMPARE(q.last, 0.0); // a blank before the digits does not read
        QCOMPARE(q.stamp, QString("2026-12-16 16:08:01"));
    }

    void hongKongStamps_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("minutes get seconds") << "2026/12/16" << "16:08" << "2026-12-16 16:08:00";
        QTest::newRow("seconds kept") << "2026/12/16" << "16:08:01" << "2026-12-16 16:08:01";
        // The slash in the time survives, and ":00" is still added, so the date alone is
        // rewritten.
        QTest::newRow("only the date's slashes") << "2026/12/16" << "16/08" << "2026-12-16 16/08:00";
    }

    void hongKongStamps()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, stamp);
        QStringList hk = blankFields(19);
        hk[1] = "港股";
        hk[17] = date;
        hk[18] = time;
        QCOMPARE(Orvel::parseQuotes(statement("hk00001", hk)).value("hk00001").stamp, stamp);
    }

    void shortFuturesTimeGetsColons_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("six digits") << "145959" << "2026-12-16 14:59:59";
        QTest::newRow("already written") << "14:59:59" << "2026-12-16 14:59:59";
    }

    // Field 1 is the time and field 17 the date. Six bare digits are split into pairs, 145959 to
    // 14:59:59; a time that has its colons must not get more.
    void shortFuturesTimeGetsColons()
    {
        QFETCH(QString, time);
        QFETCH(QString, stamp);
        QStringList f = blankFields(18);
        f[0] = "螺纹";
        f[1] = time;
        f[17] = "2026-12-16";
        QCOMPARE(Orvel::parseQuotes(statement("nf_RB2705", f)).value("nf_RB2705").stamp, stamp);
    }

    // An identifier is a number for the exchange, a dot and the contract. Most exchanges here take
    // the code in lower case with all four delivery digits, as in 113.au2412. CZCE keeps upper
    // case and drops the first digit, so AP with 2410 becomes 115.AP410.
    void infoLinesGiveLimitIdentifiers_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("exchange");
        QTest::addColumn<QString>("delivery");
        QTest::addColumn<QString>("id");
        QTest::newRow("gold main on SHFE") << "nf_AU0" << "SHFE" << "2412" << "113.au2412";
        // A main contract, ending in 0, has no month of its own, so without the info line's
        // delivery there is no identifier.
        QTest::newRow("main without delivery") << "nf_AU0" << "SHFE" << "" << "";
        // The lower-case "czce" shows that the exchange is matched regardless of case.
        QTest::newRow("apple main on CZCE") << "nf_AP0" << "czce" << "2410" << "115.AP410";
        // A dated contract brings its month in the symbol and needs no delivery field.
        QTest::newRow("dated contract") << "nf_RB2410" << "SHFE" << "" << "113.rb2410";
        QTest::newRow("dated CZCE contract") << "nf_AP2410" << "CZCE" << "" << "115.AP410";
        // The exchange and delivery are filled in, yet CFFEX contracts get no identifier.
        QTest::newRow("financial exchange") << "nf_IF0" << "CFFEX" << "2701" << "";
        QTest::newRow("DCE") << "nf_M0" << "DCE" << "2705" << "114.m2705";
        QTest::newRow("INE") << "nf_SC0" << "INE" << "2702" << "142.sc2702";
        QTest::newRow("GFEX") << "nf_SI0" << "GFEX" << "2702" << "225.si2702";
    }

    void infoLinesGiveLimitIdentifiers()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, exchange);
        QFETCH(QString, delivery);
        QFETCH(QString, id);
        QStringList line = blankFields(18);
        line[0] = "期货";
        line[17] = "2026-12-16";
        QStringList info = blankFields(9);
        // Field 3 of a future's info line is the exchange, field 8 the delivery month of the main
        // contract.
        info[3] = exchange;
        info[8] = delivery;
        const auto quotes = Orvel::parseQuotes(statement(symbol, line) + statement(symbol + "_i", info));
        // An absent identifier is compared as an empty string, which is how the rows write it.
        QCOMPARE(quotes.value(symbol).limitQuoteID.value_or(QString()), id);
    }

    // Limits count only if their mean lies close to the previous close of 15.00. For 16.50 and
    // 13.50 it is exactly 15.00; for 16.50 and 13.40 it is 14.95, already too far. The higher
    // number must come first, and there must be two, though an empty part after a closing bar is
    // ignored.
    void infoLinesGiveStockLimits_data()
    {
        QTest::addColumn<QString>("limits");
        QTest::addColumn<bool>("present");
        QTest::newRow("around previous") << "16.50|13.50" << true;
        QTest::newRow("mean too far") << "16.50|13.40" << false;
        QTest::newRow("trailing bar") << "16.50|13.50|" << true;
        QTest::newRow("three numbers") << "16.50|13.50|15" << false;
        QTest::newRow("not numbers") << "a|b" << false;
        QTest::newRow("wrong order") << "13.50|16.50" << false;
    }

    void infoLinesGiveStockLimits()
    {
        QFETCH(QString, limits);
        QFETCH(bool, present);
        QStringList line = blankFields(33);
        line[0] = "股票";
        line[2] = "15.00";
        // The last price differs from the previous close on purpose: measured against 15.10, the
        // good pair would be 0.10 off and fail.
        line[3] = "15.10";
        QStringList info = blankFields(25);
        info[24] = limits;
        const auto quote = Orvel::parseQuotes(statement("sh600000", line) + statement("sh600000_i", info)).value("sh600000");
        QCOMPARE(quote.priceLimits.has_value(), present);
        if (present)
            QCOMPARE(*quote.priceLimits, (PriceLimits{16.5, 13.5}));
    }

    // A later info line replaces an earlier one completely. If its limits are refused, the good
    // ones before it do not come back.
    void theLastInfoLineCountsWhereverItStands()
    {
        QStringList line = blankFields(33);
        line[0] = "股票";
        line[2] = "15.00";
        QStringList good = blankFields(25);
        good[24] = "16.50|13.50";
        QStringList bad = good;
        bad[24] = "16.50|13.40";
        const auto limitsAfter = [&](const QString &text) { return Orvel::parseQuotes(text).value("sh600000").priceLimits; };
        // Info lines apply after all lines are read, whether they come before or after the quote.
        QVERIFY(limitsAfter(statement("sh600000_i", good) + statement("sh600000", line)));
        QVERIFY(!limitsAfter(statement("sh600000_i", good) + statement("sh600000", line) + statement("sh600000_i", bad)));
        QVERIFY(limitsAfter(statement("sh600000_i", bad) + statement("sh600000", line) + statement("sh600000_i", good)));
    }

    // Nothing is compared: the test fails if the parser throws or crashes.
    void noInputBreaksTheParser()
    {
        const QString text = QString::fromUtf8(fixture("quotes/mixed.txt"));
        // Runs from the empty text up to and including the whole one.
        for (qsizetype n = 0; n <= text.size(); ++n)
            Orvel::parseQuotes(text.left(n));
        // The fixed seed gives the same noise on each run, so a failure can be repeated.
        std::mt19937 random(7);
        for (int i = 0; i < 500; ++i) {
            QString noise;
            const int length = int(random() % 400);
            // The literal has 39 characters, and index 39 is its closing null. So 40 is the
            // largest divisor that stays inside the array, and null characters become part of the
            // noise.
            for (int k = 0; k < length; ++k)
                noise.append(QChar(char16_t(u" \";,=_|/:-.0123456789hq_strabcgbnfhfrtk"[random() % 40])));
            Orvel::parseQuotes(noise);
        }
    }

    void textDecodesUtf8ThenGB18030()
    {
        // These are the name's GB18030 bytes. The first, b9, cannot start a UTF-8 character, so
        // UTF-8 fails and the second decoder is used.
        QCOMPARE(Orvel::text(QByteArray::fromHex("b9f3d6ddc3a9cca8")), QString("贵州茅台"));
        QCOMPARE(Orvel::text(QString("贵州茅台").toUtf8()), QString("贵州茅台"));
        try {
            // Valid in neither encoding. Reaching the line after the call means nothing was
            // thrown.
            Orvel::text(QByteArray("\xff\xff\x80", 3));
            QFAIL("undecodable bytes must fail");
        } catch (const MarketError &error) {
            QCOMPARE(error.message(), QString("行情字符解码失败"));
        }
    }

    // All symbols go out in one request, in the order given, followed by the info symbols in the
    // same order. Of these symbols only sh600519 and the two domestic futures get one; sh000001
    // does not. A malformed symbol is left out without failing the others.
    void requestsCarryInfoSymbolsInOrder()
    {
        service->setFallback([](const FakeQuoteService::Request &) {
            return FakeQuoteService::Response{200, fixture("quotes/mixed.txt"), {}, 0};
        });
        const auto outcome = awaited(Orvel::quotes({"sh600519", "hf_CL", "nf_AU0", "rt_hk00700", "gb_aapl", "sh000001",
                                                    "bad/../symbol", "nf_RB2705"},
                                                   {}));
        QVERIFY(outcome.value);
        QCOMPARE(service->requests().size(), 1);
        QCOMPARE(service->requests()[0].path,
                 QString("/list=sh600519,hf_CL,nf_AU0,rt_hk00700,gb_aapl,sh000001,nf_RB2705,"
                         "sh600519_i,nf_AU0_i,nf_RB2705_i"));
        QCOMPARE(service->requests()[0].header("User-Agent"), QByteArray("Mozilla/5.0"));
    }

    // Unknown or delisted codes get an empty statement: an answer, only without a quote. An
    // answer naming none of the codes asked is no quote list at all.
    void anAnswerWithoutValidLinesFails_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("quoteless");
        QTest::newRow("codes the service does not know")
            << QByteArray("var hq_str_sh600000=\"\";\nvar hq_str_sz999999=\"\";\nvar hq_str_sh600000_i=\"\";") << true;
        // The line gives no quote but names a code that was asked, so it still counts as an answer
        // from the list service.
        QTest::newRow("a line its market's rules refuse") << QByteArray("var hq_str_sh600000=\"FAILED\";") << true;
        QTest::newRow("a page of the service's own") << QByteArray("<html><body>系统维护</body></html>") << false;
        QTest::newRow("statements of other codes") << QByteArray("var hq_str_sh600001=\"\";") << false;
    }

    void anAnswerWithoutValidLinesFails()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, quoteless);
        service->setFallback([answer](const FakeQuoteService::Request &) {
            return FakeQuoteService::Response{200, answer, {}, 0};
        });
        const auto outcome = awaited(Orvel::quotes({"sh600000", "sz999999"}, {}));
        // Both kinds of failure show the same message. Only the additional type QuotelessAnswer
        // lets a caller tell them apart.
        QCOMPARE(outcome.errorAs<MarketError>()->message(), QString("未获得有效行情，请检查代码或稍后重试"));
        QCOMPARE(outcome.errorAs<QuotelessAnswer>() != nullptr, quoteless);
    }

    void aCutAnswerLosesNoQuoteSilently()
    {
        // Cut inside the list: the quotes after the cut would be missing from a "success".
        const QByteArray answer = fixture("quotes/mixed.txt");
        service->setFallback([answer](const FakeQuoteService::Request &) {
            FakeQuoteService::Response cut{200, answer, {}, 0};
            // Ends the body half way, although the statements before the cut could be parsed.
            cut.cutAfter = answer.size() / 2;
            return cut;
        });
        const auto outcome = awaited(Orvel::quotes({"sh600519", "hf_CL", "nf_AU0", "gb_aapl"}, {}));
        QVERIFY(!outcome.value);
        const auto *failure = outcome.errorAs<OrvelRequestFailure>();
        QVERIFY(failure);
        // A cut body counts as a network failure, so the partial list is not returned.
        QCOMPARE(failure->issue, OrvelConnectionIssue::network);
        QCOMPARE(failure->retryAfter, 2.0);
        // The failure is also recorded in the shared request gate, whose health summary now
        // reports it.
        QVERIFY(OrvelRequestGate::shared().health().summary.startsWith("网络异常"));
    }

    // With only the Yahoo index asked for, no list request is sent, so the one request must be the
    // chart's even though it fails.
    void theSupplementalIndexAloneNeverReachesThePrimaryService()
    {
        service->setFallback([](const FakeQuoteService::Request &) { return FakeQuoteService::Response{500, "x", {}, 0}; });
        const auto outcome = awaited(Orvel::quotes({"gb_nxtq"}, {}));
        QVERIFY(outcome.errorAs<OrvelRequestFailure>());
        QCOMPARE(service->requests().size(), 1);
        QVERIFY(service->requests()[0].path.startsWith("/v8/finance/chart/"));
    }

    // Sources fail separately: one good source is enough for a result, and the symbol whose source
    // failed is simply missing from the table.
    void aFailedYahooRequestStillReturnsThePrimaryQuotes()
    {
        service->setFallback([](const FakeQuoteService::Request &request) {
            if (request.path.startsWith("/list="))
                return FakeQuoteService::Response{200, fixture("quotes/mixed.txt"), {}, 0};
            return FakeQuoteService::Response{503, "busy", {}, 0};
        });
        const auto outcome = awaited(Orvel::quotes({"sh600519", "gb_nxtq"}, {}));
        QVERIFY(outcome.value);
        QVERIFY(outcome.value->contains("sh600519"));
        QVERIFY(!outcome.value->contains("gb_nxtq"));
        QCOMPARE(service->requests().size(), 2);
    }

    // The later failure in time wins, whatever the order of the symbols. The delays are swapped
    // between the rows, and the source name and status in the message show which failure came
    // through.
    void whenBothSourcesFailTheLastFailureIsThrown_data()
    {
        QTest::addColumn<int>("listDelay");
        QTest::addColumn<int>("yahooDelay");
        QTest::addColumn<QString>("message");
        // A second apart: the quick answer is in long before the late one, however loaded the machine.
        QTest::newRow("Yahoo fails last") << 0 << 1000 << "Yahoo Finance行情服务暂不可用（503），自动重试";
        QTest::newRow("the list fails last") << 1000 << 0 << "Orvel行情服务暂不可用（500），自动重试";
    }

    void whenBothSourcesFailTheLastFailureIsThrown()
    {
        QFETCH(int, listDelay);
        QFETCH(int, yahooDelay);
        QFETCH(QString, message);
        // Copies the delays, so the handler does not depend on this function's local variables.
        service->setFallback([=](const FakeQuoteService::Request &request) {
            if (request.path.startsWith("/list="))
                return FakeQuoteService::Response{500, "down", {}, listDelay};
            return FakeQuoteService::Response{503, "busy", {}, yahooDelay};
        });
        const auto outcome = awaited(Orvel::quotes({"sh600519", "gb_nxtq"}, {}));
        const auto *failure = outcome.errorAs<OrvelRequestFailure>();
        QVERIFY(failure);
        QCOMPARE(failure->message, message);
        QCOMPARE(service->requests().size(), 2);
    }

    void cancellationIsNeverAMarketError()
    {
        service->setFallback([](const FakeQuoteService::Request &) {
            // The answer is held back for good, so nothing but the cancel can end the load.
            return FakeQuoteService::Response{200, fixture("quotes/mixed.txt"), {}, FakeQuoteService::neverMs};
        });
        CancelSource source;
        // Starts the load without waiting for it, which leaves room to cancel it in between.
        auto pending = capture(Orvel::quotes({"sh600519", "gb_nxtq"}, source.token()));
        // Runs the event loop for a moment so that the requests can start before they are
        // cancelled.
        QTest::qWait(30);
        source.cancel();
        using Table = QHash<QString, Quote>;
        // The alias keeps the comma in QHash<QString, Quote> out of the macro's argument, where
        // the preprocessor would split it.
        QVERIFY(awaited<Table>(pending).cancelled());
    }
};

QTEST_GUILESS_MAIN(TestOrvelQuoteList)
#include "tst_orvelquotelist.moc"
