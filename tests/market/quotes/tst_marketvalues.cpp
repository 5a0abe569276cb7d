/*
 * Checks the value rules behind displayed prices: when a quote's price is usable, when it sits at
 * its upper limit, which earlier price a change is measured from, the change between candles and
 * the zoom of a chart. The change reference is worked out in two stages: resolve() picks a day
 * from a list of daily closes and settlements and tags it with the quote's session, then price()
 * uses it only while that session still matches. Figures that are missing, zero, negative or not
 * finite give an empty result, so callers must be ready for none.
 */
#include "market/quotes/ChangeReference.h"
#include "market/quotes/PriceLimits.h"
#include "market/quotes/Quote.h"
#include "market/series/CandleChange.h"
#include "market/series/ChartViewport.h"

#include <QTest>

#include <cmath>
#include <limits>

using OptionalPrice = std::optional<double>;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// NaN differs from itself, so rows that use it expect false or an empty result and never NaN as an
// answer.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Last price and previous price differ by default, 10.5 against 10, so a result shows which of the
// two was used.
Quote quote(const QString &symbol, const QString &stamp, double previous = 10)
{
    Quote q;
    q.symbol = symbol;
    q.last = 10.5;
    q.previous = previous;
    q.stamp = stamp;
    return q;
}

// A flat bar: all four prices equal the close, so only the close can influence a result. The
// source names the contract the bar came from, and is empty if none is given.
Candle bar(const QString &time, double close, std::optional<QString> source = std::nullopt)
{
    return Candle{time, close, close, close, close, 1, std::move(source)};
}

} // namespace

class TestMarketValues : public QObject
{
    Q_OBJECT

private slots:
    void quoteValidPriceAndEquality()
    {
        Quote q = quote("sh600519", "2024-05-06 10:00:00");
        QVERIFY(q.validPrice());
        Quote copy = q;
        QCOMPARE(copy, q);
        // Changes a nested optional, then the order book, each from an equal copy, so both are
        // shown to take part in equality.
        copy.extended = USExtendedQuote{USExtendedSession::post, 1, 2, 3, "2024-05-06 17:00:00"};
        QVERIFY(copy != q);
        copy = q;
        copy.bids = {Level{1, 10.4, 100}};
        QVERIFY(copy != q);

        q.last = 0;
        QVERIFY(!q.validPrice());
        q.last = kNaN;
        QVERIFY(!q.validPrice());
        QVERIFY(q != q); // a NaN field makes quotes unequal, even to themselves
    }

    // Only US symbols are converted to New York time; the A-share row has the same stamp as the US
    // stock row and must keep it.
    void chartStamp_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("chartStamp");
        QTest::newRow("A-share unchanged") << "sh600519" << "2024-01-10 04:30:00" << "2024-01-10 04:30:00";
        QTest::newRow("US stock in session") << "gb_aapl" << "2024-01-10 04:30:00" << "2024-01-09 15:30:00";
        QTest::newRow("US index after close") << "gb_ixic" << "2024-01-10 07:00:00" << "2024-01-09 16:00:00";
        QTest::newRow("unreadable US stamp") << "gb_aapl" << "2024-01-10" << "2024-01-10";
    }

    void chartStamp()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, stamp);
        QFETCH(QString, chartStamp);
        QCOMPARE(quote(symbol, stamp).chartStamp(), chartStamp);
    }

    void validatedLimits_data()
    {
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("reference");
        QTest::addColumn<bool>("valid");
        // Limits are valid only when all three figures are finite and positive and the reference
        // lies strictly between lower and upper. Each failing row starts from 11, 9 and 10 and
        // breaks that order or one of the figures.
        QTest::newRow("inside") << 11.0 << 9.0 << 10.0 << true;
        QTest::newRow("reference at upper") << 11.0 << 9.0 << 11.0 << false;
        QTest::newRow("reference at lower") << 11.0 << 9.0 << 9.0 << false;
        QTest::newRow("wrong order") << 9.0 << 11.0 << 10.0 << false;
        QTest::newRow("zero lower") << 11.0 << 0.0 << 10.0 << false;
        QTest::newRow("negative reference") << 11.0 << 9.0 << -10.0 << false;
        QTest::newRow("infinite upper") << kInf << 9.0 << 10.0 << false;
        QTest::newRow("NaN reference") << 11.0 << 9.0 << kNaN << false;
    }

    void validatedLimits()
    {
        QFETCH(double, upper);
        QFETCH(double, lower);
        QFETCH(double, reference);
        QFETCH(bool, valid);
        const auto limits = PriceLimits::validated(upper, lower, reference);
        QCOMPARE(limits.has_value(), valid);
        // QCOMPARE leaves the slot on a mismatch, so the dereference is reached only with a value
        // present.
        if (valid)
            QCOMPARE(*limits, (PriceLimits{upper, lower}));
    }

    void upperLimit_data()
    {
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("price");
        QTest::addColumn<bool>("atLimit");
        QTest::newRow("exact") << 10.0 << 10.0 << true;
        // The tolerance takes in floating-point noise but not a price tick: a gap of 1e-9 at 10
        // passes, 0.01 does not.
        QTest::newRow("within noise") << 10.0 << 10.000000001 << true;
        QTest::newRow("one tick off") << 10.0 << 10.01 << false;
        // The tolerance grows with the price: 5e-5 on a million is a smaller share than 1e-9 on
        // 10, though a much larger gap.
        QTest::newRow("relative tolerance at large prices") << 1e6 << 1e6 + 5e-5 << true;
        // Equality is not enough. Zero equals zero, and further down infinity equals infinity, but
        // neither is a usable price, so both must be refused before comparing.
        QTest::newRow("upper zero") << 0.0 << 0.0 << false;
        QTest::newRow("price zero") << 10.0 << 0.0 << false;
        QTest::newRow("price NaN") << 10.0 << kNaN << false;
        QTest::newRow("price infinite") << kInf << kInf << false;
    }

    void upperLimit()
    {
        QFETCH(double, upper);
        QFETCH(double, price);
        QFETCH(bool, atLimit);
        QCOMPARE((PriceLimits{upper, 1}).isUpperLimit(price), atLimit);
    }

    // The raw values are the Chinese labels themselves and must match exactly; a trailing blank
    // already gives no basis. Changing a label would also change which texts are recognised.
    void changeBasisRawValues()
    {
        QCOMPARE(ChangeBases::allCases(), (QList<ChangeBasis>{ChangeBasis::close, ChangeBasis::settlement}));
        QCOMPARE(ChangeBases::rawValue(ChangeBasis::settlement), QString("昨结算"));
        QCOMPARE(ChangeBases::fromRawValue(u"昨收"), std::optional<ChangeBasis>(ChangeBasis::close));
        QVERIFY(!ChangeBases::fromRawValue(u"昨收 "));
    }

    void session_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("session");
        // A session is named by the quote's date, with "夜盘" added for domestic futures from 20:00
        // on. The evening and the following morning therefore have different names, and a
        // reference made for one is not used for the other.
        QTest::newRow("night from 20:00") << "nf_AU0" << "2024-05-06 20:00:00" << "2024-05-06 夜盘";
        QTest::newRow("night 21:05") << "nf_AU0" << "2024-05-06 21:05:00" << "2024-05-06 夜盘";
        QTest::newRow("evening before 20:00") << "nf_AU0" << "2024-05-06 19:59:59" << "2024-05-06";
        QTest::newRow("morning") << "nf_AU0" << "2024-05-07 09:05:00" << "2024-05-07";
        QTest::newRow("overseas never night") << "hf_CL" << "2024-05-06 22:00:00" << "2024-05-06";
        QTest::newRow("stock never night") << "sh600519" << "2024-05-06 22:00:00" << "2024-05-06";
        // With no readable hour the quote is treated as a midday one, so it gets the plain date
        // and not the night name.
        QTest::newRow("date only counts as midday") << "nf_AU0" << "2024-05-06" << "2024-05-06";
        QTest::newRow("unreadable hour counts as midday") << "nf_AU0" << "2024-05-06 x1:00:00" << "2024-05-06";
    }

    void session()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, stamp);
        QFETCH(QString, session);
        QCOMPARE(ChangeReference::sessionFor(quote(symbol, stamp)), session);
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QString>("picked"); // empty: none

        // For a day session the latest date before the quote's own is taken. The list is not in
        // order here, so neither the first nor the last entry can simply be picked.
        QTest::newRow("day: latest earlier day")
            << "2024-05-07 10:00:00" << QStringList{"2024-05-06", "2024-05-07", "2024-05-03"} << "2024-05-06";
        QTest::newRow("day: own date never taken") << "2024-05-07 10:00:00" << QStringList{"2024-05-07"} << "";
        QTest::newRow("day: empty list") << "2024-05-07 10:00:00" << QStringList{} << "";
        // By night the trading of that date is over, so its own close is the reference. An older
        // day is no substitute, as the next rows show: the result stays empty.
        QTest::newRow("night: own date") << "2024-05-06 21:00:00" << QStringList{"2024-05-03", "2024-05-06"}
                                         << "2024-05-06";
        QTest::newRow("night: earlier day is not enough") << "2024-05-06 21:00:00" << QStringList{"2024-05-03"}
                                                          << "";
    }

    void resolve()
    {
        QFETCH(QString, stamp);
        QFETCH(QStringList, days);
        QFETCH(QString, picked);

        // Each day's close is its position in the list, so the pick is visible.
        QList<DailyReference> references;
        // The settlement is the close plus 99. For the night row the pick is at index 1, so close
        // is 2 and settlement 101, which shows that both figures came from the same day.
        for (qsizetype i = 0; i < days.size(); ++i)
            references.append(DailyReference{days[i], double(i + 1), double(i + 100)});
        const Quote q = quote("nf_AU0", stamp);
        const ChangeReference result = ChangeReference::resolve(references, q);
        // The session is filled in even when no day was picked, so an empty result still says
        // which session it belongs to.
        QCOMPARE(result.session, ChangeReference::sessionFor(q));
        if (picked.isEmpty()) {
            QVERIFY(!result.close && !result.settlement);
        } else {
            const double position = double(days.indexOf(picked) + 1);
            QCOMPARE(result.close, OptionalPrice(position));
            QCOMPARE(result.settlement, OptionalPrice(position + 99));
        }
    }

    // The first of two entries for one day wins as a whole. Its missing settlement is not filled
    // with the 3 from the second entry, which would mix two records.
    void resolveTakesFirstOfEqualDays()
    {
        const QList<DailyReference> references{{"2024-05-06", 1, std::nullopt}, {"2024-05-06", 2, 3}};
        const auto result = ChangeReference::resolve(references, quote("nf_AU0", "2024-05-07 10:00:00"));
        QCOMPARE(result.close, OptionalPrice(1));
        QVERIFY(!result.settlement);
    }

    void price_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<double>("previous");
        QTest::addColumn<bool>("settlementBasis");
        QTest::addColumn<QString>("referenceSession"); // empty: no reference
        QTest::addColumn<OptionalPrice>("price");

        const QString day = "2024-05-07";
        // The reference here belongs to another session and holds 9 and 8, yet the result is 10: a
        // stock takes its previous price and looks at neither basis nor reference.
        QTest::newRow("stock ignores basis and reference") << "sh600519" << 10.0 << false << "2024-05-01" << OptionalPrice(10);
        QTest::newRow("stock with previous 0") << "sh600519" << 0.0 << false << "" << OptionalPrice();
        // Previous serves as the settlement for domestic futures, so no reference is needed; the
        // hf_ row further down has to take its settlement from the reference instead.
        QTest::newRow("nf settlement uses previous") << "nf_AU0" << 10.0 << true << "" << OptionalPrice(10);
        QTest::newRow("nf close from reference") << "nf_AU0" << 10.0 << false << day << OptionalPrice(9);
        // The reference is from the day before, so its session differs from the quote's and its
        // close is not used. Previous is not offered as a fallback, because it is a different kind
        // of figure.
        QTest::newRow("nf close, other session") << "nf_AU0" << 10.0 << false << "2024-05-06" << OptionalPrice();
        QTest::newRow("nf close, no reference") << "nf_AU0" << 10.0 << false << "" << OptionalPrice();
        QTest::newRow("hf settlement from reference") << "hf_CL" << 10.0 << true << day << OptionalPrice(8);
        QTest::newRow("hf close from reference") << "hf_CL" << 10.0 << false << day << OptionalPrice(9);
    }

    void price()
    {
        QFETCH(QString, symbol);
        QFETCH(double, previous);
        QFETCH(bool, settlementBasis);
        QFETCH(QString, referenceSession);
        QFETCH(OptionalPrice, price);

        std::optional<ChangeReference> reference;
        // Previous is 10, close 9 and settlement 8, so the expected price tells which source was
        // chosen.
        if (!referenceSession.isEmpty())
            reference = ChangeReference{referenceSession, 9, 8};
        const auto basis = settlementBasis ? ChangeBasis::settlement : ChangeBasis::close;
        QCOMPARE(ChangeReference::price(quote(symbol, "2024-05-07 10:00:00", previous), basis, reference), price);
    }

    // A matching session is not enough: a missing settlement, a negative close, an infinite close
    // and a NaN previous price must each give no price.
    void priceRefusesUnusableFigures()
    {
        const Quote q = quote("hf_CL", "2024-05-07 10:00:00");
        QVERIFY(!ChangeReference::price(q, ChangeBasis::settlement, ChangeReference{"2024-05-07", 9, std::nullopt}));
        QVERIFY(!ChangeReference::price(q, ChangeBasis::close, ChangeReference{"2024-05-07", -1, 8}));
        QVERIFY(!ChangeReference::price(q, ChangeBasis::close, ChangeReference{"2024-05-07", kInf, 8}));
        QVERIFY(!ChangeReference::price(quote("sh600519", "2024-05-07 10:00:00", kNaN), ChangeBasis::close, {}));
    }

    void candlePercent()
    {
        const QList<Candle> candles{bar("2024-05-06", 10), bar("2024-05-07", 11),
                                    bar("2024-05-08", 12, "nf_AU2406"), bar("2024-05-09", 6, "nf_AU2406"),
                                    bar("2024-05-10", 7, "nf_AU2406"), bar("2024-05-13", 0, "nf_AU2406"),
                                    bar("2024-05-14", 5, "nf_AU2406")};
        // The first bar has no predecessor, and an index outside the list must give an empty
        // result instead of reading out of bounds.
        QVERIFY(!CandleChange::percent(candles, 0));
        QVERIFY(!CandleChange::percent(candles, -1));
        QVERIFY(!CandleChange::percent(candles, candles.size()));
        // The expected value repeats the arithmetic because optionals are compared exactly,
        // without the tolerance QCOMPARE gives plain doubles; 11.0 / 10.0 - 1 is not exactly 0.1
        // in binary.
        QCOMPARE(CandleChange::percent(candles, 1), OptionalPrice((11.0 / 10.0 - 1) * 100));
        QVERIFY(!CandleChange::percent(candles, 2)); // across two contracts
        // Both bars share a source, so the change from 12 to 6 counts: 6 / 12 - 1 is -50 percent.
        QCOMPARE(CandleChange::percent(candles, 3), OptionalPrice(-50));
        QVERIFY(!CandleChange::percent(candles, 6)); // previous close 0
        QVERIFY(!CandleChange::percent(QList<Candle>{bar("a", 10), bar("b", kNaN)}, 1));
    }

    void zoom_data()
    {
        // Positive steps zoom in and show fewer bars, negative ones show more. The single-step
        // rows fit a step of 12 percent of the count, rounded to a multiple of ten and at least
        // ten: 125 gives 15, which rounds up to 20 and leaves 105.
        QTest::addColumn<double>("count");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("available");
        QTest::addColumn<double>("result");
        QTest::newRow("100 in") << 100.0 << 1 << 500 << 90.0;
        QTest::newRow("125 in, half rounds up") << 125.0 << 1 << 500 << 105.0;
        QTest::newRow("250 in") << 250.0 << 1 << 500 << 220.0;
        QTest::newRow("120 out") << 120.0 << -1 << 500 << 130.0;
        QTest::newRow("40 in stops at 30") << 40.0 << 1 << 500 << 30.0;
        // With fewer than 30 bars the lower bound drops to what is available, so both bounds are
        // 20 here. With none available the result is still 1, never zero.
        QTest::newRow("few bars available") << 100.0 << 1 << 20 << 20.0;
        QTest::newRow("nothing available") << 100.0 << 1 << 0 << 1.0;
        QTest::newRow("out stops at available") << 480.0 << -3 << 500 << 500.0;
        // NaN is replaced by the lower bound 30, and one step out then gives 40. Without this the
        // NaN would pass through the later arithmetic.
        QTest::newRow("NaN count starts at lower") << kNaN << -1 << 500 << 40.0;
        // The count is first brought down to the 500 available, then a step of 60 is taken, giving
        // 440. Stepping first would leave it above 500 and end at 500.
        QTest::newRow("count clamped first") << 1000.0 << 1 << 500 << 440.0;
    }

    void zoom()
    {
        QFETCH(double, count);
        QFETCH(int, steps);
        QFETCH(int, available);
        QFETCH(double, result);
        QCOMPARE(ChartViewport::zoom(count, steps, available), result);
    }
};

QTEST_GUILESS_MAIN(TestMarketValues)
#include "tst_marketvalues.moc"
