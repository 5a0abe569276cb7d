#include "platform/LatinForm.h"
#include "stores/catalog/CatalogSearch.h"

#include <benchmark/benchmark.h>

namespace {

// The kept readings must give what the transform gives for the whole text, on every name
// measured and on the names' stems the contract keys read too.
bool sameLatinFormsAsTheTransform(const QList<CatalogEntry> &rows)
{
    for (const CatalogEntry &row : rows) {
        QString stem = row.instrument.name;
        while (!stem.isEmpty() && stem.back().isDigit())
            stem.chop(1);
        for (const QString &text : {row.instrument.name, stem})
            if (LatinForm::of(text) != LatinForm::transliterated(text))
                return false;
    }
    return true;
}

// 30,000 A-share-like rows named by 3 to 6 characters common in company names.
QList<CatalogEntry> stockRows()
{
    static const QString pool = QStringLiteral("中国平安银行科技电力能源汽车医药集团控股股份实业发展建设"
                                               "华东南北新材料信息通讯证券保险重庆长江城市环境化工钢铁"
                                               "有色金融地产食品饮料家电机械设备航空港口物流");
    QList<CatalogEntry> rows;
    quint32 seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 30'000; ++i) {
        QString name;
        const int length = 3 + int(next() >> 16) % 4;
        for (int k = 0; k < length; ++k)
            name += pool[int(next() >> 16) % pool.size()];
        rows.append(CatalogEntry{Instrument{QStringLiteral("sh%1").arg(600000 + i), name},
                                 QStringLiteral("沪市 A 股"), QStringLiteral("股票")});
    }
    return rows;
}

void BM_SearchKeysOf30000Rows(benchmark::State &state)
{
    const QList<CatalogEntry> rows = stockRows();
    CatalogSearch::searchKey(rows.first()); // the transform's one-time start
    if (!sameLatinFormsAsTheTransform(rows))
        state.SkipWithError("a Latin form differs from the transform's");
    for (auto _ : state)
        for (const CatalogEntry &row : rows)
            benchmark::DoNotOptimize(CatalogSearch::searchKey(row));
    state.SetItemsProcessed(state.iterations() * rows.size());
}
BENCHMARK(BM_SearchKeysOf30000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keys while the readings are made: 30,000 names of 3,500 characters met for the first time
// in the process, as a real catalog's first keys after start. Once: the readings are kept.
void BM_SearchKeysOf30000RowsOfNewCharacters(benchmark::State &state)
{
    QList<CatalogEntry> rows;
    quint32 seed = 54321;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 30'000; ++i) {
        QString name;
        const int length = 3 + int(next() >> 16) % 4;
        for (int k = 0; k < length; ++k)
            name += QChar(char16_t(0x5000 + (i * 7 + k * 13 + int(next() >> 16) % 7) % 3'500));
        rows.append(CatalogEntry{Instrument{QStringLiteral("sz%1").arg(i + 1, 6, 10, QChar(u'0')), name},
                                 QStringLiteral("深市 A 股"), QStringLiteral("股票")});
    }
    CatalogSearch::searchKey(CatalogEntry{Instrument{QStringLiteral("sh600000"), QStringLiteral("启动")}, {}, {}});
    for (auto _ : state)
        for (const CatalogEntry &row : rows)
            benchmark::DoNotOptimize(CatalogSearch::searchKey(row));
    if (!sameLatinFormsAsTheTransform(rows))
        state.SkipWithError("a Latin form differs from the transform's");
    state.SetItemsProcessed(state.iterations() * rows.size());
}
BENCHMARK(BM_SearchKeysOf30000RowsOfNewCharacters)->Unit(benchmark::kMillisecond)->Iterations(1);

// Contract rows transliterate twice: the name and its stem.
void BM_SearchKeysOfContracts(benchmark::State &state)
{
    struct Product
    {
        const char16_t *code;
        const char16_t *name;
    };
    QList<CatalogEntry> rows;
    for (const Product &product : {Product{u"RB", u"螺纹钢"}, Product{u"CU", u"沪铜"}, Product{u"M", u"豆粕"},
                                   Product{u"MA", u"甲醇"}, Product{u"SC", u"原油"}})
        for (int month = 1; month <= 12; ++month) {
            const QString delivery = QStringLiteral("26%1").arg(month, 2, 10, QChar(u'0'));
            rows.append(CatalogEntry{
                Instrument{QStringLiteral("nf_") + QString::fromUtf16(product.code) + delivery,
                           QString::fromUtf16(product.name) + delivery},
                QStringLiteral("上期所"), QStringLiteral("月份合约")});
        }
    CatalogSearch::searchKey(rows.first());
    if (!sameLatinFormsAsTheTransform(rows))
        state.SkipWithError("a Latin form differs from the transform's");
    for (auto _ : state)
        for (const CatalogEntry &row : rows)
            benchmark::DoNotOptimize(CatalogSearch::searchKey(row));
    state.SetItemsProcessed(state.iterations() * rows.size());
}
BENCHMARK(BM_SearchKeysOfContracts)->Unit(benchmark::kMicrosecond);

// A new two-token query over stored keys: what each keystroke costs without the store's memo.
void BM_TwoTokenQueryOver30000Rows(benchmark::State &state)
{
    const QList<CatalogEntry> rows = stockRows();
    QHash<QString, QString> keys;
    for (const CatalogEntry &row : rows)
        keys.insert(row.instrument.symbol, CatalogSearch::searchKey(row));
    qsizetype found = 0;
    for (auto _ : state) {
        const auto hits = CatalogSearch::results(rows, keys, u"zg yh", QStringLiteral("全部市场"),
                                                 QStringLiteral("全部类型"), false, {});
        found = hits.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits"] = double(found);
}
BENCHMARK(BM_TwoTokenQueryOver30000Rows)->Unit(benchmark::kMillisecond);

// The stored keys laid out for scanning: once per change of rows or keys, at the first search.
void BM_KeyIndexOf30000Rows(benchmark::State &state)
{
    const QList<CatalogEntry> rows = stockRows();
    QHash<QString, QString> keys;
    for (const CatalogEntry &row : rows)
        keys.insert(row.instrument.symbol, CatalogSearch::searchKey(row));
    for (auto _ : state) {
        const CatalogSearch::SearchKeyIndex index(rows, keys);
        benchmark::DoNotOptimize(index.unkeyed().size());
    }
}
BENCHMARK(BM_KeyIndexOf30000Rows)->Unit(benchmark::kMillisecond);

// The same new two-token query answered through the laid-out keys, as the store does.
void BM_TwoTokenQueryOver30000RowsThroughTheIndex(benchmark::State &state)
{
    const QList<CatalogEntry> rows = stockRows();
    QHash<QString, QString> keys;
    for (const CatalogEntry &row : rows)
        keys.insert(row.instrument.symbol, CatalogSearch::searchKey(row));
    const CatalogSearch::SearchKeyIndex index(rows, keys);
    qsizetype found = 0;
    for (auto _ : state) {
        const auto hits = CatalogSearch::results(rows, keys, u"zg yh", QStringLiteral("全部市场"),
                                                 QStringLiteral("全部类型"), false, {}, &index);
        found = hits.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits"] = double(found);
}
BENCHMARK(BM_TwoTokenQueryOver30000RowsThroughTheIndex)->Unit(benchmark::kMillisecond);

} // namespace
