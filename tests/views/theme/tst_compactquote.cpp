/*
 * Checks how a quote, a change and a price, is shortened to fit one line. Large numbers are turned
 * into short texts with a Chinese unit, these join the caller's full texts in a list of ever
 * tighter candidates, and the first candidate narrow enough for the room is chosen, shrunk by a
 * scale once even the last is too wide. Tooltip and accessible name are built from the full texts,
 * apart from that path. Widths come from a function that is passed in, so no font or application
 * object is needed.
 */
#include "views/theme/CompactQuote.h"

#include <QTest>
#include <cmath>
#include <limits>
#include <optional>

// QTest takes only column types known to the meta-type system; this declares the one used for the
// change and value columns.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Takes each text next to its number, as the rows list them, and reorders them for the aggregate,
// which holds both texts first and then both numbers.
CompactQuote::Texts quote(const QString &changeText, std::optional<double> change, const QString &priceText,
                          std::optional<double> value)
{
    return {changeText, priceText, change, value};
}

// One unit per character per point of font size: wide enough to tell the candidates apart.
double unitWidth(const CompactQuote::Candidate &line)
{
    // Leaves out the gap between the two texts. choose() adds that itself, which is why 163 of
    // text needs 168 of room below.
    return double(line.change.size() * line.changeSize + line.price.size() * line.priceSize);
}

} // namespace

class TestCompactQuote : public QObject
{
    Q_OBJECT

private slots:
    void abbreviatesWithChineseUnits_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("isSigned");
        QTest::addColumn<QString>("text"); // empty: none
        QTest::newRow("below ten thousand") << 9999.99 << false << "";
        QTest::newRow("below ten thousand, negative") << -9999.99 << true << "";
        QTest::newRow("ten thousand") << 10000.0 << false << "1.00万";
        QTest::newRow("signed negative") << -12345.0 << true << "-1.23万";
        QTest::newRow("signed positive") << 12345.0 << true << "+1.23万";
        // 11250 / 10000 is exactly 1.125 in binary, a true tie between 1.12 and 1.13, so the even
        // last digit wins.
        QTest::newRow("half to even") << 11250.0 << false << "1.12万";
        QTest::newRow("hundred million") << 123456789.0 << false << "1.23亿";
        // The unit is picked from the unrounded number: 99999999 is still below 1e8, so 9999.9999
        // is rounded within 万 and reads 10000.00 instead of moving up to 1.00亿.
        QTest::newRow("just below a hundred million keeps 万") << 99999999.0 << false << "10000.00万";
        QTest::newRow("signed hundred million") << 1e8 << true << "+1.00亿";
        // At this size the units give way to exponent form, with the same two decimals and the
        // same plus.
        QTest::newRow("trillion, signed") << 2e12 << true << "+2.00e+12";
        // isSigned only adds a plus; a negative number keeps its minus without it.
        QTest::newRow("trillion, negative") << -2e12 << false << "-2.00e+12";
        QTest::newRow("trillion, unsigned") << 3.456e13 << false << "3.46e+13";
        QTest::newRow("not a number") << notANumber << true << "";
    }

    void abbreviatesWithChineseUnits()
    {
        QFETCH(double, value);
        QFETCH(bool, isSigned);
        QFETCH(QString, text);
        const std::optional<QString> abbreviated = CompactQuote::abbreviated(value, isSigned);
        // An empty expected text stands for no result at all, so an empty string returned in place
        // of nullopt fails here too.
        QCOMPARE(abbreviated.has_value(), !text.isEmpty());
        if (abbreviated)
            QCOMPARE(*abbreviated, text);
    }

    void onlyUsableNumbersAreAbbreviated_data()
    {
        QTest::addColumn<std::optional<double>>("change");
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<QString>("compactChange");
        QTest::addColumn<QString>("compactPrice");
        QTest::newRow("both large") << std::optional(12345.6) << std::optional(123456.78) << "+1.23万%"
                                    << "12.35万";
        // The numbers disagree with the texts, so a line rebuilt from 12.3 or 1234.5 would differ
        // from the caller's text and fail.
        QTest::newRow("small numbers keep the texts") << std::optional(12.3) << std::optional(1234.5) << "+12345.60%"
                                                      << "123456.78";
        QTest::newRow("absent") << std::optional<double>() << std::optional<double>() << "+12345.60%" << "123456.78";
        QTest::newRow("not a number") << std::optional(notANumber) << std::optional(notANumber) << "+12345.60%" << "123456.78";
        QTest::newRow("infinite") << std::optional(infinity) << std::optional(infinity) << "+12345.60%"
                                  << "123456.78";
        // The change text has a plus but its number is negative, so -1.23万% can only have been
        // formatted from the number.
        QTest::newRow("zero price") << std::optional(-12345.6) << std::optional(0.0) << "-1.23万%" << "123456.78";
        // By size alone -123456.78 would shorten to -12.35万, but a price below zero is not used
        // and the text stays.
        QTest::newRow("negative price") << std::optional(-12345.6) << std::optional(-123456.78) << "-1.23万%"
                                        << "123456.78";
    }

    void onlyUsableNumbersAreAbbreviated()
    {
        QFETCH(std::optional<double>, change);
        QFETCH(std::optional<double>, value);
        QFETCH(QString, compactChange);
        QFETCH(QString, compactPrice);
        const auto lines = CompactQuote::candidates(quote(QStringLiteral("+12345.60%"), change,
                                                          QStringLiteral("123456.78"), value));
        // The first two candidates always show the caller's texts.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(lines[size_t(i)].change, QStringLiteral("+12345.60%"));
            QCOMPARE(lines[size_t(i)].price, QStringLiteral("123456.78"));
        }
        // The third shortens the price only; its change is still the caller's text.
        QCOMPARE(lines[2].change, QStringLiteral("+12345.60%"));
        QCOMPARE(lines[2].price, compactPrice);
        // The fourth and fifth shorten both, each number on its own: with an unusable price the
        // change is still shortened.
        for (int i = 3; i < 5; ++i) {
            QCOMPARE(lines[size_t(i)].change, compactChange);
            QCOMPARE(lines[size_t(i)].price, compactPrice);
        }
    }

    void theFirstCandidateThatFitsIsChosen_data()
    {
        QTest::addColumn<QString>("changeText");
        QTest::addColumn<std::optional<double>>("change");
        QTest::addColumn<QString>("priceText");
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<double>("room");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("shownChange");
        QTest::addColumn<QString>("shownPrice");
        // "+1.23%" and "10.50": 6 × 18 + 5 × 11 = 163 wide at full size, 5 more between them.
        const std::optional<double> small = 1.23;
        const std::optional<double> price = 10.5;
        QTest::newRow("full size fits exactly") << "+1.23%" << small << "10.50" << price << 168.0 << 0 << 1.0
                                                << "+1.23%" << "10.50";
        // A candidate in smaller type is tried before any shrinking, so the scale stays 1.
        QTest::newRow("one short of full size") << "+1.23%" << small << "10.50" << price << 167.0 << 1 << 1.0
                                                << "+1.23%" << "10.50";
        // Nothing to abbreviate: the third is the second again and is passed over.
        QTest::newRow("nothing to abbreviate") << "+1.23%" << small << "10.50" << price << 138.0 << 3 << 1.0
                                               << "+1.23%" << "10.50";
        // At full size this needs 6 × 18 + 9 × 11 + 5 = 212. The third keeps the change whole and
        // cuts the price from nine characters to six, which fits in 150.
        QTest::newRow("compact price beside the full change")
            << "+1.23%" << small << "123456.78" << std::optional(123456.78) << 150.0 << 2 << 1.0 << "+1.23%"
            << "12.35万";
        QTest::newRow("abbreviated change") << "+12345.60%" << std::optional(12345.6) << "10.50" << price << 150.0
                                            << 3 << 1.0 << "+1.23万%" << "10.50";
        // The last: 7 × 12 + 5 × 9 = 129 wide; 100 of room leaves 95 for the texts.
        QTest::newRow("last shrinks") << "+12345.60%" << std::optional(12345.6) << "10.50" << price << 100.0 << 4
                                      << 95.0 / 129 << "+1.23万%" << "10.50";
        // (10 - 5) / 129 would be about 0.04. The scale is held at 0.5 instead, and the line is
        // then wider than its room.
        QTest::newRow("last stops at half size") << "+12345.60%" << std::optional(12345.6) << "10.50" << price
                                                 << 10.0 << 4 << 0.5 << "+1.23万%" << "10.50";
    }

    void theFirstCandidateThatFitsIsChosen()
    {
        QFETCH(QString, changeText);
        QFETCH(std::optional<double>, change);
        QFETCH(QString, priceText);
        QFETCH(std::optional<double>, value);
        QFETCH(double, room);
        QFETCH(int, index);
        QFETCH(double, scale);
        QFETCH(QString, shownChange);
        QFETCH(QString, shownPrice);
        const auto lines = CompactQuote::candidates(quote(changeText, change, priceText, value));
        // The index refers to the list passed in, so the same list must be kept to look up the
        // chosen texts.
        const CompactQuote::Choice choice = CompactQuote::choose(lines, room, unitWidth);
        QCOMPARE(choice.index, index);
        // 95 / 129 has no exact binary form, so scales are compared within a small tolerance.
        QVERIFY2(std::abs(choice.scale - scale) < 1e-9, qPrintable(QString::number(choice.scale)));
        QCOMPARE(lines[size_t(choice.index)].change, shownChange);
        QCOMPARE(lines[size_t(choice.index)].price, shownPrice);
    }

    void textsKeepTheFullNumbers()
    {
        // Both numbers are large enough to be shortened, yet both texts must come through whole.
        const auto texts = quote("+12345.60%", 12345.6, "123456.78", 123456.78);
        QCOMPARE(CompactQuote::toolTip(texts), QStringLiteral("涨跌幅 +12345.60% · 现价 123456.78"));
        QCOMPARE(CompactQuote::accessibleName(texts), QStringLiteral("涨跌幅 +12345.60%，现价 123456.78"));
        const auto plain = quote("+1.23%", 1.23, "10.50", 10.5);
        QCOMPARE(CompactQuote::toolTip(plain), QStringLiteral("涨跌幅 +1.23% · 现价 10.50"));
        QCOMPARE(CompactQuote::accessibleName(plain), QStringLiteral("涨跌幅 +1.23%，现价 10.50"));
    }
};

QTEST_APPLESS_MAIN(TestCompactQuote)
#include "tst_compactquote.moc"
