/*
 * Checks how the order book column presents one selected instrument: which sections and rows
 * appear, which colours they take, whether labels survive a refresh and how values shrink to fit.
 * Two builders make a quote for a stock or a future, Column feeds it through a market store, and
 * the tests read the view's labels or the pixels of a snapshot. Each test builds its own Column,
 * so the application palette set before the first test is the one thing they share.
 */
#include "../../../stores/market/MarketStoreFixture.h"
#include "Pixels.h"
#include "QuoteBuilders.h"
#include "market/theme/Palette.h"
#include "views/market/MarketViewState.h"
#include "views/market/ui/OrderBookView.h"
#include "views/theme/LimitUpPrice.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/ShrinkingLabel.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <cmath>

namespace {

// Numbers the prices from 1 in the order given, so callers list the best price first: {9.8, 9.81}
// becomes {1, 9.8, 100} and {2, 9.81, 100}.
QList<Level> levels(const QList<double> &prices)
{
    QList<Level> list;
    for (int i = 0; i < prices.size(); ++i)
        list.append({i + 1, prices[i], 100});
    return list;
}

// The book, the previous close of 10 and the limits 11 and 9 stay fixed whatever `last` is, so a
// test can vary the last price alone.
Quote stock(double last)
{
    Quote q = quoteAt(QStringLiteral("sh600519"), QStringLiteral("2025-03-14 10:00:00"), last, 10, 11, 9, 100);
    q.previous = 10;
    q.priceLimits = PriceLimits{11, 9};
    q.asks = levels({9.8, 9.81, 9.82, 9.83, 9.84});
    q.bids = levels({9.79, 9.78, 9.77, 9.76, 9.75});
    return q;
}

Quote future(double price, double interest, double volume)
{
    Quote q = quoteAt(QStringLiteral("nf_RB2410"), QStringLiteral("2025-03-14 10:00:00"), price, price, price, price,
                      volume);
    q.previous = price;
    q.interest = interest;
    q.asks = {{1, price + 1, 12}};
    q.bids = {{1, price, 30}};
    return q;
}

// Matches the whole text exactly and skips hidden labels, which needs a shown window; null when
// nothing matches, so check the result before using it.
QLabel *labelShowing(const QWidget &view, const QString &text)
{
    for (QLabel *label : view.findChildren<QLabel *>())
        if (label->isVisible() && label->text() == text)
            return label;
    return nullptr;
}

QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// Members are built top to bottom and destroyed in reverse: the state refers to the store and
// preferences in `f`, and the view to the state, so this order must stay.
struct Column
{
    explicit Column(const QString &symbol)
    {
        f.watch({symbol});
        f.store.setSelected(symbol);
        view.resize(220, 600);
        view.show();
    }

    // Keyed by the quote's own symbol: a test that selects another instrument has to give its
    // quote the matching symbol.
    void quote(const Quote &q) { f.store.setQuotes({{q.symbol, q}}); }

    MarketStoreFixture f;
    MarketViewState state{f.store, *f.preferences};
    OrderBookView view{state};
};

} // namespace

class TestOrderBookView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void anIndexShowsTheTitleAndSixPriceRowsOnly()
    {
        Column column(QStringLiteral("sh000001"));
        // Still carries five levels a side, so a hidden five-level section comes from the symbol
        // and not from an empty book.
        Quote q = stock(3300);
        q.symbol = QStringLiteral("sh000001");
        column.quote(q);
        QVERIFY(!column.view.fiveLevelSection()->isVisible());
        QVERIFY(!column.view.futuresSection()->isVisible());
        QCOMPARE(column.view.metricRows().size(), 6);

        // Choosing a stock brings the book back and drops nothing of the rows.
        column.f.watch({QStringLiteral("sh600519")});
        column.f.store.setSelected(QStringLiteral("sh600519"));
        column.quote(stock(10.5));
        QVERIFY(column.view.fiveLevelSection()->isVisible());
        QCOMPARE(column.view.askPrices().size(), 5);
        QCOMPARE(column.view.metricRows().size(), 6);
    }

    void asksAreGreenAndBidsRedWhateverTheirPrice()
    {
        Column column(QStringLiteral("sh600519"));
        // Every level lies below the previous close of 10.
        column.quote(stock(9.8));
        for (QLabel *price : column.view.askPrices())
            QCOMPARE(textColour(price), Palette::green());
        for (QLabel *price : column.view.bidPrices())
            QCOMPARE(textColour(price), Palette::red());
        // The ask rows run from the worst level to the best, so the first is the fifth ask, 9.84;
        // the bid rows begin with the best, 9.79.
        QCOMPARE(column.view.askPrices().first()->text(), QStringLiteral("9.84"));
        QCOMPARE(column.view.bidPrices().first()->text(), QStringLiteral("9.79"));
    }

    void aRefreshUpdatesTheRowsInPlace()
    {
        Column column(QStringLiteral("sh600519"));
        column.quote(stock(9.8));
        const QList<QLabel *> asks = column.view.askPrices();
        Quote next = stock(9.81);
        next.asks[0].price = 9.85;
        column.quote(next);
        // Compares label pointers, so rows rebuilt with the right text would still fail. The
        // changed asks[0] is the best ask and therefore shows in the last row.
        QCOMPARE(column.view.askPrices(), asks);
        QCOMPARE(asks.last()->text(), QStringLiteral("9.85"));

        next.asks.removeLast();
        column.quote(next);
        QCOMPARE(column.view.askPrices().size(), 4);
    }

    // Text given no colour of its own is drawn white, not a dimmed white.
    void uncolouredTextIsWhite()
    {
        Column column(QStringLiteral("nf_RB2410"));
        column.quote(future(3500, 123456, 7890));
        QVERIFY(QTest::qWaitForWindowExposed(&column.view));
        const QImage image = snapshot(column.view);
        for (const QString &text : {column.view.content().title, QStringLiteral("合约数据")}) {
            const QLabel *label = labelShowing(column.view, text);
            QVERIFY2(label, qPrintable(text));
            // Glyph edges blend into the background, so the brightest pixel stands for the text
            // colour. The label's rectangle is mapped into the view because the snapshot covers
            // the whole view.
            const QColor ink = brightest(image, QRect(label->mapTo(&column.view, QPoint(0, 0)), label->size()));
            QVERIFY2(near(ink, Qt::white, 6), qPrintable(text + QStringLiteral(": ") + describe(ink)));
        }
    }

    // Best prices and contract statistics shrink to 0.7 of their size before they are cut.
    void futureValuesShrinkBeforeTheyAreCut()
    {
        Column column(QStringLiteral("nf_RB2410"));
        column.quote(future(123456.5, 12345678, 98765432));
        // Without this the view's own minimum width could stop the narrow resizes below from
        // taking effect.
        column.view.setMinimumWidth(0);
        QVERIFY(QTest::qWaitForWindowExposed(&column.view));
        bool seenShrunkWhole = false;
        bool seenCut = false;
        for (const int width : {400, 260, 220, 190, 160, 130}) {
            column.view.resize(width, 600);
            QCoreApplication::processEvents();
            const QList<ShrinkingLabel *> values = column.view.futureValues();
            QCOMPARE(values.size(), 4);
            for (const ShrinkingLabel *value : values) {
                const int full = value->font().pixelSize();
                // Rounded up, so a size of 15 may go down to 11, as 10.5 would be below 0.7 of it.
                const int smallest = int(std::ceil(full * 0.7));
                const bool shrunk = value->shownPixelSize() < full;
                const bool cut = value->shownText() != value->text();
                const QString which = QString::number(width) + u' ' + value->text() + QStringLiteral(" → ")
                    + value->shownText() + u' ' + QString::number(value->shownPixelSize());
                QVERIFY2(value->shownPixelSize() >= smallest, qPrintable(which));
                QVERIFY2(!cut || value->shownPixelSize() == smallest, qPrintable(which));
                QVERIFY2(width < 400 || !shrunk, qPrintable(which));
                seenShrunkWhole = seenShrunkWhole || (shrunk && !cut);
                seenCut = seenCut || cut;
            }
        }
        // The checks in the loop also pass when nothing shrinks; these two prove that the widths
        // reached both stages.
        QVERIFY(seenShrunkWhole);
        QVERIFY(seenCut);
    }

    void theLastPriceAtTheUpperLimitStandsOnTheLimitBox_data()
    {
        QTest::addColumn<double>("last");
        QTest::addColumn<bool>("box");
        QTest::newRow("at the limit") << 11.0 << true;
        QTest::newRow("one tick below") << 10.99 << false;
    }

    void theLastPriceAtTheUpperLimitStandsOnTheLimitBox()
    {
        QFETCH(double, last);
        QFETCH(bool, box);
        Column column(QStringLiteral("sh600519"));
        column.quote(stock(last));
        QWidget *price = column.view.lastPrice();
        const QImage image = snapshot(*price);
        // Inside the box's left margin, beside the text.
        const QColor edge = image.pixelColor(2, image.height() / 2);
        // One comparison serves both rows: at 11.00 the edge must match the limit red, at 10.99 it
        // must not.
        QVERIFY2(near(edge, limitUpRed()) == box, qPrintable(describe(edge)));
    }
};

QTEST_MAIN(TestOrderBookView)
#include "tst_orderbookview.moc"
