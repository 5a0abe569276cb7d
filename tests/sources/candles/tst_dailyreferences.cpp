/*
 * Checks how daily close and settlement rows are parsed, how they are requested for one
 * instrument, and how a batch loads them for a list of quotes with at most four loads in flight.
 * Parser cases turn the rows into one line of text and compare that. Batch cases pass in a load
 * and a receiver: the load is finished by hand or after a short sleep, while the receiver records
 * what arrives and in which order. Hand-finished cases must spin the event loop after finishing a
 * load, because the delivery and the next start run as resumptions.
 */
#include "Awaited.h"
#include "ErrorText.h"
#include "ParserRobustness.h"
#include "QuoteServiceFixture.h"
#include "TestData.h"
#include "market/quotes/MarketError.h"
#include "platform/AsyncSleep.h"
#include "platform/Continuation.h"
#include "platform/JsonFields.h"
#include "sources/candles/DailyReferenceBatch.h"
#include "sources/candles/OrvelDailyReferences.h"
#include "sources/gate/OrvelRequestFailure.h"

#include <QRandomGenerator>
#include <QTest>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// "day close settlement" with "-" for an absent figure: compact and comparable.
QString describe(const QList<DailyReference> &references)
{
    // QString::number keeps six significant digits, so 3490.5 prints in full, but longer figures
    // would be rounded and could compare equal.
    const auto figure = [](const std::optional<double> &value) {
        return value ? QString::number(*value) : QStringLiteral("-");
    };
    QStringList lines;
    for (const DailyReference &r : references)
        lines.append(r.day + u' ' + figure(r.close) + u' ' + figure(r.settlement));
    return lines.join(u'|');
}

QString parseFailure(const QString &answer)
{
    return failureOf([&] { Orvel::parseDailyReferences(answer); });
}

Quote quote(const QString &symbol)
{
    Quote q;
    q.symbol = symbol;
    // The name differs from the symbol, so a test can tell which of the two reached the load.
    q.name = symbol + QStringLiteral("名");
    return q;
}

QList<Quote> quotes(int count)
{
    QList<Quote> list;
    for (int i = 0; i < count; ++i)
        list.append(quote(QStringLiteral("nf_Q%1").arg(i)));
    return list;
}

// Loads the test finishes by hand, one slot per started load; they ignore cancellation
// like a load that cannot be stopped at once.
struct ManualLoads
{
    QStringList started;
    QStringList names;
    int running = 0;
    // Slot k belongs to the load named in started[k]. The pointer is shared because both the
    // suspended load and the test hold the slot.
    std::vector<std::shared_ptr<Continuation<QList<DailyReference>>>> pending;

    DailyReferenceBatch::Load load()
    {
        // Captures live in the function object, not in the coroutine frame. After the suspension
        // the load touches just its own locals, but the reference in `done` still points into this
        // struct, so the struct must outlive the batch.
        return [this](Instrument instrument, CancelToken) -> QCoro::Task<QList<DailyReference>> {
            started.append(instrument.symbol);
            names.append(instrument.name);
            auto slot = Continuation<QList<DailyReference>>::make();
            pending.push_back(slot);
            ++running;
            // A destructor does the counting down, so a load that ends by an exception is counted
            // as ended too.
            struct Done
            {
                int &running;
                ~Done() { --running; }
            } done{running};
            co_return co_await *slot;
        };
    }

    // Close 1 and settlement 2 are fixed, so describe() shows "<day> 1 2" and the day tells the
    // loads apart. Load k must have started, otherwise the index is out of range.
    void finish(int k, const QString &day) { pending[size_t(k)]->resume({DailyReference{day, 1, 2}}); }
};

// What `receive` saw, in order.
struct Deliveries
{
    // Both lists grow once per delivery, so an index found in one is valid in the other.
    QStringList symbols;
    QStringList outcomes;
    // True from entry until after the pause; a second entry in that time sets `overlapped`, which
    // then stays set.
    bool inside = false;
    bool overlapped = false;

    DailyReferenceBatch::Receive receive(std::function<void()> also = {}, std::chrono::milliseconds pause = 0ms)
    {
        // The flag is cleared after the pause through the captured `this`, so this function object
        // has to stay alive until the delivery has ended.
        return [this, also, pause](Quote q, DailyReferenceBatch::Result result) -> QCoro::Task<void> {
            overlapped = overlapped || inside;
            inside = true;
            symbols.append(q.symbol);
            if (result.references) {
                outcomes.append(describe(*result.references));
            } else {
                // A result without references must carry an error, since rethrowing a null
                // exception_ptr is undefined. The "error " prefix keeps failures apart from
                // describe(), whose text starts with a day or is empty.
                try {
                    std::rethrow_exception(result.error);
                } catch (const std::exception &e) {
                    outcomes.append(QStringLiteral("error ") + QString::fromUtf8(e.what()));
                }
            }
            // Runs after the delivery is recorded, so a callback that looks at symbols.size()
            // already counts the current one.
            if (also)
                also();
            // Without a pause the receiver does not suspend at all.
            if (pause > 0ms)
                co_await sleepFor(pause, {});
            inside = false;
        };
    }
};

// Enough rounds of the event loop for every resumption to run, however loaded the machine.
void spin()
{
    // One round may run a resumption that posts the next, which then needs a further round.
    for (int round = 0; round < 20; ++round)
        QCoreApplication::processEvents();
}

} // namespace

class TestDailyReferences : public QObject
{
    Q_OBJECT

    std::optional<QuoteServiceFixture> service;

private slots:
    // Qt Test calls this before each test function and each data row, so a route or a recorded
    // request does not carry over to the next case.
    void init() { service.emplace({"futuresDataHost", "mobileQuoteHost"}); }
    void cleanup() { service.reset(); }

    // ---- parser --------------------------------------------------------------------

    void rowsGiveTheirPositiveFigures_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("expected");
        QTest::newRow("long keys") << R"({"day":"2024-01-02","close":"3500","settlement":3490.5})"
                                   << "2024-01-02 3500 3490.5";
        QTest::newRow("short keys") << R"({"d":"2024-01-02","c":3500,"s":"3490"})" << "2024-01-02 3500 3490";
        QTest::newRow("date key") << R"({"date":"2024-01-02","c":"3500"})" << "2024-01-02 3500 -";
        // A figure has two possible keys, and the second is tried when the first is not usable:
        // close is 0, so c supplies 3500.
        QTest::newRow("close 0 gives way to c") << R"({"d":"2024-01-02","close":0,"c":"3500"})" << "2024-01-02 3500 -";
        QTest::newRow("unreadable settlement gives way to s")
            << R"({"d":"2024-01-02","settlement":"--","s":3490})" << "2024-01-02 - 3490";
        QTest::newRow("negative and zero figures are absent")
            << R"({"d":"2024-01-02","close":-1,"c":"0","settlement":"0","s":-5})" << "2024-01-02 - -";
        // The day alone is enough to keep a row; the figures may both be absent.
        QTest::newRow("no figures, kept") << R"({"d":"2024-01-02","o":"3500"})" << "2024-01-02 - -";
        // A day that is not ten characters long costs its own row, not the whole answer.
        QTest::newRow("short day skipped") << R"({"d":"2024-1-2","c":3500},{"d":"2024-01-03","c":3600})"
                                           << "2024-01-03 3600 -";
        QTest::newRow("stamp is no day") << R"({"d":"2024-01-02 15:00:00","c":3500})" << "";
        // The escape is decoded by JSON, so the day really ends in a line feed. A pattern closed
        // with $ would still match it.
        QTest::newRow("day with trailing line end") << R"({"d":"2024-01-02\n","c":3500})" << "";
        // These are ten characters, and Unicode counts the wide ones as digits, so neither the
        // length nor QChar::isDigit would turn them away.
        QTest::newRow("wide digits are no day") << R"({"d":"２０２４-01-02","c":3500})" << "";
        // Unlike the figures, the day does not fall back: a `day` that is present but not text
        // loses the row even though `d` is readable.
        QTest::newRow("day as number hides d") << R"({"day":20240102,"d":"2024-01-02","c":3500})" << "";
        QTest::newRow("order kept, duplicates kept")
            << R"({"d":"2024-01-03","c":2},{"d":"2024-01-02","c":1},{"d":"2024-01-03","c":3})"
            << "2024-01-03 2 -|2024-01-02 1 -|2024-01-03 3 -";
        QTest::newRow("empty array") << "" << "";
    }

    void rowsGiveTheirPositiveFigures()
    {
        QFETCH(QString, rows);
        QFETCH(QString, expected);
        // The rows are placed in a script assignment, so the parser has to find the array inside
        // the surrounding text.
        QCOMPARE(describe(Orvel::parseDailyReferences("var _market=([" + rows + "]);")), expected);
    }

    void answersWithoutAnArrayOfRowsFail_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("failure");
        QTest::newRow("no brackets") << "var _market=(null);" << "昨收数据暂不可用";
        // Both brackets are present, but the closing one comes first, so there is no text between
        // them to decode.
        QTest::newRow("brackets reversed") << "][" << "昨收数据暂不可用";
        QTest::newRow("not objects") << R"(["2024-01-02"])" << "昨收数据暂不可用";
        // The brackets are found here and the trailing comma breaks the JSON between them, which
        // is reported differently from an answer without rows.
        QTest::newRow("invalid JSON") << R"([{"d":"2024-01-02",}])" << "json";
    }

    void answersWithoutAnArrayOfRowsFail()
    {
        QFETCH(QString, answer);
        QFETCH(QString, failure);
        QCOMPARE(parseFailure(answer), failure);
    }

    void noInputBreaksTheParser()
    {
        QList<QByteArray> inputs;
        for (const char *name : {"kline/futures-daily.txt", "kline/overseas-daily.txt"})
            inputs.append(everyCut(fixture(name)));
        // The fixed seed gives the same inputs on each run, so a failure can be repeated.
        QRandomGenerator random(20240103);
        // The alphabet is JSON punctuation, digits and the letters of the short keys, which lets
        // some inputs get past the first checks. The byte 0x80 is not valid UTF-8 on its own.
        inputs.append(randomBytes(random, 2000, "[]{}\",:-.0123456789 dcs\\\x80"));
        for (const QByteArray &input : inputs) {
            // An answer may give well-formed rows or fail in one of the two ways caught below;
            // another exception type would escape and fail the test.
            try {
                for (const DailyReference &r : Orvel::parseDailyReferences(QString::fromUtf8(input))) {
                    QCOMPARE(r.day.size(), 10);
                    QVERIFY(!r.close || *r.close > 0);
                    QVERIFY(!r.settlement || *r.settlement > 0);
                }
            } catch (const MarketError &error) {
                QCOMPARE(error.message(), QString("昨收数据暂不可用"));
            } catch (const JsonDecodeError &) {
            }
        }
    }

    // ---- loading -------------------------------------------------------------------

    void referencesComeFromTheDayKLineAddress_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<QString>("expected");
        // The nf_ prefix selects the address and is left out of the query: nf_RB0 asks for
        // symbol=RB0. The newest fixture row has no settlement yet is kept.
        QTest::newRow("domestic future")
            << "nf_RB0" << "/futures/api/jsonp.php/var%20_market/InnerFuturesNewService.getDailyKLine"
            << "symbol=RB0&type=240" << "kline/futures-daily.txt"
            << "2024-01-02 3970 3962|2024-01-03 3940 3955|2024-01-04 3921 3930|2024-01-05 3936 3928|"
               "2024-01-08 3895 3911|2024-01-09 3912 -";
        QTest::newRow("overseas future")
            << "hf_CL" << "/futures/api/jsonp.php/var%20_market/GlobalFuturesService.getGlobalFuturesDailyKLine"
            << "symbol=CL" << "kline/overseas-daily.txt" << "2024-01-02 72.7 72.65|2024-01-03 73.9 73.85";
    }

    void referencesComeFromTheDayKLineAddress()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, fixtureName);
        QFETCH(QString, expected);
        service->route(path, {200, fixture(fixtureName), {}, 0});
        const auto outcome = awaited(Orvel::dailyReferences(Instrument{symbol, "名称"}, {}));
        // QVERIFY leaves the test on failure, which protects the dereference in the next line.
        QVERIFY(outcome.value);
        QCOMPARE(describe(*outcome.value), expected);
        QCOMPARE(service->requests().size(), 1);
        QCOMPARE(service->requests()[0].query, query);
    }

    // ---- batch ---------------------------------------------------------------------

    void eachDeliveryStartsTheNextOfAtMostFourLoads()
    {
        ManualLoads loads;
        Deliveries deliveries;
        const QList<Quote> ten = quotes(10);
        // Nothing spins between this call and the next check, so the first four loads must start
        // before the event loop gets a turn.
        auto batch = capture(DailyReferenceBatch::fetch(ten, loads.load(), deliveries.receive(), {}));

        QCOMPARE(loads.started, QStringList({"nf_Q0", "nf_Q1", "nf_Q2", "nf_Q3"}));
        QCOMPARE(loads.names.first(), QString("nf_Q0名"));

        // A failure is delivered like any result and the batch goes on.
        loads.pending[2]->fail(std::make_exception_ptr(MarketError("昨收数据暂不可用")));
        spin();
        QCOMPARE(deliveries.symbols, QStringList({"nf_Q2"}));
        QCOMPARE(loads.started.size(), 5);
        // One load ended and one took its place: 4 - 1 + 1.
        QCOMPARE(loads.running, 4);

        // Completion order, not list order; never more than four running.
        for (int k : {4, 0, 1, 3, 5, 6, 7, 8, 9}) {
            // Slot k exists by the time it is finished: the failure of 2 started load 4, and
            // finishing 4, 0, 1, 3 and 5 starts loads 5 to 9 in turn.
            loads.finish(k, QStringLiteral("2024-01-0%1").arg(k));
            spin();
            QVERIFY(loads.running <= 4);
        }
        const auto outcome = awaited<void>(batch);
        QVERIFY(outcome.value);
        QCOMPARE(deliveries.symbols, QStringList({"nf_Q2", "nf_Q4", "nf_Q0", "nf_Q1", "nf_Q3", "nf_Q5", "nf_Q6", "nf_Q7",
                                                  "nf_Q8", "nf_Q9"}));
        QCOMPARE(deliveries.outcomes[0], QString("error 昨收数据暂不可用"));
        QCOMPARE(deliveries.outcomes[1], QString("2024-01-04 1 2"));
        // Ten starts for ten quotes, so the failed load was not tried again.
        QCOMPARE(loads.started.size(), 10);
        QVERIFY(!deliveries.overlapped);
    }

    // Loads of equal length: four run at once, a slow receiver holds one slot.
    void timedLoadsNeverExceedFourInFlight()
    {
        int running = 0;
        int most = 0;
        int mostWhileReceiving = 0;
        DailyReferenceBatch::Load load = [&](Instrument instrument, CancelToken token) -> QCoro::Task<QList<DailyReference>> {
            // The count rises only here, so taking the maximum at this point catches the peak.
            most = std::max(most, ++running);
            struct Done
            {
                int &running;
                ~Done() { --running; }
            } done{running};
            co_await sleepFor(20ms, token);
            // Thrown after the sleep, so the failing load holds its slot as long as the others do.
            if (instrument.symbol == "nf_Q7")
                throw std::runtime_error("load failed");
            co_return QList<DailyReference>{};
        };
        Deliveries deliveries;
        const auto outcome = awaited(DailyReferenceBatch::fetch(
            quotes(10), load, deliveries.receive([&] { mostWhileReceiving = std::max(mostWhileReceiving, running); }, 5ms),
            {}));
        QVERIFY(outcome.value);
        // Equality rather than an upper bound: the batch must also make full use of its four
        // slots.
        QCOMPARE(most, 4);
        // The slot being delivered is not refilled until the receiver returns, which leaves 4 - 1
        // = 3 loads.
        QVERIFY(mostWhileReceiving <= 3);
        QCOMPARE(deliveries.symbols.size(), 10);
        // Ten deliveries with ten different symbols mean that each quote arrived exactly once.
        QCOMPARE(QSet<QString>(deliveries.symbols.begin(), deliveries.symbols.end()).size(), 10);
        QCOMPARE(deliveries.outcomes[deliveries.symbols.indexOf("nf_Q7")], QString("error load failed"));
        QVERIFY(!deliveries.overlapped);
        QCOMPARE(running, 0);
    }

    void cancellationEndsDeliveryAndWaitsForTheRunningLoads()
    {
        ManualLoads loads;
        Deliveries deliveries;
        CancelSource source;
        auto batch = capture(DailyReferenceBatch::fetch(quotes(10), loads.load(), deliveries.receive([&] {
            if (deliveries.symbols.size() == 2)
                source.cancel();
        }),
                                                        source.token()));
        // Four loads run. This delivery starts the fifth; the next one cancels from inside the
        // receiver, so no sixth starts.
        loads.finish(0, "2024-01-02");
        spin();
        loads.finish(1, "2024-01-03");
        spin();
        // The second delivery cancelled: nothing more starts or is delivered.
        loads.finish(2, "2024-01-04");
        spin();
        QCOMPARE(deliveries.symbols, QStringList({"nf_Q0", "nf_Q1"}));
        QCOMPARE(loads.started.size(), 5);

        // The call ends only once the loads still running have ended.
        QVERIFY(!batch.isReady());
        // Loads 0, 1 and 2 have ended, so these are the two still running. Their results are
        // dropped, and the batch reports cancellation although they succeed.
        for (int k : {3, 4})
            loads.finish(k, "2024-01-05");
        const auto outcome = awaited<void>(batch);
        QVERIFY(outcome.cancelled());
        QCOMPARE(loads.running, 0);
        QCOMPARE(deliveries.symbols.size(), 2);
    }

    void nothingToLoadOrAlreadyCancelledStartsNothing()
    {
        ManualLoads loads;
        Deliveries deliveries;
        // An empty list is a success, while a token cancelled beforehand ends the call as
        // cancelled.
        const auto empty = awaited(DailyReferenceBatch::fetch({}, loads.load(), deliveries.receive(), {}));
        QVERIFY(empty.value);

        CancelSource source;
        source.cancel();
        const auto cancelled = awaited(DailyReferenceBatch::fetch(quotes(3), loads.load(), deliveries.receive(), source.token()));
        QVERIFY(cancelled.cancelled());
        QVERIFY(loads.started.isEmpty());
        QVERIFY(deliveries.symbols.isEmpty());
    }

    void theDefaultLoadAsksTheService()
    {
        service->route("/futures/api/jsonp.php/var%20_market/InnerFuturesNewService.getDailyKLine",
                       {200, fixture("kline/futures-daily.txt"), {}, 0});
        // A second late: delivered after the other, however loaded the machine.
        service->route("/futures/api/jsonp.php/var%20_market/GlobalFuturesService.getGlobalFuturesDailyKLine",
                       {503, "busy", {}, 1000});
        Deliveries deliveries;
        const auto outcome =
            awaited(DailyReferenceBatch::fetch({quote("nf_RB0"), quote("hf_CL")}, deliveries.receive(), {}));
        QVERIFY(outcome.value);
        QCOMPARE(deliveries.symbols, QStringList({"nf_RB0", "hf_CL"}));
        QVERIFY(deliveries.outcomes[0].startsWith("2024-01-02 3970 3962|"));
        // Only the prefix is compared, since the rest of the text comes from the request layer.
        QVERIFY(deliveries.outcomes[1].startsWith("error "));
        // One request per quote: the 503 answer is not asked for again.
        QCOMPARE(service->requests().size(), 2);
    }
};

// Creates a QCoreApplication without a GUI, which is enough for the event loop. The .moc include
// below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDailyReferences)
#include "tst_dailyreferences.moc"
