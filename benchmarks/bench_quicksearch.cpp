#include "LargeCatalogCache.h"
#include "QtBenchmarkMain.h"
#include "platform/SettingsStore.h"
#include "sources/catalog/SharedCatalogClient.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "stores/market/MarketStore.h"
#include "views/browse/ui/QuickContractSearch.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QThreadPool>
#include <benchmark/benchmark.h>

namespace {

// Lets the search keys computed in the background land, outside the measured time.
void settle()
{
    QThreadPool::globalInstance()->waitForDone();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

// Two-token queries of pinyin initials, more of them than the store's memo keeps, so each one
// typed is new to it.
QStringList queries()
{
    QStringList result;
    for (const char *first : {"zg", "gs", "kj", "dl", "ny", "qc", "yy", "jt"})
        for (const char *second : {"yh", "fz", "cl", "xx", "zq", "bx"})
            result.append(QString::fromLatin1(first) + u' ' + QString::fromLatin1(second));
    return result;
}

// The catalog of 30,000 rows with its keys, the stores and a shown sheet over a window.
struct Sheet
{
    Sheet()
    {
        settle();
        window.resize(900, 700);
        window.show();
        sheet = new QuickContractSearch(catalog, store, mainContracts, {}, QString(), &window);
        sheet->show();
        settle();
    }

    static std::unique_ptr<SettingsStore> withCatalog()
    {
        auto preferences = SettingsStore::inMemory();
        preferences->set(QStringLiteral("catalog.v1"), largeCatalogCache(true));
        return preferences;
    }

    std::unique_ptr<SettingsStore> preferences = withCatalog();
    SharedCatalogClient client{*preferences, QString(), QString(), std::nullopt};
    CatalogStore catalog{*preferences, client};
    MarketStore store{*preferences};
    MainContractsStore mainContracts{*preferences};
    QWidget window;
    QuickContractSearch *sheet = nullptr;
};

// A new two-token query typed into the sheet, until its rows are painted.
void BM_TwoTokenQueryTypedToRowsShown(benchmark::State &state)
{
    Sheet s;
    const QStringList typed = queries();
    qsizetype next = 0;
    qsizetype shown = 0;
    for (auto _ : state) {
        s.sheet->searchField()->setText(typed[next++ % typed.size()]);
        s.sheet->list()->viewport()->repaint();
        shown = s.sheet->search().results().size();
    }
    state.counters["rows"] = double(shown);
}
BENCHMARK(BM_TwoTokenQueryTypedToRowsShown)->Unit(benchmark::kMillisecond)->Iterations(48);

// The store's part of it: the search over the 30,000 rows alone.
void BM_TwoTokenQueryInTheStore(benchmark::State &state)
{
    Sheet s;
    const QStringList typed = queries();
    qsizetype next = 0;
    qsizetype found = 0;
    for (auto _ : state)
        found = s.catalog.results(typed[next++ % typed.size()], QStringLiteral("全部市场"), QStringLiteral("全部类型"),
                                  false, {})
                    .size();
    state.counters["hits"] = double(found);
}
BENCHMARK(BM_TwoTokenQueryInTheStore)->Unit(benchmark::kMillisecond)->Iterations(48);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
