/*
 * Stands in for the catalog's directory servers: the store under test gets loaders that answer
 * from in-memory tables. Each load logs its node first, then may wait at a gate, then checks its
 * cancel token, then throws the failure set for it or returns its rows. The loaders point back at
 * this object, so it must outlive the store that uses them.
 */
#pragma once

#include "CatalogStoreFixture.h"
#include "market/quotes/MarketError.h"
#include "platform/Continuation.h"

#include <QMap>

namespace CatalogTesting {

inline const CatalogEntry rebar = entry(QStringLiteral("nf_RB2610"), QStringLiteral("螺纹钢2610"), QStringLiteral("上期所"),
                                       QStringLiteral("期货合约"));

// Directory loaders that log what they load and answer from tables the test sets.
class FakeDirectories
{
public:
    // Seven nodes make up a pass without futures jobs. RB_qh is extra: it is read only when a test
    // adds a job for it.
    FakeDirectories()
    {
        rows = {{"etf_hq_fund", {entry("sh510300", "沪深300ETF", "ETF", "ETF")}},
                {"hs_bjs", {entry("bj920001", "北证一号", "北交所")}},
                {"hs_s", {entry("sh000001", "上证指数", "指数", "指数")}},
                {"sh_a", {entry("sh600000", "浦发银行")}},
                {"sz_a", {entry("sz000001", "平安银行", "深市 A 股")}},
                {"hk_stocks", {entry("rt_hk00700", "腾讯控股", "港股")}},
                {"us_stocks", {entry("gb_aapl", "苹果", "美股")}},
                {"RB_qh", {rebar}}};
    }

    CatalogLoaders loaders()
    {
        return CatalogLoaders{
            [this](CancelToken token) { return futures(std::move(token)); },
            [this](CatalogJob job, CancelToken token) { return list(job.node, std::move(token)); },
            [this](CancelToken token) { return list(QStringLiteral("hk_stocks"), std::move(token)); },
            [this](CatalogLoaders::Progress progress, CancelToken token) {
                // With usPages at 0 the loop does not run and no progress is reported.
                for (qint64 page = 1; page <= usPages; ++page)
                    progress(page, usPages);
                return list(QStringLiteral("us_stocks"), std::move(token));
            },
        };
    }

    QStringList loaded;
    QList<CatalogJob> jobs;
    QMap<QString, QString> failing; // node or "futures" → message
    QMap<QString, QList<CatalogEntry>> rows;
    qint64 usPages = 0;
    // A node whose load waits until `release()`.
    QString held;

    // Call it only once the held node's load has begun, since that load creates the gate.
    void release()
    {
        m_gate->resume();
        spin();
    }

private:
    QCoro::Task<QList<CatalogJob>> futures(CancelToken token)
    {
        loaded.append(QStringLiteral("futures"));
        token.throwIfCancelled();
        if (failing.contains(QStringLiteral("futures")))
            throw MarketError(failing.value(QStringLiteral("futures")));
        // As const: QCoro 0.8 moves from a non-const lvalue given to co_return.
        co_return std::as_const(jobs);
    }

    // The node is taken by value because the coroutine still reads it after the wait.
    QCoro::Task<QList<CatalogEntry>> list(QString node, CancelToken token)
    {
        loaded.append(node);
        if (node == held) {
            m_gate = Continuation<void>::make();
            co_await *m_gate;
        }
        token.throwIfCancelled();
        if (failing.contains(node))
            throw MarketError(failing.value(node));
        // A node without rows yields an empty list, not an exception.
        co_return rows.value(node);
    }

    std::shared_ptr<Continuation<void>> m_gate;
};

} // namespace CatalogTesting
