/*
 * Checks the moving averages, Bollinger bands and chart-line selection against values worked out
 * by hand. Table-driven tests turn plain closing prices into candles, run the calculation and
 * compare whole series, where an empty optional marks a position without a value. The selection
 * tests feed combinations of enabled slots and flags through the settings, and the line tests then
 * look at the id, colour, dash and length of what would be drawn. A last test ties the drawn
 * values back to direct calls with the same periods.
 */
#include "sources/indicators/TechnicalIndicators.h"

#include <QTest>
#include <cmath>
#include <limits>

using Series = QList<std::optional<double>>;

namespace {

// Short form for an empty position in a Series; it is unrelated to MainIndicator::none, which
// stays qualified below.
constexpr std::nullopt_t none = std::nullopt;

// Only the close matters; the other fields are set far away so that reading them shows.
QList<Candle> candles(const QList<double> &closes)
{
    QList<Candle> result;
    for (qsizetype i = 0; i < closes.size(); ++i) {
        const double c = closes[i];
        // The width 2 is a minimum, so the fifth candle is 2024-05-05, while the 5000-candle test
        // gets labels that are no real dates.
        result.append({QStringLiteral("2024-05-%1").arg(i + 1, 2, 10, QLatin1Char('0')), c + 100, c + 200, c - 50, c,
                       1e6, std::nullopt});
    }
    return result;
}

// Fifteen significant digits keep differences near the tolerance of near() readable, and a dash
// stands for an empty position.
QString text(const Series &series)
{
    QStringList parts;
    for (const auto &value : series)
        parts.append(value ? QString::number(*value, 'g', 15) : QStringLiteral("–"));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

bool near(const Series &actual, const Series &expected)
{
    if (actual.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < actual.size(); ++i) {
        if (actual[i].has_value() != expected[i].has_value())
            return false;
        if (actual[i] && std::abs(*actual[i] - *expected[i]) > 1e-9 * std::max(1.0, std::abs(*expected[i])))
            return false;
    }
    return true;
}

// QVERIFY2 takes a char pointer, so the callers use constData() on this temporary, which lives
// until the end of the full expression.
QByteArray mismatch(const Series &actual, const Series &expected)
{
    return (QStringLiteral("got ") + text(actual) + QStringLiteral(", want ") + text(expected)).toUtf8();
}

// The four slots have ids equal to their index and periods 5, 20, 60 and 120; the tests switch
// just the first two.
QList<MASetting> maSlots(bool first, bool second)
{
    return {{0, 5, first}, {1, 20, second}, {2, 60, false}, {3, 120, false}};
}

// Works on its own copy, so calls can be nested to enable several slots. The slot must be an index
// into the EMA list, 0 to 3 with the default settings.
IndicatorSettings withEMA(IndicatorSettings settings, qsizetype slot)
{
    settings.ema[slot].enabled = true;
    return settings;
}

} // namespace

// Qt Test runs each private slot and pairs it with the slot of the same name plus _data, once per
// row. A column and its QFETCH must agree in name and exact type, which is why the periods are
// written as qint64(3) and not as 3.
class TestIndicators : public QObject
{
    Q_OBJECT

private slots:
    void averages_data()
    {
        QTest::addColumn<QList<double>>("closes");
        QTest::addColumn<qint64>("period");
        QTest::addColumn<Series>("ma");
        QTest::addColumn<Series>("ema");
        // The EMA starts from the plain mean of the first window, (1+2+3)/3 = 2, and goes on with
        // factor 2/(3+1): 2 + 0.5·(4−2) = 3. On a straight line both averages therefore agree.
        QTest::newRow("closes 1…5, period 3")
            << QList<double>{1, 2, 3, 4, 5} << qint64(3) << Series{none, none, 2, 3, 4} << Series{none, none, 2, 3, 4};
        // MA forgets the old closes, EMA carries them: the two part after the seed.
        QTest::newRow("window slides, ema recurs")
            << QList<double>{1, 2, 3, 10} << qint64(2) << Series{none, 1.5, 2.5, 6.5} << Series{none, 1.5, 2.5, 7.5};
        // The first full window is also the last, so a single value appears at the end: (2+4+9)/3
        // = 5.
        QTest::newRow("period equals count")
            << QList<double>{2, 4, 9} << qint64(3) << Series{none, none, 5} << Series{none, none, 5};
        QTest::newRow("period 1 is the close")
            << QList<double>{3, 1, 4} << qint64(1) << Series{3, 1, 4} << Series{3, 1, 4};
        // Parentheses matter: Series(4) is four empty positions, Series{4} would be one position
        // holding 4. The result keeps one entry per candle even when no window fills.
        QTest::newRow("period longer than candles")
            << QList<double>{1, 2, 3, 4} << qint64(5) << Series(4) << Series(4);
        // At this period an expression such as period + 1 would overflow a signed 64-bit integer,
        // so the period has to be compared with the candle count first.
        QTest::newRow("huge period") << QList<double>{1, 2} << std::numeric_limits<qint64>::max() << Series(2)
                                     << Series(2);
        QTest::newRow("period 0") << QList<double>{1, 2, 3} << qint64(0) << Series(3) << Series(3);
        QTest::newRow("negative period") << QList<double>{1, 2, 3} << qint64(-2) << Series(3) << Series(3);
        QTest::newRow("no candles") << QList<double>{} << qint64(3) << Series{} << Series{};
    }

    void averages()
    {
        QFETCH(QList<double>, closes);
        QFETCH(qint64, period);
        QFETCH(Series, ma);
        QFETCH(Series, ema);
        const QList<Candle> list = candles(closes);
        const Series actualMA = MASetting::values(list, period);
        const Series actualEMA = TechnicalIndicators::ema(list, period);
        QVERIFY2(near(actualMA, ma), mismatch(actualMA, ma).constData());
        QVERIFY2(near(actualEMA, ema), mismatch(actualEMA, ema).constData());
    }

    void movingAverageStaysAccurateOverLongLists()
    {
        // The running sum must not drift from the plain window mean.
        QList<double> closes;
        for (int i = 0; i < 5000; ++i)
            closes.append(1000 + 37 * std::sin(i * 0.1) + (i % 7) * 0.01);
        const Series values = MASetting::values(candles(closes), 20);
        // Index 19 ends the first full window of 20. The step of 997 then samples 1016, 2013, 3010
        // and 4007, so an error that grows along the list would show in the later samples.
        for (int i = 19; i < 5000; i += 997) {
            double sum = 0;
            for (int j = i - 19; j <= i; ++j)
                sum += closes[j];
            // QVERIFY leaves the function on failure, so the next line never dereferences an empty
            // optional.
            QVERIFY(values[i]);
            QVERIFY(std::abs(*values[i] - sum / 20) < 1e-9);
        }
    }

    void bollinger_data()
    {
        // For the window 1, 2, 3 the mean is 2 and the squared deviations 1, 0, 1 average to 2/3;
        // with multiplier 2 the half width is about 1.633.
        const double d = 2 * std::sqrt(2.0 / 3.0);
        QTest::addColumn<QList<double>>("closes");
        QTest::addColumn<qint64>("period");
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<Series>("middle");
        QTest::addColumn<Series>("upper");
        QTest::addColumn<Series>("lower");
        // Population deviation √(2/3), not the sample deviation 1.
        QTest::newRow("closes 1…5, period 3, multiplier 2")
            << QList<double>{1, 2, 3, 4, 5} << qint64(3) << 2.0 << Series{none, none, 2, 3, 4}
            << Series{none, none, 2 + d, 3 + d, 4 + d} << Series{none, none, 2 - d, 3 - d, 4 - d};
        // The mean is 2 and the squared deviations are 1, 1 and 4, so the variance is 6/3 = 2.
        // Dividing by two instead of three would give √3.
        QTest::newRow("uneven window") << QList<double>{1, 1, 4} << qint64(3) << 1.0 << Series{none, none, 2}
                                       << Series{none, none, 2 + std::sqrt(2.0)}
                                       << Series{none, none, 2 - std::sqrt(2.0)};
        QTest::newRow("period 1 has no width")
            << QList<double>{3, 1, 4} << qint64(1) << 2.0 << Series{3, 1, 4} << Series{3, 1, 4} << Series{3, 1, 4};
        QTest::newRow("period longer than candles")
            << QList<double>{1, 2, 3, 4} << qint64(5) << 2.0 << Series(4) << Series(4) << Series(4);
        QTest::newRow("period 0") << QList<double>{1, 2, 3} << qint64(0) << 2.0 << Series(3) << Series(3) << Series(3);
        QTest::newRow("no candles") << QList<double>{} << qint64(3) << 2.0 << Series{} << Series{} << Series{};
        const Series middle{none, none, 2, 3, 4};
        const QList<double> closes{1, 2, 3, 4, 5};
        // A multiplier that is not finite and positive takes away the outer bands but leaves the
        // middle line, which does not depend on it. Zero does not collapse the bands onto the
        // middle.
        QTest::newRow("multiplier 0") << closes << qint64(3) << 0.0 << middle << Series(5) << Series(5);
        QTest::newRow("negative multiplier") << closes << qint64(3) << -2.0 << middle << Series(5) << Series(5);
        QTest::newRow("NaN multiplier") << closes << qint64(3) << std::numeric_limits<double>::quiet_NaN() << middle
                                        << Series(5) << Series(5);
        QTest::newRow("infinite multiplier") << closes << qint64(3) << std::numeric_limits<double>::infinity() << middle
                                             << Series(5) << Series(5);
    }

    void bollinger()
    {
        QFETCH(QList<double>, closes);
        QFETCH(qint64, period);
        QFETCH(double, multiplier);
        QFETCH(Series, middle);
        QFETCH(Series, upper);
        QFETCH(Series, lower);
        const BollingerBands bands = TechnicalIndicators::bollinger(candles(closes), period, multiplier);
        QVERIFY2(near(bands.middle, middle), mismatch(bands.middle, middle).constData());
        QVERIFY2(near(bands.upper, upper), mismatch(bands.upper, upper).constData());
        QVERIFY2(near(bands.lower, lower), mismatch(bands.lower, lower).constData());
    }

    // The rows fix an order of precedence. An explicit mainIndicator wins; without one,
    // pureCandles gives none; otherwise the enabled families decide: no family gives none, a
    // single one gives itself, two or three give custom.
    void selection_data()
    {
        QTest::addColumn<QList<MASetting>>("ma");
        QTest::addColumn<IndicatorSettings>("settings");
        QTest::addColumn<MainIndicator>("expected");
        const IndicatorSettings plain;
        QTest::newRow("nothing enabled") << maSlots(false, false) << plain << MainIndicator::none;
        QTest::newRow("only MA") << maSlots(true, true) << plain << MainIndicator::ma;
        QTest::newRow("only EMA") << maSlots(false, false) << withEMA(plain, 2) << MainIndicator::ema;
        QTest::newRow("only BOLL") << maSlots(false, false) << IndicatorSettings{.bollinger = true}
                                   << MainIndicator::boll;
        QTest::newRow("MA and EMA") << maSlots(true, true) << withEMA(plain, 1) << MainIndicator::custom;
        QTest::newRow("MA and BOLL") << maSlots(false, true) << IndicatorSettings{.bollinger = true}
                                     << MainIndicator::custom;
        QTest::newRow("all three") << maSlots(true, false) << withEMA(IndicatorSettings{.bollinger = true}, 0)
                                   << MainIndicator::custom;
        QTest::newRow("pure candles") << maSlots(true, true) << IndicatorSettings{.pureCandles = true, .bollinger = true}
                                      << MainIndicator::none;
        QTest::newRow("explicit choice beats pure candles")
            << maSlots(true, true) << IndicatorSettings{.mainIndicator = MainIndicator::ma, .pureCandles = true}
            << MainIndicator::ma;
        // The explicit choice is returned as it stands, without a look at whether a slot of that
        // family is enabled.
        QTest::newRow("explicit EMA with only MA enabled")
            << maSlots(true, true) << IndicatorSettings{.mainIndicator = MainIndicator::ema} << MainIndicator::ema;
        QTest::newRow("explicit none with slots enabled")
            << maSlots(true, true) << withEMA(IndicatorSettings{.mainIndicator = MainIndicator::none}, 0)
            << MainIndicator::none;
    }

    void selection()
    {
        QFETCH(QList<MASetting>, ma);
        QFETCH(IndicatorSettings, settings);
        QFETCH(MainIndicator, expected);
        QCOMPARE(settings.selection(ma), expected);
    }

    // An id is the family name plus the period. MA and EMA lines take their slot number as colour,
    // so MA20 and EMA26 share colour 1 and differ by the dash; the middle band has colour 4 and
    // both outer bands 5.
    void lines_data()
    {
        QTest::addColumn<QList<double>>("closes");
        QTest::addColumn<QList<MASetting>>("ma");
        QTest::addColumn<IndicatorSettings>("settings");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QList<qint64>>("colours");
        QTest::addColumn<QList<bool>>("dashed");
        // These 22 closes fill MA5 and MA20 but not EMA26 or EMA120, whose lines are expected all
        // the same.
        const QList<double> closes{10, 11, 12, 11, 10, 12, 13, 14, 12, 11, 10, 9, 8, 9, 10, 11, 12, 13, 14, 15, 16, 15};
        const IndicatorSettings plain;
        QTest::newRow("MA slots 0 and 1") << closes << maSlots(true, true) << plain << QStringList{"MA5", "MA20"}
                                          << QList<qint64>{0, 1} << QList<bool>{false, false};
        QTest::newRow("MA and one EMA is custom")
            << closes << maSlots(true, true) << withEMA(plain, 1) << QStringList{"MA5", "MA20", "EMA26"}
            << QList<qint64>{0, 1, 1} << QList<bool>{false, false, true};
        QTest::newRow("explicit EMA, no EMA slot on")
            << closes << maSlots(true, true) << IndicatorSettings{.mainIndicator = MainIndicator::ema} << QStringList{}
            << QList<qint64>{} << QList<bool>{};
        QTest::newRow("explicit none") << closes << maSlots(true, true)
                                       << withEMA(IndicatorSettings{.mainIndicator = MainIndicator::none}, 0)
                                       << QStringList{} << QList<qint64>{} << QList<bool>{};
        // An explicit BOLL draws the bands whatever the bollinger flag says, whereas custom draws
        // them just when the flag is set, as a later row shows.
        QTest::newRow("explicit BOLL while bollinger is off")
            << closes << maSlots(true, true) << IndicatorSettings{.mainIndicator = MainIndicator::boll}
            << QStringList{"BOLL中", "BOLL上", "BOLL下"} << QList<qint64>{4, 5, 5} << QList<bool>{false, false, false};
        QTest::newRow("explicit MA ignores EMA and BOLL")
            << closes << maSlots(false, true)
            << withEMA(IndicatorSettings{.mainIndicator = MainIndicator::ma, .bollinger = true}, 0)
            << QStringList{"MA20"} << QList<qint64>{1} << QList<bool>{false};
        // Lines follow the slot order, not the order of enabling: slot 3 is switched on first
        // here, yet EMA12 comes before EMA120.
        QTest::newRow("custom: MA, then EMA, then BOLL")
            << closes << maSlots(false, true) << withEMA(withEMA(IndicatorSettings{.bollinger = true}, 3), 0)
            << QStringList{"MA20", "EMA12", "EMA120", "BOLL中", "BOLL上", "BOLL下"} << QList<qint64>{1, 0, 3, 4, 5, 5}
            << QList<bool>{false, true, true, false, false, false};
        QTest::newRow("explicit custom without bollinger draws no BOLL")
            << closes << maSlots(true, false) << withEMA(IndicatorSettings{.mainIndicator = MainIndicator::custom}, 0)
            << QStringList{"MA5", "EMA12"} << QList<qint64>{0, 0} << QList<bool>{false, true};
        QTest::newRow("pure candles") << closes << maSlots(true, true) << IndicatorSettings{.pureCandles = true}
                                      << QStringList{} << QList<qint64>{} << QList<bool>{};
        QTest::newRow("no candles still gives the lines")
            << QList<double>{} << maSlots(true, false) << IndicatorSettings{.bollinger = true}
            << QStringList{"MA5", "BOLL中", "BOLL上", "BOLL下"} << QList<qint64>{0, 4, 5, 5}
            << QList<bool>{false, false, false, false};
    }

    void lines()
    {
        QFETCH(QList<double>, closes);
        QFETCH(QList<MASetting>, ma);
        QFETCH(IndicatorSettings, settings);
        QFETCH(QStringList, ids);
        QFETCH(QList<qint64>, colours);
        QFETCH(QList<bool>, dashed);
        const QList<Candle> list = candles(closes);
        const QList<IndicatorLine> result = TechnicalIndicators::lines(list, ma, settings);
        QStringList actualIds;
        QList<qint64> actualColours;
        QList<bool> actualDashed;
        for (const IndicatorLine &line : result) {
            actualIds.append(line.id);
            actualColours.append(line.colorIndex);
            actualDashed.append(line.dashed);
            // Each line needs one entry per candle, so that index i means the same candle in all
            // of them; without candles the lines stay but are empty.
            QCOMPARE(line.values.size(), list.size());
        }
        QCOMPARE(actualIds, ids);
        QCOMPARE(actualColours, colours);
        QCOMPARE(actualDashed, dashed);
    }

    // The periods 3, 5 and 4 and the multiplier 1.5 differ from the defaults, so a line computed
    // from a default or from the wrong slot would not match.
    void lineValuesComeFromTheirSlot()
    {
        const QList<Candle> list = candles({5, 3, 8, 6, 7, 9, 4, 2, 6, 8, 7, 5});
        const QList<MASetting> ma{{0, 2, false}, {1, 3, true}, {2, 60, false}, {3, 120, false}};
        IndicatorSettings settings{.bollinger = true, .bollingerPeriod = 4, .bollingerMultiplier = 1.5};
        settings.ema[2] = {2, 5, true};
        const QList<IndicatorLine> result = TechnicalIndicators::lines(list, ma, settings);
        const BollingerBands bands = TechnicalIndicators::bollinger(list, 4, 1.5);
        QCOMPARE(result.size(), 5);
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(result[0], (IndicatorLine{"MA3", MASetting::values(list, 3), 1, false}));
        QCOMPARE(result[1], (IndicatorLine{"EMA5", TechnicalIndicators::ema(list, 5), 2, true}));
        QCOMPARE(result[2], (IndicatorLine{"BOLL中", bands.middle, 4, false}));
        QCOMPARE(result[3], (IndicatorLine{"BOLL上", bands.upper, 5, false}));
        QCOMPARE(result[4], (IndicatorLine{"BOLL下", bands.lower, 5, false}));
        // Index 3 ends the first window of four: 5, 3, 8, 6 has mean 5.5 and variance 3.25, which
        // puts the upper band near 8.2. The check makes sure that the comparisons above did not
        // just match empty or zero-width bands.
        QVERIFY(*bands.upper[3] > *bands.middle[3]);
    }
};

// Runs the slots under a QCoreApplication, without a GUI. As the Q_OBJECT class is defined in a
// source file, its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestIndicators)
#include "tst_indicators.moc"
