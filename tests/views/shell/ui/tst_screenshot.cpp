/*
 * Runs the application on an X display against recorded answers and judges it by one screenshot
 * and by the state of its widgets. The setup builds service, stores and application in that order,
 * waits for quotes and candles, then grabs the window until both candle colours appear. The tests
 * share that window and the last image and change neither. Positions are taken from widgets in
 * window coordinates and scaled by the image's pixel ratio before pixels are read.
 */
#include "Pixels.h"
#include "RecordedMarketService.h"
#include "market/theme/Palette.h"
#include "platform/SettingsStore.h"
#include "stores/market/MarketStore.h"
#include "views/shell/AppStores.h"
#include "market/theme/PriceFormat.h"
#include "views/market/MarketViewState.h"
#include "views/market/ui/DetailChartColumn.h"
#include "views/shell/ui/MarketMenuBarScene.h"
#include "views/market/ui/MarketView.h"
#include "views/shell/ui/OrvelMarketApp.h"
#include "views/market/ui/QuoteDetailPane.h"
#include "views/market/ui/QuoteHeaderView.h"
#include "views/market/ui/WatchList.h"
#include "views/market/ui/WatchListSidebar.h"
#include "views/shell/ui/WindowRegistry.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/QuoteSummary.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>

// The terminal on a real display, every request answered from tests/data/app: once quotes and
// candles show, the main window is saved as mainwindow.png in the working folder and checked.
class TestScreenshot : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the tests and skips them if it fails, so they can rely on the
    // window and the image.
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName() == "xcb", "runs on a display, not offscreen");
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(terminalPalette());
        m_service = std::make_unique<RecordedMarketService>(TEST_DATA_DIR "/app");
        // The recorded deployment is made the shared one before stores and application are built,
        // so that it is in place for whatever they read while starting.
        DeploymentConfig::setShared(m_service->deployment());
        m_stores = std::make_unique<StandardAppStores>(*m_preferences);
        m_app = std::make_unique<OrvelMarketApp>(*m_preferences, m_stores->factories());
        m_app->launch();
        m_window = m_app->windows().window("market");
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        const MarketStore &store = m_app->storeOwner().store();
        // Both are needed: quotes alone would fill the list but leave the chart without candles.
        QTRY_VERIFY2_WITH_TIMEOUT(!store.quotes().isEmpty() && !store.candles().isEmpty(),
                                  qPrintable("unanswered:\n" + m_service->unanswered().join('\n')), 30000);
        QTest::qWait(300);
        // The chart draws on its own frame timer after the data: shoot again until it shows, however
        // loaded the machine. The tests below judge the last shot.
        static_cast<void>(QTest::qWaitFor(
            [this] {
                // Has to come before the counting, which reads m_shot; each try replaces the image
                // before it.
                m_shot = m_window->screen()->grabWindow(m_window->winId()).toImage();
                return chartPixelsNear(Palette::red()) > 20 && chartPixelsNear(Palette::green()) > 20;
            },
            30000));
        QVERIFY(m_shot.save(QDir::current().filePath("mainwindow.png")));
        qInfo("saved %s", qPrintable(QDir::current().filePath("mainwindow.png")));
    }

    void everyRequestWasAnswered()
    {
        QVERIFY2(m_service->unanswered().isEmpty(), qPrintable(m_service->unanswered().join('\n')));
        QVERIFY2(m_service->missingSymbols().isEmpty(), qPrintable(m_service->missingSymbols().join(' ')));
    }

    void theEmptyPartsShowTheBackground_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("header") << "MarketHeader";
        QTest::newRow("footer") << "MarketFooter";
    }

    // Sampled in the middle, away from the row's own texts and buttons.
    void theEmptyPartsShowTheBackground()
    {
        QFETCH(QString, row);
        const QWidget *widget = m_window->findChild<QWidget *>(row);
        QVERIFY(widget);
        const QPoint centre = widget->mapTo(m_window, widget->rect().center());
        // Widget positions are in logical pixels and the image is in device pixels: at a ratio of
        // 2, the point (600, 20) is read at (1200, 40).
        const qreal ratio = m_shot.devicePixelRatio();
        const QColor pixel = m_shot.pixelColor(QPointF(centre * ratio).toPoint());
        const QColor bg = Palette::bg();
        // Each channel may differ by 2 either way, so a channel of 20 accepts 18 to 22.
        QVERIFY2(std::abs(pixel.red() - bg.red()) <= 2 && std::abs(pixel.green() - bg.green()) <= 2
                     && std::abs(pixel.blue() - bg.blue()) <= 2,
                 qPrintable(pixel.name()));
    }

    void theChartDrawsRisesAndFalls()
    {
        // Checked first because the count is 0 without a chart, which would otherwise read as a
        // missing candle.
        QVERIFY(view().findChild<QuoteDetailPane *>()->chartColumn()->chart());
        QVERIFY2(chartPixelsNear(Palette::red()) > 20, "no rising candle");
        QVERIFY2(chartPixelsNear(Palette::green()) > 20, "no falling candle");
    }

    void theFuturesTabListsTheRowsWithTheirPrices_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("price");
        // The expected text comes from the application's own price(), so the test fixes the value
        // and not how many decimals are shown.
        QTest::newRow("gold") << "nf_AU0" << price(613.20);
        QTest::newRow("rebar") << "nf_RB0" << price(3126.0);
    }

    void theFuturesTabListsTheRowsWithTheirPrices()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, price);
        QCOMPARE(view().state().market(), QString("期货"));
        const auto row = view().findChild<WatchListSidebar *>()->list()->rowLayout(symbol);
        // The symbol may have no row, so this guards the access below, which takes the second of
        // the summary's lines as the price.
        QVERIFY(row);
        QCOMPARE(QuoteSummary::linesIn(row->fields, row->summary).second.text, price);
    }

    void theDetailShowsTheSelectedCode()
    {
        const auto *header = view().findChild<QuoteDetailPane *>()->header();
        const QList<QLabel *> labels = header->findChildren<QLabel *>();
        // One visible label with exactly this text is enough; it has to be the code without the
        // "nf_" the symbol carries elsewhere.
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel *label) {
            return label->isVisible() && label->text() == QLatin1String("AU0");
        }));
    }

    void theFooterSaysConnected()
    {
        const QList<QWidget *> parts = view().footer()->findChildren<QWidget *>();
        QVERIFY(std::any_of(parts.begin(), parts.end(), [](const QWidget *part) {
            // Only the beginning is compared, so whatever follows the connection state may vary.
            return part->accessibleName().startsWith(QStringLiteral("Orvel财经 · 已连接"));
        }));
    }

    void theTrayShowsTheTickerTitle()
    {
        QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
        const QSystemTrayIcon &tray = m_app->menuBar().trayIcon();
        QVERIFY(tray.isVisible());
        // Shown as written: the tooltip holds the title escaped, never as markup.
        QCOMPARE(tray.toolTip(), literalToolTip(m_app->storeOwner().store().menuBarTitle()));
    }

    void cleanupTestCase()
    {
        // The application goes first because it was built from the stores' factories. The short
        // wait then runs the event loop, so deletions left pending are carried out before the
        // process ends.
        m_app.reset();
        m_stores.reset();
        QTest::qWait(50);
    }

private:
    MarketView &view() const { return *m_window->findChild<MarketView *>(); }

    int chartPixelsNear(const QColor &colour) const
    {
        const QWidget *chart = view().findChild<QuoteDetailPane *>()->chartColumn()->chart();
        // The image covers the whole window, so the chart's rectangle is moved into window
        // coordinates. No chart counts as 0, which lets the setup keep trying.
        return chart ? pixelsNear(QRect(chart->mapTo(m_window, QPoint(0, 0)), chart->size()), colour) : 0;
    }

    int pixelsNear(const QRect &area, const QColor &colour) const
    {
        const qreal ratio = m_shot.devicePixelRatio();
        // Corner and size are both scaled: at a ratio of 1.5, a 200 by 100 area at (100, 40)
        // becomes 300 by 150 at (150, 60).
        const QRect pixels(QPointF(area.topLeft() * ratio).toPoint(), QSizeF(area.size() * ratio).toSize());
        // The leading :: is needed, since the member of the same name hides the free function.
        return ::pixelsNear(m_shot, pixels, colour, 8);
    }

    // Members are destroyed in reverse order, so the service and the preferences, which stores and
    // application take by reference, outlive both.
    std::unique_ptr<RecordedMarketService> m_service;
    std::unique_ptr<SettingsStore> m_preferences = SettingsStore::inMemory();
    std::unique_ptr<StandardAppStores> m_stores;
    std::unique_ptr<OrvelMarketApp> m_app;
    QWidget *m_window = nullptr;
    QImage m_shot;
};

QTEST_MAIN(TestScreenshot)
#include "tst_screenshot.moc"
