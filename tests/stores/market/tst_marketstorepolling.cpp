#include "CandleBuilders.h"
#include "FakeMarketServices.h"
#include "FakeQuoteLoader.h"
#include "MarketStoreFixture.h"
#include "market/quotes/MarketError.h"
#include "platform/FixedDate.h"
#include "stores/market/LiveRefreshCadence.h"

#include <QtTest>

namespace {

struct PollingFixture
{
    PollingFixture()
    {
        quotes.holding = true;
        f->watch({"nf_AU0"});
        f->store.setSelected("nf_AU0");
    }

    FakeMarketServices fakes;
    FakeQuoteLoader quotes;
    std::unique_ptr<MarketStoreFixture> f = std::make_unique<MarketStoreFixture>(fakes.services(), quotes.loader());

    MarketStore &store() { return f->store; }

    // Ends every pending sleep, so that each loop waiting in one makes its next pass.
    void wakeAll()
    {
        const qsizetype pending = fakes.sleeps.size();
        for (qsizetype i = 0; i < pending; ++i)
            fakes.sleeps[i].reply->resume();
        FakeMarketServices::settle();
    }

    QStringList sleptMs() const
    {
        QStringList durations;
        for (const auto &sleep : fakes.sleeps)
            durations.append(sleep.detail);
        return durations;
    }
};

ContractHistoryData days(int count)
{
    ContractHistoryData data;
    QDate day(2024, 4, 1);
    for (int i = 0; i < count; ++i, day = day.addDays(1))
        data.current.append(bar(day.toString(Qt::ISODate), 10, 10, 10, 10, 1));
    return data;
}

QDateTime at(const QString &time)
{
    return QDateTime::fromString("2024-05-08T" + time + "Z", Qt::ISODateWithMs);
}

} // namespace

class TestMarketStorePolling : public QObject
{
    Q_OBJECT

private slots:
    // Lets the loads the store cancelled on its way out end.
    void cleanup() { FakeMarketServices::settle(); }

    void startingTwiceBeginsOneActivityAndThreeLoops()
    {
        PollingFixture p;
        p.store().startPolling();
        p.store().startPolling();
        QCOMPARE(p.fakes.activity.running(), QStringList{"持续更新正在查看的行情"});
        QCOMPARE(p.fakes.healthChecks, 1);
        QCOMPARE(p.quotes.calls.size(), 1);
        QCOMPARE(p.fakes.historyCalls.size(), 1);
        QCOMPARE(p.sleptMs(), QStringList{"1000"});
    }

    void destroyingTheStoreEndsTheLoopsAndTheActivity()
    {
        PollingFixture p;
        p.store().startPolling();
        p.f.reset();
        FakeMarketServices::settle();
        QVERIFY(p.fakes.activity.running().isEmpty());
        QVERIFY(p.quotes.calls[0].reply->isSettled());
        QVERIFY(p.fakes.historyCalls[0].reply->isSettled());
        QVERIFY(p.fakes.sleeps[0].reply->isSettled());
        // Nothing asks again once the store is gone.
        QCOMPARE(p.fakes.sleeps.size(), 1);
        QCOMPARE(p.fakes.healthChecks, 1);
    }

    void theHealthLoopStepsTheMenuBarAndPublishesOnlyChanges()
    {
        PollingFixture p;
        p.f->watch({"sh600000", "sh600001"});
        p.store().setMenuBarVisible(true);
        p.store().startPolling();
        QCOMPARE(p.store().menuBarRotationSymbol(), QString("sh600000"));
        p.f->reset();
        p.fakes.health = {"网络异常 · 3 秒后重试", "x"};
        p.fakes.advance(5);
        p.wakeAll();
        QCOMPARE(p.store().connectionHealth(), p.fakes.health);
        QCOMPARE(p.store().menuBarRotationSymbol(), QString("sh600001"));
        p.fakes.advance(1);
        p.wakeAll();
        QCOMPARE(p.fakes.healthChecks, 3);
        QCOMPARE(p.f->signalCounts().value("connectionHealthChanged"), 1);
    }

    void theQuoteLoopCountsTheFetchIntoTheInterval_data()
    {
        QTest::addColumn<double>("took");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("clockSetBy");
        QTest::addColumn<QString>("sleepMs");
        QTest::newRow("quick") << 0.3 << false << 0 << "700";
        QTest::newRow("slow") << 1.2 << false << 0 << "50";
        QTest::newRow("failed: the backoff") << 0.5 << true << 0 << "1500";
        QTest::newRow("the clock set back an hour during the fetch") << 0.3 << false << -3600 << "700";
        QTest::newRow("the clock set forward an hour during the fetch") << 0.3 << false << 3600 << "700";
    }

    void theQuoteLoopCountsTheFetchIntoTheInterval()
    {
        QFETCH(double, took);
        QFETCH(bool, fails);
        QFETCH(int, clockSetBy);
        QFETCH(QString, sleepMs);
        PollingFixture p;
        p.store().startPolling();
        p.fakes.advance(took);
        p.fakes.now = p.fakes.now.addSecs(clockSetBy);
        auto &reply = *p.quotes.calls[0].reply;
        if (fails)
            reply.fail(std::make_exception_ptr(MarketError("断开")));
        else
            reply.resume(p.quotes.answer(p.quotes.calls[0].symbols));
        FakeMarketServices::settle();
        QCOMPARE(p.sleptMs(), QStringList({"1000", sleepMs}));
    }

    void aPassBeforeTheRetryTimeFetchesNothing_data()
    {
        QTest::addColumn<int>("clockSetBy");
        QTest::newRow("steady time") << 0;
        QTest::newRow("the clock set back an hour during the backoff") << -3600;
        QTest::newRow("the clock set forward an hour during the backoff") << 3600;
    }

    void aPassBeforeTheRetryTimeFetchesNothing()
    {
        QFETCH(int, clockSetBy);
        PollingFixture p;
        p.quotes.holding = false;
        p.quotes.failure = std::make_exception_ptr(MarketError("断开"));
        p.store().startPolling();
        QCOMPARE(p.quotes.calls.size(), 1);
        p.fakes.now = p.fakes.now.addSecs(clockSetBy);
        // The loop slept 2 s; a pass 1.9 s later is still before the retry time.
        p.fakes.advance(1.9);
        p.wakeAll();
        QCOMPARE(p.quotes.calls.size(), 1);
        p.fakes.advance(0.1);
        p.wakeAll();
        QCOMPARE(p.quotes.calls.size(), 2);
    }

    void cadence_data()
    {
        QTest::addColumn<QDateTime>("started");
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<double>("delay");
        QTest::newRow("within the second") << at("12:00:00.300") << 300 << 0.4;
        QTest::newRow("on the next second") << at("12:00:00.300") << 700 << 0.05;
        QTest::newRow("late in the second") << at("12:00:00.999") << 0 << 0.05;
        QTest::newRow("a whole second") << at("12:00:00.000") << 0 << 1.0;
        QTest::newRow("a long pass") << at("12:00:00.000") << 3000 << 0.05;
    }

    void cadence()
    {
        QFETCH(QDateTime, started);
        QFETCH(int, elapsedMs);
        QFETCH(double, delay);
        QVERIFY(qFuzzyCompare(LiveRefreshCadence::delay(started, std::chrono::milliseconds(elapsedMs)), delay));
    }

    void aClockSetBackDuringAChartLoadStretchesNoWait()
    {
        PollingFixture p;
        p.store().setPeriod(Period::day);
        p.store().startPolling();
        p.fakes.advance(0.25);
        p.fakes.now = p.fakes.now.addSecs(-3600);
        p.fakes.historyCalls[0].reply->resume(days(3));
        FakeMarketServices::settle();
        QCOMPARE(p.sleptMs().last(), QString("750"));
    }

    void theChartLoopLoadsFullyOnlyEveryThirtySecondsWhileCandlesShow()
    {
        PollingFixture p;
        p.store().setPeriod(Period::day);
        p.store().startPolling();
        QCOMPARE(p.fakes.historyCalls.size(), 1);
        p.fakes.advance(0.25);
        p.fakes.historyCalls[0].reply->resume(days(3));
        FakeMarketServices::settle();
        QVERIFY(!p.store().candles().isEmpty());
        // The pass began on a whole second: it waits for the next one.
        QCOMPARE(p.sleptMs().last(), QString("750"));
        for (int pass = 0; pass < 28; ++pass) {
            p.fakes.advance(1);
            p.wakeAll();
        }
        QCOMPARE(p.fakes.historyCalls.size(), 1);
        p.fakes.advance(2);
        p.wakeAll();
        QCOMPARE(p.fakes.historyCalls.size(), 2);

        // In the intraday view every pass loads.
        p.store().setShowIntraday(true);
        p.fakes.historyCalls[1].reply->resume(days(3));
        FakeMarketServices::settle();
        for (int pass = 1; pass <= 3; ++pass) {
            p.fakes.advance(1);
            p.wakeAll();
            QCOMPARE(p.fakes.intradayCalls.size(), pass);
            p.fakes.intradayCalls.last().reply->resume(IntradaySeries());
            FakeMarketServices::settle();
        }
    }
};

QTEST_GUILESS_MAIN(TestMarketStorePolling)
#include "tst_marketstorepolling.moc"
