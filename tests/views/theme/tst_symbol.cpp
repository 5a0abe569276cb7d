/*
 * Draws symbols into small images and judges the pixels. One test looks for ink that is large
 * enough and stays inside its frame, one compares filled shapes with their outlines at a single
 * inner point, and one holds paintSymbol against strokeSymbol, the reference for drawing through
 * the cache. symbolRows feeds the first and the last. A painter must be finished before its image
 * is read or compared, hence the inner blocks and the call to end().
 */
#include "views/theme/Symbol.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <cstdlib>

// Lets QTest carry a Symbol in a data column.
Q_DECLARE_METATYPE(Symbol)

namespace {

// The box of the pixels that were painted, or an empty rectangle.
QRect inkOf(const QImage &image)
{
    // A default QRect is null, and uniting a null rectangle with another gives the other, so the
    // first painted pixel starts the box.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Equal but for a level or two of rounding in any channel (two where translucent strokes overlap).
bool nearlyEqual(const QImage &a, const QImage &b)
{
    // Walks the pixels of a only, so b must be at least as large, as it is when both start as
    // copies of one background.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // Alpha is compared as well; for RGB32 images it reads as 255 on both sides and never
            // decides.
            for (const int difference : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q),
                                         qAlpha(p) - qAlpha(q)})
                if (std::abs(difference) > 2)
                    return false;
        }
    return true;
}

} // namespace

class TestSymbol : public QObject
{
    Q_OBJECT

private slots:
    void symbolsDrawInsideTheirFrame_data() { symbolRows(); }

    void symbolsDrawInsideTheirFrame()
    {
        QFETCH(Symbol, symbol);
        // Larger than the frame on every side, so strokes that spill over land on the image and
        // are found instead of being clipped away.
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        const QRect frame(10, 12, 14, 14);
        {
            QPainter painter(&image);
            paintSymbol(painter, symbol, frame, Qt::white);
        }
        const QRect ink = inkOf(image);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(frame.contains(ink), qPrintable(QStringLiteral("ink %1,%2 %3x%4").arg(ink.x()).arg(ink.y())
                                                     .arg(ink.width()).arg(ink.height())));
        // Fills most of the frame rather than a dot in it.
        QVERIFY(ink.width() >= 9 || ink.height() >= 9);
    }

    void aFilledSymbolCoversItsInsideAndTheOutlineDoesNot_data()
    {
        QTest::addColumn<Symbol>("filled");
        QTest::addColumn<Symbol>("outline");
        QTest::addColumn<QPoint>("inside");
        // The point is in image pixels: the centre of a 14 × 14 star.
        QTest::newRow("star") << Symbol::starFill << Symbol::star << QPoint(7, 7);
        // Left of the centre and a little below it, within the body of the crescent.
        QTest::newRow("moon") << Symbol::moonFill << Symbol::moon << QPoint(4, 8);
    }

    void aFilledSymbolCoversItsInsideAndTheOutlineDoesNot()
    {
        QFETCH(Symbol, filled);
        QFETCH(Symbol, outline);
        QFETCH(QPoint, inside);
        const auto alphaAt = [inside](Symbol symbol) {
            QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            paintSymbol(painter, symbol, QRectF(0, 0, 14, 14), Qt::white);
            painter.end();
            return qAlpha(image.pixel(inside));
        };
        // Exactly 255 here and 0 below, so the point must lie clear of the soft edges of both
        // shapes. Moving the point or redrawing a shape can break this.
        QCOMPARE(alphaAt(filled), 255);
        QCOMPARE(alphaAt(outline), 0);
    }

    // Symbols drawn again come from a cache of images; blended, they must give the pixels the
    // strokes give in place, but for rounding on their soft edges.
    void aSymbolDrawnAgainGivesTheSamePixels_data() { symbolRows(); }

    // Each symbol goes through 2 formats × 3 frames × 2 colours × 2 shifts, which makes 24 scenes,
    // each drawn twice through paintSymbol.
    void aSymbolDrawnAgainGivesTheSamePixels()
    {
        QFETCH(Symbol, symbol);
        // With and without an alpha channel, as the painter may blend differently onto each.
        for (const auto format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
            // No two neighbours alike, so any difference in blending shows.
            QImage background(48, 48, format);
            for (int y = 0; y < background.height(); ++y)
                for (int x = 0; x < background.width(); ++x)
                    background.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y) % 256));
            // One frame on whole pixels, then two at fractions of a pixel, the last of them not
            // square. A cached image has to give the same soft edges that such offsets produce.
            for (const QRectF &frame : {QRectF(10, 12, 14, 14), QRectF(3.5, 7.25, 9, 9), QRectF(20.3, 4.6, 12, 16)}) {
                // The second has alpha 140, so the background shows through and a wrongly blended
                // image would change the result.
                for (const QColor &colour : {QColor(Qt::white), QColor(120, 200, 80, 140)}) {
                    // The painter's translation adds to the frame's position: 3.5 + 6.5 lands on
                    // the whole pixel 10, while 10 + 6.5 leaves one. An image kept for the frame's
                    // own offset alone would have the wrong edges.
                    for (const QPointF &shift : {QPointF(), QPointF(6.5, 0.75)}) {
                        QImage direct = background;
                        {
                            QPainter painter(&direct);
                            painter.translate(shift);
                            // Strokes straight onto the image; both rounds below are measured
                            // against this.
                            strokeSymbol(painter, symbol, frame, colour);
                        }
                        // Once to fill the cache, once from it.
                        for (int round = 0; round < 2; ++round) {
                            // Each round starts from the untouched background, since drawing twice
                            // on one image would blend the soft edges twice.
                            QImage cached = background;
                            {
                                QPainter painter(&cached);
                                painter.translate(shift);
                                paintSymbol(painter, symbol, frame, colour);
                            }
                            QVERIFY2(nearlyEqual(cached, direct), qPrintable(QStringLiteral("format %1, frame %2,%3, alpha %4")
                                                                      .arg(format)
                                                                      .arg(frame.x())
                                                                      .arg(frame.y())
                                                                      .arg(colour.alpha())));
                        }
                    }
                }
            }
        }
    }

private:
    // Private and not a slot, so QTest does not run it as a test; the column and rows go to
    // whichever _data slot calls it. A symbol without a row here is left out of both tests, so a
    // new one needs its row added.
    static void symbolRows()
    {
        QTest::addColumn<Symbol>("symbol");
        QTest::newRow("star") << Symbol::star;
        QTest::newRow("star.fill") << Symbol::starFill;
        QTest::newRow("magnifyingglass") << Symbol::magnifyingGlass;
        QTest::newRow("xmark") << Symbol::xmark;
        QTest::newRow("chevron.down") << Symbol::chevronDown;
        QTest::newRow("xmark.circle") << Symbol::xmarkCircle;
        QTest::newRow("ruler") << Symbol::ruler;
        QTest::newRow("arrows.outward") << Symbol::arrowsOutward;
        QTest::newRow("plus") << Symbol::plus;
        QTest::newRow("chevron.right") << Symbol::chevronRight;
        QTest::newRow("line.3.horizontal") << Symbol::lines;
        QTest::newRow("arrow.down.circle") << Symbol::arrowDownCircle;
        QTest::newRow("list.bullet.rectangle") << Symbol::listBulletRectangle;
        QTest::newRow("rectangle.split.2x2") << Symbol::rectangleSplit2x2;
        QTest::newRow("sidebar.right") << Symbol::sidebarRight;
        QTest::newRow("clock") << Symbol::clock;
        QTest::newRow("link") << Symbol::link;
        QTest::newRow("arrow.up.forward.square") << Symbol::arrowUpForwardSquare;
        QTest::newRow("minus.circle") << Symbol::minusCircle;
        QTest::newRow("checkmark") << Symbol::checkmark;
        QTest::newRow("arrow.left") << Symbol::arrowLeft;
        QTest::newRow("chevron.left") << Symbol::chevronLeft;
        QTest::newRow("moon") << Symbol::moon;
        QTest::newRow("moon.fill") << Symbol::moonFill;
        QTest::newRow("folder") << Symbol::folder;
        QTest::newRow("folder.badge.gearshape") << Symbol::folderBadgeGearshape;
        QTest::newRow("rectangle.split.3x1") << Symbol::rectangleSplit3x1;
        QTest::newRow("rectangle.compress.vertical") << Symbol::rectangleCompressVertical;
        QTest::newRow("chart.xyaxis.line") << Symbol::chartXyaxisLine;
        QTest::newRow("pin") << Symbol::pin;
        QTest::newRow("pin.fill") << Symbol::pinFill;
        QTest::newRow("chevron.up") << Symbol::chevronUp;
        QTest::newRow("info.circle") << Symbol::infoCircle;
        QTest::newRow("trash") << Symbol::trash;
        QTest::newRow("exclamationmark.triangle") << Symbol::exclamationmarkTriangle;
    }
};

QTEST_MAIN(TestSymbol)
#include "tst_symbol.moc"
