/*
 * Checks the palette's colour components, the colour chosen for a price move, and the texts
 * written for prices and quantities. Most checks are tables whose rows carry an input and the
 * exact result expected. The locale is shared by the whole process, so the tests that switch it to
 * German must put it back for those that follow.
 */
#include "market/theme/Palette.h"
#include "market/theme/PriceFormat.h"
#include "market/theme/QuantityFormat.h"

#include <QLocale>
#include <QTest>
#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

// addColumn and QFETCH pass their values through Qt's meta-type system, which has to know this
// type.
Q_DECLARE_METATYPE(std::optional<double>)

class TestPalette : public QObject
{
    Q_OBJECT

private slots:
    void coloursAreSrgbWithTheirComponents_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<double>("red");
        QTest::addColumn<double>("green");
        QTest::addColumn<double>("blue");
        QTest::addColumn<double>("alpha");
        QTest::newRow("bg") << Palette::bg() << 0.035 << 0.043 << 0.05 << 1.0;
        QTest::newRow("panel") << Palette::panel() << 0.065 << 0.075 << 0.087 << 1.0;
        QTest::newRow("line") << Palette::line() << 1.0 << 1.0 << 1.0 << 0.08;
        QTest::newRow("muted") << Palette::muted() << 0.56 << 0.6 << 0.65 << 1.0;
        QTest::newRow("accent") << Palette::accent() << 0.79 << 0.98 << 0.3 << 1.0;
        QTest::newRow("red") << Palette::red() << 1.0 << 0.32 << 0.38 << 1.0;
        QTest::newRow("green") << Palette::green() << 0.18 << 0.8 << 0.61 << 1.0;
    }

    void coloursAreSrgbWithTheirComponents()
    {
        QFETCH(QColor, colour);
        QFETCH(double, red);
        QFETCH(double, green);
        QFETCH(double, blue);
        QFETCH(double, alpha);
        QCOMPARE(colour, colour.toRgb()); // already plain sRGB: equality compares the colour model too
        // QColor keeps 16 bits per component, steps of about 0.000015, so 1e-4 leaves room for
        // rounding. A colour built from 8-bit values would fail: 0.035 becomes 9/255, or 0.0353,
        // which is off by about 0.0003.
        QVERIFY(std::abs(colour.redF() - red) < 1e-4);
        QVERIFY(std::abs(colour.greenF() - green) < 1e-4);
        QVERIFY(std::abs(colour.blueF() - blue) < 1e-4);
        QVERIFY(std::abs(colour.alphaF() - alpha) < 1e-4);
    }

    void moveColoursByTheSignAlone_data()
    {
        QTest::addColumn<double>("change");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("rise") << 0.01 << Palette::red();
        QTest::newRow("fall") << -0.01 << Palette::green();
        QTest::newRow("zero") << 0.0 << Palette::muted();
        // Negative zero compares equal to zero and NaN is neither above nor below it, so both take
        // the neutral colour.
        QTest::newRow("negative zero") << -0.0 << Palette::muted();
        QTest::newRow("nan") << std::nan("") << Palette::muted();
        QTest::newRow("infinite rise") << std::numeric_limits<double>::infinity() << Palette::red();
    }

    void moveColoursByTheSignAlone()
    {
        QFETCH(double, change);
        QFETCH(QColor, colour);
        QCOMPARE(Palette::move(change), colour);
    }

    void priceFormatting_data()
    {
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        const QString dash = QString(QChar(0x2014));
        QTest::newRow("absent") << std::optional<double>() << 2 << dash;
        // A price must be positive and finite to be written as a number; zero and negative values
        // read like an absent one.
        QTest::newRow("zero") << std::optional<double>(0.0) << 2 << dash;
        QTest::newRow("negative") << std::optional<double>(-3.2) << 2 << dash;
        QTest::newRow("infinite") << std::optional<double>(std::numeric_limits<double>::infinity()) << 2 << dash;
        QTest::newRow("nan") << std::optional<double>(std::nan("")) << 2 << dash;
        QTest::newRow("two decimals") << std::optional<double>(12.5) << 2 << "12.50";
        QTest::newRow("rounded") << std::optional<double>(3.14159) << 3 << "3.142";
        // The nearest double to 2.675 lies slightly under it, so this is no tie and rounds down.
        QTest::newRow("binary value below the half") << std::optional<double>(2.675) << 2 << "2.67";
        // Exact halves go to the even digit, as printf rounds them.
        QTest::newRow("2.125 half to even") << std::optional<double>(2.125) << 2 << "2.12";
        QTest::newRow("10.125 half to even") << std::optional<double>(10.125) << 2 << "10.12";
        QTest::newRow("2.625 half to even") << std::optional<double>(2.625) << 2 << "2.62";
        QTest::newRow("0.125 half to even") << std::optional<double>(0.125) << 2 << "0.12";
        // Halfway between 2.37 and 2.38, of which 2.38 ends in the even digit.
        QTest::newRow("2.375 half to even, up") << std::optional<double>(2.375) << 2 << "2.38";
        QTest::newRow("2.5 at no decimals") << std::optional<double>(2.5) << 0 << "2";
        QTest::newRow("3.5 at no decimals") << std::optional<double>(3.5) << 0 << "4";
        QTest::newRow("1.0625 at three decimals") << std::optional<double>(1.0625) << 3 << "1.062";
        // printf treats a negative precision as if none were given, which means six decimals.
        QTest::newRow("negative decimals as printf's default") << std::optional<double>(1.5) << -1 << "1.500000";
        QTest::newRow("no point") << std::optional<double>(7.0) << 0 << "7";
        QTest::newRow("no grouping") << std::optional<double>(1234567.891) << 2 << "1234567.89";
        // What counts is the value before rounding, so a positive price may still print as zero
        // instead of the dash.
        QTest::newRow("tiny but positive") << std::optional<double>(0.001) << 2 << "0.00";
        QTest::newRow("exact half at no decimals") << std::optional<double>(0.5) << 0 << "0";
        QTest::newRow("six decimals") << std::optional<double>(0.1234567) << 6 << "0.123457";
    }

    void priceFormatting()
    {
        QFETCH(std::optional<double>, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(price(value, decimals), text);
    }

    void quantityFormatting_data()
    {
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << std::optional<double>() << QString(QChar(0x2014));
        // Unlike a price, a quantity of zero is a real value and gets no dash.
        QTest::newRow("zero") << std::optional<double>(0.0) << "0";
        QTest::newRow("below wan") << std::optional<double>(9999.4) << "9999";
        QTest::newRow("exact half to even") << std::optional<double>(2.5) << "2";
        QTest::newRow("wan threshold") << std::optional<double>(10000) << "1.00万";
        QTest::newRow("wan") << std::optional<double>(12345) << "1.23万";
        // 11250 / 10000 is exactly 1.125, a tie that goes to the even 1.12.
        QTest::newRow("wan exact half to even") << std::optional<double>(11250) << "1.12万";
        // The unit follows from the unrounded value: 99999999 is below 1e8, so it is divided by
        // 10000, and 9999.9999 then rounds to 10000.00.
        QTest::newRow("just below yi") << std::optional<double>(99999999) << "10000.00万";
        QTest::newRow("yi threshold") << std::optional<double>(1e8) << "1.00亿";
        QTest::newRow("yi") << std::optional<double>(250000000) << "2.50亿";
        QTest::newRow("large yi, no grouping") << std::optional<double>(1.2345e13) << "123450.00亿";
        // Size alone does not bring in a unit: -50000 is written out, where 50000 would read
        // 5.00万.
        QTest::newRow("negative never scaled") << std::optional<double>(-50000) << "-50000";
    }

    void quantityFormatting()
    {
        QFETCH(std::optional<double>, value);
        QFETCH(QString, text);
        QCOMPARE(quantity(value), text);
    }

    void numberTextsIgnoreTheLocale()
    {
        const QLocale saved;
        const char *savedNumeric = std::setlocale(LC_NUMERIC, nullptr);
        // Copied, because the next setlocale call may overwrite the string the pointer refers to.
        const std::string restore = savedNumeric ? savedNumeric : "C";
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // may be missing; the point is it must not matter
        const QString wan = quantity(12345);
        const QString half = price(2.125);
        // Both locales are restored before the comparisons, since a failing QCOMPARE returns at
        // once and would leave later tests running in German.
        std::setlocale(LC_NUMERIC, restore.c_str());
        QLocale::setDefault(saved);
        QCOMPARE(wan, QString("1.23万"));
        QCOMPARE(half, QString("2.12"));
    }

    void theLargestPriceIsWrittenInFull()
    {
        // 309 digits, the exact value of the largest double, then the point.
        const QString text = price(std::numeric_limits<double>::max(), 1);
        // 309 digits, the point and one decimal make 311; a fixed buffer sized for ordinary prices
        // would cut this short.
        QCOMPARE(text.size(), 311);
        QVERIFY(text.startsWith("17976931348623157"));
        QVERIFY(text.endsWith("858368.0"));
    }

    void priceDefaultsToTwoDecimalsWhateverTheLocale()
    {
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // German conventions would give 98.765,43, so both the point and the missing grouping are
        // checked.
        const QString text = price(98765.4321);
        QLocale::setDefault(saved);
        QCOMPARE(text, QString("98765.43"));
    }
};

QTEST_GUILESS_MAIN(TestPalette)
#include "tst_palette.moc"
