/*
 * Checks the functions behind a main-contract row: where a dragged row would land, how a
 * contract's name carries its delivery digits, and the wording of the tooltip, the drag handle and
 * the update line. Each takes plain values and returns a value, so the tests need no store or
 * window. The update line also depends on the time zone and the default locale of the process,
 * which its test sets first.
 */
#include "ContractsFixture.h"
#include "views/contracts/MainContractRowLayout.h"
#include "views/contracts/MainContractTexts.h"

#include <QLocale>
#include <QTest>

using Destination = std::optional<MainContractRowLayout::Destination>;
// Lets the optional serve as a column type in the test tables; it has to stand before the first
// use there.
Q_DECLARE_METATYPE(Destination)

namespace {

const CatalogEntry a = mainContract(QStringLiteral("nf_A2509"), QStringLiteral("豆一"), QStringLiteral("大商所"));
const CatalogEntry b = mainContract(QStringLiteral("nf_B2509"), QStringLiteral("豆二"), QStringLiteral("大商所"));
const CatalogEntry c = mainContract(QStringLiteral("nf_C2509"), QStringLiteral("玉米"), QStringLiteral("大商所"));

// A drop just ahead of the entry.
Destination before(const CatalogEntry &entry)
{
    return MainContractRowLayout::Destination{entry, false};
}

// A drop just behind the entry, expected only when the pointer is past every other row and there
// is none left to drop before.
Destination after(const CatalogEntry &entry)
{
    return MainContractRowLayout::Destination{entry, true};
}

} // namespace

class TestMainContractRowLayout : public QObject
{
    Q_OBJECT

private slots:
    void dropsBeforeTheFirstOtherRowWhoseMiddleIsBelow_data()
    {
        QTest::addColumn<QList<CatalogEntry>>("rows");
        QTest::addColumn<QString>("source");
        QTest::addColumn<double>("y");
        QTest::addColumn<Destination>("expected");
        // The rows fit a height of 32, with middles at 16, 48 and 80. For A at 50, A's own row is
        // skipped, B's middle 48 is already passed and C's 80 is not, so the drop is before C.
        const QList<CatalogEntry> abc{a, b, c};
        const QString A = a.instrument.symbol;
        const QString C = c.instrument.symbol;
        QTest::newRow("A at 10: before B") << abc << A << 10.0 << before(b);
        QTest::newRow("A at 50: before C") << abc << A << 50.0 << before(c);
        QTest::newRow("A at 100: after C") << abc << A << 100.0 << after(c);
        // The comparison is strict: a pointer exactly on the middle counts as past it, while 47.9
        // does not.
        QTest::newRow("A exactly on B's middle: before C") << abc << A << 48.0 << before(c);
        QTest::newRow("A just above B's middle: before B") << abc << A << 47.9 << before(b);
        QTest::newRow("A above the list: before B") << abc << A << -40.0 << before(b);
        QTest::newRow("C at 5: before A") << abc << C << 5.0 << before(a);
        QTest::newRow("C at 20: before B") << abc << C << 20.0 << before(b);
        // Both other rows, A and B, are passed. The answer names B, the last other row, and not C
        // itself.
        QTest::newRow("C at 70: after B") << abc << C << 70.0 << after(b);
        QTest::newRow("C far below: after B") << abc << C << 900.0 << after(b);
        // With no row but the dragged one there is nowhere to go, hence the empty optional.
        QTest::newRow("one row") << QList<CatalogEntry>{a} << A << 10.0 << Destination();
        QTest::newRow("no rows") << QList<CatalogEntry>{} << A << 10.0 << Destination();
        // No row is skipped, but b still stands at index 0 with its middle at 16, so 10 is before
        // it.
        QTest::newRow("source not listed counts nothing") << QList<CatalogEntry>{b, c} << A << 10.0 << before(b);
    }

    void dropsBeforeTheFirstOtherRowWhoseMiddleIsBelow()
    {
        QFETCH(QList<CatalogEntry>, rows);
        QFETCH(QString, source);
        QFETCH(double, y);
        QFETCH(Destination, expected);
        QCOMPARE(MainContractRowLayout::destination(rows, source, y), expected);
    }

    void theNameCarriesTheDeliveryDigitsOnce_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The table covers codes with four, three, two and one digit. Four or three are appended
        // to the trimmed name; with fewer the name comes back untouched, spaces included.
        QTest::newRow("digits appended") << "nf_RB2510" << "螺纹钢" << "螺纹钢2510";
        QTest::newRow("digits already there") << "nf_RB2510" << "螺纹钢2510" << "螺纹钢2510";
        QTest::newRow("trailing space trimmed") << "nf_SR605" << "白糖 " << "白糖605";
        QTest::newRow("spaces and tabs both ends") << "nf_SR605" << " \t白糖\t " << "白糖605";
        QTest::newRow("trimmed name ending in the digits") << "nf_SR605" << "白糖605  " << "白糖605";
        QTest::newRow("a line break is no padding") << "nf_SR605" << "白糖\n" << "白糖\n605";
        QTest::newRow("continuous keeps the name and its spaces") << "nf_RB0" << "螺纹钢 " << "螺纹钢 ";
        QTest::newRow("two digits keep the name") << "nf_RB25" << " 螺纹 " << " 螺纹 ";
        // Only the contract's own digits count as already there: 2509 is not 2510, so both appear.
        QTest::newRow("other digits at the end") << "nf_RB2510" << "螺纹钢2509" << "螺纹钢25092510";
    }

    void theNameCarriesTheDeliveryDigitsOnce()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(MainContractRowLayout::name(Instrument{symbol, name}), expected);
    }

    void rowTextsNameTheStoredNameAndCode()
    {
        const CatalogEntry rebar = mainContract(QStringLiteral("nf_RB2510"), QStringLiteral("螺纹钢"), QStringLiteral("上期所"));
        // The code is shown without the "nf_" of the symbol.
        QCOMPARE(MainContractTexts::rowToolTip(rebar, false), QStringLiteral("螺纹钢 · RB2510"));
        QCOMPARE(MainContractTexts::rowToolTip(rebar, true), QStringLiteral("螺纹钢 · RB2510 · 目录待更新"));
        QCOMPARE(MainContractTexts::handleAccessibleName(rebar.instrument), QStringLiteral("拖动排序 RB2510"));
    }

    void theUpdateLineNeedsADate()
    {
        // A missing date and an invalid one both give no line at all.
        QCOMPARE(MainContractTexts::updatedLine(std::nullopt), std::nullopt);
        QCOMPARE(MainContractTexts::updatedLine(QDateTime()), std::nullopt);
        // The user's zone and locale: Beijing time, Chinese short forms.
        qputenv("TZ", "Asia/Shanghai");
        // The default locale and TZ are set for the whole process and stay set, so a test added
        // after this one would run under them.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        // 23:30 UTC plus 8 hours is 07:30 the next day, so a missed conversion would show in the
        // date as well as the hour.
        const QDateTime updated = QDateTime::fromString(QStringLiteral("2026-03-01T23:30:00Z"), Qt::ISODate);
        QCOMPARE(MainContractTexts::updatedLine(updated), QStringLiteral("目录更新 2026/3/2 07:30"));
    }
};

QTEST_GUILESS_MAIN(TestMainContractRowLayout)
#include "tst_maincontractrowlayout.moc"
