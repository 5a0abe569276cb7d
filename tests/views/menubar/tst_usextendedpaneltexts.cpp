/*
 * Checks the values and texts prepared for the extended-hours panel: the reference price a change
 * is measured from, the caption that names it, the start of the plot's axis, the change block, and
 * the placeholder and footer lines. Series and quotes come from shared builders.
 * USExtendedChartValues::of combines a series, optional live points and an optional quote, and
 * caption reads its result, while changeBlock takes the quote and the series directly. The cases
 * share only constant data, so their order does not matter.
 */
#include "USExtendedTesting.h"
#include "market/theme/Palette.h"
#include "views/menubar/USExtendedChartValues.h"
#include "views/menubar/USExtendedPanelTexts.h"

#include <QGuiApplication>
#include <QTest>

using namespace USExtendedTesting;

// A test column stores its values through Qt's metatype system, so both optional types used as
// columns below are declared here, before the first addColumn names them.
Q_DECLARE_METATYPE(std::optional<USExtendedQuote>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// The day of the plotted series. Quotes "of the day" are built from the same string, so changing
// it moves both sides together, but not the captions spelled out in the table.
const QString today = QStringLiteral("2025-03-14");

// Points at 08:00 and 08:01 of the pre-market axis.
USExtendedSeries twoMinutes(const QString &day, std::optional<double> reference)
{
    // The last price is 202, so against a reference of 200 the change is (202 - 200) / 200 =
    // +1.00%, the figure theChangeBlock expects.
    return preMarket(day, {minuteAt("08:00", 201), minuteAt("08:01", 202)}, reference);
}

} // namespace

class TestUSExtendedPanelTexts : public QObject
{
    Q_OBJECT

private slots:
    // The quote service's reference serves its own day; Yahoo's serves otherwise; a reference
    // not above 0 is none, and the plot then gets none.
    void theReferenceAndItsLabel_data()
    {
        // "quote" and "yahoo" are inputs. "reference" and "caption" are what must come out, so an
        // absent reference stands for a plot drawn without one.
        QTest::addColumn<std::optional<USExtendedQuote>>("quote");
        QTest::addColumn<std::optional<double>>("yahoo");
        QTest::addColumn<std::optional<double>>("reference");
        QTest::addColumn<QString>("caption");
        // The quote's reference is 199 and the series' is 200, so the number that comes out tells
        // which of the two was used.
        const auto sameDay = std::optional(extendedAt(today + " 08:01:30", 203, 1, USExtendedSession::pre, 199));
        // Still a pre-market quote with a usable reference of 199: its day is what keeps it from
        // serving the series.
        const auto otherDay = std::optional(extendedAt("2025-03-17 04:00:30", 203, 1, USExtendedSession::pre, 199));
        const auto noReference = std::optional(extendedAt(today + " 08:01:30", 203, 1, USExtendedSession::pre, 0));
        const std::optional<USExtendedQuote> none;
        const std::optional<double> absent;
        QTest::newRow("no quote") << none << std::optional(200.0) << std::optional(200.0)
                                  << "2025-03-14 盘前 · 美东时间 · 较 Yahoo 正常时段末笔";
        QTest::newRow("quote of the day") << sameDay << std::optional(200.0) << std::optional(199.0)
                                          << "2025-03-14 盘前 · 美东时间 · 较最近正常收盘";
        QTest::newRow("quote of another day") << otherDay << std::optional(200.0) << std::optional(200.0)
                                              << "2025-03-14 盘前 · 美东时间 · 较 Yahoo 正常时段末笔";
        // The series' 200 is present here but is not fallen back on. A quote of the day decides
        // the source first, and its 0 then counts as no reference.
        QTest::newRow("quote's reference 0") << noReference << std::optional(200.0) << absent
                                             << "2025-03-14 盘前 · 美东时间 · 基准价暂缺";
        QTest::newRow("Yahoo's reference 0") << none << std::optional(0.0) << absent
                                             << "2025-03-14 盘前 · 美东时间 · 基准价暂缺";
        // The other day's 199 does not stand in for a missing reference either.
        QTest::newRow("no reference at all") << otherDay << absent << absent
                                             << "2025-03-14 盘前 · 美东时间 · 基准价暂缺";
    }

    void theReferenceAndItsLabel()
    {
        QFETCH(std::optional<USExtendedQuote>, quote);
        QFETCH(std::optional<double>, yahoo);
        QFETCH(std::optional<double>, reference);
        QFETCH(QString, caption);
        // No live points are passed, so the outcome depends on the quote and the series' own
        // reference alone.
        const auto values = USExtendedChartValues::of(twoMinutes(today, yahoo), std::nullopt, quote);
        QCOMPARE(values.reference, reference);
        QCOMPARE(USExtendedPanelTexts::caption(values, USExtendedSession::pre), caption);
    }

    // The plot starts where trading started and runs to the session's end.
    void theAxisStartsAtTheFirstTradedMinute()
    {
        const USExtendedSeries data = twoMinutes(today, 200);
        auto values = USExtendedChartValues::of(data, std::nullopt, std::nullopt);
        // Without live points the series is taken as it is.
        QCOMPARE(values.series, data.series);
        QCOMPARE(values.minutes.first(), QStringLiteral("08:00"));
        // The data ends at 08:01, but the axis runs on to 09:29, the last minute before regular
        // trading opens at 09:30.
        QCOMPARE(values.minutes.last(), QStringLiteral("09:29"));
        // The merged series with live points is drawn when there is one.
        const IntradaySeries live = dayOf(today, {minuteAt("08:00", 201), minuteAt("08:01", 202),
                                                  minuteAt("08:02", 204)});
        values = USExtendedChartValues::of(data, live, std::nullopt);
        // The live series has a third point, 204 at 08:02, that the loaded one lacks, so this
        // comparison fails if the loaded series is drawn instead.
        QCOMPARE(values.series, live);
        // No point on the axis: the whole axis.
        const USExtendedSeries empty = preMarket(today, {}, 200);
        QCOMPARE(USExtendedChartValues::of(empty, std::nullopt, std::nullopt).minutes.first(), QStringLiteral("04:00"));
    }

    void theChangeBlock()
    {
        using USExtendedPanelTexts::ChangeBlock;
        using USExtendedPanelTexts::changeBlock;
        // The quote service's figures whenever its quote is of the chosen session.
        const auto quote = extendedAt(today + " 08:01:30", 203.456, -0.5);
        // The price is rounded to two decimals, 203.456 to 203.46. A fall is green and a rise,
        // below, is red. The quote's time keeps its seconds, while a time taken from a minute
        // point has none and names its source.
        QCOMPARE(changeBlock(quote, std::nullopt),
                 std::optional(ChangeBlock{"盘前 -0.50%", Palette::green(), "203.46", "2025-03-14 08:01:30 美东"}));
        // Yahoo's from the last point, the change only against a reference above 0.
        QCOMPARE(changeBlock(std::nullopt, twoMinutes(today, 200)),
                 std::optional(ChangeBlock{"盘前 +1.00%", Palette::red(), "202.00", "2025-03-14 08:01 美东 · Yahoo"}));
        // A missing reference and a reference of 0 must give the same block: the price stays and
        // the change is empty, so nothing is divided by 0.
        for (const std::optional<double> reference : {std::optional<double>(), std::optional<double>(0)}) {
            const auto block = changeBlock(std::nullopt, twoMinutes(today, reference));
            QVERIFY(block);
            QCOMPARE(block->change, QString());
            QCOMPARE(block->price, QStringLiteral("202.00"));
        }
        // A series without points has no last price to show, so there is no block at all rather
        // than an empty one.
        QCOMPARE(changeBlock(std::nullopt, preMarket(today, {})), std::nullopt);
        QCOMPARE(changeBlock(std::nullopt, std::nullopt), std::nullopt);
    }

    void thePlaceholderAndFooter()
    {
        using namespace USExtendedPanelTexts;
        const std::optional<QString> failed = QStringLiteral("Yahoo 分时限流（429），自动重试");
        // A failure text is shown unchanged and wins over the loading text, although loading is
        // true here.
        QCOMPARE(placeholder(failed, true, USExtendedSession::pre), *failed);
        QCOMPARE(placeholder(std::nullopt, true, USExtendedSession::post), QStringLiteral("加载盘后分时…"));
        QCOMPARE(placeholder(std::nullopt, false, USExtendedSession::pre), QStringLiteral("暂无分时"));
        // The failure also replaces the source line. Without one, the flag chooses between
        // crediting two sources and crediting one.
        QCOMPARE(sourceNote(failed, true), *failed);
        QCOMPARE(sourceNote(std::nullopt, true), QStringLiteral("报价：Orvel · 分时：Yahoo Finance"));
        QCOMPARE(sourceNote(std::nullopt, false), QStringLiteral("报价与分时：Yahoo Finance"));
        QCOMPARE(cadenceNote(), QStringLiteral("1 秒刷新 · 以源时间为准"));
    }
};

QTEST_MAIN(TestUSExtendedPanelTexts)
#include "tst_usextendedpaneltexts.moc"
