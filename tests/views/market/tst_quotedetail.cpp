/*
 * Checks the values the quote detail page derives from a market store: the chart caption, the
 * choice between intraday chart, candles and placeholder, the chart inputs, the header and the
 * order book button. Tests that need a store build a new one, set the data that matters and call a
 * QuoteDetail function on it. The button texts and the minute-period check take an optional
 * instrument instead. Series and candles can both be in the store, and the intraday switch decides
 * which is used.
 */
#include "../../stores/market/MarketStoreFixture.h"
#include "CandleBuilders.h"
#include "IntradayBuilders.h"
#include "QuoteBuilders.h"
#include "views/market/QuoteDetail.h"

#include <QTest>

using QuoteDetail::ChartKind;

class TestQuoteDetail : public QObject
{
    Q_OBJECT

private slots:
    void intradayCaption_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<std::optional<IntradaySeries>>("series");
        QTest::addColumn<QString>("caption");
        // The last minute has no volume but an earlier one has 100, so the caption still names the
        // unit: one minute with volume is enough. In `silent` no volume is passed and the unit
        // part is left out.
        const IntradaySeries traded = dayOf(QStringLiteral("2025-03-14"),
                                            {minuteAt("09:31", 10, 10, 100), minuteAt("14:35", 10.2, 10.1, 0)});
        const IntradaySeries silent = dayOf(QStringLiteral("2025-03-14"), {minuteAt("21:01", 70)});
        QTest::newRow("stock") << "sh600519" << std::optional(traded) << "分时 · 2025-03-14 · 最近 14:35 · 成交量：股";
        QTest::newRow("future") << "nf_AU2506" << std::optional(traded) << "分时 · 2025-03-14 · 最近 14:35 · 成交量：手";
        QTest::newRow("no volume") << "hf_CL" << std::optional(silent) << "分时 · 2025-03-14 · 最近 21:01";
        // An empty day still has its date, so only the time is "—"; without a series both are.
        QTest::newRow("no points") << "sh600519" << std::optional(dayOf(QStringLiteral("2025-03-14"), {}))
                                   << "分时 · 2025-03-14 · 最近 —";
        QTest::newRow("no series") << "sh600519" << std::optional<IntradaySeries>() << "分时 · — · 最近 —";
    }

    void intradayCaption()
    {
        QFETCH(QString, symbol);
        QFETCH(std::optional<IntradaySeries>, series);
        QFETCH(QString, caption);
        MarketStoreFixture f;
        f.watch({symbol});
        f.store.setSelected(symbol);
        f.store.setShowIntraday(true);
        f.store.setIntraday(series);
        // A candle of another day, 2025-03-13, is in the store too. Its date must not turn up in
        // the caption, not even when the series is missing.
        f.store.setCandles({bar("2025-03-13", 1, 2, 1, 2, 5)});
        QCOMPARE(QuoteDetail::chartCaption(f.store), caption);
    }

    void candleCaption_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<double>("volume");
        QTest::addColumn<bool>("volumeSwitch");
        QTest::addColumn<bool>("volumePane");
        QTest::addColumn<QString>("caption");
        QTest::newRow("stock") << "sh600519" << 5.0 << true << true << "日 K · 前复权 · 成交量：股 · 最近 2025-03-14";
        QTest::newRow("Hong Kong stock") << "rt_hk00700" << 5.0 << true << true
                                         << "日 K · 前复权 · 成交量：股 · 最近 2025-03-14";
        // The adjustment mode is named for the two stocks only; index, ETF and futures rows go
        // straight from the period to the volume.
        QTest::newRow("index") << "sh000300" << 5.0 << true << true << "日 K · 成交量：股 · 最近 2025-03-14";
        QTest::newRow("ETF") << "sh510300" << 5.0 << true << true << "日 K · 成交量：股 · 最近 2025-03-14";
        QTest::newRow("future") << "nf_AU2506" << 5.0 << true << true << "日 K · 成交量：手 · 最近 2025-03-14";
        QTest::newRow("overseas future without volume") << "hf_CL" << 0.0 << true << false
                                                        << "日 K · 成交量未提供 · 最近 2025-03-14";
        QTest::newRow("overseas future with volume") << "hf_CL" << 5.0 << true << true
                                                     << "日 K · 成交量：手 · 最近 2025-03-14";
        // The switch changes the caption only: the pane expectation stays true because volume was
        // reported. With the switch off, 已隐藏 also wins over 未提供, as the next row shows.
        QTest::newRow("volume switched off") << "sh600519" << 5.0 << false << true
                                             << "日 K · 前复权 · 成交量已隐藏 · 最近 2025-03-14";
        QTest::newRow("switched off, none reported") << "hf_CL" << 0.0 << false << false
                                                     << "日 K · 成交量已隐藏 · 最近 2025-03-14";
    }

    void candleCaption()
    {
        QFETCH(QString, symbol);
        QFETCH(double, volume);
        QFETCH(bool, volumeSwitch);
        QFETCH(bool, volumePane);
        QFETCH(QString, caption);
        MarketStoreFixture f;
        f.watch({symbol});
        f.store.setSelected(symbol);
        // Only the last bar's volume varies and the earlier one is 0, so with 5 a single bar with
        // volume must be enough for the pane, and with 0 no bar has any.
        f.store.setCandles({bar("2025-03-13", 1, 2, 1, 2, 0), bar("2025-03-14", 2, 3, 2, 3, volume)});
        // The settings are copied, changed and written back whole, so the other indicators keep
        // their values.
        IndicatorSettings settings = f.store.indicatorSettings();
        settings.volume = volumeSwitch;
        f.store.setIndicators(settings);
        QCOMPARE(QuoteDetail::chartCaption(f.store), caption);
        QCOMPARE(QuoteDetail::showChartVolume(f.store), volumePane);
        QCOMPARE(QuoteDetail::candleInputs(f.store).showVolume, volumePane);
    }

    void candleCaptionFollowsPeriodAndAdjustment()
    {
        MarketStoreFixture f;
        f.watch({QStringLiteral("sh600519")});
        f.store.setPeriod(Period::fifteen);
        f.store.setStockAdjustmentMode(StockAdjustmentMode::none);
        // No candles are set, so the date reads "—" while the volume unit is still named.
        QCOMPARE(QuoteDetail::chartCaption(f.store), QStringLiteral("15 分 · 不复权 · 成交量：股 · 最近 —"));
    }

    void chartChoice_data()
    {
        QTest::addColumn<bool>("intradayMode");
        QTest::addColumn<bool>("series");
        QTest::addColumn<bool>("candles");
        QTest::addColumn<ChartKind>("kind");
        QTest::newRow("intraday, series arrived") << true << true << false << ChartKind::intraday;
        // Candles are loaded, but the intraday mode does not fall back on them: the mode picks the
        // data first, and missing data gives the placeholder. The last row is the reverse, with a
        // series and no candles.
        QTest::newRow("intraday before its series, candles loaded") << true << false << true << ChartKind::placeholder;
        QTest::newRow("candles") << false << true << true << ChartKind::candles;
        QTest::newRow("no candles yet") << false << true << false << ChartKind::placeholder;
    }

    void chartChoice()
    {
        QFETCH(bool, intradayMode);
        QFETCH(bool, series);
        QFETCH(bool, candles);
        QFETCH(ChartKind, kind);
        MarketStoreFixture f;
        f.watch({QStringLiteral("sh600519")});
        f.store.setShowIntraday(intradayMode);
        if (series)
            f.store.setIntraday(dayOf(QStringLiteral("2025-03-14"), {minuteAt("09:31", 10)}));
        if (candles)
            f.store.setCandles({bar("2025-03-14", 1, 2, 1, 2)});
        QCOMPARE(QuoteDetail::chartKind(f.store), kind);
    }

    void anIntradaySeriesWithoutAnInstrumentShowsThePlaceholder()
    {
        MarketStoreFixture f;
        f.store.setShowIntraday(true);
        // A series is present and the mode asks for it, so the missing instrument is the only
        // thing left that can force the placeholder.
        f.store.setIntraday(dayOf(QStringLiteral("2025-03-14"), {minuteAt("09:31", 10)}));
        QCOMPARE(QuoteDetail::chartKind(f.store), ChartKind::placeholder);
    }

    void orderBookToggle_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("stock, shown") << "sh600519" << true << "收起盘口" << "收起五档盘口";
        QTest::newRow("stock, hidden") << "sh600519" << false << "展开盘口" << "展开五档盘口";
        QTest::newRow("future") << "nf_AU2506" << false << "展开盘口" << "展开合约盘口";
        // The button says 数据 for indices and foreign stocks and 盘口 for the rest, while the tooltip
        // carries the book's full title. Without an instrument the texts are those of the
        // five-level book.
        QTest::newRow("index") << "sh000001" << true << "收起数据" << "收起指数数据";
        QTest::newRow("Hong Kong stock") << "rt_hk00700" << false << "展开数据" << "展开海外股票数据";
        QTest::newRow("US stock") << "gb_aapl" << true << "收起数据" << "收起海外股票数据";
        QTest::newRow("no instrument") << "" << true << "收起盘口" << "收起五档盘口";
    }

    void orderBookToggle()
    {
        QFETCH(QString, symbol);
        QFETCH(bool, shown);
        QFETCH(QString, title);
        QFETCH(QString, toolTip);
        // An empty symbol in the table stands for no instrument and becomes an empty optional, not
        // an instrument with an empty symbol.
        const std::optional<Instrument> instrument =
            symbol.isEmpty() ? std::nullopt : std::optional(Instrument{symbol, symbol});
        QCOMPARE(QuoteDetail::orderBookToggleTitle(shown, instrument), title);
        QCOMPARE(QuoteDetail::orderBookToggleToolTip(shown, instrument), toolTip);
    }

    void onlyHongKongStocksLackMinutePeriods()
    {
        QVERIFY(!QuoteDetail::supportsMinutes(Instrument{QStringLiteral("rt_hk00700"), {}}));
        for (const char *symbol : {"sh600519", "sh000001", "nf_AU2506", "gb_aapl"})
            QVERIFY2(QuoteDetail::supportsMinutes(Instrument{QString::fromLatin1(symbol), {}}), symbol);
        QVERIFY(QuoteDetail::supportsMinutes(std::nullopt));
    }

    void headerPrefersTheQuotesNameAndShowsAFailedRefresh()
    {
        MarketStoreFixture f;
        f.watch({QStringLiteral("sh600519")});
        Quote q = quoteAt(QStringLiteral("sh600519"), QStringLiteral("2025-03-14 14:35:00"), 11, 10, 11, 9, 1);
        // The header hands the name on as it is, markup included, neither stripping nor escaping
        // it; a view that draws it has to show it as plain text.
        q.name = QStringLiteral("<b>x</b>");
        q.previous = 10;
        f.store.setQuotes({{q.symbol, q}});
        QuoteDetail::Header header = QuoteDetail::header(f.store);
        QCOMPARE(header.name, QStringLiteral("<b>x</b>"));
        QCOMPARE(header.category, QStringLiteral("证券行情"));
        QCOMPARE(header.code, QStringLiteral("SH600519"));
        // (11 − 10) / 10 = +10.00%, measured from the previous close set above.
        QCOMPARE(header.change, QStringLiteral("+10.00%"));
        QCOMPARE(header.reference, QStringLiteral("较昨收"));
        QCOMPARE(header.stamp, QStringLiteral("2025-03-14 14:35:00"));
        QVERIFY(!header.failed);

        // A failed symbol's quote is gone; the header falls back to the instrument.
        f.store.setQuotes({});
        // Clearing the quotes and marking the symbol failed are separate steps: the empty table
        // leads to the fallback texts, the failed set to the flag.
        f.store.setFailedSymbols({q.symbol});
        header = QuoteDetail::header(f.store);
        QCOMPARE(header.name, QStringLiteral("sh600519"));
        QCOMPARE(header.change, QStringLiteral("—"));
        // A missing price is an empty optional, not 0, so it cannot be mistaken for a quote of
        // zero.
        QCOMPARE(header.last, std::nullopt);
        QCOMPARE(header.stamp, QStringLiteral("等待行情"));
        QVERIFY(header.failed);
    }

    void chartInputsCarryDecimalsAndLimitsOnTheChartsScale_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("adjusted");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("lower");
        QTest::newRow("an ETF") << "sh510300" << false << 3 << 4.84 << 3.96;
        QTest::newRow("a Hong Kong stock") << "rt_hk00700" << false << 3 << 4.84 << 3.96;
        // The candles of the adjusted stock are on half the raw scale, so the limits have to be
        // halved with them: 4.84 / 2 = 2.42 and 3.96 / 2 = 1.98. Left raw, they would lie far
        // above the candles.
        QTest::newRow("an A-share, adjusted") << "sh600519" << true << 2 << 2.42 << 1.98;
    }

    void chartInputsCarryDecimalsAndLimitsOnTheChartsScale()
    {
        QFETCH(QString, symbol);
        QFETCH(bool, adjusted);
        QFETCH(int, decimals);
        QFETCH(double, upper);
        QFETCH(double, lower);
        MarketStoreFixture f;
        f.watch({symbol});
        f.store.setSelected(symbol);
        Quote q = quoteAt(symbol, "2025-03-14 14:35:00", 4.5);
        q.previous = 4.4;
        q.priceLimits = PriceLimits{4.84, 3.96};
        f.store.setQuotes({{symbol, q}});
        ContractHistoryData history;
        history.current = {bar("2025-03-13", 4.4, 4.4, 4.4, 4.4, 1)};
        if (adjusted)
            history.adjustment = StockAdjustment{{{"2020-01-01", 2, 0}}};
        f.showHistory(history);
        f.updateLiveChart();

        const CandleChartInputs candles = QuoteDetail::candleInputs(f.store);
        QCOMPARE(candles.priceDecimals, decimals);
        QCOMPARE(candles.priceLimits, (std::optional<PriceLimits>(PriceLimits{upper, lower})));
        // The minutes are drawn in raw prices: their limits are the quote's own.
        const IntradayChartInputs minutes = QuoteDetail::intradayInputs(f.store);
        QCOMPARE(minutes.priceLimits, (std::optional<PriceLimits>(PriceLimits{4.84, 3.96})));
        // The reference stays at the raw 4.4 even in the adjusted row, where the candle limits are
        // halved.
        QCOMPARE(minutes.reference, std::optional<double>(4.4));
    }

    void theMinutesReferenceFollowsTheStoresBasis_data()
    {
        QTest::addColumn<ChangeBasis>("basis");
        QTest::addColumn<double>("reference");
        QTest::newRow("previous close") << ChangeBasis::close << 498.0;
        QTest::newRow("previous settlement") << ChangeBasis::settlement << 500.0;
    }

    void theMinutesReferenceFollowsTheStoresBasis()
    {
        QFETCH(ChangeBasis, basis);
        QFETCH(double, reference);
        MarketStoreFixture f;
        f.watch({"nf_AU0"});
        f.store.setSelected("nf_AU0");
        Quote q = quoteAt("nf_AU0", "2025-03-14 14:35:00", 510);
        q.previous = 500;
        f.store.setQuotes({{q.symbol, q}});
        // The reference carries the session worked out from this quote, with 498 as previous close
        // and 500 as previous settlement. The two numbers have to differ, or the test could not
        // tell the bases apart.
        f.setChangeReferences({{q.symbol, ChangeReference{ChangeReference::sessionFor(q), 498, 500}}});
        f.store.setChangeBasis(basis);
        QCOMPARE(QuoteDetail::intradayInputs(f.store).reference, std::optional<double>(reference));
    }

    void headerWithoutAnInstrument()
    {
        MarketStoreFixture f;
        // Nothing is watched or selected here, so name and category are fixed texts, the code is
        // empty and prices still get two decimals.
        const QuoteDetail::Header header = QuoteDetail::header(f.store);
        QCOMPARE(header.name, QStringLiteral("选择品种"));
        QCOMPARE(header.category, QStringLiteral("行情"));
        QCOMPARE(header.code, QString());
        QCOMPARE(header.priceDecimals, 2);
    }
};

QTEST_GUILESS_MAIN(TestQuoteDetail)
#include "tst_quotedetail.moc"
