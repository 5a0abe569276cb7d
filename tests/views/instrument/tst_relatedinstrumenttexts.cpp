/*
 * Checks the titles, menu entries and tooltips that RelatedInstrumentTexts derives, without
 * creating a widget. The title checks pass plain values, while the menu, strip and chip tests
 * first put links, an origin or quotes into a fresh MarketStoreFixture and then ask for the
 * result. Strings are compared whole, so spacing, full-width punctuation and the line break in a
 * tooltip count as part of the contract.
 */
#include "../../stores/market/MarketStoreFixture.h"
#include "QuoteBuilders.h"
#include "views/instrument/RelatedInstrumentTexts.h"

#include <QTest>

using Item = RelatedInstrumentTexts::MenuItem;
using Kind = RelatedInstrumentTexts::MenuItem::Kind;

namespace {

const Instrument moutai{QStringLiteral("sh600519"), QStringLiteral("贵州茅台")};
const Instrument pingan{QStringLiteral("sz000001"), QStringLiteral("平安银行")};
const Instrument rebar{QStringLiteral("nf_RB2510"), QStringLiteral("螺纹钢2510")};
const Instrument tencent{QStringLiteral("rt_hk00700"), QStringLiteral("腾讯控股")};

// Sets previous after quoteAt because the change is measured from it: previous 10 and last 11 give
// +10.00%.
Quote quoteOf(const QString &symbol, double previous, double last)
{
    Quote quote = quoteAt(symbol, QStringLiteral("2026-03-02 10:00:00"), last);
    quote.previous = previous;
    return quote;
}

} // namespace

// Qt Test runs a slot once for each row that its namesake ending in _data adds, so column names
// and types must match the QFETCH calls.
class TestRelatedInstrumentTexts : public QObject
{
    Q_OBJECT

private slots:
    // A count of zero leaves out the number: the full title keeps its words, and the glass title
    // is nullopt rather than "0". The accessible name uses the upper-cased symbol unless a widget
    // name is passed.
    void titlesFollowTheCount()
    {
        QCOMPARE(RelatedInstrumentTexts::fullTitle(0), QStringLiteral("关联标的"));
        QCOMPARE(RelatedInstrumentTexts::fullTitle(3), QStringLiteral("关联标的 3"));
        QCOMPARE(RelatedInstrumentTexts::glassTitle(0), std::nullopt);
        QCOMPARE(RelatedInstrumentTexts::glassTitle(3), std::optional<QString>("3"));
        QCOMPARE(RelatedInstrumentTexts::accessibleName(moutai, std::nullopt), QStringLiteral("关联标的 SH600519"));
        QCOMPARE(RelatedInstrumentTexts::accessibleName(moutai, QStringLiteral("贵州茅台")),
                 QStringLiteral("贵州茅台，行情与关联标的"));
        QCOMPARE(RelatedInstrumentTexts::widgetToolTip(QStringLiteral("贵州茅台")),
                 QStringLiteral("贵州茅台 · 点击查看详情或关联标的"));
    }

    // The separator belongs to the browse entry above it, so the compact form, which has nothing
    // above the editor entry, gets none.
    void menuWithoutLinksOffersOnlyTheEditor_data()
    {
        QTest::addColumn<bool>("widgetForm");
        QTest::addColumn<QList<Item>>("items");
        QTest::newRow("compact") << false << QList<Item>{{Kind::manage, QStringLiteral("管理关联标的…")}};
        QTest::newRow("widget") << true
                                << QList<Item>{{Kind::browse, QStringLiteral("查看行情详情")},
                                               {Kind::separator, QString()},
                                               {Kind::manage, QStringLiteral("管理关联标的…")}};
    }

    void menuWithoutLinksOffersOnlyTheEditor()
    {
        QFETCH(bool, widgetForm);
        QFETCH(QList<Item>, items);
        MarketStoreFixture f;
        QCOMPARE(RelatedInstrumentTexts::menuItems(f.store, moutai, widgetForm), items);
    }

    // Links keep the order in which they were added; sorting by symbol would put tencent before
    // pingan. A target without a quote shows a dash instead of a change.
    void menuListsLinksInOrderWithTheirChange()
    {
        MarketStoreFixture f;
        for (const Instrument &target : {rebar, pingan, tencent})
            f.store.addRelated(target, moutai);
        f.store.setQuotes({{pingan.symbol, quoteOf(pingan.symbol, 10, 11)}});

        const QList<Item> items = RelatedInstrumentTexts::menuItems(f.store, moutai, false);
        // The parentheses keep the commas inside the braces from being read as further arguments
        // of the QCOMPARE macro.
        QCOMPARE(items, (QList<Item>{
                            {Kind::link, QStringLiteral("螺纹钢2510 · RB2510  —"), rebar},
                            {Kind::link, QStringLiteral("平安银行 · SZ000001  +10.00%"), pingan},
                            {Kind::link, QStringLiteral("腾讯控股 · HK00700  —"), tencent},
                            {Kind::separator, QString()},
                            {Kind::manage, QStringLiteral("管理关联标的…")},
                        }));
    }

    // An origin counts only where a return is offered, so the third row stays hidden. Links are
    // enough by themselves, with no origin and no return.
    void stripShowsWithLinksOrAWayBack_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("origin");
        QTest::addColumn<bool>("showsReturn");
        QTest::addColumn<bool>("shown");
        QTest::newRow("nothing") << false << false << true << false;
        QTest::newRow("origin") << false << true << true << true;
        QTest::newRow("origin, no return offered") << false << true << false << false;
        QTest::newRow("links") << true << false << false << true;
    }

    void stripShowsWithLinksOrAWayBack()
    {
        QFETCH(bool, linked);
        QFETCH(bool, origin);
        QFETCH(bool, showsReturn);
        QFETCH(bool, shown);
        MarketStoreFixture f;
        if (linked)
            f.store.addRelated(pingan, moutai);
        if (origin)
            f.store.setRelatedOrigin(rebar);
        QCOMPARE(RelatedInstrumentTexts::stripShown(f.store, moutai, showsReturn), shown);
    }

    // The second tooltip line says that it is waiting until the store holds a quote for this
    // symbol, then shows that quote's own time stamp unchanged.
    void chipToolTipNamesTheQuoteTime()
    {
        MarketStoreFixture f;
        QCOMPARE(RelatedInstrumentTexts::chipToolTip(f.store, moutai),
                 QStringLiteral("查看贵州茅台 · SH600519\n较昨收 · 行情时间：等待行情"));
        f.store.setQuotes({{moutai.symbol, quoteOf(moutai.symbol, 10, 11)}});
        QCOMPARE(RelatedInstrumentTexts::chipToolTip(f.store, moutai),
                 QStringLiteral("查看贵州茅台 · SH600519\n较昨收 · 行情时间：2026-03-02 10:00:00"));
        QCOMPARE(RelatedInstrumentTexts::returnTitle(moutai), QStringLiteral("返回贵州茅台"));
        QCOMPARE(RelatedInstrumentTexts::returnToolTip(moutai), QStringLiteral("返回关联跳转前的标的：SH600519"));
    }
};

// The guiless main creates only a QCoreApplication, which is enough while no test here builds a
// widget. The moc include is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestRelatedInstrumentTexts)
#include "tst_relatedinstrumenttexts.moc"
