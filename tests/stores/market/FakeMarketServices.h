#pragma once

#include "AwaitReply.h"
#include "platform/Continuation.h"
#include "platform/FixedDate.h"
#include "stores/market/MarketServices.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <chrono>
#include <cmath>
#include <memory>

// The market store's neighbours as fakes: chart, reference and limit loads and sleeps wait
// until the test answers them, overseas references and ready daily references answer at
// once, and the clocks stand still until the test moves them.
class FakeMarketServices
{
public:
    template <typename T>
    struct Call
    {
        Instrument instrument;
        QString detail; // period, quote day or reference day
        SteadyTime at{}; // when a sleep was asked for
        std::shared_ptr<Continuation<T>> reply = Continuation<T>::make();
    };

    MarketServices services()
    {
        MarketServices s;
        s.clock = [this] { return now; };
        s.steadyClock = [this] { return steadyNow; };
        s.history = [this](Instrument instrument, Period period, StockAdjustmentMode mode, CancelToken token) {
            historyCalls.append({instrument, Periods::rawValue(period) + StockAdjustmentModes::rawValue(mode)});
            return awaitReply(historyCalls.last().reply, token);
        };
        s.intraday = [this](Instrument instrument, std::optional<QString> day, CancelToken token) {
            intradayCalls.append({instrument, day.value_or(QString())});
            return awaitReply(intradayCalls.last().reply, token);
        };
        s.supplement = [](ContractHistoryData data, Instrument, Period, std::optional<Quote>, CancelToken) {
            return ready(std::move(data));
        };
        s.dailyReferences = [this](Instrument instrument, CancelToken token) {
            referenceCalls.append({instrument, {}});
            if (const auto found = readyReferences.constFind(instrument.symbol); found != readyReferences.cend())
                referenceCalls.last().reply->resume(*found);
            return awaitReply(referenceCalls.last().reply, token);
        };
        s.priceLimits = [this](Quote quote, CancelToken token) {
            Call<std::optional<LimitSnapshot>> call;
            call.detail = quote.symbol;
            limitCalls.append(call);
            return awaitReply(limitCalls.last().reply, token);
        };
        s.health = [this](SteadyTime) {
            ++healthChecks;
            return health;
        };
        s.invalidateCharts = [this] { invalidations.append(QStringLiteral("charts")); };
        s.invalidateGate = [this] { invalidations.append(QStringLiteral("gate")); };
        s.sleep = [this](std::chrono::milliseconds duration, CancelToken token) {
            Call<void> call;
            call.detail = QString::number(duration.count());
            call.at = steadyNow;
            sleeps.append(call);
            return awaitReply(sleeps.last().reply, token);
        };
        s.activity = &activity;
        s.overseasReference = [this](Instrument instrument, QString day, CancelToken) {
            overseasCalls.append(instrument.symbol + u'@' + day);
            const auto price = overseasPrices.value(instrument.symbol);
            return ready(price > 0 ? std::optional<OverseasReference>(OverseasReference{day, price}) : std::nullopt);
        };
        return s;
    }

    // Beijing time "yyyy-MM-dd HH:mm:ss". Sets the wall clock only, as the user or NTP would.
    void setNow(const QString &stamp) { now = *FixedDate::parseStamp(stamp, FixedDate::shanghai()); }
    // Time passing: both clocks move.
    void advance(double seconds)
    {
        const auto step = std::chrono::milliseconds(std::llround(seconds * 1000));
        now = now.addMSecs(step.count());
        steadyNow += step;
    }
    // The steady instant `seconds` from now.
    SteadyTime steadyIn(double seconds) const { return steadyNow + std::chrono::milliseconds(std::llround(seconds * 1000)); }

    // Lets answered loads run on until nothing is left to do.
    static void settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    QDateTime now = *FixedDate::parseStamp(QStringLiteral("2024-05-08 10:00:00"), FixedDate::shanghai());
    SteadyTime steadyNow;
    QList<Call<ContractHistoryData>> historyCalls;
    QList<Call<IntradaySeries>> intradayCalls;
    QList<Call<QList<DailyReference>>> referenceCalls;
    // Daily references answered at once, by symbol.
    QHash<QString, QList<DailyReference>> readyReferences;
    QStringList overseasCalls;
    // By the quote's symbol.
    QList<Call<std::optional<LimitSnapshot>>> limitCalls;
    // The detail is the duration asked for, in milliseconds.
    QList<Call<void>> sleeps;
    OrvelConnectionHealth health;
    int healthChecks = 0;
    QStringList invalidations;
    ProcessActivity activity;
    // Overseas 15:00 prices by symbol; none or 0: no reference.
    QHash<QString, double> overseasPrices;

private:
    template <typename T>
    static QCoro::Task<T> ready(T value)
    {
        co_return value;
    }
};
