/*
 * Pins down which texts pass as candle counts: whole numbers from 30 to 1,000,000, with a leading
 * plus and surrounding blanks allowed. parse_data() supplies single texts to parse(), which sets
 * them among three good ones, so a bad text must void the whole result. needsExactlyFourTexts()
 * covers the number of texts and the way back from counts to text.
 */
#include "views/monitor/MonitorCandleCounts.h"

#include <QTest>

using Counts = std::optional<QList<qint64>>;

class TestMonitorCandleCounts : public QObject
{
    Q_OBJECT

private slots:
    // One field varies; the other three hold "240".
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("count");
        // An empty optional stands for refusal. It has the column's exact type, which QTest
        // demands of streamed values.
        const std::optional<qint64> invalid;
        QTest::newRow("spaces around") << " 500 " << std::optional<qint64>(500);
        QTest::newRow("plus sign") << "+300" << std::optional<qint64>(300);
        QTest::newRow("lowest") << "30" << std::optional<qint64>(30);
        QTest::newRow("highest") << "1000000" << std::optional<qint64>(1'000'000);
        QTest::newRow("tab and ideographic space") << "\t500\u3000" << std::optional<qint64>(500);
        QTest::newRow("below") << "29" << invalid;
        QTest::newRow("above") << "1000001" << invalid;
        QTest::newRow("negative") << "-5" << invalid;
        QTest::newRow("grouping comma") << "1,000" << invalid;
        QTest::newRow("decimal point") << "1.5" << invalid;
        QTest::newRow("full-width digits") << "３０" << invalid;
        QTest::newRow("Chinese numerals") << "三十" << invalid;
        QTest::newRow("line break") << "500\n" << invalid;
        QTest::newRow("empty") << "" << invalid;
        QTest::newRow("sign alone") << "+" << invalid;
        QTest::newRow("inner space") << "5 00" << invalid;
        // Twenty digits pass the qint64 maximum of 9223372036854775807, so the conversion itself
        // must fail.
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << invalid;
        // This one fits qint64, so it is the range that must refuse it.
        QTest::newRow("lowest 64-bit") << "-9223372036854775808" << invalid;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, count);
        const Counts parsed = MonitorCandleCounts::parse({"240", text, "240", "240"});
        // QCOMPARE leaves the function on a mismatch, so parsed holds a value wherever it is
        // dereferenced below.
        QCOMPARE(parsed.has_value(), count.has_value());
        if (count)
            QCOMPARE(*parsed, (QList<qint64>{240, *count, 240, 240}));
    }

    void needsExactlyFourTexts()
    {
        QCOMPARE(MonitorCandleCounts::parse({"240", "240", "240"}), Counts());
        QCOMPARE(MonitorCandleCounts::parse({"240", "240", "240", "240", "240"}), Counts());
        QCOMPARE(MonitorCandleCounts::parse(MonitorCandleCounts::defaultTexts()), Counts({240, 240, 240, 240}));
        QCOMPARE(MonitorCandleCounts::texts({30, 1'000'000, 240, 500}), (QStringList{"30", "1000000", "240", "500"}));
    }
};

QTEST_GUILESS_MAIN(TestMonitorCandleCounts)
#include "tst_monitorcandlecounts.moc"
