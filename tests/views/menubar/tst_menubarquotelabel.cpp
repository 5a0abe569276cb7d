/*
 * Draws the menu bar's quote label into images and checks where the ink lands. The label is 18
 * high and has an optional development marker 24 wide, the name, and a change column 53 wide at
 * the right edge. inkBetween finds the box of drawn pixels in a band of columns, and the tests
 * hold it against the column's limits. Its results are divided by the pixel ratio, so the same
 * limits serve 1x and 2x images. Expected text widths are measured here with the terminal's system
 * font.
 */
#include "views/menubar/MenuBarQuoteLabel.h"
#include "views/theme/TerminalTypography.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>
#include <cmath>
#include <optional>

namespace {

// The inked pixels of a band of columns, in device-independent pixels.
struct Ink
{
    // Right and bottom lie just past the last inked pixel: at ratio 1, ink in pixel column 4 alone
    // gives left 4 and right 5.
    double left = 0, right = 0, top = 0, bottom = 0;
    double middle() const { return (top + bottom) / 2; }
};

// Returns nothing when the band is fully transparent, which tells an empty column from ink at its
// edge.
std::optional<Ink> inkBetween(const QImage &image, double from, double to)
{
    const qreal ratio = image.devicePixelRatio();
    std::optional<QRect> box;
    // The bounds round outwards and stop at the image's edge: at ratio 2 the band 0 to 24 covers
    // pixel columns 0 to 47. Faint edge pixels count too, as any alpha above zero is ink.
    for (int y = 0; y < image.height(); ++y)
        for (int x = int(std::floor(from * ratio)); x < std::min(image.width(), int(std::ceil(to * ratio))); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                const QRect pixel(x, y, 1, 1);
                box = box ? box->united(pixel) : pixel;
            }
    if (!box)
        return std::nullopt;
    // QRect's right() and bottom() name the last pixel inside the box, hence the + 1 before
    // scaling.
    return Ink{box->left() / ratio, (box->right() + 1) / ratio, box->top() / ratio, (box->bottom() + 1) / ratio};
}

int nameAdvance(const QString &name)
{
    return int(std::ceil(QFontMetricsF(TerminalTypography::system(13)).horizontalAdvance(name)));
}

double changeAdvance(const QString &change, double size)
{
    // Measured once at 13 and scaled in proportion, so size 8 counts as 8/13 of the width at 13.
    return QFontMetricsF(TerminalTypography::system(13, QFont::Medium)).horizontalAdvance(change) * size / 13;
}

// Must measure more than 91, the name's limit; columnsAreSizedByTheName checks this before it
// relies on it.
const QString longName = QStringLiteral("中国石油天然气股份有限公司长名字");

} // namespace

class TestMenuBarQuoteLabel : public QObject
{
    Q_OBJECT

private slots:
    void columnsAreSizedByTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("development");
        QTest::addColumn<int>("width");
        // The 56 is the change column's 53 plus 3 around the name; the marker's 24 makes it 80.
        QTest::newRow("short name") << "AAPL" << false << nameAdvance("AAPL") + 56;
        QTest::newRow("short name, development") << "AAPL" << true << nameAdvance("AAPL") + 80;
        // An empty name counts as 1 wide: 1 + 56 = 57, or 81 with the marker.
        QTest::newRow("empty name") << "" << false << 57;
        QTest::newRow("empty name, development") << "" << true << 81;
        // The name is held to 91: 91 + 56 = 147, and 171 with the marker.
        QTest::newRow("name wider than 91") << longName << false << 147;
        QTest::newRow("name wider than 91, development") << longName << true << 171;
    }

    void columnsAreSizedByTheName()
    {
        QFETCH(QString, name);
        QFETCH(bool, development);
        QFETCH(int, width);
        QVERIFY(nameAdvance(longName) > 91);
        QCOMPARE(MenuBarQuoteLabel::width(name, development), width);
        for (const qreal ratio : {1.0, 2.0}) {
            const QImage image = MenuBarQuoteLabel::image(name, QStringLiteral("+1.23%"), development, ratio);
            QCOMPARE(image.size(), QSize(int(width * ratio), int(18 * ratio)));
            QCOMPARE(image.deviceIndependentSize(), QSizeF(width, 18));
            // Transparent around the texts, opaque black in them.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            // One opaque black pixel is enough, so both loops stop at the first; smoothed glyph
            // edges would not match.
            bool black = false;
            for (int y = 0; y < image.height() && !black; ++y)
                for (int x = 0; x < image.width() && !black; ++x)
                    black = image.pixel(x, y) == qRgba(0, 0, 0, 255);
            QVERIFY(black);
        }
    }

    // Each column's ink is inside its column and centred on the mid-line, at either ratio.
    void columnsHoldTheirTexts_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }

    void columnsHoldTheirTexts()
    {
        QFETCH(qreal, ratio);
        const QString name = QStringLiteral("贵州茅台");
        const int width = MenuBarQuoteLabel::width(name, true);
        const QImage image = MenuBarQuoteLabel::image(name, QStringLiteral("-0.35%"), true, ratio);
        // The three bands meet without gaps: the marker up to 24, the name up to width - 53, then
        // the change.
        const auto marker = inkBetween(image, 0, 24);
        const auto nameInk = inkBetween(image, 24, width - 53);
        const auto change = inkBetween(image, width - 53, width);
        // Each band must hold ink before its optional is dereferenced below.
        QVERIFY(marker && nameInk && change);
        QVERIFY(marker->left >= 1 && marker->left < 2.5);
        QVERIFY(marker->right <= 21);
        QVERIFY(nameInk->left >= 25 && nameInk->left < 27);
        QVERIFY(change->left >= width - 53 && change->left < width - 51);
        QVERIFY(change->right <= width - 1);
        // 9 is the middle of the label's height of 18.
        for (const Ink &ink : {*marker, *nameInk, *change})
            QVERIFY2(std::abs(ink.middle() - 9) <= 0.5, qPrintable(QString::number(ink.middle())));
        // "DEV" is smaller than the name.
        QVERIFY(marker->bottom - marker->top < nameInk->bottom - nameInk->top);
    }

    void anEmptyNameDrawsNothingAndALongOneIsCut()
    {
        const QImage empty = MenuBarQuoteLabel::image({}, QStringLiteral("—"), false, 1);
        // With an empty name 57 - 53 = 4 columns are left before the change, and they must stay
        // blank.
        QVERIFY(!inkBetween(empty, 0, 57 - 53));
        // "—" is drawn at 13, from the column's left edge.
        QCOMPARE(MenuBarQuoteLabel::changeFontSize(QStringLiteral("—")), 13.0);
        const auto dash = inkBetween(empty, 4, 57);
        QVERIFY(dash && dash->left < 6);

        const QImage cut = MenuBarQuoteLabel::image(longName, QStringLiteral("+1.00%"), false, 1);
        const auto nameInk = inkBetween(cut, 0, 147 - 53);
        QVERIFY(nameInk);
        // The name may reach 1 + 91 = 92: the gap before it plus its limit.
        QVERIFY(nameInk->right <= 92);
        // Drawn as its start and "…", as that text itself would be.
        const QImage start = MenuBarQuoteLabel::image(QStringLiteral("中国石油天…"), QStringLiteral("+1.00%"), false, 1);
        // The two labels may differ in width, so only the first 80 columns are compared; the cut
        // label's change column begins at 94.
        QCOMPARE(cut.copy(0, 0, 80, 18), start.copy(0, 0, 80, 18));
    }

    // The change shrinks in half steps to the first size that fits, and no further than 8.
    void theChangeShrinksToFit_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("short") << "+0.10%";
        QTest::newRow("usual") << "-12.34%";
        QTest::newRow("failed") << "! +12.34%";
        QTest::newRow("long") << "+12345.67%";
        QTest::newRow("very long") << "! +123456789.00%";
        QTest::newRow("too long for any size") << "! +12345678901234567890.00%";
    }

    void theChangeShrinksToFit()
    {
        QFETCH(QString, change);
        const double size = MenuBarQuoteLabel::changeFontSize(change);
        QVERIFY(size >= 8 && size <= 13);
        // Doubling a half step gives a whole number, such as 12.5 to 25, so nothing may remain.
        QCOMPARE(std::fmod(size * 2, 1.0), 0.0);
        // Above 8 the text must fit into 52, one less than its column; at 8 it is accepted even if
        // it is wider.
        if (size > 8)
            QVERIFY(changeAdvance(change, size) <= 52);
        // The next larger size must fail, which shows that the shrinking did not go a step too
        // far.
        if (size < 13)
            QVERIFY(changeAdvance(change, size + 0.5) > 52);
        if (size == 8)
            QVERIFY(changeAdvance(change, 8.5) > 52);

        // Whatever its size, the change stays in its column, centred on the mid-line.
        const QImage image = MenuBarQuoteLabel::image(QStringLiteral("AAPL"), change, false, 2);
        const int width = MenuBarQuoteLabel::width(QStringLiteral("AAPL"), false);
        const auto ink = inkBetween(image, width - 53, width);
        QVERIFY(ink);
        QVERIFY(ink->right <= width - 1);
        QVERIFY(std::abs(ink->middle() - 9) <= 0.5);
    }

    void theFailureMarkCountsTowardTheWidth()
    {
        QCOMPARE(MenuBarQuoteLabel::changeFontSize(QStringLiteral("-0.35%")), 13.0);
        // The mark and its space make the same change wider, which costs two half steps.
        QCOMPARE(MenuBarQuoteLabel::changeFontSize(QStringLiteral("! -0.35%")), 12.0);
        QCOMPARE(MenuBarQuoteLabel::changeFontSize(QStringLiteral("! +123456789012345678.00%")), 8.0);
    }
};

// Fonts need a QGuiApplication, so the main without a GUI would not do here.
QTEST_MAIN(TestMenuBarQuoteLabel)
#include "tst_menubarquotelabel.moc"
