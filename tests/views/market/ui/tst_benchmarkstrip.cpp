/*
 * Shows a benchmark strip 900 wide over a fixture store and checks what its four items display and
 * do. Quotes, failures and selections are put into the store, and the tests read the result from
 * the items' labels, tooltips and rendered pixels. In the other direction, clicks and menu actions
 * on an item are checked by what they change in the store. Tooltips are compared as plain lines
 * after their HTML has been parsed.
 */
#include "../../../stores/market/MarketStoreFixture.h"
#include "HoverToolTip.h"
#include "Pixels.h"
#include "QuoteBuilders.h"
#include "market/theme/Palette.h"
#include "views/market/MarketViewState.h"
#include "views/market/ui/BenchmarkItem.h"
#include "views/market/ui/BenchmarkStrip.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/QuoteSummary.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalDivider.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTextDocument>

namespace {

// The members are declared in order of dependence: the state refers to the fixture's store and
// preferences, and the strip refers to the state. They are destroyed in reverse, so the strip goes
// first.
struct Strip
{
    Strip()
    {
        fixture.watch({"sh600519"});
        strip.resize(900, strip.sizeHint().height());
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
    }

    BenchmarkItem &item(int index) const { return *strip.items().at(index); }

    MarketStoreFixture fixture;
    MarketViewState state{fixture.store, *fixture.preferences};
    BenchmarkStrip strip{state, [](const QString &) {}};
};

// Parses the tooltip as a rich text widget would and returns what a reader sees. Escaped markup
// comes back as typed, whereas markup left unescaped would vanish from the result.
QStringList toolTipLines(const QString &toolTip)
{
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText().split(u'\n');
}

QStringList toolTipLines(const QWidget &widget)
{
    return toolTipLines(widget.toolTip());
}

// The accent bar along the bottom; a hovered button's faint fill may lie over it.
bool barUnder(BenchmarkItem &item)
{
    const QImage image = snapshot(item);
    return containsColour(image, QRect(0, image.height() - 2, image.width(), 2), Palette::accent(), 12);
}

} // namespace

class TestBenchmarkStrip : public QObject
{
    Q_OBJECT

private slots:
    // Set on the application before the first strip is built, so that every strip in the tests
    // starts from the same palette.
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void fourItemsShareTheWidthBetweenThreeRules()
    {
        Strip s;
        QCOMPARE(s.strip.items().size(), 4);
        QCOMPARE(s.strip.dividers().size(), 3);
        // Widths are whole pixels, so the division may leave a remainder and one pixel of
        // difference is allowed.
        for (int i = 1; i < 4; ++i)
            QVERIFY(qAbs(s.item(i).width() - s.item(0).width()) <= 1);
        QCOMPARE(s.item(0).nameLabel()->text(), QStringLiteral("中证1000"));
        QCOMPARE(s.item(2).nameLabel()->text(), QStringLiteral("纽约原油"));
        QCOMPARE(s.item(2).unitLabel()->text(), QStringLiteral("美元/桶"));
    }

    // The group used here has two members, so the second click comes back to the first name. The
    // accessible name counts positions from one, hence 3 for the item at index 2. Cycling changes
    // what the item shows and must leave the store's selection alone.
    void theChevronCyclesThroughItsGroupAndSaysWhatComesNext()
    {
        Strip s;
        const QString selected = s.fixture.store.selected();
        BenchmarkItem &oil = s.item(2);
        QCOMPARE(toolTipLines(*oil.cycleButton()), QStringList{"下一个：布伦特原油"});
        QCOMPARE(oil.cycleButton()->accessibleName(), QStringLiteral("切换顶部第3项，下一个：布伦特原油"));
        QTest::mouseClick(oil.cycleButton(), Qt::LeftButton);
        QCOMPARE(oil.nameLabel()->text(), QStringLiteral("布伦特原油"));
        QCOMPARE(oil.cycleButton()->accessibleName(), QStringLiteral("切换顶部第3项，下一个：纽约原油"));
        QTest::mouseClick(oil.cycleButton(), Qt::LeftButton);
        QCOMPARE(oil.nameLabel()->text(), QStringLiteral("纽约原油"));
        QCOMPARE(s.fixture.store.selected(), selected);
    }

    void theYahooIndexNamesItsSourceAndTheQuoteTime()
    {
        Strip s;
        s.fixture.store.setBenchmarkSymbols({"sh000852", "gb_nxtq", "hf_CL", "hf_GC"});
        BenchmarkItem &nasdaq = s.item(1);
        QCOMPARE(nasdaq.unitLabel()->text(), QStringLiteral("Yahoo Finance · 点"));
        QCOMPARE(toolTipLines(*nasdaq.button()),
                 (QStringList{"点击查看 K 线与详情", "纳斯达克50 · Yahoo Finance gb_nxtq", "行情时间：等待行情",
                              "报价可能延迟，以数据源时间为准"}));
        // The stamp comes from the network and shows as written.
        Quote quote = quoteAt("gb_nxtq", "<b>2026-03-02</b> 04:00:00", 9000);
        s.fixture.store.setQuotes({{"gb_nxtq", quote}});
        // The tags survive the HTML parsing in toolTipLines only if the tooltip escaped them.
        QCOMPARE(toolTipLines(*nasdaq.button()).at(2), QStringLiteral("行情时间：<b>2026-03-02</b> 04:00:00"));
        QCOMPARE(toolTipLines(*s.item(2).button()).at(1), QStringLiteral("纽约原油 · Orvel财经 hf_CL"));
        QCOMPARE(nasdaq.button()->accessibleName(), QStringLiteral("查看纳斯达克50"));
        QCOMPARE(toolTipLines(*nasdaq.summary()), QStringList{"较昨收 · Yahoo Finance"});
        // The pointer on the change shows what it is measured against; elsewhere the item's tooltip.
        const QPoint onChange = nasdaq.summary()->mapTo(&s.strip, nasdaq.summary()->rect().center());
        QCOMPARE(toolTipLines(hoverToolTip(s.strip, onChange)), QStringList{"较昨收 · Yahoo Finance"});
        const QPoint onName = nasdaq.nameLabel()->mapTo(&s.strip, nasdaq.nameLabel()->rect().center());
        QCOMPARE(toolTipLines(hoverToolTip(s.strip, onName)).first(), QStringLiteral("点击查看 K 线与详情"));
    }

    void itemsShowTheMoveAndTheUpperLimit()
    {
        Strip s;
        Quote index = quoteAt("sh000852", "2026-03-02 10:00:00", 6600);
        // 6600 against a previous 6000 is a rise, shown in red, and it equals the upper limit in
        // the price limits, so the limit flag is set as well.
        index.previous = 6000;
        index.priceLimits = PriceLimits{6600, 5400};
        s.fixture.store.setQuotes({{index.symbol, index}});
        // Polled rather than checked at once, so the summary may take up the new quote in a later
        // pass of the event loop.
        QTRY_VERIFY(s.item(0).summary()->fields().limitUp);
        QCOMPARE(s.item(0).summary()->fields().colour, Palette::red());

        // 5990 is under the limit and 10 below the previous 6000, so the flag goes and the colour
        // turns to green, the colour of a fall.
        index.last = 5990;
        s.fixture.store.setQuotes({{index.symbol, index}});
        QTRY_VERIFY(!s.item(0).summary()->fields().limitUp);
        QCOMPARE(s.item(0).summary()->fields().colour, Palette::green());
    }

    // Before any quote has arrived both lines show a dash. The failure reveals the note beside
    // them and does not replace the price line, which still shows the dash.
    void aFailedBenchmarkKeepsItsItemWithANote()
    {
        Strip s;
        BenchmarkItem &index = s.item(0);
        QVERIFY(index.failedLabel()->isHidden());
        QCOMPARE(index.summary()->changeLine().text, QStringLiteral("—"));
        QCOMPARE(index.summary()->priceLine().text, QStringLiteral("—"));
        s.fixture.store.setFailedSymbols({"sh000852"});
        QVERIFY(!index.failedLabel()->isHidden());
        QCOMPARE(index.failedLabel()->text(), QStringLiteral("更新失败 · 上次报价"));
        QCOMPARE(index.summary()->priceLine().text, QStringLiteral("—"));
    }

    // The bar follows the store's selection and not the click itself: selecting a row directly in
    // the store, without touching the strip, has to remove it.
    void aClickSelectsTheBenchmarkUntilARowIsSelected()
    {
        Strip s;
        BenchmarkItem &gold = s.item(3);
        QVERIFY(!barUnder(gold));
        QTest::mouseClick(gold.button(), Qt::LeftButton);
        QCOMPARE(s.fixture.store.selected(), QStringLiteral("hf_GC"));
        QVERIFY(barUnder(gold));
        s.fixture.store.select(QStringLiteral("sh600519"));
        QVERIFY(!barUnder(gold));
    }

    void theMenuPinsTheBenchmarkToTheMenuBar()
    {
        Strip s;
        // The menu is built without a parent, so the pointer here owns it.
        std::unique_ptr<QMenu> menu(s.item(2).buildMenu(nullptr));
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("分组"));
        // Reset after the menu is built, so that the recorded writes are those of the triggered
        // action: pinning stores the rotation, the symbol and the visibility.
        s.fixture.reset();
        menu->actions().last()->trigger();
        QCOMPARE(s.fixture.writes, (QStringList{"menuBarRotates", "menuBarSymbol", "menuBarVisible"}));
        QCOMPARE(s.fixture.store.menuBarSymbol(), QStringLiteral("hf_CL"));
    }
};

QTEST_MAIN(TestBenchmarkStrip)
#include "tst_benchmarkstrip.moc"
