#include "../../../stores/market/MarketStoreFixture.h"
#include "views/app/ui/MarketMenuBarScene.h"
#include "views/theme/LiteralText.h"
#include "views/updates/AppUpdates.h"

#include <QApplication>
#include <QTest>

class TestMarketMenuBarScene : public QObject
{
    Q_OBJECT

private slots:
    void theItemIsPresentExactlyWhileTheSettingIsOn()
    {
        MarketStoreFixture f;
        f.store.setMenuBarVisible(true);
        AppUpdates updates(false);
        MarketMenuBarScene scene(f.store, updates);
        QVERIFY(scene.trayIcon().isVisible());
        QVERIFY(!scene.trayIcon().icon().isNull());

        f.store.setMenuBarVisible(false);
        QVERIFY(!scene.trayIcon().isVisible());
        f.store.setMenuBarVisible(true);
        QVERIFY(scene.trayIcon().isVisible());
    }

    void aRemovalByThePlatformIsWrittenOnce()
    {
        MarketStoreFixture f;
        f.store.setMenuBarVisible(true);
        AppUpdates updates(false);
        MarketMenuBarScene scene(f.store, updates);
        f.reset();

        scene.insertionChanged(false);
        QVERIFY(!f.store.menuBarVisible());
        QVERIFY(!scene.trayIcon().isVisible());
        QCOMPARE(f.writes, QStringList{"menuBarVisible"});
        scene.insertionChanged(false);
        QCOMPARE(f.writes, QStringList{"menuBarVisible"});
        QCOMPARE(f.signalCounts().value(QStringLiteral("menuBarVisibleChanged")), 1);
    }

    void theTooltipFollowsTheShownInstrument()
    {
        MarketStoreFixture f;
        f.store.setSelected(QStringLiteral("nothing"));
        AppUpdates updates(false);
        MarketMenuBarScene scene(f.store, updates);
        QCOMPARE(scene.trayIcon().toolTip(), literalToolTip(QStringLiteral("ORVEL —")));

        f.watch({"sh600519"});
        f.store.setFailedSymbols({QStringLiteral("sh600519")});
        QCOMPARE(scene.trayIcon().toolTip(), literalToolTip(QStringLiteral("sh600519 ! —")));
        // A name from the network shows as written.
        Quote quote;
        quote.symbol = QStringLiteral("sh600519");
        quote.name = QStringLiteral("<b>A&B</b>");
        f.store.setQuotes({{quote.symbol, quote}});
        QCOMPARE(scene.trayIcon().toolTip(), literalToolTip(QStringLiteral("<b>A&B</b> ! —")));
    }
};

QTEST_MAIN(TestMarketMenuBarScene)
#include "tst_marketmenubarscene.moc"
