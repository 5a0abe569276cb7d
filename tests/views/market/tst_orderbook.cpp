/*
 * Checks the order book's content as computed from a market store: which kind of book an
 * instrument gets, and which rows, texts, colours and notes follow from its quote. show() puts one
 * instrument, its selection and an optional quote into a fresh store; OrderBook::content() then
 * reads that store and the test compares the fields it returns. The builders use fixed numbers, so
 * the expected texts can be worked out by hand. Missing values are expected as "—", while a real
 * zero may still read as "0".
 */
#include "../../stores/market/MarketStoreFixture.h"
#include "QuoteBuilders.h"
#include "market/theme/Palette.h"
#include "views/market/OrderBook.h"

#include <QTest>

namespace {

using OrderBook::Kind;
using Metrics = QList<std::pair<QString, QString>>;

// Numbers the levels from 1 by their place in the list and gives each the same volume. A price of
// 0 makes a level without a price, and an empty list gives a side with no levels at all.
QList<Level> levels(const QList<double> &prices, double volume)
{
    QList<Level> list;
    for (int i = 0; i < prices.size(); ++i)
        list.append({i + 1, prices[i], volume});
    return list;
}

Metrics metricsOf(const OrderBook::Content &content)
{
    Metrics metrics;
    for (const OrderBook::Metric &m : content.metrics)
        metrics.emplaceBack(m.label, m.value);
    return metrics;
}

// The fixture's store showing `quote` (when given) of an instrument named after its symbol.
void show(MarketStoreFixture &f, const QString &symbol, const std::optional<Quote> &quote)
{
    // The quote table is keyed by the same symbol that is selected. Without a quote the table is
    // set empty, leaving an instrument that has no price yet.
    f.watch({symbol});
    f.store.setSelected(symbol);
    f.store.setQuotes(quote ? MarketStore::QuoteTable{{symbol, *quote}} : MarketStore::QuoteTable{});
}

// Open 10, high 11 and low 9 stay fixed; callers vary the last price against the previous close to
// choose the colour. The volume 12345 reads 1.23万 (12345 / 10000) and the amount 123456789 reads
// 1.23亿 (123456789 / 100000000).
Quote stock(double last, double previous)
{
    Quote q = quoteAt(QStringLiteral("sh600519"), QStringLiteral("2025-03-14 10:00:00"), last, 10, 11, 9, 12345);
    q.previous = previous;
    q.amount = 123456789;
    return q;
}

} // namespace

class TestOrderBook : public QObject
{
    Q_OBJECT

private slots:
    void classesFollowTheMarket_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("unit");
        QTest::newRow("domestic future") << "nf_AU2506" << Kind::domesticFuture << "合约盘口" << "一档 · 手";
        QTest::newRow("continuous future") << "nf_AU0" << Kind::domesticFuture << "合约盘口" << "一档 · 手";
        QTest::newRow("overseas future") << "hf_CL" << Kind::overseasFuture << "合约盘口" << "一档 · 手";
        QTest::newRow("Hong Kong stock") << "rt_hk00700" << Kind::hkStock << "海外股票数据" << "港元 · 股";
        QTest::newRow("US stock") << "gb_aapl" << Kind::usStock << "海外股票数据" << "美元 · 股";
        // The index rows share their prefix with stock rows, gb_ixic with gb_aapl and sh000001
        // with sh600519, so the prefix alone cannot tell the kinds apart.
        QTest::newRow("US index") << "gb_ixic" << Kind::index << "指数数据" << "点";
        QTest::newRow("A-share index") << "sh000001" << Kind::index << "指数数据" << "点";
        QTest::newRow("A-share stock") << "sh600519" << Kind::fiveLevel << "五档盘口" << "五档 · 股";
        QTest::newRow("ETF") << "sh510300" << Kind::fiveLevel << "五档盘口" << "五档 · 股";
    }

    void classesFollowTheMarket()
    {
        QFETCH(QString, symbol);
        QFETCH(Kind, kind);
        QFETCH(QString, title);
        QFETCH(QString, unit);
        MarketStoreFixture f;
        // No quote is given: kind, title and unit have to come from the instrument alone, so the
        // heading is right before prices arrive.
        show(f, symbol, std::nullopt);
        const OrderBook::Content content = OrderBook::content(f.store);
        QCOMPARE(content.kind, kind);
        QCOMPARE(content.title, title);
        QCOMPARE(content.unit, unit);
    }

    void withoutAnInstrumentTheBookHasFiveLevelsAndNoPrices()
    {
        MarketStoreFixture f;
        // The symbol is selected but never watched, so there is no instrument to classify and the
        // book falls back to the five-level kind.
        f.store.setSelected(QStringLiteral("sh600000"));
        const OrderBook::Content content = OrderBook::content(f.store);
        QCOMPARE(content.kind, Kind::fiveLevel);
        QVERIFY(content.asks.isEmpty() && content.bids.isEmpty());
        QCOMPARE(content.last, QStringLiteral("—"));
    }

    void fiveLevelsMeetAtTheLastPrice()
    {
        MarketStoreFixture f;
        Quote q = stock(10.5, 10);
        // The fifth ask has price 0 and a volume of 300. Its row must show both as "—", since a
        // level without a price has no volume worth showing.
        q.asks = levels({10.51, 10.52, 10.53, 10.54, 0}, 300);
        q.bids = levels({10.5, 10.49, 10.48, 10.47, 10.46}, 12345);
        show(f, q.symbol, q);
        const OrderBook::Content content = OrderBook::content(f.store);
        // Asks run from the fifth level down to the first and bids from the first to the fifth, so
        // the two best prices lie next to the last price between them.
        QList<OrderBook::LevelRow> asks{{"卖5", "—", "—"},
                                        {"卖4", "10.54", "300"},
                                        {"卖3", "10.53", "300"},
                                        {"卖2", "10.52", "300"},
                                        {"卖1", "10.51", "300"}};
        QCOMPARE(content.asks, asks);
        QCOMPARE(content.bids.first(), (OrderBook::LevelRow{"买1", "10.50", "1.23万"}));
        QCOMPARE(content.bids.last().side, QStringLiteral("买5"));
        QCOMPARE(content.last, QStringLiteral("10.50"));
        QCOMPARE(content.lastColour, Palette::red());
        QVERIFY(!content.limitUp);
    }

    void theLastPriceAtTheUpperLimitIsWhiteOnTheLimitBox_data()
    {
        QTest::addColumn<double>("last");
        QTest::addColumn<bool>("limitUp");
        QTest::addColumn<QColor>("colour");
        // With a previous close of 10 and limits of 11 and 9, only 11.0 reaches the upper limit.
        // White then replaces the red a rise would have; 10.99 is a rise and stays red, 9.5 is a
        // fall and is green.
        QTest::newRow("at the limit") << 11.0 << true << Palette::white();
        QTest::newRow("one tick below") << 10.99 << false << Palette::red();
        QTest::newRow("falling") << 9.5 << false << Palette::green();
    }

    void theLastPriceAtTheUpperLimitIsWhiteOnTheLimitBox()
    {
        QFETCH(double, last);
        QFETCH(bool, limitUp);
        QFETCH(QColor, colour);
        MarketStoreFixture f;
        Quote q = stock(last, 10);
        q.priceLimits = PriceLimits{11, 9};
        show(f, q.symbol, q);
        const OrderBook::Content content = OrderBook::content(f.store);
        QCOMPARE(content.limitUp, limitUp);
        QCOMPARE(content.lastColour, colour);
    }

    void indicesAndForeignStocksShowTheSixPriceRows_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::newRow("index") << "sh000001";
        QTest::newRow("Hong Kong stock") << "rt_hk00700";
        QTest::newRow("A-share stock") << "sh600519";
    }

    void indicesAndForeignStocksShowTheSixPriceRows()
    {
        QFETCH(QString, symbol);
        MarketStoreFixture f;
        Quote q = stock(10.5, 10);
        q.symbol = symbol;
        show(f, symbol, q);
        const OrderBook::Content content = OrderBook::content(f.store);
        // Hong Kong prices take three decimals and the others two; volume and amount are shortened
        // the same way for all three symbols.
        const bool hk = symbol.startsWith(QStringLiteral("rt_hk"));
        const Metrics expected{{"今开", hk ? "10.000" : "10.00"}, {"最高", hk ? "11.000" : "11.00"},
                               {"最低", hk ? "9.000" : "9.00"},   {"昨收", hk ? "10.000" : "10.00"},
                               {"成交量", "1.23万"},             {"成交额", "1.23亿"}};
        QCOMPARE(metricsOf(content), expected);
        QVERIFY(!content.note && !content.referenceLine);
    }

    void spread_data()
    {
        QTest::addColumn<QList<double>>("asks");
        QTest::addColumn<QList<double>>("bids");
        QTest::addColumn<QString>("spread");
        QTest::newRow("one tick") << QList<double>{3500} << QList<double>{3499} << "1.00";
        QTest::newRow("touching") << QList<double>{3500} << QList<double>{3500} << "0.00";
        // A negative spread is not shown: 3499 − 3500 gives "—", while equal prices still give a
        // true 0.00.
        QTest::newRow("crossed") << QList<double>{3499} << QList<double>{3500} << "—";
        QTest::newRow("no bids") << QList<double>{3500} << QList<double>{} << "—";
        QTest::newRow("no asks") << QList<double>{} << QList<double>{3499} << "—";
        QTest::newRow("empty ask level") << QList<double>{0} << QList<double>{3499} << "—";
        // The first entry on each side is taken as the best: 3500 − 3498 = 2.00. Searching for the
        // lowest ask and the highest bid would find 3490 and 3499, a crossed book.
        QTest::newRow("only the best level counts") << QList<double>{3500, 3490} << QList<double>{3498, 3499}
                                                    << "2.00";
    }

    void spread()
    {
        QFETCH(QList<double>, asks);
        QFETCH(QList<double>, bids);
        QFETCH(QString, spread);
        Quote q;
        q.asks = levels(asks, 5);
        q.bids = levels(bids, 5);
        QCOMPARE(OrderBook::spreadText(q, 2), spread);
        QCOMPARE(OrderBook::spreadText(std::nullopt, 2), QStringLiteral("—"));
    }

    void anEmptyVolumeReadsAsMissingOnlyForOverseasFutures_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<double>("volume");
        QTest::addColumn<QString>("shown");
        // Zero volume is shown as "—" for the overseas future but as "0" for the domestic one, so
        // the text depends on the market as well as on the number.
        QTest::newRow("overseas, none") << "hf_CL" << 0.0 << "—";
        QTest::newRow("overseas, traded") << "hf_CL" << 12345.0 << "1.23万";
        QTest::newRow("domestic, none") << "nf_AU2506" << 0.0 << "0";
    }

    void anEmptyVolumeReadsAsMissingOnlyForOverseasFutures()
    {
        QFETCH(QString, symbol);
        QFETCH(double, volume);
        QFETCH(QString, shown);
        MarketStoreFixture f;
        Quote q = quoteAt(symbol, QStringLiteral("2025-03-14 10:00:00"), 600, 590, 610, 580, volume);
        q.interest = 123456789;
        show(f, symbol, q);
        const OrderBook::Content content = OrderBook::content(f.store);
        QCOMPARE(content.volume, shown);
        QCOMPARE(content.interest, QStringLiteral("1.23亿"));
    }

    void aDomesticFutureWithoutItsDailyReference_data()
    {
        QTest::addColumn<ChangeBasis>("basis");
        QTest::addColumn<std::optional<QString>>("note");
        // Whether the note appears depends on the basis: the missing close matters only when
        // changes are measured from it. The quote's own previous value supplies the settlement, so
        // that basis lacks nothing.
        QTest::newRow("close basis") << ChangeBasis::close << std::optional<QString>("暂无昨收数据");
        QTest::newRow("settlement basis") << ChangeBasis::settlement << std::optional<QString>();
    }

    void aDomesticFutureWithoutItsDailyReference()
    {
        QFETCH(ChangeBasis, basis);
        QFETCH(std::optional<QString>, note);
        MarketStoreFixture f;
        f.store.setChangeBasis(basis);
        Quote q = quoteAt(QStringLiteral("nf_RB2510"), QStringLiteral("2025-03-14 10:00:00"), 3500, 3490, 3510, 3480, 0);
        q.previous = 3495;
        q.asks = levels({3501}, 20);
        // A bid with a price and zero volume is a real level: it shows "0" and still takes part in
        // the spread, 3501 − 3500 = 1.00.
        q.bids = levels({3500}, 0);
        show(f, q.symbol, q);
        const OrderBook::Content content = OrderBook::content(f.store);
        const Metrics expected{{"今开", "3490.00"}, {"最高", "3510.00"}, {"最低", "3480.00"},
                               {"昨收", "—"},       {"昨结算", "3495.00"}};
        QCOMPARE(metricsOf(content), expected);
        QCOMPARE(content.note, note);
        QCOMPARE(content.bestAsk, (OrderBook::FutureLevel{"3501.00", "20"}));
        QCOMPARE(content.bestBid, (OrderBook::FutureLevel{"3500.00", "0"}));
        QCOMPARE(content.spread, QStringLiteral("1.00"));
    }

    void aFutureWithoutAQuoteShowsNothingButItsMissingReference()
    {
        MarketStoreFixture f;
        show(f, QStringLiteral("nf_AU2506"), std::nullopt);
        const OrderBook::Content content = OrderBook::content(f.store);
        for (const QString &text : {content.bestAsk.price, content.bestAsk.volume, content.bestBid.price,
                                    content.bestBid.volume, content.spread, content.interest, content.volume})
            QCOMPARE(text, QStringLiteral("—"));
        for (const OrderBook::Metric &metric : content.metrics)
            QCOMPARE(metric.value, QStringLiteral("—"));
        QCOMPARE(content.note, std::optional<QString>("暂无昨收数据"));
    }

    void anOverseasFutureIsComparedWithTheDomesticClose()
    {
        MarketStoreFixture f;
        show(f, QStringLiteral("hf_CL"), quoteAt(QStringLiteral("hf_CL"), QStringLiteral("2025-03-14 10:00:00"), 70));
        const OrderBook::Content content = OrderBook::content(f.store);
        QCOMPARE(content.metrics.last(), (OrderBook::Metric{"国内收盘对比价", "—"}));
        QCOMPARE(content.metrics.size(), 4);
        // This comparison with a filled optional comes first: QCOMPARE leaves the test when it
        // fails, so the dereferences below are reached only with a value present.
        QCOMPARE(content.referenceLine, std::optional<QString>(f.store.referenceLabel()));
        QVERIFY(content.referenceLine->endsWith(QStringLiteral(" 15:00（北京时间）")));
        QCOMPARE(content.note, std::optional(QStringLiteral("暂无") + *content.referenceLine + QStringLiteral("数据")));
    }
};

QTEST_GUILESS_MAIN(TestOrderBook)
#include "tst_orderbook.moc"
