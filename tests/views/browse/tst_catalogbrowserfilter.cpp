/*
 * Checks the catalog browser's filter state and the texts shown around its list. The filter tests
 * set its public fields directly and read the derived answers: whether a search runs, which market
 * is active and what the header says. The market counts are checked against a catalog store filled
 * from a small snapshot, by asking that store for the rows of each market. The footer and star
 * texts are plain functions of their arguments, apart from the catalog time, which also depends on
 * the process's time zone.
 */
#include "../../stores/catalog/CatalogStoreFixture.h"
#include "views/browse/CatalogBrowserFilter.h"

#include <QLocale>
#include <QTest>

using namespace CatalogTesting;

class TestCatalogBrowserFilter : public QObject
{
    Q_OBJECT

private slots:
    void searchingAndFiltering()
    {
        CatalogBrowserFilter filter;
        QVERIFY(!filter.searching());
        QVERIFY(!filter.filtered());
        QCOMPARE(filter.header(3), QStringLiteral("全部市场 · 3 个结果"));
        QVERIFY(filter.marketActive(QStringLiteral("全部市场")));

        // The market, kind and query are all set here. The query wins over the market: the search
        // covers all markets, so the chosen one stops being active and the header does not name
        // it.
        filter.chooseMarket(QStringLiteral("上期所"));
        filter.kind = QStringLiteral("股票");
        filter.query = QStringLiteral("ma");
        QVERIFY(filter.searching());
        QVERIFY(!filter.marketActive(QStringLiteral("上期所")));
        QCOMPARE(filter.header(12), QStringLiteral("全部市场搜索 · 12 个结果"));
        // Choosing a market ends the search and keeps the kind.
        filter.onlyFavorites = true;
        // The kind and the favourites switch survive the change of market, while the query is
        // emptied.
        filter.chooseMarket(QStringLiteral("ETF"));
        QVERIFY(filter.query.isEmpty());
        QCOMPARE(filter.kind, QStringLiteral("股票"));
        QVERIFY(filter.onlyFavorites);

        // Blanks are no search but a filter.
        CatalogBrowserFilter blanks;
        // Three spaces do not count as a search, so the header keeps its market form. They still
        // count as filtered, which means there is something for a clear to remove.
        blanks.query = QStringLiteral("   ");
        QVERIFY(!blanks.searching());
        QVERIFY(blanks.filtered());
        QCOMPARE(blanks.header(0), QStringLiteral("全部市场 · 0 个结果"));

        // At this point the market, the kind and the favourites switch all differ from their
        // defaults, so each reset is really exercised.
        filter.clear();
        QCOMPARE(filter.market, QStringLiteral("全部市场"));
        QCOMPARE(filter.kind, QStringLiteral("全部类型"));
        QVERIFY(!filter.onlyFavorites);
        QVERIFY(!filter.filtered());
        QCOMPARE(CatalogBrowserFilter::emptyText(true), QStringLiteral("正在加载市场目录…"));
        QCOMPARE(CatalogBrowserFilter::emptyText(false), QStringLiteral("没有匹配的品种"));
    }

    void everyMarketCountsTheRowsItLists()
    {
        CatalogStoreFixture fixture;
        CatalogStoreOptions options = fixture.options();
        // A Hong Kong stock filed under another market text still counts as a foreign stock.
        options.bundled = snapshot(fixture.now,
                                   {{QStringLiteral("sh_a"), {entry("sh600519", "贵州茅台")}},
                                    {QStringLiteral("odd"), {entry("rt_hk09988", "阿里巴巴", "其他")}},
                                    {QStringLiteral("RB_qh"), {entry("nf_RB2610", "螺纹钢2610", "上期所", "月份合约")}}});
        const auto catalog = fixture.make(std::move(options));
        spin();
        // The counts run parallel to the market options: the number at index i belongs to the
        // option at index i. Adding or moving an option must change both in step.
        const QList<qsizetype> counts = CatalogBrowserTexts::marketCounts(catalog->entries());
        const QStringList &options_ = CatalogBrowserFilter::marketOptions();
        QCOMPARE(options_.size(), 15);
        QCOMPARE(options_.first(), QStringLiteral("全部市场"));
        QCOMPARE(counts.size(), 15);
        // Each count must equal the number of rows listed for that market with no query, every
        // kind and no favourites restriction. This ties the counting to the listing, so a new rule
        // in one of them must reach the other.
        for (int i = 0; i < options_.size(); ++i)
            QCOMPARE(counts[i], catalog->results(QString(), options_[i], QStringLiteral("全部类型"), false, {}).size());
        QCOMPARE(counts[0], catalog->entries().size());
        QVERIFY(catalog->results(QString(), QStringLiteral("海外股票"), QStringLiteral("全部类型"), false, {})
                    .contains(entry("rt_hk09988", "阿里巴巴", "其他")));
    }

    void footerAndStarTexts()
    {
        QCOMPARE(CatalogBrowserTexts::loadingStatus(3, 10), QStringLiteral("目录加载中 3/10 · 可搜索已加载品种"));
        QCOMPARE(CatalogBrowserTexts::failureStatus(), QStringLiteral("部分目录未更新，保留已有缓存"));
        // The number is written without a thousands separator.
        QCOMPARE(CatalogBrowserTexts::countStatus(31234), QStringLiteral("共 31234 个品种"));
        QCOMPARE(CatalogBrowserTexts::errorsTitle(2), QStringLiteral("查看未完成的目录（2）"));
        QVERIFY(CatalogBrowserTexts::catalogTime(std::nullopt).isEmpty());
        // The expected text is local time: 06:00 UTC plus eight hours gives 14:00 in Shanghai. The
        // zone and the default locale belong to the whole process, so both are put back after the
        // comparison.
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Asia/Shanghai");
        QLocale::setDefault(QLocale::c());
        QCOMPARE(CatalogBrowserTexts::catalogTime(utc("2026-03-02T06:00:00.000Z")), QStringLiteral("目录时间 2026/3/2 14:00"));
        QLocale::setDefault(QLocale::system());
        // A null value means the variable was not set at all, which differs from set but empty, so
        // it is removed again instead of being written back.
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        QCOMPARE(CatalogBrowserTexts::starToolTip(false, QStringLiteral("贵州茅台")), QStringLiteral("加入自选：贵州茅台"));
        QCOMPARE(CatalogBrowserTexts::starToolTip(true, QStringLiteral("贵州茅台")), QStringLiteral("移出自选：贵州茅台"));
        QCOMPARE(CatalogBrowserTexts::starAccessibleName(false, QStringLiteral("贵州茅台")),
                 QStringLiteral("加入自选 贵州茅台"));
        QCOMPARE(CatalogBrowserTexts::starAccessibleName(true, QStringLiteral("贵州茅台")),
                 QStringLiteral("移出自选 贵州茅台"));
    }
};

QTEST_MAIN(TestCatalogBrowserFilter)
#include "tst_catalogbrowserfilter.moc"
