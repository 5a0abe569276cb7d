/*
 * Tests how the intraday chart loads earlier days, holds them and puts them before the current
 * one. FakeHistory stands in for the source: its loader records each request and leaves it waiting
 * until the test answers or fails it, so answers can come late or out of order. A test starts an
 * IntradayHistory, changes the count or the instrument, delivers answers and reads the status text
 * and the sessions to plot. Two tests skip the loading and check the keys and the choice of days
 * in IntradaySessions directly.
 */
#include "IntradayBuilders.h"
#include "market/quotes/MarketError.h"
#include "platform/Continuation.h"
#include "sources/intraday/IntradayHistoryUnavailable.h"
#include "views/charts/IntradayHistory.h"
#include "views/charts/IntradaySessions.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <memory>

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const Instrument pufa{"sh600000", "浦发银行"};
const Instrument moutai{"sh600519", "贵州茅台"};

// The price marks a session, so a test can tell it from another one with the same date.
IntradaySeries session(const QString &date, double price = 10)
{
    return dayOf(date, {minuteAt("09:30", price)});
}

// The current day as the chart itself knows it, at price 10; answers that repeat this date use 99
// to be told apart.
const IntradaySeries today = session("2024-03-01");

QStringList daysOf(const QList<IntradaySeries> &sessions)
{
    QStringList days;
    for (const IntradaySeries &s : sessions)
        days.append(s.day);
    return days;
}

using Answer = Continuation<QList<IntradaySeries>>;

// Every request waits until the test answers it; a cancelled one ends as the real one does.
class FakeHistory
{
public:
    // What the loader was asked for, together with the handle that ends its wait.
    struct Request
    {
        QString symbol;
        std::shared_ptr<Answer> answer;
    };

    // Requests stay in the list after being answered or cancelled, so an index is the order of the
    // call: 0 is the first load, 1 the next.
    QList<Request> requests;

    // The returned function keeps a pointer to this object, so the fake has to be alive whenever a
    // load starts.
    IntradayHistory::Loader loader()
    {
        return [this](Instrument instrument, CancelToken token) { return load(this, instrument, token); };
    }

    // Answers request `i` and lets the chart take the answer.
    void deliver(qsizetype i, const QList<IntradaySeries> &days)
    {
        requests[i].answer->resume(days);
        settle();
    }

    // A template, so that the exception pointer holds the error's own type; the chart shows a
    // different text for IntradayHistoryUnavailable than for a MarketError.
    template <typename Error>
    void fail(qsizetype i, Error error)
    {
        requests[i].answer->fail(std::make_exception_ptr(error));
        settle();
    }

    // Hands out posted events on the spot, because no event loop runs between the statements of a
    // test.
    static void settle() { QCoreApplication::sendPostedEvents(); }

private:
    // A static function taking its arguments by value: the coroutine frame owns copies, so a
    // waiting load does not depend on the lambda that began it.
    static QCoro::Task<QList<IntradaySeries>> load(FakeHistory *fake, Instrument instrument, CancelToken token)
    {
        auto answer = Answer::make();
        // Recorded before the wait, so a test can count the request as soon as the load has
        // started.
        fake->requests.append({instrument.symbol, answer});
        // As a named local the registration lives in the coroutine frame until the wait ends, and
        // the callback holds its own share of the answer.
        const CancelRegistration registration = token.onCancel([answer] { answer->cancel(); });
        co_return co_await *answer;
    }
};

} // namespace

class TestIntradayHistory : public QObject
{
    Q_OBJECT

private slots:
    void keysJoinSymbolDayAndCount()
    {
        // The source key says whose days are held and before which day; the task key adds the
        // count, which tells loads for different counts apart.
        QCOMPARE(IntradaySessions::sourceKey(pufa, "2024-03-01"), "sh600000:2024-03-01");
        QCOMPARE(IntradaySessions::taskKey(pufa, "2024-03-01", 3), "sh600000:2024-03-01:3");
    }

    void plotsTheLastDisplayedDaysBeforeToday()
    {
        // The list also holds the current date, at price 99, and a later one. Neither may take a
        // place among the earlier days, so a count of 2 gives the 28th and 29th.
        const QList<IntradaySeries> history{session("2024-02-27"), session("2024-02-28"), session("2024-02-29"),
                                            session("2024-03-01", 99), session("2024-03-04")};
        const QString source = "sh600000:2024-03-01";
        QCOMPARE(daysOf(IntradaySessions::toPlot(today, pufa, history, source, 2)),
                 (QStringList{"2024-02-28", "2024-02-29", "2024-03-01"}));
        QCOMPARE(IntradaySessions::toPlot(today, pufa, history, source, 4).last(), today);
        QCOMPARE(daysOf(IntradaySessions::toPlot(today, pufa, history, source, 4)),
                 (QStringList{"2024-02-27", "2024-02-28", "2024-02-29", "2024-03-01"}));
        QCOMPARE(daysOf(IntradaySessions::toPlot(today, pufa, history, source, 0)), QStringList{"2024-03-01"});
        // A source that names another instrument, or another day as in the next check, means the
        // held days do not belong to this chart, so today stands alone.
        QCOMPARE(daysOf(IntradaySessions::toPlot(today, pufa, history, "sh600519:2024-03-01", 3)),
                 QStringList{"2024-03-01"});
        QCOMPARE(daysOf(IntradaySessions::toPlot(today, pufa, history, "sh600000:2024-02-29", 3)),
                 QStringList{"2024-03-01"});
    }

    void newChartLoadsThreeEarlierDays()
    {
        FakeHistory fake;
        IntradayHistory history(fake.loader());
        QSignalSpy cleared(&history, &IntradayHistory::selectionCleared);
        QCOMPARE(history.previousDays(), 3);
        history.start(pufa, today.day);
        QCOMPARE(fake.requests.size(), 1);
        QCOMPARE(fake.requests[0].symbol, "sh600000");
        QCOMPARE(history.statusText(), "加载历史…");
        QCOMPARE(daysOf(history.sessions(today, pufa)), QStringList{"2024-03-01"});

        // Redraws with the same key ask nothing more.
        history.start(pufa, today.day);
        QCOMPARE(fake.requests.size(), 1);

        fake.deliver(0, {session("2024-02-26"), session("2024-02-27"), session("2024-02-28"), session("2024-02-29"),
                         session("2024-03-01", 99)});
        QVERIFY(!history.loading());
        QCOMPARE(history.statusText(), QString());
        // Five days came in. The current date is dropped, four are kept, and the count of 3 then
        // limits what is drawn before today.
        QCOMPARE(history.history().size(), 4);
        QCOMPARE(daysOf(history.sessions(today, pufa)),
                 (QStringList{"2024-02-27", "2024-02-28", "2024-02-29", "2024-03-01"}));
        QCOMPARE(history.sessions(today, pufa).last(), today);
        // One signal for the whole load; the repeated start added none.
        QCOMPARE(cleared.size(), 1);
    }

    void fewerDaysThanAskedAreNamed()
    {
        FakeHistory fake;
        IntradayHistory history(fake.loader());
        history.start(pufa, today.day);
        fake.deliver(0, {session("2024-02-28"), session("2024-02-29")});
        // Three days were asked for, so the two that came are drawn and the shortage is named.
        QCOMPARE(history.statusText(), "仅有 2 日历史");
        QCOMPARE(daysOf(history.sessions(today, pufa)), (QStringList{"2024-02-28", "2024-02-29", "2024-03-01"}));
    }

    void failureShowsTodayAloneUntilTheNextLoad()
    {
        FakeHistory fake;
        IntradayHistory history(fake.loader());
        history.start(pufa, today.day);
        fake.deliver(0, {session("2024-02-29")});
        QCOMPARE(history.sessions(today, pufa).size(), 2);

        history.scroll(-1);
        QCOMPARE(history.statusText(), "加载历史…");
        // The day already loaded stays visible while the larger count is on its way; it is the
        // failure below that removes it.
        QCOMPARE(history.sessions(today, pufa).size(), 2);
        QSignalSpy cleared(&history, &IntradayHistory::selectionCleared);
        // The error's own message is not shown; the status has a fixed wording.
        fake.fail(1, MarketError("Orvel暂无有效历史分时"));
        QCOMPARE(history.statusText(), "历史分时暂不可用");
        QCOMPARE(daysOf(history.sessions(today, pufa)), QStringList{"2024-03-01"});
        QCOMPARE(cleared.size(), 1);

        // Back to a count of 3, which had loaded before. It is asked for again, because the
        // failure left no days to reuse.
        history.scroll(1);
        QCOMPARE(history.statusText(), "加载历史…");
        fake.deliver(2, {session("2024-02-29")});
        QCOMPARE(history.statusText(), "仅有 1 日历史");
    }

    void hongKongHasItsOwnText()
    {
        FakeHistory fake;
        IntradayHistory history(fake.loader());
        const Instrument tencent{"rt_hk00700", "腾讯控股"};
        history.start(tencent, today.day);
        fake.fail(0, IntradayHistoryUnavailable());
        QCOMPARE(history.statusText(), "Orvel未提供历史分时");
        QCOMPARE(daysOf(history.sessions(today, tencent)), QStringList{"2024-03-01"});
    }

    void todayOnlyAsksNothing()
    {
        FakeHistory fake;
        IntradayHistory history(fake.loader());
        history.start(pufa, today.day);
        fake.deliver(0, {session("2024-02-29")});
        history.setPreviousDays(0);
        QCOMPARE(fake.requests.size(), 1);
        // No status at all, which differs from the empty text after a complete load.
        QCOMPARE(history.statusText(), std::nullopt);
        QVERIFY(!history.loading());
        QCOMPARE(daysOf(history.sessions(today, pufa)), QStringList{"2024-03-01"});

        // Even while a load runs.
        history.setPreviousDays(2);
        QCOMPARE(fake.requests.size(), 2);
        history.setPreviousDays(0);
        QVERIFY(!history.loading());
        // The request given up above is answered all the same, and its day must not appear.
        fake.deliver(1, {session("2024-02-29")});
        QCOMPARE(daysOf(history.sessions(today, pufa)), QStringList{"2024-03-01"});
    }

    void answerForAnEarlierCountIsDropped()
    {
        FakeHistory fake;
        IntradayHistory history(fake.loader());
        history.start(pufa, today.day);
        history.scroll(-1);
        QCOMPARE(fake.requests.size(), 2);
        // This answers the request for 3 days after 4 were asked for. It is ignored: the chart
        // goes on loading and keeps no days from it.
        fake.deliver(0, {session("2024-02-29")});
        QVERIFY(history.loading());
        QCOMPARE(history.history().size(), 0);
        fake.deliver(1, {session("2024-02-28"), session("2024-02-29")});
        QCOMPARE(history.displayedPreviousDays(), 4);
        QCOMPARE(history.statusText(), "仅有 2 日历史");
    }

    void switchingInstrumentNeverShowsTheOldAnswer()
    {
        FakeHistory fake;
        IntradayHistory history(fake.loader());
        history.start(pufa, today.day);
        fake.deliver(0, {session("2024-02-29")});
        // Starts a second load for the old instrument, whose answer arrives below after the
        // switch.
        history.setPreviousDays(2);
        history.start(moutai, today.day);
        QCOMPARE(fake.requests.size(), 3);
        QCOMPARE(fake.requests[2].symbol, "sh600519");
        // The earlier days of the old instrument are not drawn for the new one.
        QCOMPARE(daysOf(history.sessions(today, moutai)), QStringList{"2024-03-01"});
        fake.deliver(1, {session("2024-02-27"), session("2024-02-28")});
        QCOMPARE(daysOf(history.sessions(today, moutai)), QStringList{"2024-03-01"});
        // The price of 1700 shows that the day drawn is the new instrument's and not the old one
        // of the same date.
        fake.deliver(2, {session("2024-02-29", 1700)});
        QCOMPARE(history.displayedSource(), "sh600519:2024-03-01");
        QCOMPARE(history.sessions(today, moutai).first().points.first().price, 1700.0);
    }

    void stoppedOrDestroyedMidLoadLeavesNothing()
    {
        FakeHistory fake;
        auto history = std::make_unique<IntradayHistory>(fake.loader());
        history->start(pufa, today.day);
        history->stop();
        // The same key as before the stop, yet it loads again; a stopped chart must not take the
        // earlier start as done.
        history->start(pufa, today.day);
        QCOMPARE(fake.requests.size(), 2);
        // Destroys the history while request 1 is still waiting, which has to end that load
        // without touching the object again.
        history.reset();
        FakeHistory::settle();
        // A late answer reaches nobody.
        fake.requests[1].answer->resume({session("2024-02-29")});
        FakeHistory::settle();
    }

    void wheelAndMenuClampTheCount_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("days");
        // The count starts at 3 and positive steps take days away: 3 - 6 is below zero and is held
        // at 0.
        QTest::newRow("up removes, to 0") << 6 << 0;
        // Negative steps add days: 3 + 9 = 12 is held at 4, the largest range.
        QTest::newRow("down adds, to 4") << -9 << 4;
        QTest::newRow("one down") << -1 << 4;
        QTest::newRow("one up") << 1 << 2;
        // 3 minus the smallest int does not fit in an int, so clamping after a plain int
        // subtraction would be too late.
        QTest::newRow("huge") << std::numeric_limits<int>::min() << 4;
    }

    void wheelAndMenuClampTheCount()
    {
        QFETCH(int, steps);
        QFETCH(int, days);
        IntradayHistory history(FakeHistory().loader());
        QSignalSpy cleared(&history, &IntradayHistory::selectionCleared);
        history.scroll(steps);
        QCOMPARE(history.previousDays(), days);
        // One signal for each scroll, however many steps it has.
        QCOMPARE(cleared.size(), 1);
    }

    void rangeTexts()
    {
        QStringList texts;
        // Walks the choices in their own order, so the comparison checks both the texts and their
        // sequence from 0 to 4 days.
        for (const int days : IntradayHistory::rangeChoices())
            texts.append(IntradayHistory::rangeText(days));
        QCOMPARE(texts, (QStringList{"仅当日", "前 1 日＋当日", "前 2 日＋当日", "前 3 日＋当日", "前 4 日＋当日"}));
    }
};

QTEST_GUILESS_MAIN(TestIntradayHistory)
#include "tst_intradayhistoryload.moc"
