/*
 * Checks the Chinese texts that describe an intraday plot and the equality of the structs that
 * hold a chart's inputs. The text functions take a timeline, its samples or a day and an
 * instrument, and return strings that are compared in full, spacing included. One short series of
 * three minutes serves both halves.
 */
#include "IntradayBuilders.h"
#include "QuoteBuilders.h"
#include "views/charts/IntradayChartInputs.h"
#include "views/charts/IntradayTexts.h"

#include <QTest>
#include <limits>

Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const Instrument pufa{"sh600000", "浦发银行"};

// The last minute has neither average nor volume, so the same series covers a full readout and a
// shortened one.
IntradaySeries threeMinutes()
{
    return dayOf("2024-03-01", {minuteAt("09:30", 10.5, 10.5, 5000), minuteAt("09:31", 10.52, 10.49, 12300),
                                minuteAt("09:32", 10.52)});
}

} // namespace

class TestIntradayTexts : public QObject
{
    Q_OBJECT

private slots:
    void readoutOfTheSelectedMinute_data()
    {
        QTest::addColumn<std::optional<int>>("selected");
        QTest::addColumn<std::optional<QString>>("text");
        // 万 stands for ten thousand, so a volume of 12300 reads 1.23万.
        QTest::newRow("full") << std::optional<int>(1)
                              << std::optional<QString>("2024-03-01 09:31  价格 10.52  均价 10.49  量 1.23万");
        // Parts without a value are dropped along with their captions, not filled with a dash.
        QTest::newRow("no average or volume") << std::optional<int>(2)
                                              << std::optional<QString>("2024-03-01 09:32  价格 10.52");
        QTest::newRow("nothing selected") << std::optional<int>() << std::optional<QString>();
        // Three samples have indexes 0 to 2. An index outside them gives no text, so a selection
        // left over from a longer series does no harm here.
        QTest::newRow("past the end") << std::optional<int>(3) << std::optional<QString>();
        QTest::newRow("negative") << std::optional<int>(-1) << std::optional<QString>();
    }

    void readoutOfTheSelectedMinute()
    {
        QFETCH(std::optional<int>, selected);
        QFETCH(std::optional<QString>, text);
        const IntradayTimeline timeline(pufa, {threeMinutes()});
        QCOMPARE(intradayReadout(timeline.samples, selected, 2), text);
    }

    void accessibilityLabelSumsUpThePlot()
    {
        // The session times come from the axis, not the samples: it ends at 15:00 although the
        // last sample is at 09:32.
        QCOMPARE(intradayAccessibleLabel(IntradayTimeline(pufa, {threeMinutes()}), 2),
                 "分时图，1 个交易日，3 个点，最新 09:32，价格 10.52，完整交易时段 09:30 至 15:00");
        // A day without points still counts as a trading day, while the latest time and price
        // become dashes.
        QCOMPARE(intradayAccessibleLabel(IntradayTimeline(pufa, {dayOf("2024-03-01", {})}), 2),
                 "分时图，1 个交易日，0 个点，最新 —，价格 —，完整交易时段 09:30 至 15:00");
        // Without an axis there is no first or last slot, so both session times are blank.
        QCOMPARE(intradayAccessibleLabel(placedOn({}, {}), 2),
                 "分时图，0 个交易日，0 个点，最新 —，价格 —，完整交易时段  至 ");
    }

    // The instrument's name is the same in all rows, so the symbol alone decides. Only the two gb_
    // symbols get the Eastern time note.
    void dayLabelNotesUsEasternTime_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("label");
        QTest::newRow("A share") << "sh600000" << "2024-03-01";
        QTest::newRow("Hong Kong") << "rt_hk00700" << "2024-03-01";
        QTest::newRow("US stock") << "gb_aapl" << "2024-03-01 · 美东时间";
        QTest::newRow("US index") << "gb_ixic" << "2024-03-01 · 美东时间";
    }

    void dayLabelNotesUsEasternTime()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, label);
        QCOMPARE(intradayDayLabel("2024-03-01", Instrument{symbol, "x"}), label);
    }

    void chartsCompareOnTheirInputs()
    {
        const IntradayChartInputs inputs{threeMinutes(), 10, pufa, quoteAt("sh600000", "2024-03-01 09:32:00", 10.52),
                                         std::nullopt};
        QVERIFY(inputs == inputs);

        IntradayChartInputs newQuote = inputs;
        // Only the time stamp moves, by three seconds, while the price stays. That alone must make
        // the inputs differ.
        newQuote.quote->stamp = "2024-03-01 09:32:03";
        QVERIFY(newQuote != inputs);

        IntradayChartInputs limits = inputs;
        // Setting a value that was absent counts as a change too.
        limits.priceLimits = PriceLimits{11.57, 9.47};
        QVERIFY(limits != inputs);

        IntradayChartInputs nan = inputs;
        nan.reference = std::numeric_limits<double>::quiet_NaN();
        // NaN is unequal to itself, and the struct's comparison passes that on: inputs with a NaN
        // reference differ even from themselves.
        QVERIFY(nan != nan);

        const TodayIntradayInputs today{threeMinutes(), std::nullopt, pufa};
        QVERIFY(today == today);
        TodayIntradayInputs withReference = today;
        withReference.reference = 10;
        QVERIFY(withReference != today);
    }
};

QTEST_APPLESS_MAIN(TestIntradayTexts)
#include "tst_intradaytexts.moc"
