/*
 * Checks how the delivery months of one futures product are picked out of a catalog, and how a
 * catalog node that holds the product is found. The first part is plain data in, data out: a
 * product prefix is read from a symbol, then rows are filtered, completed and sorted for a given
 * day. The second part runs the asynchronous load with a fake fetch that records its calls, so the
 * order of attempts, the skipping of failures and the passing on of a cancellation can be seen.
 * Catalog rows are written as short texts and turned back into texts for comparison.
 */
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

// Jobs count as futures unless told otherwise; load is expected to pass over the others.
CatalogJob job(const QString &node, bool future = true)
{
    return CatalogJob{node, QStringLiteral("上期所"), future, std::nullopt};
}

// A delivery contract with prefix RB, so load has to find a node holding rows of that product.
const Instrument rebar{QStringLiteral("nf_RB2510"), QStringLiteral("螺纹钢2510")};

// "symbol" or "symbol|market|kind|name"; the missing fields default to those of row().
CatalogEntry described(const QString &text)
{
    const QStringList parts = text.split(u'|');
    CatalogEntry entry = row(parts[0]);
    // A text has either one field or all four. Two or three would pass this test and then index
    // past the end of the list.
    if (parts.size() > 1) {
        entry.market = parts[1];
        entry.kind = parts[2];
        entry.instrument.name = parts[3];
    }
    return entry;
}

// The way back always writes four fields, so expected rows must be complete even where the input
// row was just a symbol.
QStringList described(const QList<CatalogEntry> &entries)
{
    QStringList texts;
    for (const CatalogEntry &entry : entries)
        texts.append(entry.instrument.symbol + u'|' + entry.market + u'|' + entry.kind + u'|' + entry.instrument.name);
    return texts;
}

} // namespace

class ProductContractsTest : public QObject
{
    Q_OBJECT

private slots:
    void prefix_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("prefix"); // empty: none
        // The accepted forms have capitals followed by three or four digits, or by a single 0 for
        // the continuous contract.
        QTest::newRow("delivery") << "nf_RB2510" << "RB";
        QTest::newRow("three digits") << "nf_SR601" << "SR";
        QTest::newRow("continuous") << "nf_SC0" << "SC";
        QTest::newRow("lower case") << "nf_rb2510" << "";
        // One zero marks a continuous contract, but two fit neither form and give no prefix.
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
        // Checked separately because value_or would make a present but empty prefix look the same
        // as none.
        QCOMPARE(found.has_value(), !prefix.isEmpty());
    }

    void entries_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QStringList>("expected");
        // Spells out a row as the defaults build it, with the symbol as its name.
        const auto full = [](const QString &symbol) { return symbol + QStringLiteral("|上期所|期货合约|") + symbol; };
        // On 2026-12-15, months 2609 and 2611 are past, while 2612 stays until its month is over.
        // The continuous row is left out and the rest is sorted by month.
        QTest::newRow("past months dropped, current month kept")
            << "nf_RB0" << QStringList{"nf_RB2701", "nf_RB2611", "nf_RB2612", "nf_RB2609", "nf_RB0"} << "2026-12-15"
            << QStringList{full("nf_RB2612"), full("nf_RB2701")};
        QTest::newRow("continuous source never listed")
            << "nf_SC0" << QStringList{"nf_SC0", "nf_SC2703", "nf_SC2701", "nf_CU2701"} << "2026-12-15"
            << QStringList{full("nf_SC2701"), full("nf_SC2703")};
        // The source has no catalog row, so one is built from its own symbol and name. With no row
        // of the product to give a market, 国内期货 is used.
        QTest::newRow("delivery source without rows of its product")
            << "nf_RB2510" << QStringList{"nf_CU2512", "sh600000"} << "2025-06-02"
            << QStringList{"nf_RB2510|国内期货|月份合约|nf_RB2510"};
        // The market comes from nf_RB0, the first RB row, although that row itself isn't listed.
        // The CU row before it is ignored. RB2510 is past in December 2026 but kept as the source.
        QTest::newRow("built source row takes the first product row's market")
            << "nf_RB2510" << QStringList{"nf_CU2701|大商所|期货合约|铜", "nf_RB0|能源中心|主力连续|螺纹连续", "nf_RB2701"}
            << "2026-12-15" << QStringList{"nf_RB2510|能源中心|月份合约|nf_RB2510", full("nf_RB2701")};
        // The catalog's own RB2510 row is dropped as past, and the built one takes its place: kind
        // 月份合约 and the source's name instead of 旧行.
        QTest::newRow("a passed source is listed once, built, first")
            << "nf_RB2510" << QStringList{"nf_RB2701", "nf_RB2510|上期所|期货合约|旧行", "nf_RB2612"} << "2026-12-15"
            << QStringList{"nf_RB2510|上期所|月份合约|nf_RB2510", full("nf_RB2612"), full("nf_RB2701")};
        QTest::newRow("a listed source stays as the catalog has it")
            << "nf_RB2701" << QStringList{"nf_RB2701|上期所|期货合约|螺纹钢2701"} << "2026-12-15"
            << QStringList{"nf_RB2701|上期所|期货合约|螺纹钢2701"};
        // The later row replaces the earlier one entirely, with its market, kind and name, and the
        // result is still sorted by month.
        QTest::newRow("the later of one symbol wins")
            << "nf_RB0" << QStringList{"nf_RB2701|上期所|期货合约|前", "nf_RB2612", "nf_RB2701|大商所|月份合约|后"}
            << "2026-12-15" << QStringList{full("nf_RB2612"), "nf_RB2701|大商所|月份合约|后"};
        QTest::newRow("letters that only begin alike")
            << "nf_RB0" << QStringList{"nf_R2701", "nf_RBX2701", "nf_rb2701", "nf_RB2701"} << "2026-12-15"
            << QStringList{full("nf_RB2701")};
        // 601 means January 2026, between 2512 and 2603. Sorting by the digits as a number would
        // wrongly put it first.
        QTest::newRow("three-digit codes by their month")
            << "nf_SR0" << QStringList{"nf_SR2603", "nf_SR601", "nf_SR2512"} << "2025-12-15"
            << QStringList{full("nf_SR2512"), full("nf_SR601"), full("nf_SR2603")};
        QTest::newRow("empty catalog, continuous source") << "nf_RB0" << QStringList{} << "2026-12-15" << QStringList{};
        QTest::newRow("empty catalog, delivery source")
            << "nf_RB2701" << QStringList{} << "2026-12-15" << QStringList{"nf_RB2701|国内期货|月份合约|nf_RB2701"};
        // A lower-case source has no prefix, so nothing is listed, not even the catalog row with
        // the very same symbol.
        QTest::newRow("lower-case source") << "nf_rb2701" << QStringList{"nf_rb2701", "nf_RB2701"} << "2026-12-15"
                                           << QStringList{};
        // Without a readable day no month can be judged, so the list is empty even for a source
        // that is in the catalog.
        QTest::newRow("unreadable day") << "nf_RB2701" << QStringList{"nf_RB2701"} << "day 15" << QStringList{};
        QTest::newRow("empty day") << "nf_RB2701" << QStringList{"nf_RB2701"} << "" << QStringList{};
    }

    void entries()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, rows);
        QFETCH(QString, day);
        QFETCH(QStringList, expected);
        QList<CatalogEntry> catalog;
        for (const QString &text : rows)
            catalog.append(described(text));
        QCOMPARE(described(ProductContracts::entries(Instrument{source, source}, catalog, day)), expected);
    }

    void loadTriesFuturesJobsPreferredFirstAndSkipsFailures()
    {
        QStringList tried;
        const ProductContracts::Fetch fetch = [&tried](CatalogJob job, CancelToken) -> QCoro::Task<QList<CatalogEntry>> {
            // Recorded before the throw below, so failed attempts are part of the sequence too.
            tried.append(job.node);
            if (job.node == QStringLiteral("AL_qh"))
                throw MarketError(QStringLiteral("超时"));
            co_return job.node == QStringLiteral("RB_qh") ? QList<CatalogEntry>{row("nf_RB0"), row("nf_RB2510")}
                                                          : QList<CatalogEntry>{row("nf_CU2510")};
        };
        // The job that isn't a future stands first and the preferred CU_qh third, so following the
        // list as given would produce a different sequence.
        const QList<CatalogJob> jobs{job("sh_a", false), job("AL_qh"), job("CU_qh"), job("RB_qh"), job("ZN_qh")};

        // CU_qh goes first as preferred but has no RB row, AL_qh throws and is skipped, RB_qh
        // matches. ZN_qh is never asked, because the search ends at the first match.
        const auto found = awaited(ProductContracts::load(rebar, jobs, QStringLiteral("CU_qh"), fetch, {}));
        QVERIFY(found.value);
        QCOMPARE(found.value->job.node, QStringLiteral("RB_qh"));
        // The rows come back as fetched, with the continuous nf_RB0 among them; choosing months is
        // left to entries.
        QCOMPARE(found.value->rows.size(), 2);
        QCOMPARE(tried, (QStringList{"CU_qh", "AL_qh", "RB_qh"}));
    }

    void loadFailures_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("message");
        QTest::newRow("no product") << "sh600000" << "该品种不支持月份合约目录";
        // The fetch succeeds but returns CU rows alone, so the jobs run out and the message names
        // the missing product.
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
        // A symbol without a product fails before any fetch, so 0 calls; the message beginning
        // with 未能 means that the one job was tried.
        QCOMPARE(calls, message.startsWith(u"未能") ? 1 : 0);
    }

    void cancellationPassesThrough()
    {
        CancelSource source;
        auto gate = Continuation<QList<CatalogEntry>>::make();
        int calls = 0;
        const ProductContracts::Fetch fetch = [&](CatalogJob, CancelToken token) -> QCoro::Task<QList<CatalogEntry>> {
            ++calls;
            // The registration is held in a local variable so that it lasts while the coroutine
            // waits at the gate, which nothing but the cancellation opens.
            const auto registration = token.onCancel([gate] { gate->cancel(); });
            co_return co_await *gate;
        };
        auto loading = capture(ProductContracts::load(rebar, {job("CU_qh"), job("RB_qh")}, std::nullopt, fetch, source.token()));
        source.cancel();
        QVERIFY(awaited(loading).cancelled());
        // A cancelled fetch isn't treated like a failed one: RB_qh is not tried next, and the
        // caller sees a cancellation instead of an error.
        QCOMPARE(calls, 1);
    }
};

QTEST_GUILESS_MAIN(ProductContractsTest)
#include "tst_productcontracts.moc"
