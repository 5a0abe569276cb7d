/*
 * Hands USExtendedPanelModel a Services object whose downloads, sleeps and clock are controlled
 * from the test. A call by the model is recorded with its token and an unanswered reply; the test
 * resumes or fails the newest reply, and settle() runs the event loop so the waiting code goes on
 * before the next check. The services capture the fake by pointer, so it must outlive the model
 * that uses them. The builders further down make matching series and quotes for one stock.
 */
#pragma once

#include "AwaitReply.h"
#include "IntradayBuilders.h"
#include "QuoteBuilders.h"
#include "market/quotes/Quote.h"
#include "platform/Continuation.h"
#include "views/menubar/USExtendedPanelModel.h"

#include <QCoreApplication>
#include <QList>
#include <memory>

// The extended-hours panel's neighbours as fakes: every download and sleep waits for the
// test, and the steady clock moves only when the test moves it. Header-only.
namespace USExtendedTesting {

inline const Instrument apple{QStringLiteral("gb_aapl"), QStringLiteral("苹果")};

class FakeFeed
{
public:
    template <typename T>
    struct Call
    {
        // Meaningful for downloads only; services() passes pre as a filler when it records a
        // sleep.
        USExtendedSession session = USExtendedSession::pre;
        std::optional<QString> day;
        std::chrono::milliseconds duration{0};
        CancelToken token;
        // Made anew for each recorded call, so the initialiser lists in services() can leave it
        // out.
        std::shared_ptr<Continuation<T>> reply = Continuation<T>::make();
    };

    USExtendedPanelModel::Services services()
    {
        USExtendedPanelModel::Services s;
        s.feed = [this](Instrument, USExtendedSession session, std::optional<QString> day, CancelToken token) {
            downloads.append({session, day, {}, token});
            return awaitReply(downloads.last().reply, token);
        };
        s.now = [this] { return now; };
        s.sleep = [this](std::chrono::milliseconds duration, CancelToken token) {
            sleeps.append({USExtendedSession::pre, std::nullopt, duration, token});
            return awaitReply(sleeps.last().reply, token);
        };
        return s;
    }

    // Answers the newest download after it took `seconds`.
    void answer(const USExtendedSeries &series, double seconds = 0)
    {
        // The clock moves before the reply, so the model sees the download as having taken that
        // long when it works out its next sleep.
        advance(seconds);
        downloads.last().reply->resume(series);
        settle();
    }
    void fail(std::exception_ptr error, double seconds = 0)
    {
        advance(seconds);
        downloads.last().reply->fail(std::move(error));
        settle();
    }
    // Ends the newest sleep, which starts the next round.
    void wake()
    {
        sleeps.last().reply->resume();
        settle();
    }

    void advance(double seconds) { now += std::chrono::milliseconds(qint64(seconds * 1000)); }

    static void settle()
    {
        // A resumed reply can queue further events, so one pass may not be enough.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    std::chrono::steady_clock::time_point now;
    QList<Call<USExtendedSeries>> downloads;
    QList<Call<void>> sleeps;
};

// The pre-market axis 04:00 … 09:29 with points at the first `times`.
inline USExtendedSeries preMarket(const QString &day, QList<IntradayPoint> points,
                                  std::optional<double> reference = 200)
{
    // The axis is given in minutes of the day, 240 to 569.
    return USExtendedSeries{dayOf(day, std::move(points)), IntradayTimeline::range(4 * 60, 9 * 60 + 29), reference,
                            USExtendedSession::pre};
}

inline USExtendedQuote extendedAt(const QString &stamp, double price, double change = 1,
                                  USExtendedSession session = USExtendedSession::pre, double reference = 199)
{
    // Nothing is computed: change and reference stay as passed, whatever the price.
    return USExtendedQuote{session, price, change, reference, stamp};
}

// The stock's regular quote carrying `extended`.
inline Quote appleQuote(const std::optional<USExtendedQuote> &extended, double last = 198)
{
    Quote quote = quoteAt(apple.symbol, QStringLiteral("2025-03-14 04:00:00"), last);
    quote.name = apple.name;
    quote.extended = extended;
    return quote;
}

} // namespace USExtendedTesting
