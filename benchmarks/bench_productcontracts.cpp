/*
 * Times ProductContracts::entries picking from a large catalog in which few rows are futures. The
 * catalog is built once before the loop, and each iteration passes the same source contract, rows
 * and fixed date, so results do not depend on the day of the run.
 */
#include "QtBenchmarkMain.h"
#include "stores/contracts/ProductContracts.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// A catalog of 30,000 rows: 1,100 futures rows (50 products, each its continuous contract and
// 21 months from 2024-10 on) among 28,900 stocks.
QList<CatalogEntry> catalog()
{
    QList<CatalogEntry> rows;
    rows.reserve(30'000);
    for (int i = 0; i < 28'900; ++i) {
        const QString symbol = i % 2 ? QStringLiteral("sz%1").arg(i, 6, 10, QChar(u'0'))
                                     : QStringLiteral("gb_s%1").arg(i);
        rows.append(CatalogEntry{Instrument{symbol, symbol}, QStringLiteral("股票"), QStringLiteral("股票")});
    }
    for (int product = 0; product < 50; ++product) {
        // Two letters count in base 26 to keep products distinct: 0 gives AA, 26 gives BA and 49
        // gives BX.
        const QString letters = QString(QChar(u'A' + product / 26)) + QChar(u'A' + product % 26);
        const QString name = QStringLiteral("品种") + letters;
        rows.append(CatalogEntry{Instrument{QStringLiteral("nf_") + letters + u'0', name}, QStringLiteral("上期所"),
                                 QStringLiteral("主力连续")});
        for (int month = 0; month < 21; ++month) {
            // Month 0 gives 202410, month 3 carries into 202501 and month 20 ends at 202606; the
            // code keeps the last four digits, such as 2410.
            const int yyyymm = (2024 + (9 + month) / 12) * 100 + (9 + month) % 12 + 1;
            const QString code = letters + QString::number(yyyymm % 10000);
            rows.append(CatalogEntry{Instrument{QStringLiteral("nf_") + code, name + code}, QStringLiteral("上期所"),
                                     QStringLiteral("期货合约")});
        }
    }
    return rows;
}

// What the month-contract window runs on the main thread at every change of the catalog.
void BM_Entries(benchmark::State &state)
{
    const QList<CatalogEntry> rows = catalog();
    // This contract is itself in the catalog, as product 27 and month 12.
    const Instrument source{QStringLiteral("nf_BB2510"), QStringLiteral("品种BB2510")};
    for (auto _ : state)
        benchmark::DoNotOptimize(ProductContracts::entries(source, rows, QStringLiteral("2025-06-15")));
}
BENCHMARK(BM_Entries)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QCoreApplication>(argc, argv);
}
