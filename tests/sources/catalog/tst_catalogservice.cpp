/*
 * Tests how listing JSON becomes catalog entries and how the loaders pass requests on to a
 * directory. The parsing tests hand text and a job to CatalogService::rows and compare the entries
 * or the failure text. The loader tests build CatalogLoaders over a FakeDirectory, which answers
 * with made-up rows and records the jobs it was asked for, so both the answer and the request
 * behind it can be checked. Each FakeDirectory is local to its test, so no state passes from one
 * test to the next.
 */
#include "sources/catalog/CatalogLoaders.h"
#include "sources/catalog/CatalogService.h"

#include "Awaited.h"
#include "ErrorText.h"

#include <QTest>

namespace {

const CatalogJob shanghai{"sh_a", "沪市 A 股"};
// The last two values set the futures flag and the product name, which shanghai leaves at their
// defaults.
const CatalogJob rebar{"rb_qh", "上期所", true, QStringLiteral("螺纹钢")};

// A catalog at hand that records what it was asked for.
struct FakeDirectory
{
    QList<CatalogJob> asked;
    bool fail = false;

    // As a coroutine it keeps the throw inside the returned task, so the caller meets the error on
    // awaiting and not at the call. Nothing is recorded here: asked lists row requests alone.
    QCoro::Task<QList<CatalogJob>> jobs(CancelToken)
    {
        if (fail)
            throw MarketError(QStringLiteral("共享目录暂无该品种"));
        co_return QList<CatalogJob>{rebar};
    }

    QCoro::Task<QList<CatalogEntry>> rows(CatalogJob job, CancelToken)
    {
        // Recorded before the failure check, so a refused request counts as asked too.
        asked.append(job);
        if (fail)
            throw MarketError(QStringLiteral("共享目录暂无该品种"));
        // The symbol is built from the node, so rb_qh gives x_rb_qh and a test can tell which job
        // reached the directory.
        co_return QList<CatalogEntry>{{{QStringLiteral("x_") + job.node, QStringLiteral("名")}, job.market, "股票"}};
    }
};

// Compares the four fields, so a job written with two values must also match in its default
// futures flag and product name.
bool sameJob(const CatalogJob &a, const CatalogJob &b)
{
    return a.node == b.node && a.market == b.market && a.future == b.future && a.productName == b.productName;
}

} // namespace

class TestCatalogService : public QObject
{
    Q_OBJECT

private slots:
    void tables()
    {
        // The comparison is ordered, so moving a market fails here just as adding or dropping one
        // does.
        QCOMPARE(CatalogService::markets(),
                 (QStringList{"海外期货", "海外股票", "海外指数", "上期所", "能源中心", "大商所", "郑商所", "中金所",
                              "广期所", "沪市 A 股", "深市 A 股", "北交所", "ETF", "指数"}));
        QVERIFY(sameJob(CatalogService::etfJob(), CatalogJob{"etf_hq_fund", "ETF"}));
        const auto &jobs = CatalogService::stockJobs();
        QCOMPARE(jobs.size(), 4);
        QVERIFY(sameJob(jobs[0], shanghai));
        QVERIFY(sameJob(jobs[1], CatalogJob{"sz_a", "深市 A 股"}));
        QVERIFY(sameJob(jobs[2], CatalogJob{"hs_bjs", "北交所"}));
        QVERIFY(sameJob(jobs[3], CatalogJob{"hs_s", "指数"}));
    }

    void stockRows()
    {
        // Two of the seven elements survive. The upper-case prefix is lowered and the extra key
        // ignored. A symbol without a prefix, with a leading space or given as a number, and an
        // empty or absent name, drop their own element without an error. The repeated symbol
        // stays, because rows does not remove duplicates.
        const auto rows = CatalogService::rows(R"([
            {"symbol": "SH600519", "name": "贵州茅台", "extra": 1},
            {"symbol": "600519", "name": "贵州茅台"},
            {"symbol": " sh600000", "name": "浦发银行"},
            {"symbol": 600036, "name": "招商银行"},
            {"symbol": "sz000001", "name": ""},
            {"symbol": "sz000002"},
            {"symbol": "sh600519", "name": "贵州茅台"}
        ])", shanghai);
        const CatalogEntry moutai{{"sh600519", "贵州茅台"}, "沪市 A 股", "股票"};
        QCOMPARE(rows, (QList<CatalogEntry>{moutai, moutai}));
    }

    void kinds_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("market");
        QTest::addColumn<bool>("future");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("kind");
        QTest::newRow("month contract") << "RB2605" << "rb_qh" << "上期所" << true << "nf_RB2605" << "月份合约";
        QTest::newRow("lower-case contract") << "rb2605" << "rb_qh" << "上期所" << true << "nf_RB2605" << "月份合约";
        QTest::newRow("three-digit contract") << "MA605" << "ma_qh" << "郑商所" << true << "nf_MA605" << "月份合约";
        // A lone 0 after the product letters means the continuous contract, while 605 or 2605 is a
        // month.
        QTest::newRow("continuous") << "RB0" << "rb_qh" << "上期所" << true << "nf_RB0" << "主力连续";
        QTest::newRow("index") << "sh000001" << "hs_s" << "指数" << false << "sh000001" << "指数";
        QTest::newRow("ETF") << "SH510300" << "etf_hq_fund" << "ETF" << false << "sh510300" << "ETF";
        QTest::newRow("Beijing") << "bj920001" << "hs_bjs" << "北交所" << false << "bj920001" << "股票";
        QTest::newRow("Hong Kong") << "rt_hk00700" << "hk_stocks" << "港股" << false << "rt_hk00700" << "股票";
        QTest::newRow("US") << "GB_BRK$B" << "us_stocks" << "美股" << false << "gb_brk$b" << "股票";
        // An empty symbol column marks a code that must give no row.
        QTest::newRow("bare ticker") << "AAPL" << "us_stocks" << "美股" << false << "" << "";
        // The job decides how a code is read: RB2605 passes in a futures job and is dropped in a
        // stock job, and sh600519 the other way round.
        QTest::newRow("futures code in a stock job") << "RB2605" << "sh_a" << "沪市 A 股" << false << "" << "";
        QTest::newRow("stock code in a futures job") << "sh600519" << "rb_qh" << "上期所" << true << "" << "";
    }

    void kinds()
    {
        QFETCH(QString, code);
        QFETCH(QString, node);
        QFETCH(QString, market);
        QFETCH(bool, future);
        QFETCH(QString, symbol);
        QFETCH(QString, kind);
        const QByteArray json = QStringLiteral(R"([{"symbol": "%1", "name": "名称"}])").arg(code).toUtf8();
        const auto rows = CatalogService::rows(json, CatalogJob{node, market, future});
        if (symbol.isEmpty()) {
            QVERIFY(rows.isEmpty());
            return;
        }
        // QCOMPARE leaves the function on a mismatch, so rows[0] is reached with exactly one row.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].instrument.symbol, symbol);
        QCOMPARE(rows[0].market, market);
        QCOMPARE(rows[0].kind, kind);
        QVERIFY(!rows[0].englishName);
    }

    void shape_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failure");
        QTest::newRow("object") << QByteArray(R"({"symbol": "sh600519", "name": "贵州茅台"})") << "目录返回格式异常";
        // One element of the wrong type refuses the whole array, though the first is fine. A bad
        // field inside an object merely drops that object.
        QTest::newRow("element not an object") << QByteArray(R"([{"symbol": "sh600519", "name": "x"}, "sh600000"])")
                                               << "目录返回格式异常";
        QTest::newRow("not JSON") << QByteArray("[{") << "json";
        // A bare 5 is reported like broken JSON, not as a wrong shape.
        QTest::newRow("top-level fragment") << QByteArray("5") << "json";
        QTest::newRow("empty array") << QByteArray("[]") << "no error";
    }

    void shape()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, failure);
        QCOMPARE(failureOf([&] { CatalogService::rows(json, shanghai); }), failure);
    }

    void bundledETFs()
    {
        const auto &rows = CatalogService::bundledETFs();
        QVERIFY(rows.size() >= 20);
        for (const CatalogEntry &row : rows) {
            QVERIFY(row.instrument.isETF());
            QCOMPARE(row.market, QStringLiteral("ETF"));
            QCOMPARE(row.kind, QStringLiteral("ETF"));
        }
        // A resource that does not exist gives an empty list, not an error.
        QVERIFY(CatalogService::readETFs(QStringLiteral(":/missing/ETFs.json")).isEmpty());
    }

    void loadersReadTheDirectory()
    {
        FakeDirectory directory;
        const CatalogLoaders loaders = CatalogLoaders::reading(directory);

        const auto jobs = awaited(loaders.futures(CancelToken()));
        QCOMPARE(jobs.value->size(), 1);
        QVERIFY(sameJob(jobs.value->at(0), rebar));

        QCOMPARE(awaited(loaders.rows(rebar, CancelToken())).value->at(0).instrument.symbol, QStringLiteral("x_rb_qh"));
        QCOMPARE(awaited(loaders.hongKong(CancelToken())).value->at(0).market, QStringLiteral("港股"));
        // Reading from the directory reports no progress, so the callback must stay uncalled.
        int progressCalls = 0;
        const auto us = awaited(loaders.unitedStates([&](qint64, qint64) { ++progressCalls; }, CancelToken()));
        QCOMPARE(us.value->at(0).market, QStringLiteral("美股"));
        QCOMPARE(progressCalls, 0);

        // Four loader calls leave three records, since futures goes to jobs(). Finding them in
        // this object shows that the loaders refer to it and hold no copy, so it must outlive
        // them.
        QCOMPARE(directory.asked.size(), 3);
        QVERIFY(sameJob(directory.asked[0], rebar));
        QVERIFY(sameJob(directory.asked[1], CatalogJob{"hk_stocks", "港股"}));
        QVERIFY(sameJob(directory.asked[2], CatalogJob{"us_stocks", "美股"}));
    }

    void loaderFailuresPassUnchanged()
    {
        FakeDirectory directory;
        directory.fail = true;
        CatalogLoaders loaders = CatalogLoaders::reading(directory);
        QCOMPARE(failureText(awaited(loaders.futures(CancelToken())).error), QStringLiteral("共享目录暂无该品种"));
        // An empty progress callback is accepted here.
        QCOMPARE(failureText(awaited(loaders.unitedStates({}, CancelToken())).error),
                 QStringLiteral("共享目录暂无该品种"));

        // One loader replaced, the others keep reading the directory.
        loaders.hongKong = [](CancelToken) -> QCoro::Task<QList<CatalogEntry>> { co_return QList<CatalogEntry>{}; };
        QVERIFY(awaited(loaders.hongKong(CancelToken())).value->isEmpty());
        QCOMPARE(failureText(awaited(loaders.rows(rebar, CancelToken())).error), QStringLiteral("共享目录暂无该品种"));
    }
};

QTEST_GUILESS_MAIN(TestCatalogService)
#include "tst_catalogservice.moc"
