/*
 * Checks the change and price lines of a quote summary, as laid-out geometry and as painted
 * pixels, and the tag that marks foreign stocks. The summary tests start from the fields of
 * rising(), alter what they are about, and read the result back through changeLine() and
 * priceLine(). The colour tests take a snapshot and compare it with palette colours blended over
 * the background, so the application palette has to be in place before the first widget is
 * painted.
 */
#include "market/theme/Palette.h"
#include "views/theme/LimitUpPrice.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/QuoteSummary.h"
#include "views/theme/ui/StockMarketTag.h"

#include "Pixels.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>
#include <cmath>
#include <optional>

// Lets a data table hold an optional price, so that a row can tell an absent price from zero.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Leaves the layout fields at their defaults. The tests of stacked lines rely on that default
// being stacked, and those of side-by-side lines switch it off.
QuoteSummary::Fields rising(std::optional<double> last = 1688.5)
{
    QuoteSummary::Fields fields;
    fields.change = QStringLiteral("+2.35%");
    fields.last = last;
    fields.colour = Palette::red();
    return fields;
}

// For positions in logical pixels, where arithmetic on doubles need not come out exact.
bool nearly(double a, double b) { return std::abs(a - b) < 0.01; }

} // namespace

class TestQuoteSummary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void unusablePricesShowADash_data()
    {
        QTest::addColumn<std::optional<double>>("last");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << std::optional<double>() << "—";
        // Zero and negative values count as no price at all, so they read the same as an absent
        // one.
        QTest::newRow("zero") << std::optional<double>(0) << "—";
        QTest::newRow("negative") << std::optional<double>(-1) << "—";
        QTest::newRow("price") << std::optional<double>(1688.5) << "1688.50";
    }

    void unusablePricesShowADash()
    {
        QFETCH(std::optional<double>, last);
        QFETCH(QString, text);
        QuoteSummary summary(rising(last));
        summary.show();
        QCOMPARE(summary.changeLine().text, QStringLiteral("+2.35%"));
        QCOMPARE(summary.priceLine().text, text);
        // The accessible name joins both lines with a space, dash included: an absent price gives
        // "+2.35% —".
        QCOMPARE(summary.accessibleName(), QStringLiteral("+2.35% ") + text);
    }

    void sideBySideShareOneBaseline()
    {
        QuoteSummary::Fields fields = rising();
        fields.stacked = false;
        QuoteSummary summary(fields);
        summary.show();
        const QuoteSummary::Line change = summary.changeLine();
        const QuoteSummary::Line price = summary.priceLine();
        QCOMPARE(change.baseline, price.baseline);
        // QRectF::right() is left plus width, so the difference is the gap itself, without the
        // one-pixel correction a QRect would need.
        QVERIFY(nearly(price.box.left() - change.box.right(), 10));
        QCOMPARE(change.scale, 1.0);
        QCOMPARE(price.scale, 1.0);
    }

    void stackedLinesFollowTheAlignment_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::newRow("trailing") << int(Qt::AlignRight);
        QTest::newRow("leading") << int(Qt::AlignLeft);
    }

    void stackedLinesFollowTheAlignment()
    {
        QFETCH(int, alignment);
        QuoteSummary::Fields fields = rising();
        fields.alignment = Qt::Alignment(alignment);
        QuoteSummary summary(fields);
        // Wider than both lines need. At the width of the size hint the longer line would fill the
        // room and only the shorter one could show its alignment.
        summary.resize(160, summary.sizeHint().height());
        summary.show();
        const QuoteSummary::Line change = summary.changeLine();
        const QuoteSummary::Line price = summary.priceLine();
        if (alignment == Qt::AlignRight) {
            QVERIFY(nearly(change.box.right(), price.box.right()));
            // The text keeps 4 clear at either side, so trailing lines end at 156 of 160.
            QVERIFY(nearly(change.box.right(), 160 - 4));
        } else {
            QVERIFY(nearly(change.box.left(), price.box.left()));
            QVERIFY(nearly(change.box.left(), 4));
        }
        QVERIFY(nearly(price.box.top() - change.box.bottom(), 4));
        QVERIFY(nearly(change.box.top(), 1));
    }

    void limitUpNeverChangesTheSize()
    {
        for (const bool stacked : {true, false}) {
            QuoteSummary::Fields fields = rising();
            fields.stacked = stacked;
            // The same fields are measured without the limit-up box and then with it, in both
            // layouts. The box reaches 4 beside the text and 1 above it, which is the margin the
            // stacked lines are checked to have, so it needs no extra room.
            const QSize plain = QuoteSummary(fields).sizeHint();
            fields.limitUp = true;
            QCOMPARE(QuoteSummary(fields).sizeHint(), plain);
        }
    }

    void limitUpPriceIsWhiteOnTheBox()
    {
        QuoteSummary::Fields fields = rising(88.88);
        fields.stacked = false;
        fields.limitUp = true;
        QuoteSummary summary(fields);
        summary.show();
        const QImage image = snapshot(summary);
        const QRectF text = summary.priceLine().box;
        // The box reaches 4 beyond the text on either side and 1 above and below, in whole pixels.
        const QRect box = text.adjusted(-4, -1, 4, 1).toAlignedRect();
        const int middle = box.center().y();
        QCOMPARE_COLOUR(image.pixelColor(box.left(), middle), limitUpRed());
        QCOMPARE_COLOUR(image.pixelColor(box.right(), middle), limitUpRed());
        // Two pixels in from the corner, so that the top and bottom rows are judged apart from
        // whatever the corner itself shows.
        QCOMPARE_COLOUR(image.pixelColor(box.left() + 2, box.top()), limitUpRed());
        QCOMPARE_COLOUR(image.pixelColor(box.left() + 2, box.bottom()), limitUpRed());
        QCOMPARE_COLOUR(image.pixelColor(box.left() - 1, middle), Palette::bg());
        // QRect::right() is the last column inside the box, so one more is the first outside it.
        QCOMPARE_COLOUR(image.pixelColor(box.right() + 1, middle), Palette::bg());
        // toAlignedRect() only grows outwards, by less than a pixel. Text starting at 20.3 puts
        // the box edge at 16.3 and the aligned one at 16, which is at most 16.3 and more than
        // 15.3.
        QVERIFY(box.left() <= text.left() - 4 && box.left() > text.left() - 5);
        const QColor price = brightest(image, text.toAlignedRect());
        // Smoothed strokes mix with the red behind them, which pulls green and blue down further
        // than red, hence their lower limits.
        QVERIFY2(price.red() > 245 && price.green() > 200 && price.blue() > 200, qPrintable(describe(price)));
        // The change keeps its colour: no box behind it, its strokes red.
        const QRect change = summary.changeLine().box.toAlignedRect();
        QVERIFY(!containsColour(image, change, limitUpRed()));
        QVERIFY(containsColour(image, change, Palette::red(), 6));
    }

    void plainPriceIsDimmedWhiteWithoutABox()
    {
        QuoteSummary::Fields fields = rising(88.88);
        fields.stacked = false;
        QuoteSummary summary(fields);
        summary.show();
        const QImage image = snapshot(summary);
        // The whole image is searched, and the tolerance makes this check stricter: a colour
        // merely close to the box's red fails it too.
        QVERIFY(!containsColour(image, image.rect(), limitUpRed(), 8));
        const QColor price = brightest(image, summary.priceLine().box.toAlignedRect());
        const QColor dimmed = over(white(0.78), Palette::bg());
        // The upper bound proves the dimming, with 2 steps for rounding. The lower one leaves room
        // for thin strokes that cover no pixel fully.
        QVERIFY2(price.red() <= dimmed.red() + 2 && price.red() > dimmed.red() - 40, qPrintable(describe(price)));
        QVERIFY(containsColour(image, summary.changeLine().box.toAlignedRect(), Palette::red(), 6));
    }

    void longTextsShrinkThenEndInAnEllipsis()
    {
        QuoteSummary::Fields fields = rising();
        fields.change = QStringLiteral("+1234.56 +12.34%");
        QuoteSummary summary(fields);
        // The size hint less the 4 at either side, which is the width of the wider line, here the
        // long change. With a hint of 108 it is 100, and the first resize below gives 98, leaving
        // 90 for the text.
        const double natural = summary.sizeHint().width() - 8;

        // A little short: shrunk, whole.
        summary.resize(int(natural * 0.9) + 8, summary.sizeHint().height());
        QuoteSummary::Line change = summary.changeLine();
        QCOMPARE(change.text, fields.change);
        // With 0.9 of the room a scale of about 0.9 is enough, still above the smallest of 0.8, so
        // nothing is cut.
        QVERIFY(change.scale < 1 && change.scale >= 0.8);
        QVERIFY(change.box.width() <= summary.width() - 8 + 0.01);

        // Far too short: 80 %, then cut.
        summary.resize(int(natural * 0.5) + 8, summary.sizeHint().height());
        // The line fetched before describes the old width, so it has to be read again after the
        // resize.
        change = summary.changeLine();
        QCOMPARE(change.scale, 0.8);
        QVERIFY(change.text.endsWith(u'…'));
        QVERIFY(change.box.width() <= summary.width() - 8 + 0.01);
        // The short price still fits whole.
        QCOMPARE(summary.priceLine().text, QStringLiteral("1688.50"));
        // Each line is scaled on its own: the price stays at 1.0 while the change above it is down
        // to 0.8.
        QCOMPARE(summary.priceLine().scale, 1.0);
    }

    void marketTagsForForeignStocksOnly_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("tag");
        QTest::newRow("hong kong") << "rt_hk00700" << "港股";
        QTest::newRow("us stock") << "gb_aapl" << "美股";
        // The index shares the gb_ prefix with the US stock, so the prefix alone must not decide
        // the tag.
        QTest::newRow("us index") << "gb_ixic" << "";
        QTest::newRow("a-share") << "sh600000" << "";
        QTest::newRow("futures") << "nf_RB0" << "";
    }

    void marketTagsForForeignStocksOnly()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, tag);
        QWidget row;
        auto *layout = new QHBoxLayout(&row);
        layout->setContentsMargins(0, 0, 0, 0);
        // Without margins and spacing the layout's width is the tag's alone, so a hidden tag must
        // bring it to 0.
        layout->setSpacing(0);
        auto *marker = new StockMarketTag(Instrument{symbol, QStringLiteral("名称")});
        layout->addWidget(marker);
        layout->addStretch();
        row.resize(200, 30);
        row.show();
        QCOMPARE(marker->text(), tag);
        if (tag.isEmpty()) {
            // The row is already shown, and isHidden() does not depend on the parent's state, so
            // this holds only if the tag itself is hidden.
            QVERIFY(marker->isHidden());
            QCOMPARE(layout->sizeHint().width(), 0);
        } else {
            QVERIFY(marker->isVisible());
            const QFontMetrics metrics(marker->font());
            QCOMPARE(marker->size(), QSize(metrics.horizontalAdvance(tag) + 8, metrics.height() + 4));
        }
    }

    void tagStylesDiffer()
    {
        const Instrument tencent{QStringLiteral("rt_hk00700"), QStringLiteral("腾讯控股")};
        StockMarketTag opaque(tencent);
        opaque.show();
        const QImage plain = snapshot(opaque);
        const int middle = opaque.height() / 2;
        // Column 2 lies between the outline in column 0 and the text, so it shows what fills the
        // tag: here nothing but the background.
        QCOMPARE_COLOUR(plain.pixelColor(2, middle), Palette::bg());
        QCOMPARE_COLOUR(plain.pixelColor(0, middle), over(Palette::line(), Palette::bg()));

        // The second argument selects the style with a faint white fill. Both tags show the same
        // text, so the row taken from the first serves here too.
        StockMarketTag glass(tencent, true);
        glass.show();
        QCOMPARE_COLOUR(snapshot(glass).pixelColor(2, middle), over(white(0.04), Palette::bg()));
    }
};

QTEST_MAIN(TestQuoteSummary)
#include "tst_quotesummary.moc"
