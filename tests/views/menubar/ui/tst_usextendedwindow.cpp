/*
 * Opens the registry's "us-extended" window on a real store fed by fake services, then checks the
 * panel, its labels, its plot and the downloads it asks for. A stock chosen in the store gives the
 * window a panel, and the panel asks the fake feed for minutes of one day and session. A test
 * plays the other side by failing, waking or answering that feed, and reads the widgets
 * afterwards. Changes travel through queued work, so `open` and `choose` settle the feed before
 * they return, and a test that changes the store directly on an open panel has to settle it
 * itself.
 */
#include "../../../stores/market/FakeMarketServices.h"
#include "../../../stores/market/FakeQuoteLoader.h"
#include "../../../stores/market/MarketStoreFixture.h"
#include "../USExtendedTesting.h"
#include "ManualFrames.h"
#include "Pixels.h"
#include "market/quotes/MarketError.h"
#include "market/theme/Palette.h"
#include "views/charts/ui/IntradayPlot.h"
#include "views/instrument/ui/InstrumentFavoriteButton.h"
#include "views/menubar/ui/USExtendedPanel.h"
#include "views/menubar/ui/USExtendedWindow.h"
#include "views/shell/WindowScene.h"
#include "views/shell/ui/WindowRegistry.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalSegments.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace USExtendedTesting;

namespace {

// The expected captions, stamps and error texts further down spell this date out, so a new date
// has to be changed there too.
const QString today = QStringLiteral("2025-03-14");
const Instrument tesla{QStringLiteral("gb_tsla"), QStringLiteral("特斯拉")};

// The registry's window "us-extended" over a store whose own loops wait for the test.
struct Windows
{
    Windows()
    {
        quotes.holding = true;
        // The factory captures `this` and runs at each opening, so a Windows object has to stay at
        // one address for its whole life.
        registry.declare(*WindowScenes::find(QStringLiteral("us-extended")),
                         [this] { return new USExtendedWindow(f.store, feed.services()); });
    }
    // Settles while the members still exist, so that pending work can still reach the store and
    // the feed.
    ~Windows() { FakeMarketServices::settle(); }

    // Returns the content found inside the registry's window. The pointer is good only until that
    // window closes; after a close, call this again for the new content.
    USExtendedWindow *open()
    {
        QWidget *window = registry.open(QStringLiteral("us-extended"));
        FakeFeed::settle();
        return window->findChild<USExtendedWindow *>();
    }
    // Works before or after `open`: the choice is kept in the store, and a window opened later
    // picks it up from there.
    void choose(const Instrument &instrument)
    {
        f.store.setExtendedInstrument(instrument);
        FakeFeed::settle();
    }

    // The order of these members matters. The fixture is built from the two loaders above it, and
    // the factory held by the registry uses the fixture and the feed. Members are destroyed in
    // reverse, so the registry goes first and the loaders go last.
    FakeMarketServices services;
    FakeQuoteLoader quotes;
    MarketStoreFixture f{services.services(), quotes.loader()};
    FakeFeed feed;
    WindowRegistry registry;
};

// Gives an empty string for a hidden label, so one comparison checks both text and visibility.
// `isVisibleTo` asks whether the label would show if its window did, which keeps the result
// independent of the window being on screen.
QString shownText(const QLabel *label)
{
    return label->isVisibleTo(label->window()) ? label->text() : QString();
}

// Reads the palette, so it sees a colour that was set there and not one that comes from a style
// sheet.
QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

// Qt Test runs the private slots one by one and calls `cleanup` after each. Each test builds its
// own Windows, so no stock, quote or download carries over to the next.
class TestUSExtendedWindow : public QObject
{
    Q_OBJECT

private slots:
    // The store's loops end after the store: let them.
    void cleanup() { FakeMarketServices::settle(); }

    void beforeAnyChoiceItAsksForAStock()
    {
        Windows w;
        USExtendedWindow *content = w.open();
        QCOMPARE(shownText(content->prompt()), QStringLiteral("请选择一只美股"));
        QVERIFY(!content->panel());
        // Without a stock there is nothing to load, so opening the window alone must not start a
        // download.
        QVERIFY(w.feed.downloads.isEmpty());
        QVERIFY(content->minimumWidth() >= 620 && content->minimumHeight() >= 400);
    }

    void theWindowFollowsTheChosenStock()
    {
        Windows w;
        USExtendedWindow *content = w.open();
        w.choose(apple);
        // A QPointer turns null when its object is deleted, which lets the test see later that the
        // panel is really gone.
        QPointer<USExtendedPanel> first = content->panel();
        QVERIFY(first);
        QVERIFY(!content->prompt()->isVisibleTo(content));
        // Copied now, because the panel that holds it is deleted before the comparison at the end.
        const QUuid firstToken = first->model().token();
        QVERIFY(w.f.watchedSymbols().contains(apple.symbol));
        QCOMPARE(w.feed.downloads.size(), 1);

        // The same stock again keeps the panel and the session chosen in it.
        first->sessionPicker()->segments().at(1)->click();
        QCOMPARE(first->model().session(), USExtendedSession::post);
        w.choose(apple);
        QCOMPARE(content->panel(), first.data());
        QCOMPARE(first->model().session(), USExtendedSession::post);

        // Another stock replaces the panel: the old loop ends and its token is gone.
        const int downloads = int(w.feed.downloads.size());
        // The count was taken before this call, so index `downloads - 1` still means the first
        // stock's latest request, whatever the new panel adds behind it.
        w.choose(tesla);
        QVERIFY(content->panel() != first.data());
        // Ordinary event processing can leave `deleteLater` requests pending, so they are
        // delivered explicitly here. Without this the old panel could still be alive at the next
        // check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QVERIFY(w.feed.downloads[downloads - 1].token.isCancelled());
        QVERIFY(!w.f.watchedSymbols().contains(apple.symbol));
        QVERIFY(w.f.watchedSymbols().contains(tesla.symbol));
        QVERIFY(content->panel()->model().token() != firstToken);
        // The post session picked for the first stock must not leak into the new panel, which has
        // no extended quote to go by and starts on pre.
        QCOMPARE(content->panel()->model().session(), USExtendedSession::pre);
    }

    // The registry makes the content anew at every opening; the chosen stock stays in the store.
    void closingKeepsTheStockAndReopeningStartsAfresh()
    {
        Windows w;
        w.choose(apple);
        USExtendedWindow *content = w.open();
        QPointer<USExtendedPanel> panel = content->panel();
        QCOMPARE(w.feed.downloads.size(), 1);
        w.registry.window(QStringLiteral("us-extended"))->close();
        FakeFeed::settle();
        // The close only schedules deletion. It must be carried out before the checks on the
        // panel, its token and the watched symbols.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!panel);
        QVERIFY(w.feed.downloads.last().token.isCancelled());
        QVERIFY(!w.f.watchedSymbols().contains(apple.symbol));
        QCOMPARE(w.f.store.extendedInstrument(), std::optional(apple));

        content = w.open();
        QVERIFY(content->panel());
        // One request from the first opening and one from the second: reopening loads again and
        // does not reuse the earlier, cancelled one.
        QCOMPARE(w.feed.downloads.size(), 2);
        QVERIFY(!w.feed.downloads.last().token.isCancelled());
        QVERIFY(w.f.watchedSymbols().contains(apple.symbol));
    }

    // The panel opens on the session of the stock's extended quote.
    void thePanelOpensOnTheQuotesSession()
    {
        Windows w;
        // The quote has to be in the store before the panel is made, because the test is about the
        // session the panel starts with.
        w.f.store.setQuotes(
            {{apple.symbol, appleQuote(extendedAt(today + " 16:30:00", 230, 2, USExtendedSession::post))}});
        w.choose(apple);
        USExtendedPanel *panel = w.open()->panel();
        QCOMPARE(panel->model().session(), USExtendedSession::post);
        QCOMPARE(panel->sessionPicker()->selection().toString(), QStringLiteral("post"));
        QCOMPARE(w.feed.downloads.last().day, today);
    }

    // Follows one panel through loading, a failed download and a successful retry. The feed is
    // woken between the failure and the answer, since the panel's loop waits before it asks again.
    void thePanelShowsWhatItLoaded()
    {
        Windows w;
        w.choose(apple);
        USExtendedPanel *panel = w.open()->panel();
        QVERIFY(panel->findChild<InstrumentFavoriteButton *>());
        QCOMPARE(shownText(panel->placeholder()), QStringLiteral("加载盘前分时…"));
        QVERIFY(!panel->changeRow()->isVisibleTo(panel));
        QCOMPARE(shownText(panel->sourceNote()), QStringLiteral("报价与分时：Yahoo Finance"));
        QCOMPARE(shownText(panel->cadenceNote()), QStringLiteral("1 秒刷新 · 以源时间为准"));
        QCOMPARE(textColour(panel->sourceNote()), Palette::muted());

        w.feed.fail(std::make_exception_ptr(MarketError(QStringLiteral("Yahoo 暂未返回 2025-03-14盘前分时"))));
        // The loader's message is kept and the retry hint is appended to it. The same text appears
        // in the chart's place and in the source note.
        const QString failure = QStringLiteral("Yahoo 暂未返回 2025-03-14盘前分时，自动重试");
        QCOMPARE(shownText(panel->placeholder()), failure);
        QCOMPARE(shownText(panel->sourceNote()), failure);
        QCOMPARE(textColour(panel->sourceNote()), Palette::orange());
        QCOMPARE(textColour(panel->cadenceNote()), Palette::orange());

        w.feed.wake();
        w.feed.answer(preMarket(today, {minuteAt("08:00", 201), minuteAt("08:01", 202)}));
        QVERIFY(!panel->placeholder()->isVisibleTo(panel));
        QVERIFY(panel->plot()->isVisibleTo(panel));
        QCOMPARE(shownText(panel->caption()), QStringLiteral("2025-03-14 盘前 · 美东时间 · 较 Yahoo 正常时段末笔"));
        // The last price is 202 and the change is +1.00%, so the reference is 200: 202 / 200 =
        // 1.01. Measured from the first minute, 201, it would be about +0.50%.
        QCOMPARE(shownText(panel->change()), QStringLiteral("盘前 +1.00%"));
        QCOMPARE(textColour(panel->change()), Palette::red());
        QCOMPARE(shownText(panel->price()), QStringLiteral("202.00"));
        // With no quote in the store, price and time come from the last minute loaded, so the
        // stamp has no seconds.
        QCOMPARE(shownText(panel->stamp()), QStringLiteral("2025-03-14 08:01 美东 · Yahoo"));
        QCOMPARE(textColour(panel->sourceNote()), Palette::muted());
        QCOMPARE(panel->plot()->timeline().samples.size(), 2);
        QCOMPARE(panel->plot()->timeline().minutes.first(), QStringLiteral("08:00"));
        QCOMPARE(panel->plot()->priceDecimals(), 2);
    }

    // Equal downloads and equal quotes give the plot nothing new to draw.
    void theChartIsRedrawnOnlyWhenItsSeriesChanges()
    {
        Windows w;
        w.f.store.setQuotes({{apple.symbol, appleQuote(extendedAt(today + " 08:01:10", 202))}});
        w.choose(apple);
        USExtendedPanel *panel = w.open()->panel();
        // The spy is attached once the panel is open, so it counts only the changes made from here
        // on.
        QSignalSpy given(panel->plot(), &IntradayPlot::timelineChanged);
        const USExtendedSeries download = preMarket(today, {minuteAt("08:00", 201), minuteAt("08:01", 202)});
        w.feed.answer(download);
        QCOMPARE(given.size(), 1);
        QCOMPARE(shownText(panel->sourceNote()), QStringLiteral("报价：Orvel · 分时：Yahoo Finance"));
        // The seconds show that the stamp now comes from the store's quote and not from the 08:01
        // minute.
        QCOMPARE(shownText(panel->stamp()), QStringLiteral("2025-03-14 08:01:10 美东"));
        w.feed.wake();
        w.feed.answer(download);
        QCOMPARE(given.size(), 1);

        // The same quote is set twice and must give one signal in all, taking the count from 1 to
        // 2. Its price of 203.5 differs from the 202 drawn before, so the series really changes
        // once.
        for (int i = 0; i < 2; ++i)
            w.f.store.setQuotes({{apple.symbol, appleQuote(extendedAt(today + " 08:01:40", 203.5))}});
        FakeFeed::settle();
        QCOMPARE(given.size(), 2);
        QCOMPARE(panel->plot()->timeline().samples.last().point.price, 203.5);
        QCOMPARE(shownText(panel->price()), QStringLiteral("203.50"));
    }

    // The new session's download is left unanswered, so the old session's minutes must already be
    // hidden while the loading text shows.
    void switchingTheSessionClearsTheChart()
    {
        Windows w;
        w.choose(apple);
        USExtendedPanel *panel = w.open()->panel();
        w.feed.answer(preMarket(today, {minuteAt("08:00", 201)}));
        QVERIFY(panel->plot()->isVisibleTo(panel));
        panel->sessionPicker()->segments().at(1)->click();
        QCOMPARE(shownText(panel->placeholder()), QStringLiteral("加载盘后分时…"));
        QVERIFY(!panel->plot()->isVisibleTo(panel));
        QCOMPARE(w.feed.downloads.last().session, USExtendedSession::post);
    }
};

// Widgets need an application object, which this macro creates. The moc output is included below
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestUSExtendedWindow)
#include "tst_usextendedwindow.moc"
