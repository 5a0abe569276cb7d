/*
 * Runs a compact tile with a day-candle chart against fake services, to pin down what makes it
 * load its history again and what a live quote changes between loads. A Tile answers the first
 * history call itself; a test then changes the store or advances the fake clock and lets the event
 * loop settle. Results are read from the recorded history calls and from the plot's accessible
 * name, which carries the candle count and last close. A call must have been recorded before its
 * reply can be resumed.
 */
#include "CandleBuilders.h"
#include "MonitorFixture.h"
#include "QuoteBuilders.h"
#include "stores/monitor/ComparisonChartStore.h"
#include "views/monitor/ui/CompactMiniPlots.h"
#include "views/monitor/ui/CompactMonitorTile.h"
#include "views/theme/TerminalPalette.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <functional>

namespace {

const Instrument moutai{QStringLiteral("sh600519"), QStringLiteral("贵州茅台")};
const Instrument rebar{QStringLiteral("nf_RB2510"), QStringLiteral("螺纹钢2510")};

using StoreChange = std::function<void(MarketStore &)>;

// The two days differ from load to load only in the last close, so 10.5 or 10.6 in the plot's text
// tells which answer is drawn.
ContractHistoryData twoDays(double lastClose)
{
    ContractHistoryData history;
    history.current.append(bar("2024-05-07", 10, 11, 9, 10.2));
    history.current.append(bar("2024-05-08", 10, 11, 9, lastClose));
    return history;
}

// One day-candle tile, shown, its first load answered.
struct Tile : MonitorFixture
{
    // The fixture is the base class, so its context exists before the tile is built and outlives
    // it.
    explicit Tile(const Instrument &instrument) : tile(context, instrument, false)
    {
        f.watch({instrument.symbol});
        tile.resize(160, 160);
        tile.show();
        static_cast<void>(QTest::qWaitForWindowExposed(&tile));
        fake.historyCalls.last().reply->resume(twoDays(10.5));
        FakeMarketServices::settle();
    }

    // One pass of the loop: a second goes by and its wait ends.
    void nextPass()
    {
        // The clock moves before the wait ends, so the loop already sees the new second when it
        // wakes.
        fake.advance(1);
        fake.sleeps.last().reply->resume();
        FakeMarketServices::settle();
    }

    void quote(const QString &stamp, double last)
    {
        const QString symbol = tile.chart().instrument().symbol;
        f.store.setQuotes({{symbol, quoteAt(symbol, stamp, last, last, last, last, 100)}});
    }

    // A widget counts as visible only when its parents are shown too, which is why the constructor
    // shows the tile first.
    bool drawsCandles() const { return tile.candlePlot()->isVisible() && !tile.placeholder()->isVisible(); }

    CompactMonitorTile tile;
};

} // namespace

// A test data column of this function type needs the metatype declaration, and it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(StoreChange)

class TestCompactMonitorTile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void whatStartsTheChartOver_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<StoreChange>("change");
        QTest::addColumn<bool>("startsOver");
        QTest::addColumn<QString>("loaded");
        const StoreChange reconnect = [](MarketStore &s) { s.setConnectionGeneration(1); };
        const StoreChange refresh = [](MarketStore &s) { s.setMonitorRefresh(1); };
        const StoreChange adjust = [](MarketStore &s) {
            s.setStockAdjustmentMode(StockAdjustmentMode::backward);
        };
        QTest::newRow("a new connection") << moutai.symbol << reconnect << true << QStringLiteral("日 Kforward");
        QTest::newRow("the refresh command") << rebar.symbol << refresh << true << QStringLiteral("日 Kforward");
        QTest::newRow("another adjustment") << moutai.symbol << adjust << true << QStringLiteral("日 Kbackward");
        // An empty text goes with the row that loads nothing; the test returns before it would
        // compare it.
        QTest::newRow("an adjustment a future has none of") << rebar.symbol << adjust << false << QString();
    }

    void whatStartsTheChartOver()
    {
        QFETCH(QString, symbol);
        QFETCH(StoreChange, change);
        QFETCH(bool, startsOver);
        QFETCH(QString, loaded);
        Tile t(symbol == moutai.symbol ? moutai : rebar);
        QVERIFY(t.drawsCandles());
        // One call is the baseline, so a second one further down can only come from the store
        // change.
        QCOMPARE(t.fake.historyCalls.size(), 1);
        change(t.f.store);
        FakeMarketServices::settle();
        if (!startsOver) {
            QVERIFY(t.drawsCandles());
            QCOMPARE(t.fake.historyCalls.size(), 1);
            return;
        }
        // Cleared at once, loaded again, drawn again.
        QVERIFY(!t.drawsCandles());
        // The second reply is still held back here, which keeps the cleared state on screen long
        // enough to check.
        QCOMPARE(t.tile.placeholder()->text(), QStringLiteral("—"));
        QCOMPARE(t.fake.historyCalls.size(), 2);
        QCOMPARE(t.fake.historyCalls.last().detail, loaded);
        t.fake.historyCalls.last().reply->resume(twoDays(10.6));
        FakeMarketServices::settle();
        QVERIFY(t.drawsCandles());
        QCOMPARE(t.tile.candlePlot()->accessibleName(), QStringLiteral("最近 2 根日 K，最新收盘价 10.60"));
    }

    void aLiveQuoteMovesTheNewestCandleBetweenLoads()
    {
        Tile t(moutai);
        QCOMPARE(t.tile.candlePlot()->accessibleName(), QStringLiteral("最近 2 根日 K，最新收盘价 10.50"));
        // The quote is stamped with the newest candle's day, so the count stays at 2 while the
        // close goes from 10.50 to 10.80.
        t.quote(QStringLiteral("2024-05-08 10:00:05"), 10.8);
        QCOMPARE(t.tile.candlePlot()->accessibleName(), QStringLiteral("最近 2 根日 K，最新收盘价 10.80"));
        // The passes within 30 s load nothing; the quotes keep coming in.
        for (int second = 1; second < 30; ++second)
            t.nextPass();
        QCOMPARE(t.fake.historyCalls.size(), 1);
        t.quote(QStringLiteral("2024-05-08 10:00:35"), 10.9);
        QCOMPARE(t.tile.candlePlot()->accessibleName(), QStringLiteral("最近 2 根日 K，最新收盘价 10.90"));
        // The loop above made 29 passes, seconds 1 to 29; this thirtieth one reaches 30 s and
        // brings the second load.
        t.nextPass();
        QCOMPARE(t.fake.historyCalls.size(), 2);
    }
};

QTEST_MAIN(TestCompactMonitorTile)
#include "tst_compactmonitortile.moc"
