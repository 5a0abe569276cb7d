/*
 * Checks that the divider paints one device pixel, not one logical pixel, on a 2x screen, by
 * grabbing a small window and reading two rows of one column. The scale factor is read when the
 * application object is created, so the file brings its own main in place of the QTest macro.
 */
#include "market/theme/Palette.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/TerminalDivider.h"

#include "Pixels.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

// Run on a 2x screen: the scale is set before the application starts.
class TestDividerHiDpi : public QObject
{
    Q_OBJECT

private slots:
    void dividerIsOneDevicePixelOnA2xScreen()
    {
        QApplication::setPalette(terminalPalette());
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new TerminalDivider);
        column->addStretch();
        window.resize(50, 20);
        window.show();
        QCOMPARE(window.devicePixelRatioF(), 2.0);
        const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The image is in device pixels: 20 logical rows at 2x make 40. A divider one logical
        // pixel thick would fill rows 0 and 1, so background in row 1 rules that out.
        QCOMPARE(image.height(), 40);
        QCOMPARE_COLOUR(image.pixelColor(25, 0), over(Palette::line(), Palette::bg()));
        QCOMPARE_COLOUR(image.pixelColor(25, 1), Palette::bg());
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestDividerHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dividerhidpi.moc"
