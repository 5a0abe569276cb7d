/*
 * Checks the prices a quote's change is measured against. Daily references serve the domestic
 * session of a quote, while overseas futures use their price at 15:00 Beijing time on the latest
 * closed domestic day. ReferenceFixture sets the fake clock and the quotes; a test then puts
 * references in directly or runs a pass with refreshReferences or refreshOverseasReferences.
 * Symbols in readyReferences are answered without further steps, others wait in referenceCalls for
 * the test. The remaining tests cover waits, the saved cache and answers that come too late.
 */
#include "FakeMarketServices.h"
#include "MarketStoreFixture.h"
#include "QuoteBuilders.h"
#include "market/quotes/MarketError.h"
#include "sources/gate/OrvelRequestFailure.h"

#include <QJsonObject>
#include <QtTest>

namespace {

// D is Wednesday 2024-05-08; the calendar before it ends on Tuesday.
const QString D = QStringLiteral("2024-05-08");
const QString previousDay = QStringLiteral("2024-05-07");

Quote priced(const QString &symbol, const QString &stamp, double last, double previous = 0)
{
    Quote q = quoteAt(symbol, stamp, last);
    q.previous = previous;
    return q;
}

// One number fills both price fields of a day, so references built here cannot tell the two apart.
QList<DailyReference> closes(std::initializer_list<std::pair<QString, double>> days)
{
    QList<DailyReference> references;
    for (const auto &[day, close] : days)
        references.append({day, close, close});
    return references;
}

struct ReferenceFixture
{
    // The clock is set in the body, after both members have been built; a test that needs another
    // hour passes it in or calls setNow later.
    explicit ReferenceFixture(const QString &now = D + QStringLiteral(" 10:00:00")) { fakes.setNow(now); }

    // Replaces the whole table: a symbol left out of the call has no quote afterwards.
    void quote(std::initializer_list<Quote> quotes)
    {
        MarketStore::QuoteTable table;
        for (const Quote &q : quotes)
            table.insert(q.symbol, q);
        f.store.setQuotes(table);
    }

    QStringList requested() const
    {
        QStringList symbols;
        for (const auto &call : fakes.referenceCalls)
            symbols.append(call.instrument.symbol);
        return symbols;
    }

    // Has to stay ahead of the store fixture, which is built from its services and must be
    // destroyed before it.
    FakeMarketServices fakes;
    MarketStoreFixture f{fakes.services()};
};

} // namespace

class TestMarketStoreReferences : public QObject
{
    Q_OBJECT

private slots:
    void changeText_data()
    {
        QTest::addColumn<double>("last");
        QTest::addColumn<QString>("expected");
        // Measured against 100: 1.234 % is cut to two decimals and carries its sign, and so does a
        // change of zero.
        QTest::newRow("up") << 101.234 << "+1.23%";
        QTest::newRow("down") << 99.5 << "-0.50%";
        QTest::newRow("flat") << 100.0 << "+0.00%";
        // A last price of 0 means there is no price; the result is a dash, not a loss of 100 %.
        QTest::newRow("no price") << 0.0 << "—";
    }

    void changeText()
    {
        QFETCH(double, last);
        QFETCH(QString, expected);
        MarketStoreFixture f;
        QCOMPARE(f.store.changeText(priced("sh600519", D + " 10:00:00", last, 100)), expected);
        QCOMPARE(f.store.changeText(std::nullopt), QStringLiteral("—"));
    }

    void futuresChangeFollowsTheBasis()
    {
        ReferenceFixture r;
        const Quote gold = priced("nf_AU0", D + " 10:00:00", 750, 540);
        r.f.setChangeReferences({{"nf_AU0", ChangeReference{D, 500.0, 525.0}}});
        // The default basis takes the reference's close: 750 / 500 is a rise of 50 %.
        QCOMPARE(r.f.store.change(gold), 50.0);
        // A basis passed in wins over the store's setting. For settlement the quote's own previous
        // price of 540 counts, not the 525 held in the reference.
        QCOMPARE(r.f.store.referencePrice(gold, ChangeBasis::settlement), 540.0);
        r.f.store.setChangeBasis(ChangeBasis::settlement);
        QCOMPARE(r.f.store.referencePrice(gold), 540.0);
        QCOMPARE(r.f.store.referenceLabel(gold), QStringLiteral("昨结算"));

        // A night quote belongs to another session: the day's reference no longer counts.
        r.f.store.setChangeBasis(ChangeBasis::close);
        QCOMPARE(r.f.store.changeText(priced("nf_AU0", D + " 20:00:00", 550, 540)), QStringLiteral("—"));
    }

    void overseasChangeNeverFallsBackToThePreviousClose()
    {
        ReferenceFixture r(D + " 16:00:00");
        // The previous price of 70 is a trap: falling back to it would show a rise of about 14 %.
        const Quote oil = priced("hf_CL", D + " 15:30:00", 80, 70);
        QCOMPARE(r.f.store.changeText(oil), QStringLiteral("—"));
        QCOMPARE(r.f.store.referenceLabel(oil), QStringLiteral("最近国内交易日 15:00（北京时间）"));

        r.f.setOverseasCache({{previousDay}, {}});
        // The day is known now and the label names it, but without a price for that day the change
        // stays a dash.
        r.f.updateOverseasDay();
        QCOMPARE(r.f.store.referenceLabel(oil), previousDay + QStringLiteral(" 15:00（北京时间）"));
        QCOMPARE(r.f.store.changeText(oil), QStringLiteral("—"));

        r.f.setOverseasCache({{previousDay}, {{"hf_CL", {{previousDay, {previousDay, 64}}}}}});
        // 80 against 64 is +25 %. No further updateOverseasDay is needed, since the day itself has
        // not changed.
        QCOMPARE(r.f.store.changeText(oil), QStringLiteral("+25.00%"));
    }

    void labels_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("expected");
        // Shares its prefix with the stock in the last row, yet the index alone gets the name of
        // its source.
        QTest::newRow("yahoo index") << "gb_nxtq" << "昨收 · Yahoo Finance";
        QTest::newRow("domestic future") << "nf_AU0" << "昨收";
        QTest::newRow("stock") << "sh600519" << "昨收";
        QTest::newRow("us stock") << "gb_aapl" << "昨收";
    }

    void labels()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, expected);
        MarketStoreFixture f;
        QCOMPARE(f.store.referenceLabel(priced(symbol, D + " 10:00:00", 1)), expected);
        QCOMPARE(f.store.referenceLabel(std::nullopt), QStringLiteral("昨收"));
    }

    void overseasDayFollowsTheDomesticClose_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QStringList>("calendar");
        QTest::addColumn<QString>("indexStamp");
        QTest::addColumn<QString>("expected");
        const QStringList before{"2024-05-06", previousDay};
        // A domestic day counts once the clock has reached 15:00 and the day is confirmed, either
        // by the calendar or by an index quote stamped at the close.
        QTest::newRow("just before the close") << D + " 14:59:59" << before << D + " 14:59:59" << previousDay;
        // The clock has reached 15:00, but the index quote is two seconds short of it and the
        // calendar does not list the day, so the previous one stands.
        QTest::newRow("close, index not yet closed") << D + " 15:00:00" << before << D + " 14:59:58" << previousDay;
        QTest::newRow("close, index closed") << D + " 15:00:00" << before << D + " 15:00:00" << D;
        QTest::newRow("close, calendar lists the day") << D + " 15:00:00" << before + QStringList{D} << "" << D;
        // Being listed is not enough before 15:00.
        QTest::newRow("calendar ahead of the clock") << D + " 14:00:00" << before + QStringList{D} << "" << previousDay;
        // With no newer day listed, Friday's close still counts after midnight.
        QTest::newRow("saturday night") << "2024-05-11 00:30:00" << before + QStringList{D, "2024-05-10"} << ""
                                        << "2024-05-10";
        QTest::newRow("nothing known") << D + " 15:00:00" << QStringList() << "" << "";
    }

    void overseasDayFollowsTheDomesticClose()
    {
        QFETCH(QString, now);
        QFETCH(QStringList, calendar);
        QFETCH(QString, indexStamp);
        QFETCH(QString, expected);
        ReferenceFixture r(now);
        r.f.setOverseasCache({calendar, {}});
        if (!indexStamp.isEmpty())
            r.quote({priced("sh000852", indexStamp, 6000)});
        r.f.reset();
        r.f.updateOverseasDay();
        QCOMPARE(r.f.store.overseasDay().value_or(QString()), expected);
        // Forgets the signals of the first update, so the check below sees the repeated one alone.
        r.f.reset();
        r.f.updateOverseasDay();
        QCOMPARE(r.f.signalCounts(), SignalCounts()); // assigned only when it changes
    }

    void theNewDaysReferenceTakesOverAMinuteAfterTheClose()
    {
        ReferenceFixture r(D + " 15:00:00");
        // Prices of 80 for Tuesday and 100 for Wednesday make it visible which day is in use.
        r.f.setOverseasCache({{previousDay, D}, {{"hf_CL", {{previousDay, {previousDay, 80}}, {D, {D, 100}}}}}});
        r.f.updateOverseasDay();
        const Quote afterClose = priced("hf_CL", D + " 15:00:30", 110);
        const Quote beforeClose = priced("hf_CL", D + " 14:59:00", 110);
        r.fakes.setNow(D + " 15:00:59");
        // The quote is from after the close, but during the first minute the old reference stays
        // in force.
        QCOMPARE(r.f.store.referencePrice(afterClose), 80.0);
        r.fakes.setNow(D + " 15:01:00");
        QCOMPARE(r.f.store.referencePrice(afterClose), 100.0);
        QCOMPARE(r.f.store.referenceLabel(afterClose), D + QStringLiteral(" 15:00（北京时间）"));
        // The clock alone does not decide: a quote from before the close is still measured against
        // the day before.
        QCOMPARE(r.f.store.referencePrice(beforeClose), 80.0);
    }

    void overseasPass()
    {
        ReferenceFixture r(D + " 15:02:00");
        // The domestic calendar is read from the days in this index's daily references; the closes
        // themselves do not matter here.
        r.fakes.readyReferences.insert("sh000852", closes({{previousDay, 1}, {D, 1}}));
        // Gold has a price on offer, which shows that it is left out because of its old quote and
        // not for want of an answer.
        r.fakes.overseasPrices = {{"hf_CL", 80}, {"hf_GC", 2300}};
        r.quote({priced("hf_CL", D + " 15:01:00", 81), priced("hf_GC", D + " 14:59:00", 2310),
                 priced("hf_SI", D + " 15:01:00", 30)});
        r.f.refreshOverseasReferences();
        // No settling is needed: with each answer ready, the pass has finished by the time the
        // call returns.
        QVERIFY(!r.f.overseasRunning());
        QCOMPARE(r.f.store.overseasDay(), D);
        // The gold quote has not traded since the close; silver has no reference yet.
        QCOMPARE(QSet<QString>(r.fakes.overseasCalls.cbegin(), r.fakes.overseasCalls.cend()),
                 QSet<QString>({"hf_CL@" + D, "hf_SI@" + D}));
        QCOMPARE(r.f.writes, QStringList{"overseas15Reference.v1"});
        const auto saved = OverseasReferenceCache::fromJson(r.f.json("overseas15Reference.v1").object());
        QCOMPARE(saved.domesticDays, QStringList({previousDay, D}));
        QCOMPARE(saved.prices.value("hf_CL").value(D).price, 80.0);
        QVERIFY(!saved.prices.contains("hf_GC"));

        // At most one pass in 15 s, the calendar at most once a minute, a cached day is not loaded again.
        r.f.reset();
        r.fakes.advance(14);
        r.f.refreshOverseasReferences();
        QCOMPARE(r.fakes.referenceCalls.size(), 1);
        QVERIFY(r.f.writes.isEmpty());
        // Fifteen seconds after the first pass a second one may run, but the calendar is less than
        // a minute old and is not loaded.
        r.fakes.advance(1);
        r.f.refreshOverseasReferences();
        QCOMPARE(r.fakes.referenceCalls.size(), 1);
        QCOMPARE(r.fakes.overseasCalls.size(), 3); // silver again
        QCOMPARE(r.f.writes, QStringList{"overseas15Reference.v1"});
        // 15 + 45 makes the full minute, so the calendar is loaded once more.
        r.fakes.advance(45);
        r.f.refreshOverseasReferences();
        QCOMPARE(r.fakes.referenceCalls.size(), 2);
    }

    void overseasPassSavesNothingWithoutAClosedDay()
    {
        ReferenceFixture r(D + " 15:02:00");
        r.quote({priced("hf_CL", D + " 15:01:00", 81)});
        r.f.refreshOverseasReferences(); // the calendar load waits
        QVERIFY(r.f.overseasRunning());
        // It is past 15:00, but without a calendar or an index quote no day is known to have
        // closed. The pass then ends before it asks for prices or writes the cache.
        r.fakes.referenceCalls[0].reply->fail(std::make_exception_ptr(MarketError("x")));
        FakeMarketServices::settle();
        QVERIFY(!r.f.overseasRunning());
        QVERIFY(r.f.writes.isEmpty());
        QVERIFY(r.fakes.overseasCalls.isEmpty());
    }

    void overseasPassEndsWithTheStore()
    {
        // Declared outside the store fixture, so that the open calendar request outlives the
        // store.
        FakeMarketServices fakes;
        fakes.setNow(D + " 15:02:00");
        auto f = std::make_unique<MarketStoreFixture>(fakes.services());
        f->store.setQuotes({{"hf_CL", priced("hf_CL", D + " 15:01:00", 81)}});
        f->refreshOverseasReferences();
        const auto calendar = fakes.referenceCalls[0].reply;
        f.reset();
        calendar->resume(closes({{D, 1}}));
        FakeMarketServices::settle(); // must not touch the store that is gone
        QVERIFY(fakes.overseasCalls.isEmpty());
    }

    void dailyReferencesFollowThePriorityList()
    {
        ReferenceFixture r;
        // Empty lists are enough: each load ends by itself and lets the batch run through, and the
        // test looks at the order of the requests alone.
        r.fakes.readyReferences = {{"nf_AU0", {}}, {"nf_AG0", {}}, {"nf_CU0", {}}, {"nf_RB0", {}},
                                   {"nf_M0", {}}, {"nf_SC0", {}}, {"hf_CL", {}}};
        // Each call from here on supplies one rank: selection, open chart, related symbols,
        // browsed list, product list. nf_SC0 and hf_CL appear in the quotes alone and come last.
        r.f.store.setSelected("nf_AU0");
        r.f.store.registerActiveChart({"nf_AG0", "r"}, QUuid::createUuid());
        r.f.store.addRelated({"nf_CU0", "l"}, {"nf_AG0", "r"});
        // nf_AU0 is listed a second time, but a symbol is asked for once, at its highest rank.
        r.f.store.setBrowsingInstruments({{"nf_RB0", "b"}, {"nf_AU0", "s"}});
        r.f.store.setProductInstruments({{"nf_M0", "p"}});
        const QString stamp = D + " 10:00:00";
        // The ranked symbols are given lowest first, so the order of insertion cannot produce the
        // expected result. The stock has a quote too and is not asked for.
        r.quote({priced("hf_CL", stamp, 1), priced("nf_SC0", stamp, 1), priced("nf_M0", stamp, 1),
                 priced("nf_RB0", stamp, 1), priced("nf_CU0", stamp, 1), priced("nf_AG0", stamp, 1),
                 priced("nf_AU0", stamp, 1), priced("sh600519", stamp, 1)});
        r.f.refreshReferences();
        FakeMarketServices::settle();
        QCOMPARE(r.requested(), QStringList({"nf_AU0", "nf_AG0", "nf_CU0", "nf_RB0", "nf_M0", "hf_CL", "nf_SC0"}));
        QVERIFY(!r.f.referencesRunning());
    }

    void referencesApplyAndWait()
    {
        ReferenceFixture r;
        r.fakes.readyReferences.insert("nf_AU0", closes({{"2024-05-06", 500}, {previousDay, 520}}));
        r.quote({priced("nf_AU0", D + " 10:00:00", 546)});
        r.f.refreshReferences();
        FakeMarketServices::settle();
        // The day session of the 8th is measured against the close of the 7th: 546 / 520 is +5 %.
        QCOMPARE(r.f.store.changeText(r.f.store.quotes().value("nf_AU0")), QStringLiteral("+5.00%"));

        // A night quote is a new session and is loaded again; until then the close basis has no reference.
        r.fakes.advance(30);
        // For the night session that follows, the close of the 8th itself becomes the reference.
        r.fakes.readyReferences.insert("nf_AU0", closes({{previousDay, 520}, {D, 530}}));
        r.quote({priced("nf_AU0", D + " 20:00:00", 546)});
        QCOMPARE(r.f.store.changeText(r.f.store.quotes().value("nf_AU0")), QStringLiteral("—"));
        r.f.refreshReferences();
        FakeMarketServices::settle();
        QCOMPARE(r.fakes.referenceCalls.size(), 2);
        // The session key is the day with a suffix for the night, which is how a day's reference
        // fails to match a night quote.
        QCOMPARE(r.f.store.changeReferences().value("nf_AU0").session, D + " 夜盘");
        QCOMPARE(r.f.store.change(r.f.store.quotes().value("nf_AU0")).value_or(0), (546.0 / 530 - 1) * 100);
    }

    void failureWaits_data()
    {
        QTest::addColumn<double>("retryAfter");
        QTest::addColumn<double>("wait");
        QTest::newRow("plain failure") << -1.0 << 30.0;
        // The wait is the longer of 30 s and what the service asks for, so 5 s changes nothing
        // while 45 s does.
        QTest::newRow("short service wait") << 5.0 << 30.0;
        QTest::newRow("long service wait") << 45.0 << 45.0;
    }

    void failureWaits()
    {
        QFETCH(double, retryAfter);
        QFETCH(double, wait);
        ReferenceFixture r;
        r.quote({priced("nf_AU0", D + " 10:00:00", 546)});
        r.f.refreshReferences();
        // A negative value in the table stands for an error that names no wait.
        r.fakes.referenceCalls[0].reply->fail(
            retryAfter < 0 ? std::make_exception_ptr(MarketError("x"))
                           : std::make_exception_ptr(OrvelRequestFailure("busy", retryAfter, OrvelConnectionIssue{})));
        FakeMarketServices::settle();
        QVERIFY(!r.f.referencesRunning());
        // One millisecond before the wait ends no request may go out; the next millisecond allows
        // it.
        r.fakes.advance(wait - 0.001);
        r.f.refreshReferences();
        QCOMPARE(r.fakes.referenceCalls.size(), 1);
        r.fakes.advance(0.001);
        r.f.refreshReferences();
        QCOMPARE(r.fakes.referenceCalls.size(), 2);
    }

    void staleResultsAreDropped_data()
    {
        QTest::addColumn<bool>("newGeneration");
        QTest::newRow("connection generation changed") << true;
        QTest::newRow("quote moved to another session") << false;
    }

    void staleResultsAreDropped()
    {
        QFETCH(bool, newGeneration);
        ReferenceFixture r;
        r.quote({priced("nf_AU0", D + " 10:00:00", 546)});
        r.f.refreshReferences();
        // Either change happens while the request is open, so the answer below fits a state that
        // has passed.
        if (newGeneration)
            r.f.store.setConnectionGeneration(1);
        else
            r.quote({priced("nf_AU0", D + " 21:00:00", 546)});
        r.fakes.referenceCalls[0].reply->resume(closes({{previousDay, 520}}));
        FakeMarketServices::settle();
        QVERIFY(r.f.store.changeReferences().isEmpty());
    }

    void aLateBatchLeavesTheNewerBatchAlone()
    {
        ReferenceFixture r;
        r.quote({priced("nf_AU0", D + " 10:00:00", 546)});
        r.f.refreshReferences();
        const auto old = r.fakes.referenceCalls[0].reply;
        // A connection reset: a new generation, the old batch dropped, a new one started.
        r.f.store.setConnectionGeneration(1);
        // Lets the next refresh start a batch although the old request is still open.
        r.f.dropReferenceBatch();
        r.f.refreshReferences();
        QCOMPARE(r.fakes.referenceCalls.size(), 2);
        // The old batch now reaches its end. It must not mark the newer batch as finished, nor
        // store its own answer.
        old->resume(closes({{previousDay, 520}}));
        FakeMarketServices::settle();
        QVERIFY(r.f.referencesRunning());
        r.fakes.referenceCalls[1].reply->resume(closes({{previousDay, 520}}));
        FakeMarketServices::settle();
        QVERIFY(!r.f.referencesRunning());
        QCOMPARE(r.f.store.changeReferences().size(), 1);
    }

    void changeBasisIsStoredOnEveryAssignment()
    {
        MarketStoreFixture f;
        f.store.setChangeBasis(ChangeBasis::settlement);
        f.store.setChangeBasis(ChangeBasis::settlement);
        // Assigning the same basis again writes it again, unlike the overseas day, which signals
        // nothing when it stays the same.
        QCOMPARE(f.writes, QStringList({"changeBasis", "changeBasis"}));
        // The stored text is the same wording that referenceLabel shows for this basis.
        QCOMPARE(f.preferences->text("changeBasis"), QStringLiteral("昨结算"));
    }
};

QTEST_GUILESS_MAIN(TestMarketStoreReferences)
#include "tst_marketstorereferences.moc"
