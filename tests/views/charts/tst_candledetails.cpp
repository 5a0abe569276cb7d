/*
 * Checks the text and colours of the readout for a selected candle. Rows pass through readout(),
 * which calls CandleDetails::lines() with two decimals, and the tests compare the returned lines
 * run by run. A full readout has a line of prices, change and volume, then a line of indicator
 * values. An empty result means that there is nothing to show.
 */
#include "CandleBuilders.h"
#include "market/theme/Palette.h"
#include "views/charts/CandleDetails.h"

#include <QTest>

Q_DECLARE_METATYPE(IndexRange)

namespace {

// The expected texts read RB2405, so the nf_ prefix has to be dropped for display.
const std::optional<QString> rb2405("nf_RB2405");

// The closes are 10 and 10.5, so the second bar is up 0.5 / 10 = 5%. Its volume of 12345 reads as
// 1.23万, in units of ten thousand.
QList<Candle> twoBars()
{
    return {bar("2025-06-02", 9.8, 10.2, 9.7, 10, 500, rb2405), bar("2025-06-03", 10, 11, 9.5, 10.5, 12345, rb2405)};
}

// Values run parallel to the candles. MA2 has (10 + 10.5) / 2 = 10.25 at the second bar, while
// MA20 has no value at either.
const QList<IndicatorLine> averages{{"MA2", {std::nullopt, 10.25}, 0, false},
                                    {"MA20", {std::nullopt, std::nullopt}, 1, false}};

QList<TextLine> readout(std::optional<int> selected, const QList<Candle> &candles, IndexRange visible,
                        bool volume = true, const QList<IndicatorLine> &lines = {}, bool dragging = false)
{
    return CandleDetails::lines(selected, candles, visible, volume, lines, dragging, 2);
}

} // namespace

class TestCandleDetails : public QObject
{
    Q_OBJECT

private slots:
    void readoutOfASelectedCandle()
    {
        const QList<TextLine> lines = readout(1, twoBars(), {0, 2}, true, averages);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0],
                 (TextLine{{"RB2405 · 2025-06-03   开 10.00   高 11.00   低 9.50   收 10.50", std::nullopt},
                           {"   +5.00% 较前收", Palette::red()},
                           {"   量 1.23万", std::nullopt}}));
        QCOMPARE(lines[1], (TextLine{{"MA2 10.25   MA20 —", Palette::muted()}}));
    }

    void volumeOffAndNoLines()
    {
        const QList<TextLine> lines = readout(1, twoBars(), {0, 2}, false);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].size(), 2);
        QCOMPARE(lines[0][1].colour, Palette::red());
    }

    // The selection is an offset from the start of the window, not an index into the candles:
    // offset 0 in {1, 2} is candle 1.
    void selectionCountsWithinTheWindow()
    {
        const QList<TextLine> lines = readout(0, twoBars(), {1, 2});
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0][0].text.contains("2025-06-03"));
    }

    void noChange_data()
    {
        QTest::addColumn<QList<Candle>>("candles");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("prices");
        QTest::newRow("first candle") << twoBars() << 0
                                      << "RB2405 · 2025-06-02   开 9.80   高 10.20   低 9.70   收 10.00";
        QList<Candle> rolled = twoBars();
        // Candle 0 still has a usable close, but it belongs to another contract, so a change
        // against it would mix two price series.
        rolled[0].sourceSymbol = QStringLiteral("nf_RB2401");
        QTest::newRow("after another contract") << rolled << 1
                                                << "RB2405 · 2025-06-03   开 10.00   高 11.00   低 9.50   收 10.50";
        QTest::newRow("no contract, no prefix")
            << QList<Candle>{bar("2025-06-03", 10, 11, 9.5, 10.5)} << 0
            << "2025-06-03   开 10.00   高 11.00   低 9.50   收 10.50";
    }

    void noChange()
    {
        QFETCH(QList<Candle>, candles);
        QFETCH(int, selected);
        QFETCH(QString, prices);
        const QList<TextLine> lines = readout(selected, candles, {0, candles.size()});
        QCOMPARE(lines[0][0].text, prices);
        QCOMPARE(lines[0][1], (TextRun{"   — 较前收", Palette::muted()}));
    }

    // MA5 has one value for two candles. Reading offset 1 has to give a dash rather than run past
    // the end, and EMA12 beside it keeps its value.
    void shortLineReadsAsMissing()
    {
        const QList<IndicatorLine> shortLine{{"MA5", {10.0}, 0, false}, {"EMA12", {9.0, 9.5}, 0, true}};
        const QList<TextLine> lines = readout(1, twoBars(), {0, 2}, true, shortLine);
        QCOMPARE(lines[1][0].text, "MA5 —   EMA12 9.50");
    }

    void nothingShown_data()
    {
        QTest::addColumn<std::optional<int>>("selected");
        QTest::addColumn<IndexRange>("visible");
        QTest::addColumn<bool>("dragging");
        QTest::newRow("nothing selected") << std::optional<int>() << IndexRange{0, 2} << false;
        QTest::newRow("outside the window") << std::optional<int>(1) << IndexRange{0, 1} << false;
        QTest::newRow("negative") << std::optional<int>(-1) << IndexRange{0, 2} << false;
        // Offset 2 lies inside the window {0, 5}, but there are only two candles, so the window
        // check alone is not enough.
        QTest::newRow("window past the candles") << std::optional<int>(2) << IndexRange{0, 5} << false;
        // Offset 1 would be valid here; dragging alone hides the readout.
        QTest::newRow("dragging") << std::optional<int>(1) << IndexRange{0, 2} << true;
    }

    void nothingShown()
    {
        QFETCH(std::optional<int>, selected);
        QFETCH(IndexRange, visible);
        QFETCH(bool, dragging);
        QVERIFY(readout(selected, twoBars(), visible, true, averages, dragging).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCandleDetails)
#include "tst_candledetails.moc"
