/*
 * Tests price adjustment for splits and dividends from the factor file to the adjusted candle.
 * Parsers turn a file into a table of factors, each a day, a divisor and an offset, and the table
 * maps a raw price p to p / divisor + offset using the factor in force on the candle's day. The
 * loader tests add the network step: a fake service answers, and the tests check which path was
 * asked for, how often, and what table or error came out. Most tests build their files and
 * expected tables with the small helpers in the unnamed namespace, so the two can be read side by
 * side.
 */
#include "Awaited.h"
#include "QuoteServiceFixture.h"
#include "market/quotes/MarketError.h"
#include "platform/JsonFields.h"
#include "sources/adjustment/StockAdjustment.h"
#include "sources/adjustment/StockAdjustmentSource.h"
#include "sources/gate/OrvelRequestFailure.h"

#include <QStringEncoder>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <random>

using Factor = StockAdjustment::Factor;
using Limits = std::optional<PriceLimits>;

namespace QTest {
// QCOMPARE calls this to print both tables when they differ. The specialization has to stand
// before the first comparison that uses it, and the text comes from qstrdup because QTest frees it
// with delete[].
template <>
char *toString(const StockAdjustment &table)
{
    QStringList parts;
    // Seventeen significant digits are enough to make any two different doubles print differently,
    // so a mismatch in the last bit is visible in the message.
    for (const Factor &f : table.factors)
        parts << QStringLiteral("(%1, %2, %3)").arg(f.day).arg(f.divisor, 0, 'g', 17).arg(f.offset, 0, 'g', 17);
    return qstrdup(('[' + parts.join(", ") + ']').toUtf8().constData());
}
} // namespace QTest

namespace {

// A factor file as the service writes it: a script assignment around the object.
QString file(const QStringList &rows, std::optional<int> total = std::nullopt)
{
    return QStringLiteral("var qfq_data=/* x */{\"data\":[%1],\"total\":%2};\n")
        .arg(rows.join(u','))
        .arg(total.value_or(int(rows.size())));
}

// Keeps the factors exactly as given, without sorting or checking, so callers list them by
// ascending day.
StockAdjustment table(QList<Factor> factors) { return StockAdjustment{std::move(factors)}; }

// "a" A-share, "us" US, "hk" Hong Kong: the parser the loader picks for that market.
StockAdjustment parsed(const QString &market, const QString &text, StockAdjustmentMode mode)
{
    if (market == QLatin1String("hk"))
        return StockAdjustment::parseHK(text, mode);
    return StockAdjustment::parse(text, market == QLatin1String("us"), mode);
}

// The high and low lie 2 above and 2 below the price, so an adjustment that misses or swaps a
// field shows up. The 1234 and the source are there to prove that they pass through unchanged.
Candle bar(const QString &time, double price, std::optional<QString> source = std::nullopt)
{
    return Candle{time, price, price + 2, price - 2, price, 1234, std::move(source)};
}

} // namespace

// Both types travel through addColumn and QFETCH, which need them known to Qt's meta-type system.
Q_DECLARE_METATYPE(StockAdjustment)
Q_DECLARE_METATYPE(StockAdjustmentMode)

class TestStockAdjustment : public QObject
{
    Q_OBJECT

    std::optional<QuoteServiceFixture> service;

private slots:
    // QTest runs init before each test function and each data row, and cleanup after it. Routes
    // and recorded requests therefore never leak from one row to the next, and the request counts
    // below can be exact.
    void init() { service.emplace({"financeHost"}); }
    void cleanup() { service.reset(); }

    void modes()
    {
        // The order is part of the contract, as are the raw values, which must lead back to the
        // same mode.
        const QList<StockAdjustmentMode> order{StockAdjustmentMode::forward, StockAdjustmentMode::backward,
                                               StockAdjustmentMode::none};
        QCOMPARE(StockAdjustmentModes::allCases(), order);
        QStringList raw, titles;
        for (StockAdjustmentMode mode : order) {
            raw << StockAdjustmentModes::rawValue(mode);
            titles << StockAdjustmentModes::title(mode);
            QCOMPARE(StockAdjustmentModes::fromRawValue(StockAdjustmentModes::rawValue(mode)), mode);
        }
        QCOMPARE(raw, QStringList({"forward", "backward", "none"}));
        QCOMPARE(titles, QStringList({"前复权", "后复权", "不复权"}));
        // Reading a raw value is exact: a capital, a trailing blank, an empty text and a title are
        // all refused.
        for (const char *other : {"Forward", "forward ", "", "前复权"})
            QVERIFY(!StockAdjustmentModes::fromRawValue(QString::fromUtf8(other)));
    }

    // The factor in force is the last one whose day is not after the stamp, compared as text. A
    // stamp before the first day takes the first factor, so old prices are still adjusted.
    void factorInForceByDay_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<double>("close"); // a raw 10.0 adjusted
        QTest::addColumn<double>("upper"); // a raw 20.0 adjusted
        // 2020-06-01: p / 2; 2021-06-01: p / 4 + 1.
        QTest::newRow("before every factor") << "2019-12-31" << 5.0 << 10.0;
        QTest::newRow("on the first day") << "2020-06-01" << 5.0 << 10.0;
        QTest::newRow("last minute before the second") << "2021-05-31 15:00:00" << 5.0 << 10.0;
        // The longer text sorts after its own prefix "2021-06-01", so the new factor already
        // holds: 10 / 4 + 1 = 3.5 and 20 / 4 + 1 = 6.
        QTest::newRow("minute stamp on the second day") << "2021-06-01 10:30" << 3.5 << 6.0;
        QTest::newRow("long after") << "2030-01-02" << 3.5 << 6.0;
        // A bare "2021" is a prefix of "2021-06-01" and sorts before it, so the factor of 2020
        // still holds. An empty stamp sorts before everything and takes the first factor.
        QTest::newRow("short stamp sorts before the second day") << "2021" << 5.0 << 10.0;
        QTest::newRow("empty stamp") << "" << 5.0 << 10.0;
    }

    void factorInForceByDay()
    {
        QFETCH(QString, time);
        QFETCH(double, close);
        QFETCH(double, upper);
        const auto adjustment = table({{"2020-06-01", 2, 0}, {"2021-06-01", 4, 1}});
        QCOMPARE(adjustment.apply({bar(time, 10)}).first().close, close);
        // The lower limit is the same raw 10 as the candle, so the close column serves for both;
        // candles and limits must pick the same factor.
        QCOMPARE(adjustment.limits(PriceLimits{20, 10}, time), Limits(PriceLimits{upper, close}));
    }

    void applyAdjustsPricesOnlyAndKeepsOrder()
    {
        const auto adjustment = table({{"2021-01-04", 2, 0.5}});
        const QList<Candle> raw{bar("2021-01-05", 10, QString("nf_AU2106")), bar("2020-01-02", 4)};
        // The newer candle comes first and stays first. With divisor 2 and offset 0.5, the prices
        // 10, 12 and 8 become 5.5, 6.5 and 4.5; the second candle lies before the factor's day yet
        // is adjusted by it too, so 4 becomes 2.5.
        const QList<Candle> expected{{"2021-01-05", 5.5, 6.5, 4.5, 5.5, 1234, QString("nf_AU2106")},
                                     {"2020-01-02", 2.5, 3.5, 1.5, 2.5, 1234, std::nullopt}};
        QCOMPARE(adjustment.apply(raw), expected);
        QVERIFY(adjustment.apply({}).isEmpty());
        // A table without factors means no adjustment, so the candles come back unchanged.
        QCOMPARE(StockAdjustment().apply(raw), raw);
    }

    // Compares one call over a whole series with one call per candle. A lookup that moves along
    // with the candles could pass on sorted input and fail on this mixed order, so both orders are
    // tried.
    void applyMatchesTheFactorOfEachCandleInAnyOrder()
    {
        const auto adjustment =
            table({{"2020-06-01", 2, 0}, {"2021-06-01", 4, 1}, {"2022-06-01", 5, -1}, {"2023-06-01", 8, 0.5}});
        const QStringList times{"2023-07-01", "2020-01-02", "2022-06-01 09:30:00", "2022-06-01", "2021-06-01",
                                "2023-06-01", "2021-05-31 15:00", "", "2019-01-01", "2030-01-01", "2021",
                                "2020-06-01", "2022-05-31", "2020-06-02"};
        QList<Candle> candles;
        QList<Candle> oneByOne;
        for (const QString &time : times) {
            candles << bar(time, 10);
            oneByOne << adjustment.apply({bar(time, 10)});
        }
        QCOMPARE(adjustment.apply(candles), oneByOne);
        // The times are all different, so sorting both lists by time gives the same order even
        // though std::sort is not stable.
        std::sort(candles.begin(), candles.end(), [](const Candle &a, const Candle &b) { return a.time < b.time; });
        std::sort(oneByOne.begin(), oneByOne.end(), [](const Candle &a, const Candle &b) { return a.time < b.time; });
        QCOMPARE(adjustment.apply(candles), oneByOne);
    }

    void limits()
    {
        const auto forward = StockAdjustment::parse(file({R"({"d":"2021-06-01","f":2})"}), false,
                                                    StockAdjustmentMode::forward);
        QCOMPARE(forward.limits(PriceLimits{11, 9}, "2021-06-01 14:59:00"), Limits(PriceLimits{5.5, 4.5}));
        // Missing limits stay missing; the factor must not turn them into numbers.
        QCOMPARE(forward.limits(std::nullopt, "2021-06-01 14:59:00"), Limits());
        QCOMPARE(StockAdjustment().limits(PriceLimits{11, 9}, "2021-06-01"), Limits(PriceLimits{11, 9}));
        QCOMPARE(StockAdjustment().limits(std::nullopt, "2021-06-01"), Limits());
    }

    // Derives the backward table from the forward one by undoing the first factor for the whole
    // history, which leaves the oldest period at raw prices.
    void backwardFromForward()
    {
        const auto forward = table({{"2020-01-01", 2, 1}, {"2021-01-01", 1, 0}});
        const auto backward = forward.backwardFromForward();
        // In the second period the forward price is p itself. Undoing the first factor gives (p -
        // 1) * 2 = p / 0.5 - 2, hence divisor 0.5 and offset -2, and a raw 10 becomes 18.
        QCOMPARE(backward, table({{"2020-01-01", 1, 0}, {"2021-01-01", 0.5, -2}}));
        QCOMPARE(backward.apply({bar("2021-03-01", 10)}).first().close, 18.0);
        // The earliest period shows raw prices.
        QCOMPARE(backward.apply({bar("2020-03-01", 10)}).first().close, 10.0);
        QCOMPARE(StockAdjustment().backwardFromForward(), StockAdjustment());
    }

    // The meaning of f depends on the market. For A-shares the divisor is f in forward mode and 1
    // / f in backward mode; for US and Hong Kong files it is 1 / f in both. The cash value c
    // becomes the offset for US files and for Hong Kong files in backward mode.
    void parsesFiles_data()
    {
        QTest::addColumn<QString>("market");
        QTest::addColumn<StockAdjustmentMode>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<StockAdjustment>("expected");
        const auto forward = StockAdjustmentMode::forward;
        const auto backward = StockAdjustmentMode::backward;
        const QString a = R"({"d":"2021-06-01","f":2})";

        QTest::newRow("A forward divides by f") << "a" << forward << file({a}) << table({{"2021-06-01", 2, 0}});
        QTest::newRow("A backward divides by 1/f") << "a" << backward << file({a}) << table({{"2021-06-01", 0.5, 0}});
        QTest::newRow("A f as text") << "a" << forward << file({R"({"d":"2021-06-01","f":"1.25"})"})
                                     << table({{"2021-06-01", 1.25, 0}});
        QTest::newRow("A f as number") << "a" << forward << file({R"({"d":"2021-06-01","f":1.25})"})
                                       << table({{"2021-06-01", 1.25, 0}});
        QTest::newRow("A ignores c") << "a" << forward << file({R"({"d":"2021-06-01","f":2,"c":"junk"})"})
                                     << table({{"2021-06-01", 2, 0}});
        // The file may list days in any order, but looking up a factor relies on ascending days,
        // so the parser sorts them.
        QTest::newRow("A rows sorted by day")
            << "a" << forward << file({R"({"d":"2022-01-05","f":4})", R"({"d":"2019-03-01","f":"1"})", a})
            << table({{"2019-03-01", 1, 0}, {"2021-06-01", 2, 0}, {"2022-01-05", 4, 0}});
        // The number 2 and the text "2" are the same factor, so the second row is dropped. The
        // total still counts the rows in the file, 2 here, and not the factors that remain.
        QTest::newRow("A identical repetition is one factor")
            << "a" << forward << file({a, R"({"d":"2021-06-01","f":"2"})"}) << table({{"2021-06-01", 2, 0}});
        QTest::newRow("empty data") << "a" << forward << file({}) << StockAdjustment();
        // The object is found by its braces, so the script around it is optional. A total of 1.0
        // is a whole number and passes, unlike the 1.5 refused further down.
        QTest::newRow("bare object, total written 1.0") << "a" << forward << QString(R"({"data":[%1],"total":1.0})").arg(a)
                                                        << table({{"2021-06-01", 2, 0}});
        // f = 0.5 gives the divisor 1 / 0.5 = 2, and the negative cash value is kept as the
        // offset.
        QTest::newRow("US f and cash") << "us" << forward << file({R"({"d":"2021-06-01","f":0.5,"c":-0.3})"})
                                       << table({{"2021-06-01", 2, -0.3}});
        QTest::newRow("US cash zero as text") << "us" << backward << file({R"({"d":"2021-06-01","f":"0.5","c":"0"})"})
                                              << table({{"2021-06-01", 2, 0}});
        const QString hk = R"({"d":"2021-06-01","f":0.5,"c":1.2})";
        // The same file serves both Hong Kong rows: forward mode leaves c out, and backward mode
        // takes 1.2 as the offset.
        QTest::newRow("HK forward, no cash") << "hk" << forward << file({hk}) << table({{"2021-06-01", 2, 0}});
        QTest::newRow("HK backward with cash") << "hk" << backward << file({hk}) << table({{"2021-06-01", 2, 1.2}});
        // Hong Kong days need only be text, so "x" is accepted here, while the other two markets
        // insist on the form 2021-06-01.
        QTest::newRow("HK forward without c") << "hk" << forward << file({R"({"d":"x","f":4})"}) << table({{"x", 0.25, 0}});
        // Days are sorted, but rows of one day keep their order in the file and are neither merged
        // nor refused: f = 2 stays ahead of f = 8, giving 0.5 and then 0.125. An unstable sort
        // could swap them.
        QTest::newRow("HK repeated days keep file order")
            << "hk" << forward
            << file({R"({"d":"2021-01-01","f":2})", R"({"d":"2020-01-01","f":4})", R"({"d":"2021-01-01","f":8})"})
            << table({{"2020-01-01", 0.25, 0}, {"2021-01-01", 0.5, 0}, {"2021-01-01", 0.125, 0}});
    }

    void parsesFiles()
    {
        QFETCH(QString, market);
        QFETCH(StockAdjustmentMode, mode);
        QFETCH(QString, text);
        QFETCH(StockAdjustment, expected);
        QCOMPARE(parsed(market, text, mode), expected);
    }

    // Each row spoils one thing, and the expected message tells which check has to catch it. Hong
    // Kong has its own wording for the same faults, so the message also shows which parser ran.
    void refusesMalformedFiles_data()
    {
        QTest::addColumn<QString>("market");
        QTest::addColumn<StockAdjustmentMode>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // "json": the JSON reader's own error
        const auto forward = StockAdjustmentMode::forward;
        const auto backward = StockAdjustmentMode::backward;
        const QString format = "股票复权因子格式异常";
        const QString invalid = "股票复权因子无效";
        const QString a = R"({"d":"2021-06-01","f":2})";
        // The value is pasted in as raw JSON, so a text has to bring its own quotes. A valid c is
        // always present, which leaves f as the only possible cause of the refusal.
        const auto f = [](const QString &value) { return file({QString(R"({"d":"2021-06-01","f":%1,"c":1})").arg(value)}); };

        QTest::newRow("no braces") << "a" << forward << "var qfq_data=null;" << format;
        // Both braces exist, but the closing one comes first, so there is no object between them.
        QTest::newRow("braces reversed") << "a" << forward << "} var x = {" << format;
        QTest::newRow("data missing") << "a" << forward << R"({"total":0})" << format;
        QTest::newRow("data an object") << "a" << forward << R"({"data":{},"total":0})" << format;
        QTest::newRow("total missing") << "a" << forward << R"({"data":[]})" << format;
        QTest::newRow("total as text") << "a" << forward << R"({"data":[],"total":"0"})" << format;
        QTest::newRow("total with fraction") << "a" << forward << QString(R"({"data":[%1],"total":1.5})").arg(a) << format;
        // The total is compared with the two rows present, which guards against a file that
        // arrived incomplete.
        QTest::newRow("total 3 beside two rows") << "a" << forward << file({a, a}, 3) << format;
        QTest::newRow("row not an object") << "a" << forward << R"({"data":[1],"total":1})" << format;
        QTest::newRow("JSON syntax") << "a" << forward << R"({"data":[,],"total":1})" << "json";
        QTest::newRow("day 2021-6-1") << "a" << forward << file({R"({"d":"2021-6-1","f":2})"}) << invalid;
        QTest::newRow("day without dashes") << "a" << forward << file({R"({"d":"20210601","f":2})"}) << invalid;
        QTest::newRow("day full-width digits") << "a" << forward << file({R"({"d":"２０２１-06-01","f":2})"}) << invalid;
        QTest::newRow("day a number") << "a" << forward << file({R"({"d":20210601,"f":2})"}) << invalid;
        QTest::newRow("f 0") << "a" << forward << f("0") << invalid;
        QTest::newRow("f -1") << "a" << backward << f("-1") << invalid;
        QTest::newRow("f leading space") << "a" << forward << f(R"(" 1.25")") << invalid;
        QTest::newRow("f trailing letters") << "a" << forward << f(R"("1.25x")") << invalid;
        QTest::newRow("f null") << "a" << forward << f("null") << invalid;
        QTest::newRow("f infinite text") << "a" << forward << f(R"("1e999")") << invalid;
        QTest::newRow("f missing") << "a" << forward << file({R"({"d":"2021-06-01"})"}) << invalid;
        // Its reciprocal is no finite number: every price would collapse to the offset.
        QTest::newRow("f too small to invert") << "a" << backward << f(R"("5e-324")") << invalid;
        // Two different factors for one day leave no way to choose, unlike the identical
        // repetition accepted above.
        QTest::newRow("A day with two factors") << "a" << forward << file({a, R"({"d":"2021-06-01","f":3})"})
                                                << "股票复权因子日期冲突";
        QTest::newRow("US bad f") << "us" << forward << f("0") << invalid;
        QTest::newRow("US bad day") << "us" << forward << file({R"({"d":"2021/06/01","f":1,"c":1})"}) << invalid;
        QTest::newRow("US without c") << "us" << forward << file({a}) << "美股复权现金因子无效";
        QTest::newRow("US c null") << "us" << forward << file({R"({"d":"2021-06-01","f":2,"c":null})"})
                                   << "美股复权现金因子无效";
        QTest::newRow("US c with blank") << "us" << forward << file({R"({"d":"2021-06-01","f":2,"c":"-0.3 "})"})
                                         << "美股复权现金因子无效";
        // f agrees in both rows and only c differs, so the conflict check has to compare the cash
        // value as well.
        QTest::newRow("US day with two cash values")
            << "us" << forward
            << file({R"({"d":"2021-06-01","f":2,"c":1})", R"({"d":"2021-06-01","f":2,"c":0})"})
            << "股票复权因子日期冲突";
        QTest::newRow("HK no braces") << "hk" << forward << "" << "港股复权因子格式异常";
        QTest::newRow("HK count mismatch") << "hk" << forward << file({a}, 0) << "港股复权因子格式异常";
        QTest::newRow("HK f 0") << "hk" << forward << f("0") << "港股复权因子无效";
        QTest::newRow("HK f text with letters") << "hk" << backward << f(R"("2x")") << "港股复权因子无效";
        QTest::newRow("HK day not text") << "hk" << forward << file({R"({"d":null,"f":2})"}) << "港股复权因子无效";
        // c is required here, while the same file loads in forward mode, which does not use it.
        QTest::newRow("HK backward without c") << "hk" << backward << file({a}) << "港股复权现金因子无效";
        QTest::newRow("HK backward c text") << "hk" << backward << file({R"({"d":"2021-06-01","f":2,"c":"1,2"})"})
                                            << "港股复权现金因子无效";
        QTest::newRow("HK JSON syntax") << "hk" << forward << R"({"data":[{"d":}],"total":1})" << "json";
    }

    void refusesMalformedFiles()
    {
        QFETCH(QString, market);
        QFETCH(StockAdjustmentMode, mode);
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            parsed(market, text, mode);
            // Reached only when the parser returned a table; QFAIL records the failure and leaves
            // the function.
            QFAIL("the file must be refused");
        } catch (const MarketError &error) {
            QCOMPARE(error.message(), message);
        } catch (const JsonDecodeError &) {
            // Only the type of a syntax error is checked, because its wording belongs to the JSON
            // reader.
            QCOMPARE(QString("json"), message);
        }
    }

    // Cut fixtures, single-character mutations and random text end in a sound table or a clean error.
    void noInputBreaksTheParsers()
    {
        // The three seeds cover rows out of order, a repeated day, and an object with stray braces
        // in the comments around it and numbers written with exponents.
        const QStringList fixtures{
            file({R"({"d":"2021-06-01","f":"2","c":"-0.3"})", R"({"d":"2020-01-02","f":0.5,"c":1.2})"}),
            file({R"({"d":"2022-01-05","f":4,"c":0})", R"({"d":"2022-01-05","f":4,"c":0})"}),
            "/*{*/ var hfq = {\"total\":1,\"data\":[{\"c\":\"1e-3\",\"f\":\"1.25E+2\",\"d\":\"1999-12-31\"}]} //}",
        };
        // Runs one text through three markets and two modes. It answers with a bool because the
        // QTest macros leave with a bare return, which a lambda that returns a value cannot hold.
        const auto check = [](const QString &text) {
            for (const char *market : {"a", "us", "hk"}) {
                for (StockAdjustmentMode mode : {StockAdjustmentMode::forward, StockAdjustmentMode::backward}) {
                    try {
                        const auto result = parsed(QString::fromLatin1(market), text, mode);
                        for (qsizetype i = 0; i < result.factors.size(); ++i) {
                            const Factor &f = result.factors[i];
                            // These are the rules every table must keep: a finite divisor above
                            // zero, a finite offset, and days that never go backwards. Equal days
                            // are allowed because Hong Kong files may repeat them.
                            if (!std::isfinite(f.divisor) || f.divisor <= 0 || !std::isfinite(f.offset)
                                || (i > 0 && f.day < result.factors[i - 1].day))
                                return false;
                        }
                    } catch (const MarketError &) {
                    } catch (const JsonDecodeError &) {
                    }
                }
            }
            return true;
        };
        // Cuts each seed at every length, from the empty text up to the complete file.
        for (const QString &fixture : fixtures)
            for (qsizetype length = 0; length <= fixture.size(); ++length)
                QVERIFY2(check(fixture.left(length)), qPrintable(fixture.left(length)));

        // The fixed seed gives the same inputs on every run, so a failing text can be reproduced.
        std::mt19937 random(20240611);
        // Mostly JSON marks, digits and letters that occur in the keys, so that many edited files
        // stay close enough to JSON to get past the first checks.
        const QString alphabet = "{}[]\",:.-+eE0123456789 dfctaluns\\";
        for (int round = 0; round < 3000; ++round) {
            QString text;
            // Even rounds change one to three characters of a seed. Odd rounds use up to 199
            // random bytes, read alternately as Latin-1, where each byte is one character, and as
            // UTF-8, where broken sequences become replacement characters.
            if (round % 2 == 0) {
                text = fixtures[qsizetype(random() % fixtures.size())];
                for (int edits = 1 + int(random() % 3); edits > 0; --edits)
                    text[qsizetype(random() % text.size())] = alphabet[qsizetype(random() % alphabet.size())];
            } else {
                QByteArray bytes;
                for (int k = int(random() % 200); k > 0; --k)
                    bytes.append(char(random() % 256));
                text = round % 4 == 1 ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
            }
            QVERIFY2(check(text), qPrintable(text));
        }
    }

    // Each row ties a symbol and a mode to the one path that must be requested, the table it
    // yields, and a raw price of 10 and a raw upper limit of 11 after adjustment.
    void loadsTheMarketsFile_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<StockAdjustmentMode>("mode");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<StockAdjustment>("expected");
        QTest::addColumn<QString>("day");
        QTest::addColumn<double>("close");  // a raw 10.0 on that day
        QTest::addColumn<double>("upper");  // a raw upper limit of 11.0
        const auto forward = StockAdjustmentMode::forward;
        const auto backward = StockAdjustmentMode::backward;
        const QByteArray a = file({R"({"d":"2021-06-01","f":2})"}).toUtf8();
        const QByteArray hk = file({R"({"d":"2021-06-01","f":0.5,"c":1.2})"}).toUtf8();
        const QByteArray us = file({R"({"d":"2020-01-01","f":0.5,"c":1})", R"({"d":"2021-01-01","f":1,"c":0})"}).toUtf8();

        QTest::newRow("A-share forward") << "sh600519" << forward << "/realstock/company/sh600519/qfq.js" << a
                                         << table({{"2021-06-01", 2, 0}}) << "2021-06-01" << 5.0 << 5.5;
        // Backward mode asks for hfq.js in place of qfq.js. The divisor is 1 / 2 = 0.5, so 10
        // becomes 20 and 11 becomes 22.
        QTest::newRow("A-share backward") << "sz000001" << backward << "/realstock/company/sz000001/hfq.js" << a
                                          << table({{"2021-06-01", 0.5, 0}}) << "2021-06-01" << 20.0 << 22.0;
        QStringEncoder gb18030("GB18030");
        // The comment is encoded in GB18030, while the rest is ASCII and has the same bytes in
        // both encodings. The loader must decode the body as GB18030 and still find the object
        // behind the comment.
        const QByteArray gbBody = gb18030.encode(QStringLiteral("/* 复权因子 */")) + a;
        QTest::newRow("A-share file in GB18030") << "sh600519" << forward << "/realstock/company/sh600519/qfq.js"
                                                 << gbBody << table({{"2021-06-01", 2, 0}}) << "2021-06-01" << 5.0
                                                 << 5.5;
        QTest::newRow("Hong Kong forward") << "rt_hk00700" << forward << "/stock/hkstock/00700/qfq.js" << hk
                                           << table({{"2021-06-01", 2, 0}}) << "2021-06-01" << 5.0 << 5.5;
        // The path uses the code without its rt_hk prefix. 10 / 2 + 1.2 = 6.2, and 11 / 2 + 1.2 =
        // 6.7.
        QTest::newRow("Hong Kong backward with cash") << "rt_hk00700" << backward << "/stock/hkstock/00700/hfq.js" << hk
                                                      << table({{"2021-06-01", 2, 1.2}}) << "2021-06-01" << 6.2 << 6.7;
        // The ticker is the symbol without gb_, in capitals. The day lies in the first period, so
        // 10 / 2 + 1 = 6.
        QTest::newRow("US forward") << "gb_aapl" << forward << "/us_stock/company/reinstatement/AAPL_qfq.js" << us
                                    << table({{"2020-01-01", 2, 1}, {"2021-01-01", 1, 0}}) << "2020-03-02" << 6.0
                                    << 6.5;
        // US shares use the qfq file in both modes, and the backward table is derived from it: 10
        // / 0.5 - 2 = 18 and 11 / 0.5 - 2 = 20.
        QTest::newRow("US backward from the forward file")
            << "gb_aapl" << backward << "/us_stock/company/reinstatement/AAPL_qfq.js" << us
            << table({{"2020-01-01", 1, 0}, {"2021-01-01", 0.5, -2}}) << "2021-03-01" << 18.0 << 20.0;
        // A dollar sign in the symbol stands for the dot in the ticker, so brk$b is requested as
        // BRK.B.
        QTest::newRow("US ticker with a dot") << "gb_brk$b" << forward << "/us_stock/company/reinstatement/BRK.B_qfq.js"
                                              << file({R"({"d":"2021-06-01","f":0.5,"c":-0.3})"}).toUtf8()
                                              << table({{"2021-06-01", 2, -0.3}}) << "2021-06-01" << 4.7 << 5.2;
    }

    void loadsTheMarketsFile()
    {
        QFETCH(QString, symbol);
        QFETCH(StockAdjustmentMode, mode);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(StockAdjustment, expected);
        QFETCH(QString, day);
        QFETCH(double, close);
        QFETCH(double, upper);
        // The route has to exist before the load begins, since the request goes out during it.
        service->route(path, {200, body, {}, 0});
        const auto outcome = awaited(StockAdjustmentSource::load(Instrument{symbol, "x"}, mode, {}));
        QVERIFY(outcome.value);
        QCOMPARE(*outcome.value, expected);
        // Exactly one request: even a derived backward table must not fetch a second file.
        QCOMPARE(service->requests().size(), 1);
        QCOMPARE(service->requests()[0].path, path);
        QCOMPARE(service->requests()[0].query, QString());
        QCOMPARE(outcome.value->apply({bar(day, 10)}).first().close, close);
        // Limits are asked for with a time of day, while the candle above carries the bare day;
        // both must find the same factor.
        const auto limits = outcome.value->limits(PriceLimits{11, 9}, day + " 10:00:00");
        QVERIFY(limits);
        QCOMPARE(limits->upper, upper);
    }

    // Without adjustment there is nothing to fetch, and the empty table returned leaves prices as
    // they are.
    void modeNoneMakesNoRequest()
    {
        const auto outcome =
            awaited(StockAdjustmentSource::load(Instrument{"sh600519", "x"}, StockAdjustmentMode::none, {}));
        QCOMPARE(outcome.value, std::optional(StockAdjustment()));
        QVERIFY(service->requests().isEmpty());
    }

    // Tells apart three stages of failure: the request itself, decoding or parsing the body, and a
    // symbol refused before any request. The last column proves the stage, being 1 for the first
    // two and 0 for the third.
    void loadFailuresPassThrough_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message"); // "request": the gate's failure
        QTest::addColumn<int>("requests");
        QTest::newRow("not found") << "sh600519" << 404 << QByteArray() << "request" << 1;
        // These bytes are not valid GB18030, so the load must end in a decoding error and not go
        // on with replacement characters.
        QTest::newRow("undecodable body") << "sh600519" << 200 << QByteArray("\xff\xff\x80", 3) << "行情字符解码失败"
                                          << 1;
        // The body decodes but holds no braces, and the Hong Kong wording shows that the Hong Kong
        // parser read it.
        QTest::newRow("Hong Kong file read as such") << "rt_hk00700" << 200 << QByteArray("null") << "港股复权因子格式异常"
                                                     << 1;
        // The slashes and dots would lead to another path, and the question mark two rows down
        // would start a query. The service would answer 200, so the refusal can only come from the
        // loader's own check.
        QTest::newRow("unsafe A-share symbol") << "sh600519/../x" << 200 << QByteArray() << "无效行情地址" << 0;
        QTest::newRow("unsafe Hong Kong code") << "rt_hk0/../7" << 200 << QByteArray() << "无效行情地址" << 0;
        QTest::newRow("unsafe US ticker") << "gb_a?b" << 200 << QByteArray() << "无效行情地址" << 0;
    }

    void loadFailuresPassThrough()
    {
        QFETCH(QString, symbol);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(int, requests);
        // One fallback answers whatever path is requested, so the rows need no path. The lambda
        // refers to this function's locals, which must outlive the request; the load is awaited
        // before they go.
        service->setFallback(
            [&](const FakeQuoteService::Request &) { return FakeQuoteService::Response{status, body, {}, 0}; });
        const auto outcome =
            awaited(StockAdjustmentSource::load(Instrument{symbol, "x"}, StockAdjustmentMode::forward, {}));
        // A failed request keeps the type it got from the gate and is not rewrapped as a
        // MarketError, so callers can tell the two apart.
        if (message == QLatin1String("request")) {
            QVERIFY(outcome.errorAs<OrvelRequestFailure>());
        } else {
            QVERIFY(outcome.errorAs<MarketError>());
            QCOMPARE(outcome.errorAs<MarketError>()->message(), message);
        }
        QCOMPARE(service->requests().size(), requests);
    }

    void cancellationEndsTheLoad()
    {
        // The delay of neverMs holds the reply back, so the load cannot finish normally before it
        // is cancelled.
        service->route("/realstock/company/sh600519/qfq.js", {200, file({}).toUtf8(), {}, FakeQuoteService::neverMs});
        CancelSource source;
        // Set up before the load is awaited, so that the timer can fire during the wait. The 50 ms
        // give the request time to start, so a load under way is cancelled.
        QTimer::singleShot(50, [&] { source.cancel(); });
        const auto outcome = awaited(StockAdjustmentSource::load(Instrument{"sh600519", "x"}, StockAdjustmentMode::forward,
                                                                 source.token()));
        // Cancellation is an outcome of its own, checked apart from values and errors.
        QVERIFY(outcome.cancelled());
    }
};

// This main creates a QCoreApplication, enough for the event loop that the timer and requests need
// without a display. The moc file is included below because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(TestStockAdjustment)
#include "tst_stockadjustment.moc"
