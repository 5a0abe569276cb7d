#pragma once

#include "AwaitReply.h"
#include "Awaited.h"
#include "SignalSpies.h"
#include "market/quotes/MarketError.h"
#include "platform/Continuation.h"
#include "platform/SettingsStore.h"
#include "sources/catalog/SharedCatalogClient.h"
#include "stores/catalog/CatalogStore.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimeZone>
#include <chrono>
#include <deque>
#include <memory>

namespace CatalogTesting {

inline CatalogEntry entry(const QString &symbol, const QString &name, const QString &market = QStringLiteral("沪市 A 股"),
                          const QString &kind = QStringLiteral("股票"))
{
    return CatalogEntry{Instrument{symbol, name}, market, kind};
}

inline QDateTime utc(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

inline QString stamp(const QDateTime &instant)
{
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

inline BundledCatalog snapshot(const QDateTime &generated, CatalogGroups groups)
{
    BundledCatalog catalog;
    catalog.generatedAt = stamp(generated);
    catalog.groups = std::move(groups);
    return catalog;
}

// Runs queued continuations: a few rounds of the event loop, each after the work handed to
// worker threads (row checks, search keys) has ended. No wall time.
inline void spin(int rounds = 20)
{
    for (int i = 0; i < rounds; ++i) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
}

// Waits that end only when a test fires them.
class ManualSleeps
{
public:
    CatalogStoreOptions::Sleep function()
    {
        return [this](std::chrono::milliseconds delay, CancelToken token) { return wait(delay, std::move(token)); };
    }

    // Delays in seconds of the waits neither fired nor cancelled, oldest first.
    QList<double> pending() const
    {
        QList<double> delays;
        for (const auto &wait : m_waits)
            if (!wait.done->isSettled())
                delays.append(double(wait.delay.count()) / 1000.0);
        return delays;
    }

    // Ends the oldest pending wait of this length.
    void fire(double seconds)
    {
        for (auto &wait : m_waits)
            if (!wait.done->isSettled() && wait.delay.count() == qint64(seconds * 1000)) {
                wait.done->resume();
                spin();
                return;
            }
        qFatal("no pending wait of %g s", seconds);
    }

private:
    struct Wait
    {
        std::chrono::milliseconds delay;
        std::shared_ptr<Continuation<void>> done;
    };

    QCoro::Task<void> wait(std::chrono::milliseconds delay, CancelToken token)
    {
        auto done = Continuation<void>::make();
        m_waits.push_back(Wait{delay, done});
        return awaitReply(done, std::move(token));
    }

    std::deque<Wait> m_waits;
};

// A remote loader answered by the test, one call at a time.
class ManualRemote
{
public:
    CatalogStoreOptions::RemoteLoader function()
    {
        return [this](CancelToken token) { return load(std::move(token)); };
    }

    int calls = 0;
    bool waiting() const { return !m_pending.empty() && !m_pending.back()->isSettled(); }

    // With `settle` false, the store's checks of the answer are left running on a worker.
    void answer(const BundledCatalog &catalog, bool settle = true)
    {
        next()->resume(catalog);
        if (settle)
            spin();
    }
    void fail(const QString &message)
    {
        next()->fail(std::make_exception_ptr(MarketError(message)));
        spin();
    }

private:
    std::shared_ptr<Continuation<BundledCatalog>> next()
    {
        if (m_pending.empty())
            qFatal("no remote call is waiting");
        auto call = m_pending.front();
        m_pending.pop_front();
        return call;
    }

    QCoro::Task<BundledCatalog> load(CancelToken token)
    {
        ++calls;
        auto call = Continuation<BundledCatalog>::make();
        m_pending.push_back(call);
        return awaitReply(call, std::move(token));
    }

    std::deque<std::shared_ptr<Continuation<BundledCatalog>>> m_pending;
};

// A catalog store's surroundings: in-memory settings with their writes counted, a shared
// client without an address, a settable clock and manual waits.
class CatalogStoreFixture
{
public:
    CatalogStoreFixture()
    {
        preferences->setWriteObserver([this](const QString &key) { writes.append(key); });
    }
    // Tests destroy their store first; the waits it cancelled end here.
    ~CatalogStoreFixture() { spin(); }

    CatalogStoreOptions options()
    {
        CatalogStoreOptions result;
        result.bundled = std::nullopt;
        result.clock = [this] { return now; };
        result.sleep = sleeps.function();
        return result;
    }

    std::unique_ptr<CatalogStore> make(CatalogStoreOptions options)
    {
        auto store = std::make_unique<CatalogStore>(*preferences, client, std::move(options));
        m_spies.watch(*store);
        return store;
    }

    // Signal name → count since the last reset.
    QMap<QString, int> signalCounts() const { return m_spies.counts(); }

    void reset()
    {
        writes.clear();
        m_spies.reset();
    }

    void writeCache(const QJsonObject &cache) { preferences->set(QStringLiteral("catalog.v1"), QJsonDocument(cache).toJson()); }
    QJsonObject cache() const
    {
        return QJsonDocument::fromJson(preferences->data(QStringLiteral("catalog.v1")).value_or(QByteArray())).object();
    }

    std::unique_ptr<SettingsStore> preferences = SettingsStore::inMemory();
    SharedCatalogClient client{*preferences, QString(), QString(), std::nullopt};
    QDateTime now = utc(QStringLiteral("2026-03-02T06:00:00.000Z"));
    ManualSleeps sleeps;
    ManualRemote remote;
    QStringList writes;

private:
    SignalSpies m_spies;
};

} // namespace CatalogTesting
