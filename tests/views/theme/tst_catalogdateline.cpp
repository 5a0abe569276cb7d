/*
 * Checks the catalog's date line by running one UTC instant through several default locales and
 * comparing the text with a fixed Shanghai-time string, then checks that a missing date gives no
 * line.
 */
#include "views/theme/CatalogDateLine.h"

#include <QLocale>
#include <QTest>

// The catalog's date is read by a Chinese user whatever locale the process runs under:
// numbers only, no month name and no seconds.
class TestCatalogDateLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("TZ", "Asia/Shanghai"); }

    // Runs after every data row, so a row's default locale doesn't leak into the next.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void theDateIsNumericInEveryLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("updated");
        QTest::addColumn<QString>("line");
        const QList<std::pair<const char *, QLocale>> locales{
            {"C", QLocale::c()},
            {"English", QLocale(QLocale::English, QLocale::UnitedStates)},
            {"German", QLocale(QLocale::German, QLocale::Germany)},
            {"Arabic digits", QLocale(QLocale::Arabic, QLocale::Egypt)},
            {"Chinese", QLocale(QLocale::Chinese, QLocale::China)},
        };
        for (const auto &[name, locale] : locales) {
            QTest::addRow("%s, December", name) << locale << "2026-12-17T09:32:13Z" << "目录更新 2026/12/17 17:32";
            // Eight hours on, 23:30 UTC on 1 March is 07:30 on 2 March: the day rolls over, month
            // and day stay unpadded, the hour keeps its zero.
            QTest::addRow("%s, March", name) << locale << "2026-03-01T23:30:00Z" << "目录更新 2026/3/2 07:30";
        }
    }

    void theDateIsNumericInEveryLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, updated);
        QFETCH(QString, line);
        QLocale::setDefault(locale);
        const auto shown = catalogDateLine(QStringLiteral("目录更新"), QDateTime::fromString(updated, Qt::ISODate));
        // A missing line becomes an empty string, which fails the comparison.
        QCOMPARE(shown.value_or(QString()), line);
    }

    void noDateNoLine()
    {
        QCOMPARE(catalogDateLine(QStringLiteral("目录时间"), std::nullopt), std::nullopt);
        // A default-constructed QDateTime is invalid and counts as no date.
        QCOMPARE(catalogDateLine(QStringLiteral("目录时间"), QDateTime()), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestCatalogDateLine)
#include "tst_catalogdateline.moc"
