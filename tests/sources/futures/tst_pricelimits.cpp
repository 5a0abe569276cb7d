/*
 * Checks how the upper and lower price limits of a futures contract are fetched, verified against
 * the quote they belong to and matched to it later. The parsing and matching tests work on built
 * answers and quotes without traffic. The fetch tests send requests to a local HTTP service and
 * read its record to see what was asked, or that nothing was. The service under test takes its
 * time from a clock member that the tests move by hand, so the thirty-second pause needs no real
 * waiting. Answer and quote builders agree by default, and each case changes one thing to break or
 * keep that agreement.
 */
#include "Awaited.h"
#include "ErrorText.h"
#include "ParserRobustness.h"
#include "QuoteServiceFixture.h"
#include "market/quotes/MarketError.h"
#include "platform/FixedDate.h"
#include "platform/HttpSession.h"
#include "platform/JsonFields.h"
#include "sources/futures/LimitSnapshot.h"
#include "sources/futures/PriceLimitService.h"

#include <QJsonDocument>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

namespace {

const QString snapshotPath = QStringLiteral("/api/qt/stock/get");

// The stamp must be complete and valid, because the parsed optional is read without a check. The
// zone is eight hours ahead of UTC, so 15:00:00 here is 07:00:00 UTC.
QDateTime beijing(const QString &stamp)
{
    return *FixedDate::parseStamp(stamp, FixedDate::shanghai());
}

// Limits 5.75 / 4.75 for rb2501, two decimals, stamped 2026-12-16 15:00:00 Beijing time.
QJsonObject baseData()
{
    // Prices are whole numbers scaled by the decimals in f59: 575 with two decimals is 5.75. The
    // middle of 5.75 and 4.75 is 5.25, the previous price of the default quote.
    return QJsonObject{{"f51", 575},
                       {"f52", 475},
                       {"f57", "rb2501"},
                       {"f59", 2},
                       {"f86", double(beijing("2026-12-16 15:00:00").toSecsSinceEpoch())}};
}

// The base answer with some data members replaced or left out, and the given "rc".
QByteArray answer(const QJsonObject &changes = {}, const QJsonValue &rc = 0, const QString &without = {})
{
    QJsonObject data = baseData();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        data.insert(it.key(), it.value());
    // Removal comes after the replacements, so a member named in both is left out.
    data.remove(without);
    QJsonObject root{{"data", data}};
    // An undefined value leaves "rc" out altogether, which makes a missing code distinct from a
    // wrong one.
    if (!rc.isUndefined())
        root.insert("rc", rc);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// The defaults fit the base answer: the same contract, a previous price in the middle of the
// limits, a last price between them and a stamp 30 seconds before the answer's. A test that
// changes one argument therefore has one reason to be refused.
Quote futuresQuote(const QString &id = "113.rb2501", double previous = 5.25, double last = 5.30)
{
    Quote quote;
    quote.symbol = "nf_RB2501";
    quote.name = "螺纹钢2501";
    quote.last = last;
    quote.previous = previous;
    quote.stamp = "2026-12-16 14:59:30";
    quote.limitQuoteID = id;
    return quote;
}

} // namespace

class TestPriceLimits : public QObject
{
    Q_OBJECT

    std::optional<QuoteServiceFixture> service;
    std::unique_ptr<PriceLimitService> limits;
    // The clock seen by the service under test. It stands still unless a test moves it.
    QDateTime now;

    Outcome<std::optional<LimitSnapshot>> fetch(const Quote &quote, CancelToken token = {})
    {
        return awaited(limits->fetch(quote, std::move(token)));
    }

    // The setting can be changed in the middle of a test, and the next fetch uses the new host.
    void pointHostAt(const QString &host) { service->pointHost("limitSnapshotHost", host); }

private slots:
    void init()
    {
        service.emplace();
        pointHostAt(service->baseUrl() + "/");
        now = QDateTime(QDate(2026, 12, 16), QTime(7, 0), QTimeZone::utc());
        // The clock function reads the member on every call, so changing `now` takes effect
        // without a new service. A new one is still built for each test, because a pause left over
        // from one test would block the next.
        limits = std::make_unique<PriceLimitService>([this] { return now; });
    }

    void cleanup()
    {
        // The client goes first, so requests still under way end while the HTTP service they talk
        // to exists.
        limits.reset();
        service.reset();
    }

    // --- parse ---

    void parseChecksTheAnswerAgainstTheQuote_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("quoteID");
        QTest::addColumn<double>("previous");
        QTest::addColumn<double>("last");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("lower");

        QTest::newRow("limits around the reference") << answer() << "113.rb2501" << 5.25 << 5.30 << true << 5.75
                                                     << 4.75;
        // The middle of the limits may be one price step away from the quote's previous price.
        // With two decimals a step is 0.01, so 5.26 passes against 5.25 and 5.27 in the next row
        // does not.
        QTest::newRow("middle one step off") << answer() << "113.rb2501" << 5.26 << 5.30 << true << 5.75 << 4.75;
        QTest::newRow("middle two steps off") << answer() << "113.rb2501" << 5.27 << 5.30 << false << 0.0 << 0.0;
        const QString timeText = QString::number(beijing("2026-12-16 15:00:00").toSecsSinceEpoch());
        // The prices and the time may come as text. The decimals and the result code may not, as
        // the refused rows show.
        QTest::newRow("prices as text") << answer({{"f51", "575"}, {"f52", "475"}, {"f86", timeText}}) << "113.rb2501"
                                        << 5.25 << 5.30 << true << 5.75 << 4.75;
        // With no decimals the values are the prices themselves, 6 and 4, and their middle 5
        // equals the previous price.
        QTest::newRow("no decimals") << answer({{"f51", 6}, {"f52", 4}, {"f59", 0}}) << "113.rb2501" << 5.0 << 5.5
                                     << true << 6.0 << 4.0;
        // Six decimals is the most that is accepted, and 5750000 then reads as 5.75. Seven is
        // refused below.
        QTest::newRow("six decimals") << answer({{"f51", 5750000}, {"f52", 4750000}, {"f59", 6}}) << "113.rb2501"
                                      << 5.25 << 5.30 << true << 5.75 << 4.75;
        // The contract code is compared without regard to case, whichever side has the capitals.
        QTest::newRow("code in upper case") << answer({{"f57", "RB2501"}}) << "113.rb2501" << 5.25 << 5.30 << true
                                            << 5.75 << 4.75;
        QTest::newRow("identifier in upper case") << answer() << "113.RB2501" << 5.25 << 5.30 << true << 5.75 << 4.75;
        // The code is the part after the stop. Without a stop the whole identifier is the code.
        QTest::newRow("identifier without exchange") << answer() << "rb2501" << 5.25 << 5.30 << true << 5.75 << 4.75;
        // The range is inclusive: a last price equal to a limit is the normal state of a contract
        // that has reached it.
        QTest::newRow("last at the upper limit") << answer() << "113.rb2501" << 5.25 << 5.75 << true << 5.75 << 4.75;
        QTest::newRow("last at the lower limit") << answer() << "113.rb2501" << 5.25 << 4.75 << true << 5.75 << 4.75;

        // Adds a row that must be refused. The two zeros fill the limit columns, which the test
        // does not compare once the snapshot is missing.
        const auto refused = [](const char *name, const QByteArray &body, const QString &id = "113.rb2501",
                                double previous = 5.25, double last = 5.30) {
            QTest::newRow(name) << body << id << previous << last << false << 0.0 << 0.0;
        };
        refused("rc not zero", answer({}, 1));
        refused("rc missing", answer({}, QJsonValue::Undefined));
        refused("rc as text", answer({}, "0"));
        refused("data not an object", R"({"rc":0,"data":[1,2]})");
        refused("top level an array", "[]");
        refused("other contract", answer({{"f57", "rb2505"}}));
        refused("code as number", answer({{"f57", 2501}}));
        // Nothing follows the stop, so there is no code to compare with the answer.
        refused("identifier ends in a stop", answer(), "113.");
        refused("identifier only stops", answer(), "..");
        refused("seven decimals", answer({{"f59", 7}}));
        refused("negative decimals", answer({{"f59", -1}}));
        refused("decimals as text", answer({{"f59", "2"}}));
        // Decimals must be a whole number. 2.5 is refused, not rounded to a neighbouring scale.
        refused("fractional decimals", answer({{"f59", 2.5}}));
        // Text is not trimmed, so a single blank at the end makes the price unreadable.
        refused("upper with a blank", answer({{"f51", "575 "}}));
        refused("upper not a number", answer({{"f51", "abc"}}));
        refused("lower missing", answer({}, 0, "f52"));
        refused("time as boolean", answer({{"f86", true}}));
        // A value this large fits no 64-bit integer, and converting it would be undefined in C++.
        // It has to be turned away before the conversion.
        refused("time beyond any date", answer({{"f86", 1e300}}));
        // The middle is 5.25 and matches the previous price, so the refusal comes from the limits
        // themselves: the upper one must lie above the lower one.
        refused("limits collapsed on the reference", answer({{"f51", 525}, {"f52", 525}}));
        // A last price of 0 lies below the lower limit and cannot confirm the limits.
        refused("no trade yet", answer(), "113.rb2501", 5.25, 0);
        refused("last above the upper limit", answer(), "113.rb2501", 5.25, 5.76);
        // The quote is stamped 14:59:30, so 15:01:00 is exactly 90 seconds later. That is already
        // too far, as the allowed distance is below 90.
        const double ninetySecondsOff = double(beijing("2026-12-16 15:01:00").toSecsSinceEpoch());
        refused("answer from another minute", answer({{"f86", ninetySecondsOff}}));
    }

    void parseChecksTheAnswerAgainstTheQuote()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, quoteID);
        QFETCH(double, previous);
        QFETCH(double, last);
        QFETCH(bool, accepted);
        QFETCH(double, upper);
        QFETCH(double, lower);

        const Quote quote = futuresQuote(quoteID, previous, last);
        const auto snapshot = PriceLimitService::parse(body, quote);
        QCOMPARE(snapshot.has_value(), accepted);
        if (!snapshot)
            return;
        // The snapshot keeps the identifier as the quote wrote it, capitals included, and not the
        // code from the answer. The final check of matches depends on that.
        QCOMPARE(snapshot->quoteID, quoteID);
        // QCOMPARE allows doubles a tiny relative difference, so rounding from the decimal scaling
        // does not fail the row.
        QCOMPARE(snapshot->limits.upper, upper);
        QCOMPARE(snapshot->limits.lower, lower);
        QCOMPARE(snapshot->reference, previous);
        QVERIFY(snapshot->matches(quote));
    }

    void parseKeepsTheServiceTime()
    {
        const auto snapshot = PriceLimitService::parse(answer(), futuresQuote());
        QVERIFY(snapshot);
        // The two times are compared as instants, so it does not matter which zone the snapshot
        // holds: 15:00 Beijing time equals 07:00 UTC.
        QCOMPARE(snapshot->sourceTime, QDateTime(QDate(2026, 12, 16), QTime(7, 0), QTimeZone::utc()));
    }

    void parseWithoutIdentifierGivesNothingAndSyntaxErrorsPassOn()
    {
        Quote plain = futuresQuote();
        plain.limitQuoteID.reset();
        QVERIFY(!PriceLimitService::parse(answer(), plain));
        // Broken JSON throws, whereas a readable answer that fails a check gives an empty result.
        // Callers can tell the two apart.
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError, PriceLimitService::parse("{\"rc\":0,", futuresQuote()));
    }

    // --- matching ---

    void matchesOnlyTheQuoteItWasFetchedFor_data()
    {
        QTest::addColumn<QString>("quoteStamp");
        QTest::addColumn<QString>("snapshotStamp");
        QTest::addColumn<int>("extraMs");
        QTest::addColumn<QString>("quoteID");
        QTest::addColumn<double>("previous");
        QTest::addColumn<bool>("matches");

        const QString id = "113.rb2501";
        // The distance must stay below 90 seconds in either direction. From 14:59:00 to 15:00:29
        // is 89 seconds and matches; one second more does not.
        QTest::newRow("89 s later") << "2026-12-16 14:59:00" << "2026-12-16 15:00:29" << 0 << id << 5.25 << true;
        QTest::newRow("90 s later") << "2026-12-16 14:59:00" << "2026-12-16 15:00:30" << 0 << id << 5.25 << false;
        QTest::newRow("89.9 s later") << "2026-12-16 14:59:00" << "2026-12-16 15:00:29" << 900 << id << 5.25 << true;
        // The quote is the later one here. From 14:59:00.100 to 15:00:30 is 89.9 seconds, so the
        // milliseconds count and are not cut off.
        QTest::newRow("89.9 s earlier") << "2026-12-16 15:00:30" << "2026-12-16 14:59:00" << 100 << id << 5.25 << true;
        QTest::newRow("90 s earlier") << "2026-12-16 15:00:30" << "2026-12-16 14:59:00" << 0 << id << 5.25 << false;
        QTest::newRow("night session") << "2026-12-16 20:59:30" << "2026-12-16 21:00:10" << 0 << id << 5.25 << true;
        // Just 30 seconds lie between the two times, but 20:00 does too. Times on different sides
        // of a band's edge never match, however close they are; the next row shows the same at
        // 06:00.
        QTest::newRow("day and night bands") << "2026-12-16 19:59:50" << "2026-12-16 20:00:20" << 0 << id << 5.25
                                             << false;
        QTest::newRow("early and day bands") << "2026-12-17 05:59:50" << "2026-12-17 06:00:20" << 0 << id << 5.25
                                             << false;
        QTest::newRow("after midnight") << "2026-12-17 02:29:50" << "2026-12-17 02:30:10" << 0 << id << 5.25 << true;
        // Midnight separates as well: 30 seconds apart, but on two dates. The row before it shows
        // that two times in the same night after midnight do match.
        QTest::newRow("across midnight") << "2026-12-16 23:59:50" << "2026-12-17 00:00:20" << 0 << id << 5.25
                                         << false;
        QTest::newRow("other identifier") << "2026-12-16 14:59:00" << "2026-12-16 14:59:00" << 0 << "113.rb2505"
                                          << 5.25 << false;
        // The previous price must be the one the snapshot was checked with. A difference far below
        // a price step is enough to reject it, unlike the one-step allowance that parse gives the
        // middle of the limits.
        QTest::newRow("other reference") << "2026-12-16 14:59:00" << "2026-12-16 14:59:00" << 0 << id << 5.2500001
                                         << false;
        // A quote stamp that cannot be read, being short here or naming no real day below, matches
        // nothing.
        QTest::newRow("stamp without seconds") << "2026-12-16 14:59" << "2026-12-16 14:59:00" << 0 << id << 5.25
                                               << false;
        QTest::newRow("impossible day") << "2026-02-30 14:59:00" << "2026-12-16 14:59:00" << 0 << id << 5.25 << false;
    }

    void matchesOnlyTheQuoteItWasFetchedFor()
    {
        QFETCH(QString, quoteStamp);
        QFETCH(QString, snapshotStamp);
        QFETCH(int, extraMs);
        QFETCH(QString, quoteID);
        QFETCH(double, previous);
        QFETCH(bool, matches);

        // The milliseconds go onto the snapshot's time, because the quote's stamp is text in whole
        // seconds.
        const LimitSnapshot snapshot{"113.rb2501", {5.75, 4.75}, beijing(snapshotStamp).addMSecs(extraMs), 5.25};
        Quote quote = futuresQuote(quoteID, previous);
        quote.stamp = quoteStamp;
        QCOMPARE(snapshot.matches(quote), matches);
    }

    void aQuoteWithoutIdentifierMatchesNothing()
    {
        const LimitSnapshot snapshot{"113.rb2501", {5.75, 4.75}, beijing("2026-12-16 14:59:30"), 5.25};
        Quote quote = futuresQuote();
        // The match is confirmed first, so the refusal that follows can come only from the missing
        // identifier.
        QVERIFY(snapshot.matches(quote));
        quote.limitQuoteID.reset();
        QVERIFY(!snapshot.matches(quote));
    }

    void timestampReadsBeijingTime()
    {
        Quote quote = futuresQuote();
        // 14:59:30 less eight hours is 06:59:30 UTC. The result does not depend on the time zone
        // of the machine.
        QCOMPARE(LimitSnapshot::timestamp(quote), QDateTime(QDate(2026, 12, 16), QTime(6, 59, 30), QTimeZone::utc()));
        // The date and time must be separated by a blank. The ISO form with a T gives no time.
        quote.stamp = "2026-12-16T14:59:30";
        QVERIFY(!LimitSnapshot::timestamp(quote));
    }

    // --- fetch ---

    void fetchAsksForTheContractAndChecksTheAnswer()
    {
        service->route(snapshotPath, {200, answer(), {}, 0});
        const auto outcome = fetch(futuresQuote());
        QVERIFY(outcome.value && *outcome.value);
        // The time in the snapshot is the service's 15:00:00, not the quote's 14:59:30.
        QCOMPARE(**outcome.value, (LimitSnapshot{"113.rb2501", {5.75, 4.75}, beijing("2026-12-16 15:00:00"), 5.25}));

        QCOMPARE(service->requests().size(), 1);
        const auto &request = service->requests()[0];
        QCOMPARE(request.path, snapshotPath);
        // The identifier goes out with its exchange part, and the fields asked for are the five
        // that the base answer holds.
        QCOMPARE(request.query, QString("secid=113.rb2501&fields=f51,f52,f57,f59,f86"));
        QCOMPARE(request.header("Referer"), (service->baseUrl() + "/").toUtf8());
        QCOMPARE(request.header("User-Agent"), QByteArray("Mozilla/5.0"));
        QCOMPARE(request.header("Cache-Control"), QByteArray("no-cache, no-store"));
    }

    void aQuoteWithoutIdentifierSendsNothing()
    {
        // A good answer is ready, so the empty request list shows that the fetch stopped by
        // itself.
        service->route(snapshotPath, {200, answer(), {}, 0});
        Quote quote = futuresQuote();
        quote.limitQuoteID.reset();
        const auto outcome = fetch(quote);
        QVERIFY(outcome.value && !*outcome.value);
        QVERIFY(service->requests().isEmpty());
    }

    void failedChecksGiveNothingAndSyntaxErrorsPassOn()
    {
        service->route(snapshotPath, {200, answer({{"f57", "rb2505"}}), {}, 0});
        const auto mismatch = fetch(futuresQuote());
        QVERIFY(mismatch.value && !*mismatch.value);

        service->route(snapshotPath, {200, "<html>", {}, 0});
        QVERIFY(fetch(futuresQuote()).errorAs<JsonDecodeError>());
        // Neither pauses the service.
        QCOMPARE(service->requests().size(), 2);
        // The clock has not moved since the two bad answers, so a snapshot now shows that no pause
        // was started.
        service->route(snapshotPath, {200, answer(), {}, 0});
        QVERIFY(*fetch(futuresQuote()).value);
    }

    void aNonOkAnswerPausesEveryRequestForThirtySeconds_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("503") << 503;
        QTest::newRow("404") << 404;
        QTest::newRow("302") << 302;
    }

    void aNonOkAnswerPausesEveryRequestForThirtySeconds()
    {
        QFETCH(int, status);
        // The body is a valid answer in every row, so the status alone is what leads to the empty
        // result and the pause.
        service->route(snapshotPath, {status, answer(), {}, 0});
        const auto refused = fetch(futuresQuote());
        QVERIFY(refused.value && !*refused.value);
        QCOMPARE(service->requests().size(), 1);

        service->route(snapshotPath, {200, answer(), {}, 0});
        // 100 milliseconds before the pause ends, the service could answer again but must not be
        // asked.
        now = now.addMSecs(29'900);
        QVERIFY(!*fetch(futuresQuote()).value);
        // The pause covers the whole service and not one contract, so a different identifier is
        // held back too.
        QVERIFY(!*fetch(futuresQuote("114.ma2501")).value);
        QCOMPARE(service->requests().size(), 1);

        // This brings the total to exactly 30 seconds, and at that moment requests go out again.
        now = now.addMSecs(100);
        QVERIFY(*fetch(futuresQuote()).value);
        QCOMPARE(service->requests().size(), 2);
    }

    void aTransportFailurePassesOnWithoutPausing()
    {
        // Nothing listens on the discard port of the loopback address.
        pointHostAt("http://127.0.0.1:9");
        // A connection that fails arrives as an error, in contrast to a bad status, which gives an
        // empty result.
        const auto failed = fetch(futuresQuote());
        QVERIFY(failed.errorAs<NetworkError>());

        pointHostAt(service->baseUrl());
        service->route(snapshotPath, {200, answer(), {}, 0});
        // The clock still stands where it was, so an answer here shows that the failed connection
        // started no pause.
        QVERIFY(*fetch(futuresQuote()).value);
    }

    void anAnswerPastAMegabyteIsATransportFailure()
    {
        // A snapshot is a few hundred bytes; padding past the cap keeps it valid JSON.
        QByteArray padded = answer();
        // Fills the body up to 1,000,001 bytes, one over the cap. Blanks after the object are
        // allowed in JSON, so size is the one thing wrong with it.
        padded.append(QByteArray(1'000'001 - padded.size(), ' '));
        service->route(snapshotPath, {200, padded, {}, 0});
        const auto failed = fetch(futuresQuote());
        QVERIFY(failed.errorAs<NetworkError>());
        QVERIFY(failed.errorAs<NetworkError>()->tooLarge());

        // Cutting off one blank brings the body to exactly 1,000,000 bytes, which is still
        // accepted.
        service->route(snapshotPath, {200, padded.left(1'000'000), {}, 0});
        QVERIFY(*fetch(futuresQuote()).value);
    }

    void unusableAddressesFailWithoutTraffic_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("quoteID");
        QTest::newRow("no host setting") << QString() << "113.rb2501";
        QTest::newRow("host without scheme") << "127.0.0.1" << "113.rb2501";
        // This identifier would add a second fields parameter to the query, and the next one would
        // put a slash in the value. Both are refused before anything is sent.
        QTest::newRow("identifier with a query") << "service" << "113.rb2501&fields=f1";
        QTest::newRow("identifier with a slash") << "service" << "113/rb2501";
    }

    void unusableAddressesFailWithoutTraffic()
    {
        QFETCH(QString, host);
        QFETCH(QString, quoteID);
        // Qt Test runs the data function before init has created the service, so its address is
        // not known there and is filled in here.
        pointHostAt(host == "service" ? service->baseUrl() : host);
        const auto outcome = fetch(futuresQuote(quoteID));
        QVERIFY(outcome.errorAs<MarketError>());
        QCOMPARE(outcome.errorAs<MarketError>()->message(), QString("无效行情地址"));
        QVERIFY(service->requests().isEmpty());
    }

    void cancellationEndsTheRequest()
    {
        // The answer never comes, so the fetch can end only through the cancellation or a timeout.
        service->route(snapshotPath, {200, answer(), {}, FakeQuoteService::neverMs});
        CancelSource source;
        QTimer::singleShot(50, [&] { source.cancel(); });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(fetch(futuresQuote(), source.token()).cancelled());
        // The bound is far above the 50 milliseconds to the cancellation, which leaves room for a
        // slow machine and still catches a fetch that waits for a long timeout.
        QVERIFY(clock.elapsed() < 10'000);

        // The second half starts a fetch without waiting for it and then destroys the service
        // under test. The pending fetch must end as cancelled, not hang. The later reset in
        // cleanup finds an empty pointer and does nothing.
        auto pending = capture(limits->fetch(futuresQuote(), {}));
        QTimer::singleShot(50, [&] { limits.reset(); });
        QVERIFY(awaited<std::optional<LimitSnapshot>>(pending).cancelled());
    }

    // --- batches ---

    // Any body ends in a snapshot, in none or in the JSON reader's error, never in a crash.
    void noInputBreaksTheSnapshotParse()
    {
        QList<QByteArray> inputs = everyCut(answer());
        QRandomGenerator random(20250101);
        // The characters are those of JSON syntax, numbers and the answer's short keys, so some of
        // the random bodies come near to a real one. The fixed seed repeats them on every run.
        inputs += randomBytes(random, 2000, "{}[]\",:-.0123456789rcdataf5179862e ");
        for (const QByteArray &input : inputs) {
            // Throwing is allowed for the JSON error alone. Any other outcome fails the test and
            // prints the body that caused it.
            const QString failure = failureOf([&] { PriceLimitService::parse(input, futuresQuote()); });
            QVERIFY2(failure == "no error" || failure == "json", input.constData());
        }
    }
};

// The HTTP traffic and the timers need an event loop, but nothing here draws, so no GUI
// application is created.
QTEST_GUILESS_MAIN(TestPriceLimits)
#include "tst_pricelimits.moc"
