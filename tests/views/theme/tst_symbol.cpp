#include "views/theme/Symbol.h"

#include <QImage>
#include <QPainter>
#include <QTest>

Q_DECLARE_METATYPE(Symbol)

namespace {

// The box of the pixels that were painted, or an empty rectangle.
QRect inkOf(const QImage &image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

class TestSymbol : public QObject
{
    Q_OBJECT

private slots:
    void symbolsDrawInsideTheirFrame_data()
    {
        QTest::addColumn<Symbol>("symbol");
        QTest::newRow("star") << Symbol::star;
        QTest::newRow("star.fill") << Symbol::starFill;
        QTest::newRow("magnifyingglass") << Symbol::magnifyingGlass;
        QTest::newRow("xmark") << Symbol::xmark;
        QTest::newRow("chevron.down") << Symbol::chevronDown;
        QTest::newRow("xmark.circle") << Symbol::xmarkCircle;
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
    }

    void symbolsDrawInsideTheirFrame()
    {
        QFETCH(Symbol, symbol);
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
        QTest::newRow("star") << Symbol::starFill << Symbol::star << QPoint(7, 7);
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
        QCOMPARE(alphaAt(filled), 255);
        QCOMPARE(alphaAt(outline), 0);
    }
};

QTEST_MAIN(TestSymbol)
#include "tst_symbol.moc"
