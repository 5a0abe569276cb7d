/*
 * Runs the refresh cycle so that one pass at a time is active. First load, manual refresh,
 * automatic retry and periodic check all go through runRefresh, which joins the running pass or
 * starts a new one. The pass takes either the shared snapshot or the single directories, records
 * failures as texts and schedules a retry while any remain. Coroutines test a token tied to the
 * store's life after waiting, before they touch members again.
 */
#include "stores/catalog/CatalogStore.h"

#include "market/quotes/MarketError.h"
#include "platform/WorkerThread.h"
#include "stores/contracts/MainContractsStore.h"

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {

std::chrono::milliseconds milliseconds(double seconds)
{
    return std::chrono::milliseconds(std::llround(seconds * 1000.0));
}

} // namespace

QCoro::Task<void> CatalogStore::loadIfNeeded(CancelToken token)
{
    if (!m_refreshes)
        co_return;
    if (m_remoteLoader && !m_periodicCheck) {
        m_periodicCheck.emplace(m_life.token());
        checkPeriodically(m_periodicCheck->token());
    }
    if (m_attempted) {
        if (!m_errors.isEmpty())
            scheduleRetry();
        co_return;
    }
    // Set before the wait, so a second call made meanwhile returns instead of starting another
    // load.
    m_attempted = true;
    // Loading directory by directory, a cached catalog younger than six hours is used as it is.
    if (!m_remoteLoader && m_groups.contains(QStringLiteral("us_stocks")) && !m_entries.isEmpty() && m_updated
        && m_updated->msecsTo(m_clock()) < 21'600'000)
        co_return;
    co_await runRefresh(false, std::move(token));
}

QCoro::Task<void> CatalogStore::refresh(CancelToken token)
{
    co_await runRefresh(false, std::move(token));
}

QCoro::Task<void> CatalogStore::coordinatedRefresh(QPointer<CatalogStore> store)
{
    if (store)
        co_await store->runRefresh(false, {});
}

QCoro::Task<void> CatalogStore::runRefresh(bool retryOnly, CancelToken token)
{
    if (!m_refreshes)
        co_return;
    // The local copy keeps the outcome alive when runPass clears the member. A joining caller gets
    // the result of the pass under way, even if that one is only a retry.
    if (const auto running = m_refresh) {
        co_await running->wait(token);
        co_return;
    }
    // A retry left in place would start a needless pass and would also stop scheduleRetry from
    // planning a new one.
    cancelRetry();
    setRetryAt(std::nullopt);
    m_attempted = true;
    // Stored before the pass starts, because a QCoro task runs at once up to its first wait and
    // may even finish there, clearing m_refresh; the wait below therefore uses the local copy.
    const auto flight = m_refresh = SharedOutcome<void>::make();
    // The pass is nobody's child: a caller that leaves does not stop it.
    runPass(flight, retryOnly);
    co_await flight->wait(token);
}

QCoro::Task<void> CatalogStore::runPass(std::shared_ptr<SharedOutcome<void>> flight, bool retryOnly)
{
    const CancelToken life = m_life.token();
    try {
        co_await performRefresh(retryOnly, life);
    } catch (...) {
        // Failures are recorded where they occur; only the store's end leaves this way.
    }
    if (life.isCancelled())
        co_return;
    // The slot is freed and the retry planned before the waiters are released, so a waiter that
    // asks again starts a new pass.
    m_refresh.reset();
    scheduleRetry();
    flight->resolve();
}

QCoro::Task<void> CatalogStore::performRefresh(bool retryOnly, CancelToken life)
{
    setLoading(true);
    setCompleted(0);
    if (m_remoteLoader)
        co_await refreshShared(life);
    else
        co_await refreshDirectories(retryOnly, life);
    life.throwIfCancelled();
    // Must precede the end of the pass: scheduleRetry refuses to plan anything while loading is
    // set.
    setLoading(false);
    setUSProgress(QString());
}

QCoro::Task<void> CatalogStore::refreshShared(CancelToken life)
{
    setTotal(1);
    std::exception_ptr failure;
    try {
        BundledCatalog snapshot = co_await m_remoteLoader(life);
        life.throwIfCancelled();
        co_await acceptSnapshot(std::move(snapshot), life);
    } catch (...) {
        failure = std::current_exception();
    }
    life.throwIfCancelled();
    if (failure) {
        recordFailure(QStringLiteral("shared"), QStringLiteral("共享品种目录："), failure);
        publishErrors();
    }
}

QCoro::Task<void> CatalogStore::acceptSnapshot(BundledCatalog snapshot, CancelToken life)
{
    const OptionalTime date = snapshot.generatedDate();
    // An empty date sorts before any other, so a missing one sets no limit. With the held catalog
    // from day 10 and the built-in from day 12, day 11 is refused and day 12 is taken.
    if (!date || *date < std::max(m_updated, m_bundledDate))
        throw MarketError(QStringLiteral("共享目录版本较旧，等待新目录"));

    // Tens of thousands of rows to compare, check, merge, sort and encode: on a worker. The
    // hourly check mostly brings back the catalog held, which needs none of it.
    struct Checked
    {
        bool held = false;
        Rebuilt rebuilt;
        QByteArray cache;
    };
    // The worker gets its own copies and reads no member of the store.
    auto check = [groups = snapshot.groups, held = m_groups, current = m_entries,
                  maybeHeld = m_sharedSource && date == m_updated, date] {
        Checked checked;
        if (maybeHeld && groups == held) {
            checked.held = true;
            return checked;
        }
        for (const QList<CatalogEntry> &group : groups)
            validate(group);
        // The loop above passes an empty snapshot, which would otherwise wipe the catalog.
        if (groups.isEmpty())
            throw MarketError(QStringLiteral("共享目录为空"));
        checked.rebuilt = rebuilt(groups, current);
        checked.cache = encodedCache(groups, date, true);
        return checked;
    };
    Checked checked = co_await WorkerThread::run(std::move(check));
    life.throwIfCancelled();

    // A rejected main-contract section rejects the whole snapshot.
    std::optional<SharedMainContracts> section;
    if (m_mainContracts)
        section = m_mainContracts->validateShared(snapshot);

    // The first change to the store: a snapshot refused above leaves groups, date and rows as they
    // were.
    if (!checked.held)
        m_groups = std::move(snapshot.groups);
    setUpdated(date);
    m_sharedSource = true;
    if (section)
        m_mainContracts->applyShared(*section);
    m_failureMessages.clear();
    m_retryFailures = 0;
    setCompleted(1);
    publishErrors();
    if (checked.held)
        co_return;
    // The rows were merged against these very entries: the refresh is the only rebuild now.
    adopt(std::move(checked.rebuilt));
    write(checked.cache);
}

void CatalogStore::scheduleRetry()
{
    if (m_loading || m_errors.isEmpty() || m_retry)
        return;
    // With a base of 5 the delays are 5, 10, 20, 40, 80 and 160 seconds, then 300, since 5 × 64 =
    // 320 is capped.
    const double delay = std::min(m_retryBase * std::pow(2.0, std::min(m_retryFailures, 6)), 300.0);
    ++m_retryFailures;
    setRetryAt(m_clock().addMSecs(milliseconds(delay).count()));
    m_retry.emplace(m_life.token());
    retryAfter(milliseconds(delay), m_retry->token());
}

void CatalogStore::cancelRetry()
{
    // Destroying the source cancels the waiting retry.
    m_retry.reset();
}

QCoro::Task<void> CatalogStore::retryAfter(std::chrono::milliseconds delay, CancelToken token)
{
    try {
        co_await m_sleep(delay, token);
    } catch (const Cancelled &) {
        co_return;
    }
    if (token.isCancelled())
        co_return;
    // Cleared first, so that the refresh it starts does not cancel it.
    m_retry.reset();
    try {
        // Takes an empty token, because the retry's own was cancelled when its source was
        // destroyed above.
        co_await runRefresh(true, {});
    } catch (const Cancelled &) {
    }
}

QCoro::Task<void> CatalogStore::checkPeriodically(CancelToken token)
{
    // The floor of 10 ms keeps a zero or negative interval from turning the loop into a busy one.
    const auto interval = milliseconds(std::max(m_checkInterval, 0.01));
    while (true) {
        try {
            co_await m_sleep(interval, token);
            token.throwIfCancelled();
            co_await runRefresh(false, token);
        } catch (const Cancelled &) {
            co_return;
        }
        // Tested before the next round reads m_sleep, which is gone if the store ended during the
        // refresh.
        if (token.isCancelled())
            co_return;
    }
}
