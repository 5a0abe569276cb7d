/*
 * Drives the store's quote refresh against fake services and a fake loader, then checks what the
 * store publishes after full, partial, failed and cancelled answers. A test sets the watched
 * symbols, tells the loader how to answer, runs a refresh to its end and reads quotes, error,
 * failed symbols and interval. Time is the fakes' own clock, moved with advance(), which matters
 * because a refresh before the retry time asks nothing. Where order counts, the loader holds its
 * replies: capture() starts the refresh, the test resumes or fails each reply, and awaited() waits
 * for the end.
 */
#include "Awaited.h"
#include "CandleBuilders.h"
#include "FakeMarketServices.h"
#include "FakeQuoteLoader.h"
#include "MarketStoreFixture.h"
#include "market/quotes/MarketError.h"
#include "sources/gate/OrvelRequestFailure.h"
#include "sources/quotes/QuotelessAnswer.h"

#include <QtTest>

namespace {

struct RefreshFixture
{
    // Must stay declared before f: members are initialised in this order and f is built from both.
    // Destruction runs the other way, so the store goes before the fakes it was given.
    FakeMarketServices fakes;
    FakeQuoteLoader quotes;
    MarketStoreFixture f{fakes.services(), quotes.loader()};

    void refresh(CancelToken token = {}) { awaited(f.store.refresh(std::move(token))); }
    QStringList asked() const
    {
        // Joins the symbols of the calls so far in call order, across slices and across refreshes,
        // so a test that wants one refresh has to read it before the next.
        QStringList all;
        for (const auto &call : quotes.calls)
            all += call.symbols;
        return all;
    }
    // Sets the answer for the refreshes that follow, until quotes.failure is set back to nullptr.
    // A positive retryAfter gives a failure that carries the service's own wait; zero gives a
    // plain MarketError without one.
    void fail(double retryAfter = 0)
    {
        quotes.failure = retryAfter > 0
                             ? std::make_exception_ptr(OrvelRequestFailure("限流", retryAfter, OrvelConnectionIssue::limited))
                             : std::make_exception_ptr(MarketError("断开"));
    }
};

// Zero padding makes text order equal number order, and "sz" sorts after the hf_, nf_ and sh codes
// used here, so these symbols fill the end of the sorted request.
QStringList numbered(int count)
{
    QStringList symbols;
    for (int i = 0; i < count; ++i)
        symbols.append(QString::asprintf("sz%06d", i));
    return symbols;
}

} // namespace

class TestMarketStoreRefresh : public QObject
{
    Q_OBJECT

private slots:
    // Lets the loads the store cancelled on its way out end.
    void cleanup() { FakeMarketServices::settle(); }

    void watchedSymbolsGoOutSortedInSlicesOfHundred()
    {
        RefreshFixture r;
        // With the four benchmarks ("sh000852" among them) and the selection: 250 symbols.
        r.f.watch(numbered(245));
        r.f.store.setSelected("nf_AU0");
        r.refresh();
        QCOMPARE(r.quotes.calls.size(), 3);
        QCOMPARE(r.quotes.calls[0].symbols.size(), 100);
        QCOMPARE(r.quotes.calls[1].symbols.size(), 100);
        QCOMPARE(r.quotes.calls[2].symbols.size(), 50);
        // Comparing the joined slices with a sorted copy also checks the order across slice
        // borders, such as the 100th symbol against the 101st.
        QStringList sorted = r.asked();
        sorted.sort();
        QCOMPARE(r.asked(), sorted);
        QVERIFY(r.asked().contains("sh000852"));
        QCOMPARE(r.f.store.quotes().size(), 250);
    }

    // With no watched symbols, no selection and benchmarks that leave out sh000852, that index is
    // still asked as the fifth symbol.
    void theSmallIndexIsAlwaysAsked()
    {
        RefreshFixture r;
        r.f.watch({});
        r.f.store.setSelected("");
        r.f.store.setMenuBarVisible(false);
        r.f.store.setBenchmarkSymbols({"sh000001", "hf_NQ", "hf_CL", "hf_GC"});
        r.refresh();
        const QStringList expected{"hf_CL", "hf_GC", "hf_NQ", "sh000001", "sh000852"};
        QCOMPARE(r.asked(), expected);
    }

    void aPartialAnswerIsASuccessThatListsTheMissing()
    {
        RefreshFixture r;
        r.f.watch({"nf_A", "nf_B", "nf_C"});
        // A symbol listed here gets no quote although the call itself succeeds. The refresh then
        // counts as a success with an error text: the fetch time is set, the interval stays at 1
        // second and charts may load.
        r.quotes.missing = {"nf_C"};
        r.refresh();
        QVERIFY(r.f.store.quotes().contains("nf_A"));
        QVERIFY(!r.f.store.quotes().contains("nf_C"));
        QCOMPARE(r.f.store.failedSymbols(), QSet<QString>{"nf_C"});
        QCOMPARE(r.f.store.error(), std::optional<QString>("部分品种未返回报价；等待重新获取"));
        QCOMPARE(r.f.store.lastFetch(), std::optional<QDateTime>(r.fakes.now));
        QCOMPARE(r.f.store.refreshInterval(), 1.0);
        QVERIFY(r.f.store.canLoadCharts());

        // The same answer again wakes no observer of the published answer.
        r.f.reset();
        r.refresh();
        const SignalCounts counts = r.f.signalCounts();
        // Signals outside this list are not checked, so a repeated answer may still announce other
        // changes.
        for (const char *unchanged : {"quotesChanged", "failedSymbolsChanged", "errorChanged", "refreshIntervalChanged"})
            QVERIFY2(!counts.contains(unchanged), unchanged);
    }

    void anEmptyAnswerFailsTheRefresh()
    {
        RefreshFixture r;
        r.f.watch({"nf_A"});
        r.refresh();
        QVERIFY(r.f.store.lastFetch());
        const QStringList asked = r.asked();
        // The first refresh left quotes and a fetch time behind, so the checks below show that an
        // answer without one quote clears both instead of keeping old values. It counts as a
        // failure, which takes the interval from 1 to 2 seconds.
        r.quotes.missing = QSet<QString>(asked.cbegin(), asked.cend());
        r.fakes.advance(1);
        r.refresh();
        QCOMPARE(r.f.store.quotes(), MarketStore::QuoteTable());
        QCOMPARE(r.f.store.lastFetch(), std::nullopt);
        QCOMPARE(r.f.store.error(), std::optional<QString>("行情连接异常，自动重试：Orvel行情暂不可用"));
        QVERIFY(r.f.store.failedSymbols().contains("nf_A"));
        QCOMPARE(r.f.store.refreshInterval(), 2.0);
    }

    void aFailedSliceFailsTheWholeRefresh()
    {
        RefreshFixture r;
        r.f.watch(numbered(150));
        r.quotes.holding = true;
        auto running = capture(r.f.store.refresh());
        // Needs the first call to be recorded by the time capture() returns, since nothing waits
        // for it here.
        r.quotes.calls[0].reply->resume(r.quotes.answer(r.quotes.calls[0].symbols));
        // Slices go out one after the other: the second is asked only once the first has its
        // answer, and the event loop has to run before that call shows up.
        QTRY_COMPARE(r.quotes.calls.size(), 2);
        r.quotes.calls[1].reply->fail(std::make_exception_ptr(MarketError("断开")));
        awaited<void>(running);
        // The quotes of the first slice did arrive, yet none of them is published, because the
        // second slice ended in a connection failure.
        QCOMPARE(r.f.store.quotes(), MarketStore::QuoteTable());
        QCOMPARE(r.f.store.error(), std::optional<QString>("行情连接异常，自动重试：断开"));
    }

    // Unknown or delisted codes sorting last fill a slice of their own, which the service
    // answers without a quote: those codes failed, not the connection.
    void aSliceAnsweredWithoutAQuoteFailsOnlyItsCodes_data()
    {
        QTest::addColumn<bool>("firstQuoted");
        QTest::newRow("the last slice") << true;
        QTest::newRow("every slice") << false;
    }

    void aSliceAnsweredWithoutAQuoteFailsOnlyItsCodes()
    {
        QFETCH(bool, firstQuoted);
        RefreshFixture r;
        r.f.watch(numbered(150));
        r.quotes.holding = true;
        // The type of the exception decides the outcome: a MarketError on the second slice fails
        // the whole refresh, while this one marks only the symbols of its slice as failed, as long
        // as another slice brought quotes.
        const auto quoteless = std::make_exception_ptr(QuotelessAnswer("未获得有效行情，请检查代码或稍后重试"));
        auto running = capture(r.f.store.refresh());
        if (firstQuoted)
            r.quotes.calls[0].reply->resume(r.quotes.answer(r.quotes.calls[0].symbols));
        else
            r.quotes.calls[0].reply->fail(quoteless);
        QTRY_COMPARE(r.quotes.calls.size(), 2);
        r.quotes.calls[1].reply->fail(quoteless);
        awaited<void>(running);

        const QStringList first = r.quotes.calls[0].symbols;
        const QStringList last = r.quotes.calls[1].symbols;
        if (firstQuoted) {
            QCOMPARE(QSet<QString>(r.f.store.quotes().keyBegin(), r.f.store.quotes().keyEnd()),
                     QSet<QString>(first.cbegin(), first.cend()));
            QCOMPARE(r.f.store.failedSymbols(), QSet<QString>(last.cbegin(), last.cend()));
            QCOMPARE(r.f.store.error(), std::optional<QString>("部分品种未返回报价；等待重新获取"));
            QCOMPARE(r.f.store.refreshInterval(), 1.0);
            QVERIFY(r.f.store.lastFetch());
            QVERIFY(r.f.store.canLoadCharts());
        } else {
            QCOMPARE(r.f.store.quotes(), MarketStore::QuoteTable());
            // Comparing sizes is enough to cover both slices, as a symbol asked twice would make
            // the failed set smaller than the sum.
            QCOMPARE(r.f.store.failedSymbols().size(), first.size() + last.size());
            QCOMPARE(r.f.store.error(), std::optional<QString>("行情连接异常，自动重试：Orvel行情暂不可用"));
            QCOMPARE(r.f.store.refreshInterval(), 2.0);
        }
        // No backoff after a partial answer: the next pass asks at once.
        r.quotes.holding = false;
        r.refresh();
        // The clock has not moved. With quotes in the first slice the new pass sends two more
        // calls, 2 + 2 = 4; with none, the 2 second wait holds it back and the count stays at 2.
        QCOMPARE(r.quotes.calls.size(), firstQuoted ? 4 : 2);
    }

    void backoff_data()
    {
        QTest::addColumn<QList<double>>("serviceWaits");
        QTest::addColumn<QList<double>>("intervals");
        // Parentheses matter here: QList<double>(7, 0) is seven zeros, while braces would make a
        // list of 7 and 0. The waits double from 2 seconds and stop at 60, where 64 would be next.
        QTest::newRow("plain failures") << QList<double>(7, 0) << QList<double>{2, 4, 8, 16, 32, 60, 60};
        // A service wait above the store's own wins and may pass the 60 second limit, but ends at
        // 600 as in the row of years. A shorter one loses: after two failures the store's 8
        // seconds beat the service's 3.
        QTest::newRow("a longer service wait") << QList<double>{120} << QList<double>{120};
        QTest::newRow("a shorter service wait") << QList<double>{0, 0, 3} << QList<double>{2, 4, 8};
        QTest::newRow("a service wait of years") << QList<double>{1e11} << QList<double>{600};
        // The service's address is refused until its wait is over, to the last fraction.
        QTest::newRow("a service wait between milliseconds") << QList<double>{2.0004} << QList<double>{2.001};
    }

    void backoff()
    {
        QFETCH(QList<double>, serviceWaits);
        QFETCH(QList<double>, intervals);
        RefreshFixture r;
        for (qsizetype i = 0; i < serviceWaits.size(); ++i) {
            r.fail(serviceWaits[i]);
            r.refresh();
            QCOMPARE(r.f.store.refreshInterval(), intervals[i]);
            // Has to be read before the clock moves, because steadyIn() counts from the fakes'
            // present time.
            QCOMPARE(r.f.quoteRetryAt(), r.fakes.steadyIn(intervals[i]));
            // Moves exactly to the retry time; without this the next refresh would ask nothing and
            // the interval would not grow.
            r.fakes.advance(intervals[i]);
        }
        // A success starts over.
        r.quotes.failure = nullptr;
        r.refresh();
        QCOMPARE(r.f.store.refreshInterval(), 1.0);
        // No advance is needed, as a success sets no wait. The new failure gives 2 seconds again
        // rather than going on from the last interval.
        r.fail();
        r.refresh();
        QCOMPARE(r.f.store.refreshInterval(), 2.0);
    }

    void refreshStatus_data()
    {
        QTest::addColumn<double>("interval");
        QTest::addColumn<QString>("status");
        QTest::newRow("normal") << 1.0 << "1 秒刷新";
        // Rounding up keeps the shown wait from being shorter than the real one: 1.5 seconds reads
        // as 2.
        QTest::newRow("fraction rounds up") << 1.5 << "自动重连 · 2 秒";
        QTest::newRow("whole") << 2.0 << "自动重连 · 2 秒";
        QTest::newRow("longest") << 60.0 << "自动重连 · 60 秒";
    }

    void refreshStatus()
    {
        QFETCH(double, interval);
        QFETCH(QString, status);
        MarketStoreFixture f;
        f.store.setRefreshInterval(interval);
        QCOMPARE(f.store.refreshStatus(), status);
    }

    void aRefreshBeforeTheRetryTimeOrDuringAnotherAsksNothing()
    {
        RefreshFixture r;
        r.fail();
        r.refresh();
        QCOMPARE(r.quotes.calls.size(), 1);
        // The failure set a 2 second wait. At 1.9 seconds the call count stays at 1, and the
        // further 0.1 reaches the retry time, which already counts as due.
        r.fakes.advance(1.9);
        r.refresh();
        QCOMPARE(r.quotes.calls.size(), 1);
        r.fakes.advance(0.1);
        r.quotes.failure = nullptr;
        r.quotes.holding = true;
        auto running = capture(r.f.store.refresh());
        // Returns although the first refresh is still held, so a second caller neither asks nor
        // waits for the running one.
        r.refresh();
        QCOMPARE(r.quotes.calls.size(), 2);
        r.quotes.calls[1].reply->resume(r.quotes.answer(r.quotes.calls[1].symbols));
        awaited<void>(running);
        QVERIFY(r.f.store.lastFetch());
    }

    void cancellationOnlyEndsTheRefresh()
    {
        RefreshFixture r;
        r.refresh();
        const auto quotes = r.f.store.quotes();
        r.quotes.holding = true;
        CancelSource caller;
        auto running = capture(r.f.store.refresh(caller.token()));
        // Placed after the start so that signals sent on starting are not counted; what remains is
        // the effect of the cancellation, which must be none.
        r.f.reset();
        caller.cancel();
        awaited<void>(running);
        QCOMPARE(r.f.signalCounts(), SignalCounts());
        QCOMPARE(r.f.store.quotes(), quotes);
        QVERIFY(r.f.store.canLoadCharts());
        // Not loading any more: the next call asks again.
        r.quotes.holding = false;
        // The clock stands still, so a third call also shows that a cancelled refresh counts as no
        // failure and sets no wait.
        r.refresh();
        QCOMPARE(r.quotes.calls.size(), 3);
    }

    // Follows the generation through a break, a second failure and the return. It rises to 1 on
    // the first failure, stays there on the second, and reaches 2 on success; the charts and gate
    // are invalidated once on the break, not again while it lasts.
    void recoveryRaisesTheGenerationOnBreakAndReturn()
    {
        RefreshFixture r;
        QCOMPARE(r.f.store.connectionMessage(), QString("Orvel财经 · 正在连接…"));
        QVERIFY(r.f.store.connectionWarning());
        r.fail();
        r.refresh();
        QCOMPARE(r.f.store.connectionGeneration(), 1);
        QVERIFY(!r.f.store.canLoadCharts());
        QCOMPARE(r.fakes.invalidations, QStringList({"charts", "gate"}));
        QCOMPARE(r.f.store.connectionMessage(), QString("Orvel财经 · 行情连接异常，自动重试：断开"));

        r.fakes.advance(2);
        r.refresh();
        QCOMPARE(r.f.store.connectionGeneration(), 1);
        QCOMPARE(r.fakes.invalidations.size(), 2);

        // The second failure in a row doubled the wait from 2 to 4 seconds.
        r.fakes.advance(4);
        r.quotes.failure = nullptr;
        r.refresh();
        QCOMPARE(r.f.store.connectionGeneration(), 2);
        QVERIFY(r.f.store.canLoadCharts());
        QCOMPARE(r.f.store.connectionMessage(), QString("Orvel财经 · 已连接"));
        QVERIFY(!r.f.store.connectionWarning());

        // The health summary comes first.
        r.f.store.setConnectionHealth({"接口限流 · 3 秒后重试", "x"});
        QCOMPARE(r.f.store.connectionMessage(), QString("Orvel财经 · 接口限流 · 3 秒后重试"));
        QVERIFY(r.f.store.connectionWarning());
    }

    void theResetKeepsOnlyTheShownFiveMinuteChart_data()
    {
        QTest::addColumn<Period>("period");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("kept");
        QTest::newRow("five minutes shown") << Period::five << true << true;
        QTest::newRow("five minutes of another chart") << Period::five << false << false;
        QTest::newRow("days shown") << Period::day << true << false;
    }

    // The first failure resets the chart data. Only a five minute chart whose key matches the
    // shown chart survives; days, or candles left from another chart, are dropped together with
    // history and key.
    void theResetKeepsOnlyTheShownFiveMinuteChart()
    {
        QFETCH(Period, period);
        QFETCH(bool, shown);
        QFETCH(bool, kept);
        RefreshFixture r;
        r.f.store.setPeriod(period);
        ContractHistoryData history;
        history.current = {bar("2024-05-08 09:05:00", 1, 1, 1, 1, 1)};
        r.f.showHistory(history);
        r.f.store.setCandles(history.current);
        if (!shown)
            r.f.setChartKey("other");
        r.fail();
        r.refresh();
        QCOMPARE(r.f.store.candles().isEmpty(), !kept);
        QCOMPARE(r.f.historyData().has_value(), kept);
        // The identity read here is the one after the break, so a kept chart must carry the new
        // key. Otherwise its candles would look like those of another chart.
        QCOMPARE(r.f.chartKey(), kept ? r.f.store.chartIdentity() : QString());
        QVERIFY(r.f.store.chartIdentity().endsWith(u'1'));
    }
};

// Starts a QCoreApplication without a GUI, which gives QTRY_COMPARE an event loop. The class is
// declared in a .cpp file, so its moc output has to be included below.
QTEST_GUILESS_MAIN(TestMarketStoreRefresh)
#include "tst_marketstorerefresh.moc"
