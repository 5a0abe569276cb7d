#pragma once

#include "market/instruments/CatalogEntry.h"
#include "market/instruments/CatalogJob.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QList>
#include <functional>

// The catalog store's four directory loaders, each replaceable. Every loader may fail.
struct CatalogLoaders
{
    // Pages loaded so far and pages in total.
    using Progress = std::function<void(qint64 loaded, qint64 total)>;

    // The futures directories to load.
    std::function<QCoro::Task<QList<CatalogJob>>(CancelToken)> futures;
    // The rows of one directory.
    std::function<QCoro::Task<QList<CatalogEntry>>(CatalogJob, CancelToken)> rows;
    // The Hong Kong stock list.
    std::function<QCoro::Task<QList<CatalogEntry>>(CancelToken)> hongKong;
    // The US stock list, reporting its pages as it goes.
    std::function<QCoro::Task<QList<CatalogEntry>>(Progress, CancelToken)> unitedStates;

    // Node "hk_stocks", market "港股".
    static const CatalogJob &hongKongJob();
    // Node "us_stocks", market "美股".
    static const CatalogJob &unitedStatesJob();

    // Loaders that read a catalog already at hand: `directory.jobs(token)` for the futures
    // directories, `directory.rows(job, token)` for every list (the Hong Kong and US lists as
    // the jobs above; the US loader reports no progress). Results and failures pass unchanged.
    // `directory` must outlive the loaders.
    template <typename Directory>
    static CatalogLoaders reading(Directory &directory);
};

template <typename Directory>
CatalogLoaders CatalogLoaders::reading(Directory &directory)
{
    // Plain lambdas that hand back the directory's own tasks: nothing here is a coroutine
    // frame that could outlive the loaders.
    Directory *source = &directory;
    return CatalogLoaders{
        [source](CancelToken token) { return source->jobs(std::move(token)); },
        [source](CatalogJob job, CancelToken token) { return source->rows(std::move(job), std::move(token)); },
        [source](CancelToken token) { return source->rows(hongKongJob(), std::move(token)); },
        [source](Progress, CancelToken token) { return source->rows(unitedStatesJob(), std::move(token)); },
    };
}
