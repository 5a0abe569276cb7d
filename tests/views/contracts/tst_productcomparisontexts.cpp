/*
 * Checks the wording of the comparison window and the lookup and equality of its table rows. The
 * text functions take plain values and optional quotes and return strings, so no store, window or
 * event loop is needed. A missing quote, a missing figure or a last price of zero has to end in a
 * dash instead of a number.
 */
#include "QuoteBuilders.h"
#include "views/contracts/ProductComparisonTexts.h"
#include "views/contracts/ProductQuoteRows.h"

#include <QTest>

using namespace ProductComparisonTexts;

namespace {

// A quote that differs from its siblings in the last price alone. It is returned as an optional,
// the form in which the text functions also accept a missing quote.
std::optional<Quote> at(double last)
{
    return quoteAt(QStringLiteral("nf_RB2510"), QStringLiteral("2025-06-02 10:00:00"), last);
}

} // namespace

class TestProductComparisonTexts : public QObject
{
    Q_OBJECT

private slots:
    void windowTexts()
    {
        QCOMPARE(title(QStringLiteral("RB")), QStringLiteral("RB · 全部合约"));
        // Without a product code the title falls back to the general name, so it does not begin
        // with a bare separator.
        QCOMPARE(title(QString()), QStringLiteral("同品种对比"));
        QCOMPARE(count(12), QStringLiteral("12 个合约"));
        QCOMPARE(basis(Instrument{QStringLiteral("nf_RB2510"), QStringLiteral("螺纹钢2510")}),
                 QStringLiteral("对比基准：螺纹钢2510 · RB2510"));
        QCOMPARE(basis(std::nullopt), QStringLiteral("对比基准：— · —"));
        QCOMPARE(changeNote(ChangeBasis::close), QStringLiteral("涨跌幅较昨收 · 以行情时间为准"));
        QCOMPARE(changeNote(ChangeBasis::settlement), QStringLiteral("涨跌幅较昨结算 · 以行情时间为准"));
    }

    void emptyAndStatusTexts_data()
    {
        QTest::addColumn<bool>("product");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QString>("status");
        // The empty text does not depend on the failure, so "failed" and "loaded" share it. The
        // status does not depend on the product, so "no product" and "loaded" share that. Loading
        // outranks a former failure.
        QTest::newRow("no product") << false << false << false << "从期货合约详情打开同品种对比" << "Orvel当前可用月份合约";
        QTest::newRow("loading") << true << true << false << "正在加载合约目录…" << "正在更新月份合约…";
        QTest::newRow("loading after a failure") << true << true << true << "正在加载合约目录…" << "正在更新月份合约…";
        QTest::newRow("failed") << true << false << true << "暂无可用月份合约" << "月份目录更新失败 · 自动重试";
        QTest::newRow("loaded") << true << false << false << "暂无可用月份合约" << "Orvel当前可用月份合约";
    }

    void emptyAndStatusTexts()
    {
        QFETCH(bool, product);
        QFETCH(bool, loading);
        QFETCH(bool, failed);
        QFETCH(QString, empty);
        QFETCH(QString, status);
        QCOMPARE(emptyText(product, loading), empty);
        // The fetched variable named status hides the function of that name, so the call is
        // qualified. spreads() does the same for spread.
        QCOMPARE(ProductComparisonTexts::status(loading, failed), status);
    }

    void spreads_data()
    {
        QTest::addColumn<double>("row");
        QTest::addColumn<double>("source");
        QTest::addColumn<QString>("spread");
        // The spread is the row's price minus the source's: 3512.5 - 3500 = 12.5, written with a
        // sign and two decimals.
        QTest::newRow("above") << 3512.5 << 3500.0 << "+12.50";
        QTest::newRow("below") << 3496.5 << 3500.0 << "-3.50";
        // printf rounds the exact binary value, half to even.
        QTest::newRow("an exact half") << 3512.125 << 3500.0 << "+12.12";
        QTest::newRow("itself") << 3500.0 << 3500.0 << "+0.00";
        QTest::newRow("a tiny fall keeps its sign") << 3499.999 << 3500.0 << "-0.00";
        // A last price of 0 means there was no trade. Subtracting it would give a spread of
        // +3500.00, so a dash stands there on whichever side it is missing.
        QTest::newRow("source without a trade") << 3500.0 << 0.0 << "—";
        QTest::newRow("row without a trade") << 0.0 << 3500.0 << "—";
    }

    void spreads()
    {
        QFETCH(double, row);
        QFETCH(double, source);
        QFETCH(QString, spread);
        QCOMPARE(ProductComparisonTexts::spread(at(row), at(source)), spread);
    }

    void missingQuotes()
    {
        QCOMPARE(spread(at(3500), std::nullopt), QStringLiteral("—"));
        QCOMPARE(spread(std::nullopt, at(3500)), QStringLiteral("—"));
        QCOMPARE(priceToolTip(std::nullopt, false), QStringLiteral("行情时间：等待行情"));
        QCOMPARE(priceToolTip(at(3500), false), QStringLiteral("行情时间：2025-06-02 10:00:00"));
        // With the failure flag set, the time of the old quote is still given, but named as the
        // last one known.
        QCOMPARE(priceToolTip(at(3500), true), QStringLiteral("更新失败 · 上次行情：2025-06-02 10:00:00"));
        QCOMPARE(volume(std::nullopt), QStringLiteral("—"));
        QCOMPARE(interest(std::nullopt), QStringLiteral("—"));
        auto quote = at(3500);
        // 123456 / 10000 = 12.3456, rounded to 12.35万. The interest is still unset and keeps its
        // dash, so each figure is judged on its own.
        quote->volume = 123456;
        QCOMPARE(volume(quote), QStringLiteral("12.35万"));
        QCOMPARE(interest(quote), QStringLiteral("—"));
        // From a hundred million on the larger unit is used: 2400000000 / 100000000 = 24.00亿.
        quote->interest = 2'400'000'000;
        QCOMPARE(interest(quote), QStringLiteral("24.00亿"));
        QCOMPARE(activityToolTip(), QStringLiteral("上：成交量 / 手\n下：持仓量 / 手"));
    }

    void rowsOfTheTable()
    {
        const auto entry = [](const QString &symbol) { return CatalogEntry{Instrument{symbol, symbol}, "上期所", "期货合约"}; };
        const ProductQuoteRows table{{entry("nf_RB2507"), entry("nf_RB2510")}, QStringLiteral("nf_RB0")};
        // rowOf() gives the index in table order, or -1 for a symbol without a row and for no
        // symbol. The source is not searched, so nf_RB0 gives -1.
        QCOMPARE(table.rowOf(QStringLiteral("nf_RB2510")), 1);
        QCOMPARE(table.rowOf(QStringLiteral("nf_RB0")), -1);
        QCOMPARE(table.rowOf(std::nullopt), -1);
        // Another source makes another table, though the rows are the same.
        QVERIFY(!(table == ProductQuoteRows{table.rows, QStringLiteral("nf_RB2510")}));
        // Built again from equal values, the table compares equal: rows and source count, not the
        // identity of the list.
        QVERIFY(table == (ProductQuoteRows{{entry("nf_RB2507"), entry("nf_RB2510")}, QStringLiteral("nf_RB0")}));
    }
};

// The texts need no widgets, so the test runs with a core application and without a display.
QTEST_GUILESS_MAIN(TestProductComparisonTexts)
#include "tst_productcomparisontexts.moc"
