/*
 * Checks how an intraday series derives its volume and average flags from its points, and that
 * equality covers the day as well as the points. The flag test is driven by a table: flags_data
 * fills the rows and Qt Test runs flags once for each of them.
 */
#include "market/series/IntradaySeries.h"

#include <QTest>

class TestIntradayValues : public QObject
{
    Q_OBJECT

private slots:
    void flags_data()
    {
        QTest::addColumn<QList<IntradayPoint>>("points");
        QTest::addColumn<bool>("hasVolume");
        QTest::addColumn<bool>("hasAverage");
        QTest::newRow("empty") << QList<IntradayPoint>{} << false << false;
        // A stored volume of 0 counts the same as a missing one; neither raises the flag.
        QTest::newRow("all volumes zero or absent")
            << QList<IntradayPoint>{{0, "09:30", 10, std::nullopt, 0}, {1, "09:31", 10, std::nullopt, std::nullopt}}
            << false << false;
        QTest::newRow("one volume") << QList<IntradayPoint>{{0, "09:30", 10, std::nullopt, 0}, {1, "09:31", 10, std::nullopt, 5}}
                                    << true << false;
        // One point with an average is enough, even when the point before it has none.
        QTest::newRow("one average") << QList<IntradayPoint>{{0, "09:30", 10, std::nullopt, std::nullopt}, {1, "09:31", 10, 10.2, std::nullopt}}
                                     << false << true;
    }

    void flags()
    {
        QFETCH(QList<IntradayPoint>, points);
        QFETCH(bool, hasVolume);
        QFETCH(bool, hasAverage);
        const IntradaySeries series{"2024-05-06", points};
        QCOMPARE(series.hasVolume(), hasVolume);
        QCOMPARE(series.hasAverage(), hasAverage);
    }

    void equalityComparesEveryPoint()
    {
        const IntradaySeries a{"2024-05-06", {{0, "09:30", 10, 10.1, 5}, {1, "09:31", 10.2, 10.1, 6}}};
        IntradaySeries b = a;
        QCOMPARE(a, b);
        b.points[1].id = 2;
        QVERIFY(a != b);
        // Resetting b before the next change keeps each inequality down to a single difference.
        b = a;
        b.points[0].average.reset();
        QVERIFY(a != b);
        b = a;
        b.day = "2024-05-07";
        QVERIFY(a != b);
        b = a;
        b.points.removeLast();
        QVERIFY(a != b);
    }
};

QTEST_GUILESS_MAIN(TestIntradayValues)
#include "tst_intradayvalues.moc"
