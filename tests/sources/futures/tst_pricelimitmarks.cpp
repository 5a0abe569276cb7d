#include "market/theme/Palette.h"
#include "sources/futures/PriceLimitMarks.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <limits>
#include <optional>

Q_DECLARE_METATYPE(std::optional<PriceLimits>)

namespace {

// The plot rectangle; the marks fall in the 90-pixel strip to its right.
const QRectF plot(10, 10, 200, 100);
const QColor paper(128, 128, 128);

QImage canvas()
{
    QImage image(300, 140, QImage::Format_ARGB32_Premultiplied);
    image.fill(paper);
    return image;
}

QImage drawn(const std::optional<PriceLimits> &limits, double lower, double upper, const QRectF &rect = plot)
{
    QImage image = canvas();
    QPainter painter(&image);
    PriceLimitMarks::draw(painter, limits, lower, upper, rect, 2);
    return image;
}

QColor blended(const QColor &colour, double opacity)
{
    const auto mix = [&](int top, int bottom) { return int(std::lround(top * opacity + bottom * (1 - opacity))); };
    return QColor(mix(colour.red(), paper.red()), mix(colour.green(), paper.green()), mix(colour.blue(), paper.blue()));
}

bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
           && std::abs(a.blue() - b.blue()) <= 2;
}

// Rows of one column painted in the colour.
QList<int> rowsIn(const QImage &image, int x, const QColor &colour)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (near(image.pixelColor(x, y), colour))
            rows.append(y);
    return rows;
}

// Pixels of the region whose colour leans clearly toward red (or green).
int leaning(const QImage &image, const QRect &region, bool towardRed)
{
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if ((towardRed ? c.red() - c.green() : c.green() - c.red()) > 60)
                ++count;
        }
    return count;
}

} // namespace

class TestPriceLimitMarks : public QObject
{
    Q_OBJECT

    // A mark at price line y: the tick across the right edge, the label box centred on
    // `labelY`, and the price written in the mark's colour in the box's lower half.
    void verifyMark(const QImage &image, double y, double labelY, const QColor &colour, bool red)
    {
        const int right = int(plot.right());
        const QList<int> tick = rowsIn(image, right, blended(colour, 0.85));
        QCOMPARE(tick.size(), 1);
        QVERIFY2(std::abs(tick[0] + 0.5 - y) <= 1, qPrintable(QString::number(tick[0])));
        QVERIFY(near(image.pixelColor(right - 4, tick[0]), blended(colour, 0.85)));
        QCOMPARE(image.pixel(right - 6, tick[0]), paper.rgb());

        const QRect box(right + 5, int(labelY) - 13, 60, 26);
        QCOMPARE(image.pixel(box.topLeft()), Palette::bg().rgb());
        QCOMPARE(image.pixel(box.bottomRight()), Palette::bg().rgb());
        QCOMPARE(image.pixel(box.left() - 1, box.top()), paper.rgb());
        QCOMPARE(image.pixel(box.right() + 1, box.bottom()), paper.rgb());
        QCOMPARE(image.pixel(box.left(), box.top() - 1), paper.rgb());
        QCOMPARE(image.pixel(box.left(), box.bottom() + 1), paper.rgb());
        // Text starts at the box's left; its right end stays clear.
        for (int row = box.top(); row <= box.bottom(); ++row)
            QCOMPARE(image.pixel(box.right() - 2, row), Palette::bg().rgb());

        const QRect priceLine(box.left(), int(labelY) + 1, 40, 11);
        QVERIFY(leaning(image, priceLine, red) > 10);
        QCOMPARE(leaning(image, priceLine, !red), 0);
    }

private slots:
    void drawsNothingWithoutSomethingToMark_data()
    {
        QTest::addColumn<std::optional<PriceLimits>>("limits");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<QRectF>("rect");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const std::optional<PriceLimits> limits = PriceLimits{11, 9};
        QTest::newRow("no limits") << std::optional<PriceLimits>() << 8.0 << 12.0 << plot;
        QTest::newRow("limits outside the visible range") << limits << 9.5 << 10.5 << plot;
        QTest::newRow("empty range") << limits << 10.0 << 10.0 << plot;
        QTest::newRow("inverted range") << limits << 12.0 << 8.0 << plot;
        QTest::newRow("range not a number") << limits << nan << 12.0 << plot;
        QTest::newRow("unbounded range") << limits << -std::numeric_limits<double>::infinity() << 12.0 << plot;
        QTest::newRow("no width") << limits << 8.0 << 12.0 << QRectF(10, 10, 0, 100);
        QTest::newRow("no height") << limits << 8.0 << 12.0 << QRectF(10, 10, 200, 0);
    }

    void drawsNothingWithoutSomethingToMark()
    {
        QFETCH(std::optional<PriceLimits>, limits);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(QRectF, rect);
        QCOMPARE(drawn(limits, lower, upper, rect), canvas());
    }

    void marksBothLimitsAtTheirPrices()
    {
        const QImage image = drawn(PriceLimits{11, 9}, 8, 12);
        // The upper limit sits a quarter of the height below the top, the lower a quarter above the bottom.
        verifyMark(image, 35, 35, Palette::red(), true);
        if (QTest::currentTestFailed())
            return;
        verifyMark(image, 85, 85, Palette::green(), false);
        if (QTest::currentTestFailed())
            return;
        // Nothing is drawn over the plot itself.
        QCOMPARE(image.copy(10, 10, 195, 100), canvas().copy(10, 10, 195, 100));
    }

    void labelsStayInsideThePlotHeight()
    {
        const QImage image = drawn(PriceLimits{12, 8}, 8, 12);
        // Ticks at the very edges, labels pulled in to 12 from them.
        verifyMark(image, 10, 22, Palette::red(), true);
        if (QTest::currentTestFailed())
            return;
        verifyMark(image, 110, 98, Palette::green(), false);
        if (QTest::currentTestFailed())
            return;
    }

    void aLimitOutsideTheRangeIsLeftOut()
    {
        const QImage image = drawn(PriceLimits{12, 9}, 8.5, 11.5);
        verifyMark(image, 110 - 100 * (0.5 / 3), 110 - 100 * (0.5 / 3), Palette::green(), false);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(leaning(image, image.rect(), true), 0);
    }

    void leavesThePainterAsItFoundIt()
    {
        QImage image = canvas();
        QPainter painter(&image);
        const QPen pen(Qt::blue, 3);
        painter.setPen(pen);
        painter.setOpacity(0.5);
        PriceLimitMarks::draw(painter, PriceLimits{11, 9}, 8, 12, plot, 2);
        QCOMPARE(painter.pen(), pen);
        QCOMPARE(painter.opacity(), 0.5);
    }
};

// Drawing text needs a GUI application (the offscreen platform in tests).
QTEST_MAIN(TestPriceLimitMarks)
#include "tst_pricelimitmarks.moc"
