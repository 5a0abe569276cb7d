/*
 * Tests the related-instruments widgets on a real MarketStore: the button in its full, compact,
 * glass and named widget forms, the editor it opens, and the strip of chips. A test puts links, an
 * origin, quotes or references into the store, then reads labels, menus and tooltips, or clicks
 * and reads back the selected instrument, the origin and the opened window ids. Strips are often
 * built before the store changes, so they have to follow it live. Stores bundles what the button
 * needs, while StripOnClock adds a settable clock for changes that depend on the time.
 */
#include "../../../stores/market/FakeMarketServices.h"
#include "../../../stores/market/MarketStoreFixture.h"
#include "NoCatalog.h"
#include "QuoteBuilders.h"
#include "ShownToolTip.h"
#include "market/theme/Palette.h"
#include "sources/catalog/SharedCatalogClient.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "views/instrument/ui/RelatedInstrumentsButton.h"
#include "views/instrument/ui/RelatedInstrumentsEditor.h"
#include "views/instrument/ui/RelatedInstrumentsStrip.h"
#include "views/instrument/ui/RelatedWidgetLabel.h"
#include "views/theme/ui/CompactControlLabel.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>

namespace {

const Instrument moutai{QStringLiteral("sh600519"), QStringLiteral("贵州茅台")};
const Instrument pingan{QStringLiteral("sz000001"), QStringLiteral("平安银行")};
const Instrument rebar{QStringLiteral("nf_RB2510"), QStringLiteral("螺纹钢2510")};
const Instrument vanke{QStringLiteral("sz000002"), QStringLiteral("万科A")};
const Instrument tencent{QStringLiteral("rt_hk00700"), QStringLiteral("腾讯控股")};

struct Stores
{
    // Note the order in addRelated: the target comes first, then the instrument that owns the
    // link.
    void link(const QList<Instrument> &targets, const Instrument &source = moutai)
    {
        for (const Instrument &target : targets)
            f.store.addRelated(target, source);
    }

    // The callback captures this Stores, so the returned button must not outlive it. Passing a
    // widget name gives the named form, whose menu starts with a browse entry.
    std::unique_ptr<RelatedInstrumentsButton> button(bool compact, bool glass = false,
                                                     const std::optional<QString> &widgetName = std::nullopt,
                                                     const Instrument &instrument = moutai)
    {
        return std::make_unique<RelatedInstrumentsButton>(
            f.store, catalog, mainContracts, [this](const QString &id) { opened.append(id); }, instrument, compact,
            glass, widgetName, 76);
    }

    // The members are in dependency order: the catalog uses the preferences and the shared client
    // above it. They are initialised from top to bottom and destroyed in reverse.
    MarketStoreFixture f;
    SharedCatalogClient shared{*f.preferences, QString(), QString(), std::nullopt};
    CatalogStore catalog{*f.preferences, shared, noCatalog()};
    MainContractsStore mainContracts{*f.preferences};
    QStringList opened;
};

// One strip of `source`'s links on a store whose clock reads `now` (Beijing time).
struct StripOnClock
{
    // The clock is set before the link is added and the strip is built, so the strip's first state
    // is already worked out for that time.
    StripOnClock(const QString &now, const Instrument &linked)
    {
        fakes.setNow(now);
        f.store.addRelated(linked, pingan);
        strip = new RelatedInstrumentsStrip(f.store, pingan, false, true, {}, &host);
        host.show();
    }

    // Needs a strip with at least one chip, because first() must not be called on an empty list.
    const RelatedInstrumentsStrip::Chip &chip() const { return strip->chips().first(); }
    QString change() const { return chip().change->text(); }
    // Takes the second tooltip line, which holds the basis and the quote time; the first line
    // names the instrument.
    QString basisLine() const { return shownToolTip(*chip().button).section(u'\n', 1); }

    // Has to come before f, which is built from its services. The host comes after f, so the
    // strip, a child of the host, is destroyed before the store.
    FakeMarketServices fakes;
    MarketStoreFixture f{fakes.services()};
    QWidget host;
    RelatedInstrumentsStrip *strip = nullptr;
};

// The last price comes before the previous one here: priced(rebar, stamp, 3300, 3100) means a move
// up from 3100.
Quote priced(const Instrument &instrument, const QString &stamp, double last, double previous)
{
    Quote quote = quoteAt(instrument.symbol, stamp, last);
    quote.previous = previous;
    return quote;
}

QStringList menuTexts(QMenu *menu)
{
    // Emitting the signal by hand stands in for opening the menu, so the entries can be read
    // without a popup on screen.
    emit menu->aboutToShow();
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("---") : action->text());
    return texts;
}

// Matches by prefix because a link's text ends with its change, which varies with the quotes.
// Returns nullptr if nothing matches. Each call emits aboutToShow again, so entries are looked up
// afresh after a jump.
QAction *menuAction(QMenu *menu, const QString &prefix)
{
    emit menu->aboutToShow();
    for (QAction *action : menu->actions())
        if (action->text().startsWith(prefix))
            return action;
    return nullptr;
}

} // namespace

class TestRelatedInstruments : public QObject
{
    Q_OBJECT

private slots:
    void formsWithoutAndWithLinks_data()
    {
        QTest::addColumn<int>("links");
        QTest::newRow("no links") << 0;
        QTest::newRow("three links") << 3;
    }

    void formsWithoutAndWithLinks()
    {
        QFETCH(int, links);
        Stores s;
        // first(0) gives an empty list and first(3) the whole one, so one test body serves both
        // rows.
        s.link(QList<Instrument>{pingan, rebar, tencent}.first(links));
        const bool active = links > 0;

        const auto full = s.button(false);
        QCOMPARE(full->controlLabel()->title(),
                 std::optional<QString>(links ? QStringLiteral("关联标的 3") : QStringLiteral("关联标的")));
        QCOMPARE(full->controlLabel()->active(), active);
        QVERIFY(full->control()->isEnabled());
        // The full form has no menu because its click opens the editor directly.
        QVERIFY(!full->menu());
        QCOMPARE(full->control()->accessibleName(), QStringLiteral("关联标的 SH600519"));
        QCOMPARE(full->control()->toolTip(), QStringLiteral("关联标的：快速跳转或管理本机保存的关联关系"));

        const auto glass = s.button(true, true);
        QCOMPARE(glass->glassLabel()->fields().title, links ? std::optional<QString>("3") : std::nullopt);
        QCOMPARE(glass->glassLabel()->fields().active, active);

        // The compact form carries no title, so its links are seen in the menu. No quotes were
        // set, hence the dash after each name.
        const auto compact = s.button(true);
        QCOMPARE(compact->controlLabel()->title(), std::nullopt);
        const QStringList items = menuTexts(compact->menu());
        if (links)
            QCOMPARE(items, (QStringList{"平安银行 · SZ000001  —", "螺纹钢2510 · RB2510  —", "腾讯控股 · HK00700  —",
                                         "---", "管理关联标的…"}));
        else
            QCOMPARE(items, QStringList{"管理关联标的…"});

        const auto widget = s.button(true, true, QStringLiteral("贵州茅台"));
        // Only the first two entries are compared, as these are what the named form puts in front
        // of the links and the editor entry.
        QCOMPARE(menuTexts(widget->menu()).first(2), (QStringList{"查看行情详情", "---"}));
        QCOMPARE(widget->control()->accessibleName(), QStringLiteral("贵州茅台，行情与关联标的"));
        // With links the label starts with a run reported as "link"; without them the name comes
        // first.
        QCOMPARE(widget->widgetLabel()->shownRuns().first(), links ? QStringLiteral("link") : QStringLiteral("贵州茅台"));
    }

    // A second click while the editor is open must return to the same editor and not create
    // another. Once that one is closed and gone, the button must report none.
    void fullFormOpensTheEditorOnce()
    {
        Stores s;
        const auto button = s.button(false);
        button->show();
        QTest::mouseClick(button->control(), Qt::LeftButton);
        QVERIFY(button->editor());
        // QPointer turns null when the editor is deleted, so the test can watch for its end
        // without touching freed memory.
        QPointer<RelatedInstrumentsEditor> first = button->editor();
        QVERIFY(first->isVisible());
        QTest::mouseClick(button->control(), Qt::LeftButton);
        QCOMPARE(button->editor(), first.data());
        first->close();
        // The deletion may come only after control returns to the event loop, so this keeps
        // running the loop until the pointer is null or the wait times out.
        QTRY_VERIFY(!first);
        QVERIFY(!button->editor());
    }

    // A link entry selects the target, remembers the button's own instrument as origin and opens
    // "market". The browse entry selects that instrument itself and clears the origin, as there is
    // no jump to go back from. The opened ids add up, so the second check expects two.
    void menuItemsJumpAndOpenTheMainWindow()
    {
        Stores s;
        s.link({pingan});
        const auto widget = s.button(true, true, QStringLiteral("贵州茅台"));
        menuAction(widget->menu(), QStringLiteral("平安银行"))->trigger();
        QCOMPARE(s.f.store.instrument(), std::optional(pingan));
        QCOMPARE(s.f.store.relatedOrigin(), std::optional(moutai));
        QCOMPARE(s.opened, QStringList{"market"});

        menuAction(widget->menu(), QStringLiteral("查看行情详情"))->trigger();
        QCOMPARE(s.f.store.instrument()->symbol, moutai.symbol);
        QVERIFY(!s.f.store.relatedOrigin());
        QCOMPARE(s.opened, (QStringList{"market", "market"}));

        menuAction(widget->menu(), QStringLiteral("管理关联标的"))->trigger();
        QVERIFY(widget->editor());
        widget->editor()->close();
    }

    // The runs come in a fixed order: the link marker if there are links, the market tag if the
    // instrument has one, then the name. The future has no tag, so its name follows the marker
    // directly.
    void widgetLabelRuns_data()
    {
        QTest::addColumn<Instrument>("instrument");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QStringList>("runs");
        QTest::newRow("Hong Kong stock with links") << tencent << true << QStringList{"link", "港股 · ", "腾讯控股"};
        QTest::newRow("without links") << tencent << false << QStringList{"港股 · ", "腾讯控股"};
        QTest::newRow("no tag") << rebar << true << QStringList{"link", "螺纹钢2510"};
    }

    void widgetLabelRuns()
    {
        QFETCH(Instrument, instrument);
        QFETCH(bool, linked);
        QFETCH(QStringList, runs);
        Stores s;
        if (linked)
            s.link({pingan}, instrument);
        const auto widget = s.button(true, true, instrument.name, instrument);
        QCOMPARE(widget->widgetLabel()->shownRuns(), runs);
        QCOMPARE(shownToolTip(*widget->control()), instrument.name + QStringLiteral(" · 点击查看详情或关联标的"));
    }

    // A name that is too wide is first scaled down, but not below 0.85; past that limit the scale
    // stays there and the text ends in an ellipsis. At the same width, eight characters fit by
    // shrinking and fifteen do not.
    void aLongWidgetNameShrinksThenIsCut()
    {
        RelatedWidgetLabel shrinks(moutai, QStringLiteral("贵州茅台酒股份有"), 76);
        QCOMPARE(shrinks.shownRuns(), QStringList{"贵州茅台酒股份有"});
        QVERIFY(shrinks.shownScale() < 1.0);
        QVERIFY(shrinks.shownScale() >= 0.85);
        RelatedWidgetLabel cut(moutai, QStringLiteral("贵州茅台酒股份有限公司贵州茅台"), 76);
        QCOMPARE(cut.shownScale(), 0.85);
        QVERIFY(cut.shownRuns().last().endsWith(u'…'));
    }

    // Follows one strip through its states. It is hidden with neither origin nor links, shows only
    // the return button once there is an origin, and hides again when the return uses that origin
    // up. A link added later brings back the strip with a caption and a chip.
    void stripShowsTheWayBackAndChips()
    {
        Stores s;
        QWidget host;
        auto *strip = new RelatedInstrumentsStrip(s.f.store, pingan, false, true,
                                                  [&s](const QString &id) { s.opened.append(id); }, &host);
        host.show();
        QVERIFY(strip->isHidden());

        s.f.store.setRelatedOrigin(moutai);
        QVERIFY(!strip->isHidden());
        QCOMPARE(strip->height(), 32);
        QVERIFY(strip->returnButton());
        QVERIFY(!strip->caption());
        QCOMPARE(shownToolTip(*strip->returnButton()), QStringLiteral("返回关联跳转前的标的：SH600519"));
        QTest::mouseClick(strip->returnButton(), Qt::LeftButton);
        QCOMPARE(s.f.store.instrument()->symbol, moutai.symbol);
        QVERIFY(!s.f.store.relatedOrigin());
        // The strip was built with window opening turned off, so going back changes the selection
        // but calls no callback.
        QVERIFY(s.opened.isEmpty());
        QVERIFY(strip->isHidden());

        s.link({vanke}, pingan);
        QVERIFY(!strip->isHidden());
        QVERIFY(strip->caption());
        QCOMPARE(strip->chips().size(), 1);
        // This copies the chip with its widget pointers, so the later checks depend on a new quote
        // updating the same widgets and not rebuilding them.
        const auto chip = strip->chips().first();
        QCOMPARE(chip.change->text(), QStringLiteral("—"));
        QCOMPARE(chip.change->palette().color(QPalette::WindowText), Palette::muted());
        QCOMPARE(shownToolTip(*chip.button), QStringLiteral("查看万科A · SZ000002\n较昨收 · 行情时间：等待行情"));

        Quote quote = quoteAt(vanke.symbol, QStringLiteral("2026-03-02 10:00:00"), 3300);
        quote.previous = 3000;
        s.f.store.setQuotes({{vanke.symbol, quote}});
        // The change is (3300 - 3000) / 3000, or +10.00%.
        QCOMPARE(chip.change->text(), QStringLiteral("+10.00%"));
        QCOMPARE(chip.change->palette().color(QPalette::WindowText), Palette::move(10));
    }

    // A domestic future's change waits for its session's close, which comes after the quote;
    // outside trading hours no newer quote comes to show it.
    void aChipShowsTheChangeWhenTheReferencesArrive()
    {
        StripOnClock s(QStringLiteral("2026-03-02 16:00:00"), rebar);
        // The previous price of 3100 is already in the quote, yet the chip shows a dash: under the
        // starting basis it is not used in place of the missing close.
        const Quote quote = priced(rebar, QStringLiteral("2026-03-02 15:00:00"), 3300, 3100);
        s.f.store.setQuotes({{rebar.symbol, quote}});
        QCOMPARE(s.change(), QStringLiteral("—"));
        QCOMPARE(s.chip().change->palette().color(QPalette::WindowText), Palette::muted());

        // The reference is tied to the session of this quote. Its first price, 3000, is the close,
        // and 3300 against 3000 gives +10.00%.
        s.f.setChangeReferences({{rebar.symbol, ChangeReference{ChangeReference::sessionFor(quote), 3000, 3050}}});
        QCOMPARE(s.change(), QStringLiteral("+10.00%"));
        QCOMPARE(s.chip().change->palette().color(QPalette::WindowText), Palette::move(10));

        // Changing the basis redraws the chip with no new quote. The result is 3300 against the
        // quote's own 3100, or +6.45%; the reference's 3050 would have given +8.20%.
        s.f.store.setChangeBasis(ChangeBasis::settlement);
        QCOMPARE(s.change(), QStringLiteral("+6.45%"));
        QCOMPARE(s.basisLine(), QStringLiteral("较昨结算 · 行情时间：2026-03-02 15:00:00"));
    }

    // An overseas future is measured against the 15:00 price of the last domestic trading day:
    // the day names the basis, the price gives the change.
    void anOverseasChipFollowsTheDayAndTheFifteenHundredPrice()
    {
        const QString day = QStringLiteral("2026-03-02");
        const Instrument oil{QStringLiteral("hf_CL"), QStringLiteral("纽约原油")};
        StripOnClock s(QStringLiteral("2026-03-03 16:00:00"), oil);
        // The quote's previous price of 70 would give +14.29%, but this basis does not use it, so
        // the chip shows a dash until the 15:00 price is there.
        s.f.store.setQuotes({{oil.symbol, priced(oil, QStringLiteral("2026-03-03 15:30:00"), 80, 70)}});
        QCOMPARE(s.change(), QStringLiteral("—"));
        QCOMPARE(s.basisLine(), QStringLiteral("较最近国内交易日 15:00（北京时间） · 行情时间：2026-03-03 15:30:00"));

        // This cache knows the day but holds no price. The tooltip can therefore name the date
        // while the change stays a dash.
        s.f.setOverseasCache({{day}, {}});
        s.f.updateOverseasDay();
        QCOMPARE(s.basisLine(), QStringLiteral("较") + day + QStringLiteral(" 15:00（北京时间） · 行情时间：2026-03-03 15:30:00"));
        QCOMPARE(s.change(), QStringLiteral("—"));

        // Now the day also has a price for this symbol: 80 against 64 gives +25.00%. Filling the
        // cache is enough to redraw the chip.
        s.f.setOverseasCache({{day}, {{oil.symbol, {{day, {day, 64}}}}}});
        QCOMPARE(s.change(), QStringLiteral("+25.00%"));
    }

    // A link saved under an old name shows the name the store learns later, and the chip
    // jumps to the instrument under that name.
    void aChipTakesTheNameTheStoreResolves()
    {
        Stores s;
        s.link({Instrument{rebar.symbol, QStringLiteral("RB2510")}}, pingan);
        QWidget host;
        auto *strip = new RelatedInstrumentsStrip(s.f.store, pingan, false, true, {}, &host);
        host.show();
        const auto chip = strip->chips().first();
        QCOMPARE(chip.name->text(), QStringLiteral("RB2510"));

        s.f.store.setBrowsingInstruments({rebar});
        // The same button pointer shows that the chip was renamed in place, which also keeps the
        // copy taken above valid for the checks that follow.
        QCOMPARE(strip->chips().first().button, chip.button);
        QCOMPARE(chip.name->text(), rebar.name);
        QCOMPARE(shownToolTip(*chip.button).section(u'\n', 0, 0), QStringLiteral("查看螺纹钢2510 · RB2510"));
        QTest::mouseClick(chip.button, Qt::LeftButton);
        QCOMPARE(s.f.store.instrument(), std::optional(rebar));
    }

    // Both places select the target, but only the panel also opens the main window. The panel's
    // strip is built without a return button, although the store holds an origin.
    void chipClickSelectsAndOpensTheMainWindowOnlyFromAPanel_data()
    {
        QTest::addColumn<bool>("opensMainWindow");
        QTest::newRow("main window") << false;
        QTest::newRow("panel") << true;
    }

    void chipClickSelectsAndOpensTheMainWindowOnlyFromAPanel()
    {
        QFETCH(bool, opensMainWindow);
        Stores s;
        s.link({rebar}, pingan);
        // An origin left by an earlier jump: the click must replace moutai with pingan, the
        // instrument whose strip was clicked.
        s.f.store.setRelatedOrigin(moutai);
        QWidget host;
        // The two flags are opposites here: a strip that opens the main window offers no way back,
        // and the other way round.
        auto *strip = new RelatedInstrumentsStrip(s.f.store, pingan, opensMainWindow, !opensMainWindow,
                                                  [&s](const QString &id) { s.opened.append(id); }, &host);
        host.show();
        QCOMPARE(strip->returnButton() != nullptr, !opensMainWindow);
        QTest::mouseClick(strip->chips().first().button, Qt::LeftButton);
        QCOMPARE(s.f.store.instrument(), std::optional(rebar));
        QCOMPARE(s.f.store.relatedOrigin(), std::optional(pingan));
        QCOMPARE(s.opened, opensMainWindow ? QStringList{"market"} : QStringList{});
    }
};

QTEST_MAIN(TestRelatedInstruments)
#include "tst_relatedinstruments.moc"
