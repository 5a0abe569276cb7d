/*
 * Checks the application's fonts and the thickness of its divider lines. The font tests look both
 * at what a font asks for and at what the system resolves it to, so they depend on the fonts
 * installed on the machine that runs them. The divider test is plain arithmetic on the screen's
 * scale.
 */
#include "views/theme/DividerThickness.h"
#include "views/theme/TerminalTypography.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

class TestTypography : public QObject
{
    Q_OBJECT

private slots:
    void fontsHaveTheirPixelSizesAndWeights_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("weight");
        QTest::newRow("title") << TerminalTypography::title() << 14 << int(QFont::DemiBold);
        QTest::newRow("body") << TerminalTypography::body() << 12 << int(QFont::Normal);
        QTest::newRow("control") << TerminalTypography::control() << 11 << int(QFont::Medium);
        QTest::newRow("caption") << TerminalTypography::caption() << 10 << int(QFont::Normal);
    }

    void fontsHaveTheirPixelSizesAndWeights()
    {
        QFETCH(QFont, font);
        QFETCH(int, pixels);
        QFETCH(int, weight);
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(int(font.weight()), weight);
        // Pixel sizes, not points: a point size would grow with the screen's dots per inch.
        QCOMPARE(QFontInfo(font).pixelSize(), pixels);
    }

    void namedFamiliesAreInstalledAndCoverChinese()
    {
        const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        QVERIFY2(!chinese.isEmpty(), "no Simplified Chinese font: run scripts/install-deps");
        for (const QFont &font : {TerminalTypography::body(), TerminalTypography::monospaced(11)}) {
            const QStringList families = font.families();
            QVERIFY(families.size() >= 2);
            for (const QString &family : families)
                QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(family));
            // Families are tried in order, so the last is the fallback for glyphs the earlier ones
            // lack and has to cover Chinese.
            QVERIFY(chinese.contains(families.last()));
        }
        // Asks about the font that was actually matched, since Qt replaces a missing family
        // without an error.
        QVERIFY(QFontInfo(TerminalTypography::monospaced(11)).fixedPitch());
    }

    void dividerIsOneDevicePixel_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("thickness");
        QTest::newRow("standard screen") << 1.0 << 1.0;
        QTest::newRow("2x screen") << 2.0 << 0.5;
        // Thickness times scale is 1, a single device pixel.
        QTest::newRow("3x screen") << 3.0 << 1.0 / 3;
        // 1 / 0 would be infinite, so a scale of zero falls back to one unit.
        QTest::newRow("no scale reported") << 0.0 << 1.0;
        // 1 / 0.5 would give 2; the thickness is held at 1.
        QTest::newRow("below 1") << 0.5 << 1.0;
    }

    void dividerIsOneDevicePixel()
    {
        QFETCH(double, scale);
        QFETCH(double, thickness);
        QCOMPARE(dividerThickness(scale), thickness);
    }
};

QTEST_MAIN(TestTypography)
#include "tst_typography.moc"
