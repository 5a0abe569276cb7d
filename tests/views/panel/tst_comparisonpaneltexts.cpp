/*
 * Checks the functions that turn store state into what a comparison panel prints or draws: quote
 * header, related chips, footer texts, the volume pane rule and the choice between placeholder and
 * candles. Tests that need a store build their own fake services and fixture, put quotes, links or
 * failed symbols into it, and compare the returned values; the others pass plain values straight
 * in. Nothing here creates a widget. The last test also drives a chart store through one load that
 * it answers by hand.
 */
#include "../../stores/market/FakeMarketServices.h"
#include "../../stores/market/MarketStoreFixture.h"
#include "CandleBuilders.h"
#include "IntradayBuilders.h"
#include "QuoteBuilders.h"
#include "market/theme/Palette.h"
#include "stores/monitor/ComparisonChartStore.h"
#include "views/panel/ComparisonChartArea.h"
#include "views/panel/ComparisonPanelTexts.h"

#include <QtTest>

namespace {

// The symbol keeps its lower-case market prefix; the texts below expect it shown as SH600519.
const Instrument moutai{QStringLiteral("sh600519"), QStringLiteral("贵州茅台")};

// Builds a quote whose percentage change follows from last and previous: 110 against 100 reads
// +10.00%, 9 against 10 reads -10.00%.
Quote priced(const QString &symbol, const QString &name, double last, double previous)
{
    Quote quote = quoteAt(symbol, QStringLiteral("2024-05-08 10:00:00"), last);
    quote.name = name;
    quote.previous = previous;
    return quote;
}

} // namespace

class TestComparisonPanelTexts : public QObject
{
    Q_OBJECT

private slots:
    // The shown code comes from the symbol. sh600519 is upper-cased whole, hf_CL and nf_RB2510
    // lose everything up to the underscore, and gb_nxtq loses its prefix, is upper-cased and gets
    // the source name added. The tooltip joins name, code and source; in the Yahoo row the code
    // already ends with the source, so it appears once.
    void withoutAQuoteTheHeaderFallsBackToTheStoredName_data()
    {
        QTest::addColumn<Instrument>("instrument");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("stock") << moutai << "SH600519" << "贵州茅台 · SH600519 · Orvel财经";
        QTest::newRow("overseas future") << Instrument{"hf_CL", "纽约原油"} << "CL" << "纽约原油 · CL · Orvel财经";
        QTest::newRow("domestic future") << Instrument{"nf_RB2510", "螺纹钢2510"} << "RB2510"
                                         << "螺纹钢2510 · RB2510 · Orvel财经";
        QTest::newRow("yahoo index") << Instrument{"gb_nxtq", "纳斯达克50"} << "NXTQ · Yahoo Finance"
                                     << "纳斯达克50 · NXTQ · Yahoo Finance";
    }

    void withoutAQuoteTheHeaderFallsBackToTheStoredName()
    {
        QFETCH(Instrument, instrument);
        QFETCH(QString, code);
        QFETCH(QString, toolTip);
        // The fixture is built from the services of the fake, so the fake is declared first and
        // outlives it.
        FakeMarketServices fake;
        MarketStoreFixture f(fake.services());
        const auto header = ComparisonPanelTexts::quoteHeader(f.store, instrument);
        QCOMPARE(header.name, instrument.name);
        QCOMPARE(header.code, code);
        QCOMPARE(header.nameToolTip, toolTip);
        QCOMPARE(header.change, QStringLiteral("—"));
        QCOMPARE(header.changeColour, Palette::muted());
        // A missing price is an empty optional, not 0, so the view can tell no price from a price
        // of zero.
        QCOMPARE(header.last, std::nullopt);
        QVERIFY(!header.limitUp);
        // Whatever the market, without a quote the change is measured against the last close.
        QCOMPARE(header.basisToolTip, QStringLiteral("较昨收"));
    }

    void theHeaderShowsTheQuoteAndNeverALimitUpForAFailedSymbol()
    {
        FakeMarketServices fake;
        MarketStoreFixture f(fake.services());
        // The quote's name differs from the stored one on purpose: the checks below can then tell
        // which of the two each text uses.
        Quote quote = priced(moutai.symbol, QStringLiteral("茅台新名"), 110, 100);
        // The last price of 110 sits exactly on the 110 limit, so reaching the limit is enough to
        // set limitUp.
        quote.priceLimits = PriceLimits{110, 90};
        f.store.setQuotes({{moutai.symbol, quote}});
        auto header = ComparisonPanelTexts::quoteHeader(f.store, moutai);
        QCOMPARE(header.name, QStringLiteral("茅台新名"));
        QCOMPARE(header.change, QStringLiteral("+10.00%"));
        QCOMPARE(header.changeColour, Palette::red());
        QCOMPARE(header.last, std::optional(110.0));
        QVERIFY(header.limitUp);
        // The tooltip keeps the stored name.
        QCOMPARE(header.nameToolTip, QStringLiteral("贵州茅台 · SH600519 · Orvel财经"));

        // The quote stays in the store, still at its limit. Only the failed mark is new, so it
        // alone must clear the flag.
        f.store.setFailedSymbols({moutai.symbol});
        QVERIFY(!ComparisonPanelTexts::quoteHeader(f.store, moutai).limitUp);
    }

    // The first argument of addRelated is the instrument that becomes a chip, the second the one
    // whose panel shows it. Chips come back in the order in which the links were added.
    void relatedChipsFollowTheLinksInOrder()
    {
        FakeMarketServices fake;
        MarketStoreFixture f(fake.services());
        const Instrument rebar{QStringLiteral("nf_RB2510"), QStringLiteral("螺纹钢2510")};
        const Instrument ping{QStringLiteral("sz000001"), QStringLiteral("平安银行")};
        // Without links the list is empty.
        QCOMPARE(ComparisonPanelTexts::relatedChips(f.store, moutai).size(), 0);
        f.store.addRelated(ping, moutai);
        f.store.addRelated(rebar, moutai);
        // Only the first chip gets a quote, so a single call covers both the coloured change and
        // the dash.
        f.store.setQuotes({{ping.symbol, priced(ping.symbol, ping.name, 9, 10)}});
        const auto chips = ComparisonPanelTexts::relatedChips(f.store, moutai);
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chips[0].instrument.symbol, ping.symbol);
        QCOMPARE(chips[0].change, QStringLiteral("-10.00%"));
        QCOMPARE(chips[0].changeColour, Palette::green());
        QCOMPARE(chips[0].toolTip, QStringLiteral("查看关联标的：平安银行"));
        // No quote: a muted dash.
        QCOMPARE(chips[1].change, QStringLiteral("—"));
        QCOMPARE(chips[1].changeColour, Palette::muted());
    }

    // The adjustment suffix belongs to stock candles alone: the intraday row of the same stock,
    // the future and the index go without it. The period is ignored in intraday mode, which is why
    // Period::day there still gives the intraday label.
    void theFooterNamesTheModeAndTheNewestData_data()
    {
        QTest::addColumn<Instrument>("instrument");
        QTest::addColumn<bool>("intraday");
        QTest::addColumn<Period>("period");
        QTest::addColumn<QString>("label");
        QTest::newRow("stock day") << moutai << false << Period::day << "日 K · 前复权";
        QTest::newRow("stock intraday") << moutai << true << Period::day << "分时";
        QTest::newRow("future five") << Instrument{"nf_RB2510", "螺纹钢"} << false << Period::five << "5 分";
        QTest::newRow("index week") << Instrument{"sh000001", "上证指数"} << false << Period::week << "周 K";
    }

    void theFooterNamesTheModeAndTheNewestData()
    {
        QFETCH(Instrument, instrument);
        QFETCH(bool, intraday);
        QFETCH(Period, period);
        QFETCH(QString, label);
        // The adjustment mode is forward for each row, so a missing suffix must come from the
        // instrument or from intraday mode.
        QCOMPARE(ComparisonPanelTexts::modeLabel(intraday, period, instrument, StockAdjustmentMode::forward), label);
    }

    void theFooterToolTipAndTime()
    {
        using namespace ComparisonPanelTexts;
        // Two bars and two minutes, so that taking the first entry instead of the newest would
        // fail.
        const QList<Candle> candles{bar("2024-05-06", 1, 1, 1, 1), bar("2024-05-07", 1, 1, 1, 1)};
        const auto series = dayOf("2024-05-08", {minuteAt("09:30", 1), minuteAt("09:31", 1)});
        QCOMPARE(footerToolTip(false, series, candles), QStringLiteral("图表最新数据：2024-05-07"));
        QCOMPARE(footerToolTip(true, series, candles), QStringLiteral("图表最新数据：09:31"));
        // Each mode reads its own data. Intraday without a series gives a dash even though candles
        // are there, and candle mode without candles gives a dash even though a series is there.
        QCOMPARE(footerToolTip(true, std::nullopt, candles), QStringLiteral("图表最新数据：—"));
        QCOMPARE(footerToolTip(false, series, {}), QStringLiteral("图表最新数据：—"));
        // The quote's time is passed on unchanged, seconds included; a waiting text stands in when
        // there is no quote.
        QCOMPARE(quoteTime(std::nullopt), QStringLiteral("等待行情"));
        QCOMPARE(quoteTime(quoteAt("sh600519", "2024-05-08 10:00:03", 1)), QStringLiteral("2024-05-08 10:00:03"));
    }

    // The pane goes only when both conditions hold: an overseas future and no volume. A domestic
    // future or a stock keeps it at zero volume.
    void onlyOverseasFuturesWithoutVolumeLoseTheVolumePane_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<double>("volume");
        QTest::addColumn<bool>("shown");
        QTest::newRow("overseas, no volume") << "hf_CL" << 0.0 << false;
        QTest::newRow("overseas, volume") << "hf_CL" << 5.0 << true;
        QTest::newRow("domestic, no volume") << "nf_RB2510" << 0.0 << true;
        QTest::newRow("stock, no volume") << "sh600519" << 0.0 << true;
    }

    void onlyOverseasFuturesWithoutVolumeLoseTheVolumePane()
    {
        QFETCH(QString, symbol);
        QFETCH(double, volume);
        QFETCH(bool, shown);
        // The first bar has volume 0 in each row, so in the second row the 5 on the last bar alone
        // must keep the pane.
        const QList<Candle> candles{bar("2024-05-06", 1, 1, 1, 1, 0), bar("2024-05-07", 1, 1, 1, 1, volume)};
        QCOMPARE(ComparisonChartArea::showsVolume(Instrument{symbol, symbol}, candles), shown);
    }

    void theChartAreaShowsWhatTheChartStoreHolds()
    {
        using ComparisonChartArea::Kind;
        FakeMarketServices fake;
        MarketStoreFixture f(fake.services());
        // The empty preference means day candles, as the linked period checked further down shows.
        ComparisonChartStore chart(moutai, {}, fake.services());
        QCOMPARE(ComparisonChartArea::kind(chart), Kind::placeholder);
        chart.setIntradayMode(true);
        QCOMPARE(ComparisonChartArea::kind(chart), Kind::placeholder);

        chart.setIntradayMode(false);
        // The load suspends until the test answers it, so its task is held in a local meanwhile.
        auto load = chart.load(std::nullopt);
        ContractHistoryData history;
        history.current = {bar("2024-05-07", 1, 2, 0.5, 1.5, 10)};
        // Resuming the reply hands over the history; settle then lets the waiting load run on and
        // store the candles before they are checked.
        fake.historyCalls.last().reply->resume(history);
        FakeMarketServices::settle();
        QCOMPARE(ComparisonChartArea::kind(chart), Kind::candles);
        const auto inputs = ComparisonChartArea::candleInputs(f.store, chart, 120);
        QCOMPARE(inputs.candles, chart.candles());
        QCOMPARE(inputs.defaultCount, 120);
        QVERIFY(inputs.compact);
        // No viewport is linked here, yet symbol and period are filled in from the chart store.
        QCOMPARE(inputs.linkedViewport, nullptr);
        QCOMPARE(inputs.linkedSymbol, std::optional(moutai.symbol));
        QCOMPARE(inputs.linkedPeriod, std::optional(Period::day));
        // Intraday mode never shows the candles.
        chart.setIntradayMode(true);
        QCOMPARE(ComparisonChartArea::kind(chart), Kind::placeholder);
        // Both numbers are part of the key, so a change in either gives a different one.
        QCOMPARE(ComparisonChartArea::candleChartKey(2, 480), QStringLiteral("2:480"));
    }
};

// A guiless main is enough because no widgets are made. The moc include below it is needed since
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestComparisonPanelTexts)
#include "tst_comparisonpaneltexts.moc"
