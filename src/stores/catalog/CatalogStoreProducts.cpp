/*
 * Makes sure one futures product has its month contracts in the catalog. With a remote loader it
 * lets the normal load run and then looks for the product among the rows. Without one it fetches
 * the product's directory, replaces that group, rebuilds the rows and saves them. A failed fetch
 * is kept as a pending product for the next pass and is also thrown to the caller.
 */
#include "stores/catalog/CatalogStore.h"

#include "market/quotes/MarketError.h"
#include "stores/contracts/ProductContracts.h"

#include <algorithm>

QCoro::Task<void> CatalogStore::refreshProduct(Instrument instrument, CancelToken token)
{
    const auto product = ProductContracts::prefix(instrument);
    if (!product)
        co_return;
    if (!m_remoteLoader) {
        co_await refreshProductDirectory(std::move(instrument), *product, std::move(token));
        co_return;
    }

    const CancelToken life = m_life.token();
    // Returns at once when a load was already attempted; the rows held at that moment then decide.
    co_await loadIfNeeded(token);
    life.throwIfCancelled();
    const bool listed = std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const CatalogEntry &entry) {
        return ProductContracts::prefix(entry.instrument) == product;
    });
    // Nothing is recorded: the shared catalog brings the product with its next version.
    if (!listed)
        throw MarketError(QStringLiteral("共享目录暂无该品种，等待目录更新"));
}

QCoro::Task<void> CatalogStore::refreshProductDirectory(Instrument instrument, QString product, CancelToken token)
{
    // Months of one product share this key, so they share one pending entry and one failure text.
    const QString key = QStringLiteral("product:") + product;
    const CancelToken life = m_life.token();
    // The loads end with the caller or with the store.
    CancelSource work(token);
    const auto linked = life.onCancel([&work] { work.cancel(); });

    std::optional<QString> preferredNode;
    for (auto group = m_groups.cbegin(); group != m_groups.cend() && !preferredNode; ++group)
        if (std::any_of(group->cbegin(), group->cend(),
                        [&](const CatalogEntry &entry) { return ProductContracts::prefix(entry.instrument) == product; }))
            preferredNode = group.key();

    ProductContracts::Directory directory;
    std::exception_ptr failure;
    try {
        token.throwIfCancelled();
        const QList<CatalogJob> jobs = co_await m_loaders.futures(work.token());
        work.token().throwIfCancelled();
        directory = co_await ProductContracts::load(instrument, jobs, preferredNode, m_loaders.rows, work.token());
        work.token().throwIfCancelled();
        validate(directory.rows);
    } catch (...) {
        failure = std::current_exception();
    }
    life.throwIfCancelled();
    if (failure) {
        // A caller that gave up is not a failure of the directory, so nothing is recorded for it.
        token.throwIfCancelled();
        m_pendingProducts.insert(key, instrument);
        recordFailure(key, instrument.name + QStringLiteral(" 月份目录："), failure);
        publishErrors();
        // Does nothing during a pass, which schedules the retry itself when it ends.
        scheduleRetry();
        std::rethrow_exception(failure);
    }

    const QString &node = directory.job.node;
    m_groups.insert(node, directory.rows);
    // A running pass may have staged this directory earlier; without this its commit would put the
    // older rows back.
    if (m_stagedGroups.contains(node))
        m_stagedGroups.insert(node, directory.rows);
    m_pendingProducts.remove(key);
    m_pendingJobs.remove(node);
    m_failureMessages.remove(key);
    m_failureMessages.remove(node);
    publishErrors();
    rebuild();
    persist();
}
