#include "Pixels.h"
#include "views/charts/ChartStroke.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// A white dashed vertical line of `width` points with dashes of 2 on, 5 off, painted over black
// at `ratio` with antialiasing, as the charts paint.
QImage dashedLine(double width, double ratio)
{
    QImage image(int(40 * ratio), int(100 * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(chartStroke(Qt::white, width, {2, 5}, ratio));
    painter.drawLine(QPointF(20.5, 0), QPointF(20.5, 100));
    return image;
}

// The stroke's coverage of device row `row`, in device pixels.
double coverage(const QImage &image, int row)
{
    double sum = 0;
    for (int x = 0; x < image.width(); ++x)
        sum += image.pixelColor(x, row).redF();
    return sum;
}

} // namespace

class TestChartStroke : public QObject
{
    Q_OBJECT

private slots:
    void dashesAndWidthInPoints_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("width");
        for (const double ratio : {1.0, 2.0})
            for (const double width : {0.5, 1.0, 2.0})
                QTest::addRow("ratio %g, width %g", ratio, width) << ratio << width;
    }

    // Below one device pixel Qt's thin-line stroker counts dashes in device pixels, above it in
    // pen widths: either way a dash is 2 points and a gap 5, and the line is `width` wide.
    void dashesAndWidthInPoints()
    {
        QFETCH(double, ratio);
        QFETCH(double, width);
        const QImage image = dashedLine(width, ratio);
        const QList<int> runs = runLengths(int(30 * ratio), [&](int row) { return coverage(image, row) > 0.01; });
        QVERIFY(runs.size() >= 4);
        QCOMPARE(runs[0], int(2 * ratio));
        QCOMPARE(runs[1], int(5 * ratio));
        QCOMPARE(runs[2], int(2 * ratio));
        QCOMPARE(runs[3], int(5 * ratio));
        const double across = coverage(image, 0);
        QVERIFY2(qAbs(across - width * ratio) < 0.03, qPrintable(QString::number(across)));
    }
};

QTEST_MAIN(TestChartStroke)
#include "tst_chartstroke.moc"
