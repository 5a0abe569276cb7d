/*
 * Checks that signedPercent() turns a double into a percent text with two decimals and an explicit
 * sign, one data row per case.
 */
#include "views/charts/ChangeText.h"

#include <QTest>

class TestChangeText : public QObject
{
    Q_OBJECT

private slots:
    void signsAndRoundsAsPrintf_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("text");
        QTest::newRow("rise") << 5.0 << "+5.00%";
        QTest::newRow("fall") << -0.1 << "-0.10%";
        QTest::newRow("zero") << 0.0 << "+0.00%";
        QTest::newRow("tiny fall keeps its minus") << -0.001 << "-0.00%";
        // 0.125 is exact in binary, so this is a true tie between 0.12 and 0.13.
        QTest::newRow("exact half to even") << 0.125 << "+0.12%";
        QTest::newRow("large") << 1234.5678 << "+1234.57%";
    }

    void signsAndRoundsAsPrintf()
    {
        QFETCH(double, percent);
        QFETCH(QString, text);
        QCOMPARE(signedPercent(percent), text);
    }
};

QTEST_APPLESS_MAIN(TestChangeText)
#include "tst_changetext.moc"
