#include "Awaited.h"
#include "market/quotes/MarketError.h"
#include "platform/Continuation.h"
#include "stores/contracts/ProductContracts.h"

#include <QTest>

namespace {

CatalogEntry row(const QString &symbol)
{
    return CatalogEntry{Instrument{symbol, symbol}, QStringLiteral("上期所"), QStringLiteral("期货合约")};
}

CatalogJob job(const QString &node, bool future = true)
{
    return CatalogJob{node, QStringLiteral("上期所"), future, std::nullopt};
}

const Instrument rebar{QStringLiteral("nf_RB2510"), QStringLiteral("螺纹钢2510")};

} // namespace

class ProductContractsTest : public QObject
{
    Q_OBJECT

private slots:
    void prefix_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("prefix"); // empty: none
        QTest::newRow("delivery") << "nf_RB2510" << "RB";
        QTest::newRow("three digits") << "nf_SR601" << "SR";
        QTest::newRow("continuous") << "nf_SC0" << "SC";
        QTest::newRow("lower case") << "nf_rb2510" << "";
        QTest::newRow("two zeros") << "nf_IF00" << "";
        QTest::newRow("four letters") << "nf_ABCD0" << "";
        QTest::newRow("overseas") << "hf_CL" << "";
        QTest::newRow("stock") << "sh600000" << "";
    }

    void prefix()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, prefix);
        const auto found = ProductContracts::prefix(Instrument{symbol, symbol});
        QCOMPARE(found.value_or(QString()), prefix);
        QCOMPARE(found.has_value(), !prefix.isEmpty());
    }

    void loadTriesFuturesJobsPreferredFirstAndSkipsFailures()
    {
        QStringList tried;
        const ProductContracts::Fetch fetch = [&tried](CatalogJob job, CancelToken) -> QCoro::Task<QList<CatalogEntry>> {
            tried.append(job.node);
            if (job.node == QStringLiteral("AL_qh"))
                throw MarketError(QStringLiteral("超时"));
            co_return job.node == QStringLiteral("RB_qh") ? QList<CatalogEntry>{row("nf_RB0"), row("nf_RB2510")}
                                                          : QList<CatalogEntry>{row("nf_CU2510")};
        };
        const QList<CatalogJob> jobs{job("sh_a", false), job("AL_qh"), job("CU_qh"), job("RB_qh"), job("ZN_qh")};

        const auto found = awaited(ProductContracts::load(rebar, jobs, QStringLiteral("CU_qh"), fetch, {}));
        QVERIFY(found.value);
        QCOMPARE(found.value->job.node, QStringLiteral("RB_qh"));
        QCOMPARE(found.value->rows.size(), 2);
        QCOMPARE(tried, (QStringList{"CU_qh", "AL_qh", "RB_qh"}));
    }

    void loadFailures_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("message");
        QTest::newRow("no product") << "sh600000" << "该品种不支持月份合约目录";
        QTest::newRow("not listed") << "nf_RB2510" << "未能获取 RB 月份合约目录";
    }

    void loadFailures()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, message);
        int calls = 0;
        const ProductContracts::Fetch fetch = [&calls](CatalogJob, CancelToken) -> QCoro::Task<QList<CatalogEntry>> {
            ++calls;
            co_return QList<CatalogEntry>{row("nf_CU2510")};
        };
        const auto failed = awaited(ProductContracts::load(Instrument{symbol, symbol}, {job("CU_qh")}, std::nullopt, fetch, {}));
        QVERIFY(failed.errorAs<MarketError>());
        QCOMPARE(failed.errorAs<MarketError>()->message(), message);
        QCOMPARE(calls, message.startsWith(u"未能") ? 1 : 0);
    }

    void cancellationPassesThrough()
    {
        CancelSource source;
        auto gate = Continuation<QList<CatalogEntry>>::make();
        int calls = 0;
        const ProductContracts::Fetch fetch = [&](CatalogJob, CancelToken token) -> QCoro::Task<QList<CatalogEntry>> {
            ++calls;
            const auto registration = token.onCancel([gate] { gate->cancel(); });
            co_return co_await *gate;
        };
        auto loading = capture(ProductContracts::load(rebar, {job("CU_qh"), job("RB_qh")}, std::nullopt, fetch, source.token()));
        source.cancel();
        QVERIFY(awaited(loading).cancelled());
        QCOMPARE(calls, 1);
    }
};

QTEST_GUILESS_MAIN(ProductContractsTest)
#include "tst_productcontracts.moc"
