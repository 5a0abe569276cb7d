/*
 * Drives the menu bar scene against a real market store and checks what reaches the tray icon, its
 * tooltip and the popup panel. Changes mostly enter through the store, and the scene is expected
 * to follow without being told. The one path back is the platform's removal report, which the
 * scene must write to the store. Every test builds the fixture first, then the updates object,
 * then the scene that takes both.
 */
#include "../../../stores/market/MarketStoreFixture.h"
#include "views/app/ui/MarketMenuBarScene.h"
#include "views/menubar/MenuBarQuoteLabel.h"
#include "views/theme/LiteralText.h"
#include "views/updates/AppUpdates.h"

#include <QApplication>
#include <QLabel>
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

    // The platform can take the item away itself, and the scene then turns the setting off. That
    // store change comes back to the scene as well, so the test guards against a second write.
    void aRemovalByThePlatformIsWrittenOnce()
    {
        MarketStoreFixture f;
        f.store.setMenuBarVisible(true);
        AppUpdates updates(false);
        MarketMenuBarScene scene(f.store, updates);
        // What the set-up recorded must be gone before the report, since the recorded writes are
        // compared as a whole list below.
        f.reset();

        scene.insertionChanged(false);
        QVERIFY(!f.store.menuBarVisible());
        QVERIFY(!scene.trayIcon().isVisible());
        QCOMPARE(f.writes, QStringList{"menuBarVisible"});
        // The setting is already off, so a repeated report adds neither a write nor a change
        // signal.
        scene.insertionChanged(false);
        QCOMPARE(f.writes, QStringList{"menuBarVisible"});
        QCOMPARE(f.signalCounts().value(QStringLiteral("menuBarVisibleChanged")), 1);
    }

    void theTooltipFollowsTheShownInstrument()
    {
        MarketStoreFixture f;
        // A selection that matches no instrument gives the placeholder title with a dash for the
        // price.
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
        // The failure mark stays when the name arrives: only the symbol in front of "!" is
        // replaced.
        f.store.setQuotes({{quote.symbol, quote}});
        QCOMPARE(scene.trayIcon().toolTip(), literalToolTip(QStringLiteral("<b>A&B</b> ! —")));
    }

    // The title image heads the popup, in white, and follows the ticker.
    void thePopupStartsWithTheTitleImage()
    {
        MarketStoreFixture f;
        f.watch({"sh600519"});
        AppUpdates updates(false);
        MarketMenuBarScene scene(f.store, updates);
        // The title line does not exist until the popup is first opened.
        QVERIFY(!scene.titleLine());
        scene.togglePanel();
        QVERIFY(scene.panel()->isVisible());
        const QLabel *line = scene.titleLine();
        QVERIFY(line && line->isVisible());
        // The width is compared in device-independent units, because the pixmap's raw width grows
        // with the screen's scale factor.
        QCOMPARE(line->pixmap().deviceIndependentSize().width(),
                 MenuBarQuoteLabel::width(QStringLiteral("sh600519"), false));
        const QImage image = line->pixmap().toImage();
        int white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Glyph edges are blended, and colours read back at low alpha are imprecise. So
                // only pixels at least half opaque must be white, with a tolerance of five levels.
                if (pixel.alpha() >= 128)
                    QVERIFY(pixel.red() >= 250 && pixel.green() >= 250 && pixel.blue() >= 250);
                // Counts fully opaque white pixels, so that an empty image cannot pass.
                white += pixel == QColor(Qt::white);
            }
        QVERIFY(white > 0);
        // Nothing of the panel stands above it.
        for (const QWidget *child : scene.panel()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY(child == line || child->y() >= line->geometry().bottom());

        Quote quote;
        quote.symbol = QStringLiteral("sh600519");
        quote.name = QStringLiteral("贵州茅台");
        f.store.setQuotes({{quote.symbol, quote}});
        // The label fetched before the quote is still the one in use: the open popup redraws it in
        // place, now as wide as the name.
        QCOMPARE(line->pixmap().deviceIndependentSize().width(),
                 MenuBarQuoteLabel::width(QStringLiteral("贵州茅台"), false));
        scene.togglePanel();
        QVERIFY(!scene.panel()->isVisible());
    }
};

QTEST_MAIN(TestMarketMenuBarScene)
#include "tst_marketmenubarscene.moc"
