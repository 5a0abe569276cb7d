/*
 * Checks the header button that shows a US stock's quote outside regular hours. Header places the
 * button between two fixed blocks and records the window IDs it asks to open, so tests can see
 * both the space it takes and what a click does. Quotes are put into the store, and the label,
 * colour and tooltip are read back from the button.
 */
#include "../../../stores/market/MarketStoreFixture.h"
#include "QuoteBuilders.h"
#include "ShownToolTip.h"
#include "market/theme/Palette.h"
#include "views/instrument/ui/USExtendedButton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

namespace {

const Instrument apple{QStringLiteral("gb_aapl"), QStringLiteral("苹果")};

// The button in a header row between two fixed blocks.
struct Header
{
    // Margins and spacing are zero, so the right block starts exactly where the left one ends when
    // the button is hidden. The opener captures this, so a Header must stay where it was built.
    explicit Header(const Instrument &instrument)
    {
        row.setFixedHeight(60);
        auto *layout = new QHBoxLayout(&row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(left);
        button = new USExtendedButton(f.store, instrument, [this](const QString &id) { opened.append(id); });
        layout->addWidget(button);
        layout->addWidget(right);
        left->setFixedWidth(40);
        right->setFixedWidth(40);
        row.show();
    }

    // Replaces the store's quotes with a single one for apple; std::nullopt would give a quote
    // without extended data.
    void setExtended(const std::optional<USExtendedQuote> &extended)
    {
        Quote quote = quoteAt(apple.symbol, QStringLiteral("2025-03-14 20:15:00"), 198);
        quote.extended = extended;
        f.store.setQuotes({{apple.symbol, quote}});
    }

    // Declared before row so that it outlives it: the layout makes the button and both blocks
    // children of row, which deletes them while the store still exists.
    MarketStoreFixture f;
    QWidget row;
    QWidget *left = new QWidget;
    QWidget *right = new QWidget;
    USExtendedButton *button;
    QStringList opened;
};

} // namespace

class TestUSExtendedButton : public QObject
{
    Q_OBJECT

private slots:
    void otherInstrumentsHaveNoButton_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::newRow("A-share") << "sh600519";
        QTest::newRow("future") << "nf_RB2510";
        // Shares the gb_ prefix with apple, so the prefix alone cannot decide whether the button
        // shows.
        QTest::newRow("US index") << "gb_ixic";
    }

    void otherInstrumentsHaveNoButton()
    {
        QFETCH(QString, symbol);
        Header h({symbol, symbol});
        QVERIFY(!h.button->isVisible());
        // The blocks beside it touch: it takes no space.
        QCOMPARE(h.right->x(), h.left->x() + h.left->width());
    }

    void aUSStockShowsItsExtendedChangeAndOpensTheWindow()
    {
        Header h(apple);
        QVERIFY(h.button->isVisible());
        QCOMPARE(h.button->label()->text(), QStringLiteral("盘前／盘后"));
        QCOMPARE(h.button->label()->palette().color(QPalette::WindowText), Palette::muted());
        QCOMPARE(shownToolTip(*h.button), QStringLiteral("查看盘前／盘后分时"));
        QVERIFY(h.right->x() > h.left->x() + h.left->width());

        // A click anywhere on the padded button chooses the stock and opens the window.
        QTest::mouseClick(h.button, Qt::LeftButton, {}, QPoint(h.button->width() - 2, 1));
        QCOMPARE(h.f.store.extendedInstrument(), std::optional(apple));
        QCOMPARE(h.opened, QStringList{"us-extended"});

        // A change of -2.5 must appear with two decimals and in green, the colour for a fall here;
        // price and time go only into the tooltip.
        h.setExtended(USExtendedQuote{USExtendedSession::post, 12.34, -2.5, 12.66, "2025-03-14 18:15:00"});
        QCOMPARE(h.button->label()->text(), QStringLiteral("盘后 -2.50%"));
        QCOMPARE(h.button->label()->palette().color(QPalette::WindowText), Palette::green());
        QCOMPARE(shownToolTip(*h.button), QStringLiteral("盘后价格 12.34 · 美东 2025-03-14 18:15:00；点击查看分时"));
        // The label must be at least 8 pixels taller than its text, which keeps the click area
        // padded.
        QVERIFY(h.button->label()->height() >= h.button->label()->fontMetrics().height() + 8);

        // A failed refresh empties the quotes.
        h.f.store.setQuotes({});
        QCOMPARE(h.button->label()->text(), QStringLiteral("盘前／盘后"));
    }

    // A header that opens no windows still lets the button choose the stock.
    void withoutAWindowOpenerAClickOnlyChoosesTheStock()
    {
        MarketStoreFixture f;
        // The opener is empty and must not be called, yet the stock still has to reach the store.
        USExtendedButton button(f.store, apple, {});
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(f.store.extendedInstrument(), std::optional(apple));
    }
};

QTEST_MAIN(TestUSExtendedButton)
#include "tst_usextendedbutton.moc"
