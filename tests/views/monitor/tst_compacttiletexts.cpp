/*
 * Checks the texts, colours and tooltips of a small monitor tile, which are worked out from an
 * instrument, an optional quote and optional error texts. The three instruments take different
 * paths: a mainland stock, a future and a US stock. Two of the tests are table-driven, with a
 * `_data` slot filling the rows that the slot of the same name fetches one at a time.
 */
#include "../../stores/market/MarketStoreFixture.h"
#include "QuoteBuilders.h"
#include "market/theme/Palette.h"
#include "views/monitor/CompactTileTexts.h"

#include <QTest>

namespace {

const Instrument moutai{QStringLiteral("sh600519"), QStringLiteral("贵州茅台")};
const Instrument rebar{QStringLiteral("nf_RB2510"), QStringLiteral("螺纹钢2510")};
const Instrument apple{QStringLiteral("gb_aapl"), QStringLiteral("苹果")};

using OptionalText = std::optional<QString>;

// Apple's regular close, 16:00 in New York on 7 May, in Beijing time.
Quote appleAtClose(const QString &extendedStamp, USExtendedSession session = USExtendedSession::pre)
{
    // New York is 12 hours behind Beijing in May, so this stamp means 16:00 on 7 May there. The
    // extended stamp passed in is New York time, and the two can be ordered only after conversion.
    Quote quote = quoteAt(apple.symbol, QStringLiteral("2024-05-08 04:00:00"), 182.4);
    quote.extended = USExtendedQuote{session, 184.68, 1.25, 182.4, extendedStamp};
    return quote;
}

} // namespace

class TestCompactTileTexts : public QObject
{
    Q_OBJECT

private slots:
    // The adjustment mode belongs in the key only for a stock's candles. In the other rows the
    // last field is empty, so a changed mode leaves their key, and with it their loop, alone.
    void theLoopKeyNamesWhatRestartsIt_data()
    {
        QTest::addColumn<bool>("intraday");
        QTest::addColumn<Instrument>("instrument");
        QTest::addColumn<QString>("key");
        QTest::newRow("a stock's candles") << false << moutai << "false:3:1:forward";
        QTest::newRow("a stock's intraday") << true << moutai << "true:3:1:";
        QTest::newRow("a future's candles") << false << rebar << "false:3:1:";
    }

    void theLoopKeyNamesWhatRestartsIt()
    {
        QFETCH(bool, intraday);
        QFETCH(Instrument, instrument);
        QFETCH(QString, key);
        // The mode is forward in each row, so an empty last field shows that it was left out on
        // purpose and not that none was given.
        QCOMPARE(CompactTileTexts::taskKey(intraday, 3, 1, instrument, StockAdjustmentMode::forward), key);
    }

    // The rows fix which text wins: the chart's own error comes before the store's. The general
    // reconnect text is used when only the symbol is marked as failed.
    void theStatusMarkShowsAnyFailure_data()
    {
        QTest::addColumn<OptionalText>("chartError");
        QTest::addColumn<bool>("symbolFailed");
        QTest::addColumn<OptionalText>("storeError");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("toolTip");
        const OptionalText none;
        const OptionalText chart = QStringLiteral("图表更新失败，自动重试：请求超时。");
        const OptionalText store = QStringLiteral("部分品种报价失败");
        QTest::newRow("all well") << none << false << none << false << "";
        QTest::newRow("the chart failed") << chart << false << none << true << *chart;
        QTest::newRow("the chart's text first") << chart << true << store << true << *chart;
        QTest::newRow("the store failed") << none << false << store << true << *store;
        QTest::newRow("only the symbol failed") << none << true << none << true << "报价更新失败，自动重连";
    }

    void theStatusMarkShowsAnyFailure()
    {
        QFETCH(OptionalText, chartError);
        QFETCH(bool, symbolFailed);
        QFETCH(OptionalText, storeError);
        QFETCH(bool, visible);
        QFETCH(QString, toolTip);
        QCOMPARE(CompactTileTexts::statusMark(chartError, symbolFailed, storeError),
                 (CompactTileTexts::StatusMark{visible, toolTip}));
        // The placeholder depends on the chart error alone. With only a store or symbol failure it
        // stays a dash.
        QCOMPARE(CompactTileTexts::chartPlaceholder(chartError), chartError ? QStringLiteral("重连中") : QStringLiteral("—"));
    }

    void aTileWithoutQuoteShowsItsOwnNameAndDashes()
    {
        MarketStoreFixture f;
        QCOMPARE(CompactTileTexts::name(moutai, std::nullopt), moutai.name);
        // With no quote the value is an empty optional and not zero, so a missing price cannot be
        // taken for a real one.
        const auto empty = CompactTileTexts::quoteTexts(f.store, moutai, std::nullopt);
        QCOMPARE(empty.changeText, QStringLiteral("—"));
        QCOMPARE(empty.priceText, QStringLiteral("—"));
        QCOMPARE(empty.value, std::nullopt);

        Quote quote = quoteAt(moutai.symbol, QStringLiteral("2024-05-08 10:00:00"), 1650.5);
        quote.name = QStringLiteral("茅台");
        quote.previous = 1500.5;
        // The name in the quote takes precedence over the instrument's own.
        QCOMPARE(CompactTileTexts::name(moutai, quote), QStringLiteral("茅台"));
        const auto texts = CompactTileTexts::quoteTexts(f.store, moutai, quote);
        QCOMPARE(texts.changeText, QStringLiteral("+10.00%"));
        QCOMPARE(texts.priceText, QStringLiteral("1650.50"));
        QCOMPARE(texts.value, std::optional(1650.5));
        // The change is (1650.5 - 1500.5) / 1500.5, about 9.99667 %. The text rounds it to
        // +10.00%, while this field keeps the unrounded number.
        QVERIFY(texts.change && std::abs(*texts.change - 9.99667) < 1e-4);
    }

    void aNewerExtendedQuoteOfAUSStockGetsItsLine()
    {
        // 08:30 in New York is 20:30 in Beijing, well after the regular quote at 04:00, so the
        // line is shown.
        const Quote quote = appleAtClose(QStringLiteral("2024-05-08 08:30:00"));
        const auto tile = CompactTileTexts::extendedLine(apple, quote, true);
        QVERIFY(tile);
        QCOMPARE(tile->text, QStringLiteral("盘前 +1.25%"));
        QCOMPARE(tile->colour, Palette::red());
        QCOMPARE(tile->toolTip, QStringLiteral("盘前涨跌幅 · 较最近正常收盘 · Orvel报价 · 美东 2024-05-08 08:30:00"));
        // The last argument changes the tooltip: false drops the comparison base and the source,
        // and keeps the session and the time.
        QCOMPARE(CompactTileTexts::extendedLine(apple, quote, false)->toolTip,
                 QStringLiteral("盘前涨跌幅 · 美东 2024-05-08 08:30:00"));
        // 18:30 on 7 May in New York is 06:30 on 8 May in Beijing, so this quote is newer than the
        // regular one. Comparing the two stamps as they are written would wrongly call it older.
        Quote falling = appleAtClose(QStringLiteral("2024-05-07 18:30:00"), USExtendedSession::post);
        // Only the change is altered and the extended price stays above the close, so text and
        // colour must come from this field and not be computed again from the prices.
        falling.extended->change = -0.5;
        QCOMPARE(CompactTileTexts::extendedLine(apple, falling, false)->text, QStringLiteral("盘后 -0.50%"));
        QCOMPARE(CompactTileTexts::extendedLine(apple, falling, false)->colour, Palette::green());

        // Older than the regular quote, no quote, no extended quote, not a US stock: no line.
        QCOMPARE(CompactTileTexts::extendedLine(apple, appleAtClose(QStringLiteral("2024-05-07 08:30:00")), true),
                 std::nullopt);
        QCOMPARE(CompactTileTexts::extendedLine(apple, std::nullopt, true), std::nullopt);
        QCOMPARE(CompactTileTexts::extendedLine(apple, quoteAt(apple.symbol, quote.stamp, 182.4), true), std::nullopt);
        // The quote is the one accepted above, so here the instrument alone rules the line out.
        QCOMPARE(CompactTileTexts::extendedLine(moutai, quote, true), std::nullopt);
    }
};

// Unlike pure text checks, the store fixture is used here, so the tests run with an application
// object.
QTEST_MAIN(TestCompactTileTexts)
#include "tst_compacttiletexts.moc"
