/*
 * Checks how instruments are spread over a grid. The table drives layout() with an area, a count
 * and a chosen column limit; the last test asks for the divider rule cell by cell. Columns are
 * bounded by the limit, the count and the width, rows follow by rounding up, and the area's height
 * is shared by two rows at most.
 */
#include "views/monitor/MonitorGrid.h"

#include <QTest>

class TestMonitorGrid : public QObject
{
    Q_OBJECT

private slots:
    void columnsRowsAndHeightFollowTheArea_data()
    {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("layoutColumns");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("height");
        QTest::newRow("one instrument fills the area") << QSizeF(2000, 800) << 1 << 4 << 1 << 1 << 800.0;
        QTest::newRow("five, wide, 4 columns") << QSizeF(2000, 800) << 5 << 4 << 4 << 2 << 400.0;
        // One column gives five rows, yet the height stays 800 / 2 = 400: rows past the second add
        // to the total instead of shrinking the others.
        QTest::newRow("five at 900: one column") << QSizeF(900, 800) << 5 << 4 << 1 << 5 << 400.0;
        QTest::newRow("the layout choice caps") << QSizeF(2000, 800) << 5 << 2 << 2 << 3 << 400.0;
        // 300 / 2 would be 150, so the lower bound of 200 applies.
        QTest::newRow("two rows in 300: 200 each") << QSizeF(2000, 300) << 2 << 1 << 1 << 2 << 200.0;
        QTest::newRow("959 wide: one column") << QSizeF(959, 800) << 4 << 4 << 1 << 4 << 400.0;
        // Two columns need 480 each; one pixel less, as above, leaves one.
        QTest::newRow("960 wide: two columns") << QSizeF(960, 800) << 4 << 4 << 2 << 2 << 400.0;
        QTest::newRow("no instrument counts as one") << QSizeF(2000, 800) << 0 << 4 << 1 << 1 << 800.0;
        QTest::newRow("a zero layout counts as one") << QSizeF(2000, 800) << 3 << 0 << 1 << 3 << 400.0;
    }

    void columnsRowsAndHeightFollowTheArea()
    {
        QFETCH(QSizeF, area);
        QFETCH(int, count);
        QFETCH(int, layoutColumns);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(double, height);
        QCOMPARE(MonitorGrid::layout(area, count, layoutColumns), (MonitorGrid::Layout{columns, rows, height}));
    }

    void dividersStandBeforeEveryColumnAndAboveEveryRowButTheFirst()
    {
        QList<bool> leading;
        QList<bool> top;
        // In four columns index 4 opens the second row: no leading divider, but one on top.
        for (int i = 0; i < 5; ++i) {
            leading << MonitorGrid::leadingDivider(i, 4);
            top << MonitorGrid::topDivider(i, 4);
        }
        QCOMPARE(leading, (QList<bool>{false, true, true, true, false}));
        QCOMPARE(top, (QList<bool>{false, false, false, false, true}));
        QVERIFY(!MonitorGrid::leadingDivider(3, 1));
        QVERIFY(MonitorGrid::topDivider(1, 1));
    }
};

QTEST_APPLESS_MAIN(TestMonitorGrid)
#include "tst_monitorgrid.moc"
