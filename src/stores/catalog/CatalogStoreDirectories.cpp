/*
 * Loads the catalog list by list: it queues the ETF, stock and futures directories, fetches them
 * one after another along with the Hong Kong and US lists, and stages each list that passes its
 * check. Staged lists reach the held groups only when a pass ends with no failure text left. What
 * failed stays marked as pending, so a retry pass asks for that and keeps the lists staged before.
 */
#include "stores/catalog/CatalogStore.h"

#include "sources/catalog/CatalogService.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <algorithm>

namespace {

const QString futureDirectoryKey = QStringLiteral("futureDirectory");
const QString hongKongKey = QStringLiteral("hk_stocks");
// Names both the failure and the group; loadIfNeeded looks for this text among the groups, so
// changing it here alone would make a fresh cache go unnoticed.
const QString unitedStatesKey = QStringLiteral("us_stocks");
const QString hongKongPrefix = QStringLiteral("港股：");
const QString unitedStatesPrefix = QStringLiteral("美股：");

} // namespace

QCoro::Task<void> CatalogStore::refreshDirectories(bool retryOnly, CancelToken life)
{
    if (!retryOnly) {
        m_stagedGroups.clear();
        m_pendingJobs.insert(CatalogService::etfJob().node, CatalogService::etfJob());
        for (const CatalogJob &job : CatalogService::stockJobs())
            m_pendingJobs.insert(job.node, job);
        m_needsFutureDirectory = m_needsHK = m_needsUS = true;
    }

    if (m_needsFutureDirectory) {
        std::exception_ptr failure;
        QList<CatalogJob> jobs;
        try {
            jobs = co_await m_loaders.futures(life);
        } catch (...) {
            failure = std::current_exception();
        }
        // The members are gone once the store has ended, so this test uses the coroutine's own
        // token and comes before the failure is recorded.
        life.throwIfCancelled();
        if (failure) {
            recordFailure(futureDirectoryKey, QStringLiteral("期货市场目录："), failure);
        } else {
            for (const CatalogJob &job : std::as_const(jobs))
                m_pendingJobs.insert(job.node, job);
            m_needsFutureDirectory = false;
            m_failureMessages.remove(futureDirectoryKey);
        }
        publishErrors();
    }

    co_await loadPendingDirectories(life);

    if (m_errors.isEmpty()) {
        for (auto staged = m_stagedGroups.cbegin(); staged != m_stagedGroups.cend(); ++staged)
            m_groups.insert(staged.key(), *staged);
        m_stagedGroups.clear();
        setUpdated(m_clock());
        m_retryFailures = 0;
        rebuild();
    }
    persist();
}

QCoro::Task<void> CatalogStore::loadPendingDirectories(CancelToken life)
{
    QList<CatalogJob> jobs = m_pendingJobs.values();
    // Futures go first, then node order: futures b and d with stock a load as b, d, a.
    std::stable_sort(jobs.begin(), jobs.end(), [](const CatalogJob &a, const CatalogJob &b) {
        return a.future != b.future ? a.future : a.node < b.node;
    });
    // Twelve jobs, one product and both stock lists give 15; the request for the futures directory
    // is not counted.
    setTotal(jobs.size() + m_pendingProducts.size() + (m_needsHK ? 1 : 0) + (m_needsUS ? 1 : 0));

    // A copy, because a product that loads removes itself from the map.
    const QList<Instrument> products = m_pendingProducts.values();
    for (const Instrument &product : products) {
        try {
            co_await refreshProduct(product, life);
        } catch (...) {
            // The product load records its own failure.
        }
        life.throwIfCancelled();
        setCompleted(m_completed + 1);
    }

    for (const CatalogJob &job : std::as_const(jobs)) {
        // The one place a pass gives way: before each directory.
        life.throwIfCancelled();
        const QString prefix = job.market + QStringLiteral(" / ") + job.node + QStringLiteral("：");
        auto load = m_loaders.rows(job, life);
        if (co_await stageList(job.node, prefix, job.node, std::move(load), life))
            m_pendingJobs.remove(job.node);
    }
    if (m_needsHK) {
        auto load = m_loaders.hongKong(life);
        // stageList throws once the store has ended, so the flag is not written then.
        m_needsHK = !co_await stageList(hongKongKey, hongKongPrefix, hongKongKey, std::move(load), life);
    }
    if (m_needsUS) {
        auto load = m_loaders.unitedStates(usPageProgress(), life);
        m_needsUS = !co_await stageList(unitedStatesKey, unitedStatesPrefix, unitedStatesKey, std::move(load), life);
    }
}

QCoro::Task<bool> CatalogStore::stageList(QString key, QString prefix, QString node,
                                          QCoro::Task<QList<CatalogEntry>> load, CancelToken life)
{
    QList<CatalogEntry> rows;
    std::exception_ptr failure;
    try {
        rows = co_await std::move(load);
        // An exception from the check counts as a failed load: it is recorded and the list stays
        // pending.
        validate(rows);
    } catch (...) {
        failure = std::current_exception();
    }
    life.throwIfCancelled();
    if (failure) {
        recordFailure(key, prefix, failure);
    } else {
        m_stagedGroups.insert(node, rows);
        m_failureMessages.remove(key);
    }
    setCompleted(m_completed + 1);
    publishErrors();
    co_return !failure;
}

CatalogLoaders::Progress CatalogStore::usPageProgress()
{
    // Loaders may report from any thread; the store is touched only on its own.
    return [store = this, home = thread(), life = m_life.token()](qint64 loaded, qint64 total) {
        // The token is tested when the report runs, on the store's own thread, so the store cannot
        // go away between the test and the call.
        auto report = [store, life, loaded, total] {
            if (!life.isCancelled())
                store->reportUSPages(loaded, total);
        };
        // From another thread the report is queued on the application object, because the store
        // may be gone by then.
        if (QThread::currentThread() == home)
            report();
        else
            QMetaObject::invokeMethod(QCoreApplication::instance(), report, Qt::QueuedConnection);
    };
}

void CatalogStore::reportUSPages(qint64 loaded, qint64 total)
{
    // With 23 pages the text changes at 1, 10, 20 and 23.
    if (loaded == 1 || loaded % 10 == 0 || loaded == total)
        setUSProgress(QStringLiteral("美股目录 ") + QString::number(loaded) + u'/' + QString::number(total)
                      + QStringLiteral(" 页"));
}
