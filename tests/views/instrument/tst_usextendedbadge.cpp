/*
 * Checks which instruments get the US extended-hours badge and what text, colour and tooltip it
 * carries. Both tests build the badge with USExtendedBadge::of from an instrument and an optional
 * quote: the symbol decides whether it is visible, the quote decides what it says.
 */
#include "market/theme/Palette.h"
#include "views/instrument/USExtendedBadge.h"

#include <QGuiApplication>
#include <QTest>

namespace {

USExtendedQuote extendedAt(USExtendedSession session, double price, double change)
{
    return USExtendedQuote{session, price, change, 100, QStringLiteral("2025-03-14 08:15:00")};
}

} // namespace

class TestUSExtendedBadge : public QObject
{
    Q_OBJECT

private slots:
    // The index gb_ixic shares its prefix with the stock gb_aapl, so the prefix alone cannot
    // decide visibility.
    void onlyUSStocksHaveOne_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("visible");
        QTest::newRow("A-share") << "sh600519" << false;
        QTest::newRow("future") << "nf_RB2510" << false;
        QTest::newRow("US index") << "gb_ixic" << false;
        QTest::newRow("Hong Kong stock") << "rt_hk00700" << false;
        QTest::newRow("US stock") << "gb_aapl" << true;
    }

    void onlyUSStocksHaveOne()
    {
        QFETCH(QString, symbol);
        QFETCH(bool, visible);
        const auto quote = extendedAt(USExtendedSession::pre, 12.34, 1);
        QCOMPARE(USExtendedBadge::of({symbol, symbol}, quote).visible, visible);
        // A missing quote must not hide the badge of a US stock, nor give one to another
        // instrument.
        QCOMPARE(USExtendedBadge::of({symbol, symbol}, std::nullopt).visible, visible);
    }

    // The sign picks the colour: green for a fall, red for a rise, muted for zero, which still
    // prints a plus. Prices are padded to two decimals, so 12.3 reads 12.30. The change is rounded
    // to two: -1.235 gives -1.24, and the exact tie 0.125 gives 0.12.
    void theLabelShowsTheSessionsChange_data()
    {
        // Row values must have the exact column type, hence the explicit std::optional in each
        // row; string literals are accepted for QString columns.
        QTest::addColumn<std::optional<USExtendedQuote>>("quote");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("no extended quote") << std::optional<USExtendedQuote>() << "盘前／盘后" << Palette::muted()
                                           << "查看盘前／盘后分时";
        QTest::newRow("unchanged") << std::optional(extendedAt(USExtendedSession::pre, 12.34, 0)) << "盘前 +0.00%"
                                   << Palette::muted() << "盘前价格 12.34 · 美东 2025-03-14 08:15:00；点击查看分时";
        QTest::newRow("fall") << std::optional(extendedAt(USExtendedSession::pre, 12.3, -1.235)) << "盘前 -1.24%"
                              << Palette::green() << "盘前价格 12.30 · 美东 2025-03-14 08:15:00；点击查看分时";
        QTest::newRow("post-market rise") << std::optional(extendedAt(USExtendedSession::post, 201.5, 0.125))
                                          << "盘后 +0.12%" << Palette::red()
                                          << "盘后价格 201.50 · 美东 2025-03-14 08:15:00；点击查看分时";
    }

    void theLabelShowsTheSessionsChange()
    {
        QFETCH(std::optional<USExtendedQuote>, quote);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QFETCH(QString, toolTip);
        const USExtendedBadge badge = USExtendedBadge::of({"gb_aapl", "苹果"}, quote);
        QCOMPARE(badge.text, text);
        QCOMPARE(badge.colour, colour);
        QCOMPARE(badge.toolTip, toolTip);
    }
};

QTEST_MAIN(TestUSExtendedBadge)
#include "tst_usextendedbadge.moc"
