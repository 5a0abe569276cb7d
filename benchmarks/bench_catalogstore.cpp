#include "QtBenchmarkMain.h"
#include "platform/ReferenceDate.h"
#include "platform/SettingsStore.h"
#include "sources/catalog/SharedCatalogClient.h"
#include "stores/catalog/CatalogStore.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>
#include <benchmark/benchmark.h>

namespace {

// A saved shared catalog of 30,000 rows named by 3 to 6 characters common in company names.
QByteArray cache(bool shared)
{
    static const QString pool = QStringLiteral("中国平安银行科技电力能源汽车医药集团控股股份实业发展建设"
                                               "华东南北新材料信息通讯证券保险重庆长江城市环境化工钢铁"
                                               "有色金融地产食品饮料家电机械设备航空港口物流");
    quint32 seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const auto name = [&] {
        QString text;
        const int length = 3 + int(next() >> 16) % 4;
        for (int k = 0; k < length; ++k)
            text += pool[int(next() >> 16) % pool.size()];
        return text;
    };
    const auto row = [](const QString &symbol, const QString &text, const QString &market) {
        return QJsonObject{{"instrument", QJsonObject{{"symbol", symbol}, {"name", text}}},
                           {"market", market},
                           {"kind", "股票"}};
    };
    QJsonArray shanghai, shenzhen, us;
    for (int i = 0; i < 10'000; ++i) {
        shanghai.append(row(QStringLiteral("sh%1").arg(600000 + i), name(), "沪市 A 股"));
        shenzhen.append(row(QStringLiteral("sz%1").arg(i + 1, 6, 10, QChar(u'0')), name(), "深市 A 股"));
        QString ticker;
        for (int k = 0, v = i; k < 4; ++k, v /= 26)
            ticker.prepend(QChar(u'a' + v % 26));
        us.append(row(QStringLiteral("gb_") + ticker, ticker.toUpper(), "美股"));
    }
    QJsonObject root{{"groups", QJsonObject{{"sh_a", shanghai}, {"sz_a", shenzhen}, {"us_stocks", us}}},
                     {"updated", ReferenceDate::seconds(QDateTime::currentDateTimeUtc())}};
    if (shared)
        root.insert("source", "oss");
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Lets the search keys computed in the background land, outside the measured time.
void settle()
{
    QThreadPool::globalInstance()->waitForDone();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

// What the main thread spends on the store the main window creates: the cache read, the
// merge with the built-in snapshot and the rebuild of the merged rows.
void construction(benchmark::State &state, bool shared)
{
    auto preferences = SettingsStore::inMemory();
    preferences->set(QStringLiteral("catalog.v1"), cache(shared));
    SharedCatalogClient client(*preferences, QString(), QString(), std::nullopt);
    for (auto _ : state) {
        auto store = std::make_unique<CatalogStore>(*preferences, client);
        benchmark::DoNotOptimize(store->entries().size());
        state.PauseTiming();
        settle();
        store.reset();
        settle();
        state.ResumeTiming();
    }
}

void BM_ConstructFromSharedCache(benchmark::State &state)
{
    construction(state, true);
}
BENCHMARK(BM_ConstructFromSharedCache)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ConstructMergingTheBuiltInSnapshot(benchmark::State &state)
{
    construction(state, false);
}
BENCHMARK(BM_ConstructMergingTheBuiltInSnapshot)->Unit(benchmark::kMillisecond)->Iterations(5);

// Until every search key is there, computed on a worker.
void BM_ConstructUntilKeysAreComputed(benchmark::State &state)
{
    auto preferences = SettingsStore::inMemory();
    preferences->set(QStringLiteral("catalog.v1"), cache(true));
    SharedCatalogClient client(*preferences, QString(), QString(), std::nullopt);
    for (auto _ : state) {
        auto store = std::make_unique<CatalogStore>(*preferences, client);
        settle();
        benchmark::DoNotOptimize(store->entries().size());
        state.PauseTiming();
        store.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConstructUntilKeysAreComputed)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QCoreApplication>(argc, argv);
}
