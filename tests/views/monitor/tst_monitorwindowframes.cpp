/*
 * Checks the geometry of the monitor window in its compact and full forms, and the text form in
 * which its corner is saved. compact() gets the area, the number of instruments, whether charts
 * show, the present frame if any, and a saved bottom-left corner if any; it sizes the panel and
 * keeps it inside the area. Saved text takes the path PointText::parse(), then screenPoint(), then
 * compact(), so bad input has to end as a usable frame.
 */
#include "views/monitor/MonitorWindowFrames.h"
#include "views/monitor/PointText.h"

#include <QTest>

namespace {

const QRect screen(0, 0, 1920, 1080);

} // namespace

class TestMonitorWindowFrames : public QObject
{
    Q_OBJECT

private slots:
    void theCompactHeightFollowsTheRows_data()
    {
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("charts");
        QTest::addColumn<int>("height");
        // Heights are 30 plus the rows of two tiles. At 320 wide a square tile is 160, so one row
        // gives 190, two give 350 and three give 510; an empty list is sized as one row.
        QTest::newRow("charts, none") << screen << 0 << true << 190;
        QTest::newRow("charts, one") << screen << 1 << true << 190;
        QTest::newRow("charts, two") << screen << 2 << true << 190;
        QTest::newRow("charts, three") << screen << 3 << true << 350;
        QTest::newRow("charts, six") << screen << 6 << true << 510;
        // Seven need a fourth row, but charts stop at three.
        QTest::newRow("charts, seven") << screen << 7 << true << 510;
        QTest::newRow("charts, forty") << screen << 40 << true << 510;
        QTest::newRow("rows, one") << screen << 1 << false << 86;
        // Quote rows are 56 high: 12 × 56 + 30 = 702, and 12 rows is the cap.
        QTest::newRow("rows, 24") << screen << 24 << false << 702;
        QTest::newRow("rows, 25") << screen << 25 << false << 702;
        QTest::newRow("rows, 99") << screen << 99 << false << 702;
        QTest::newRow("600 high, charts") << QRect(0, 0, 1920, 600) << 6 << true << 510;
        // 702 would not fit; the height stops at 600 - 80 = 520. The 510 of the charts stays under
        // that.
        QTest::newRow("600 high, rows") << QRect(0, 0, 1920, 600) << 24 << false << 520;
    }

    void theCompactHeightFollowsTheRows()
    {
        QFETCH(QRect, bounds);
        QFETCH(int, count);
        QFETCH(bool, charts);
        QFETCH(int, height);
        const QRect frame = MonitorWindowFrames::compact(bounds, count, charts, std::nullopt, std::nullopt);
        QCOMPARE(frame.width(), 320);
        QCOMPARE(frame.height(), height);
        QVERIFY(bounds.contains(frame));
    }

    void theCompactPanelStartsAtTheSavedCornerOrTopLeft()
    {
        const QRect area(100, 30, 1600, 1000);
        // Nothing saved: 16 in from the left and top.
        QCOMPARE(MonitorWindowFrames::compact(area, 1, true, std::nullopt, std::nullopt), QRect(116, 46, 320, 190));
        // A saved bottom-left corner is kept, whatever the new height.
        QCOMPARE(MonitorWindowFrames::compact(area, 1, true, std::nullopt, QPoint(400, 700)), QRect(400, 510, 320, 190));
        // The bottom edge stays at 700 as the panel grows: 700 - 510 = 190.
        QCOMPARE(MonitorWindowFrames::compact(area, 6, true, std::nullopt, QPoint(400, 700)), QRect(400, 190, 320, 510));
        // …then moved inside the area.
        QCOMPARE(MonitorWindowFrames::compact(area, 1, true, std::nullopt, QPoint(-500, 5000)),
                 QRect(100, 840, 320, 190));
        // 100 - 510 lies above the area, so y becomes 30; x becomes 1700 - 320 = 1380.
        QCOMPARE(MonitorWindowFrames::compact(area, 6, true, std::nullopt, QPoint(5000, 100)),
                 QRect(1380, 30, 320, 510));
        // The corner saved is the frame's bottom-left, so the panel comes back where it was.
        const QRect moved(700, 300, 320, 350);
        // 300 + 350 = 650, one past QRect::bottom(), so that subtracting the height restores y
        // exactly.
        QCOMPARE(MonitorWindowFrames::origin(moved), QPoint(700, 650));
        QCOMPARE(MonitorWindowFrames::compact(area, 3, true, std::nullopt, MonitorWindowFrames::origin(moved)), moved);
    }

    void aResizeWhileCompactKeepsTheTopLeftCornerAndWidth()
    {
        // With a present frame the saved corner is ignored, and the frame's own width decides the
        // tile size: 400 / 2 = 200.
        const QRect current(300, 200, 400, 230);
        // 5 instruments: 3 rows of square 200-high tiles.
        QCOMPARE(MonitorWindowFrames::compact(screen, 5, true, current, QPoint(10, 10)), QRect(300, 200, 400, 630));
        QCOMPARE(MonitorWindowFrames::compact(screen, 5, false, current, std::nullopt), QRect(300, 200, 400, 198));
        // Growing past the bottom moves it up, not off the area.
        QCOMPARE(MonitorWindowFrames::compact(screen, 5, true, QRect(300, 900, 400, 230), std::nullopt),
                 QRect(300, 450, 400, 630));
    }

    void anUnreadableOriginReadsAsZeroAndIsMovedInside()
    {
        const QRect area(100, 30, 1600, 1000);
        const QPointF read = PointText::parse(QStringLiteral("nonsense"));
        QCOMPARE(read, QPointF(0, 0));
        // A zero corner puts the frame at y = -190, outside the area, and it is pushed to the
        // area's top left.
        QCOMPARE(MonitorWindowFrames::compact(area, 1, true, std::nullopt, MonitorWindowFrames::screenPoint(read)),
                 QRect(100, 30, 320, 190));
    }

    void aCornerBeyondAnyScreenReadsAsZero_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QRect>("frame");
        const QRect topLeft(100, 30, 320, 190);
        QTest::newRow("huge") << "{1e300, 3e9}" << QPoint() << topLeft;
        // Still an int, but taking the panel height of 190 from it would go below -2147483648.
        QTest::newRow("past int") << "{0, -2147483600}" << QPoint() << topLeft;
        // One coordinate out of range discards both, so 400 is not kept.
        QTest::newRow("one huge") << "{400, 1e10}" << QPoint() << topLeft;
        // Far off, but a point: moved inside the area as any other.
        QTest::newRow("far") << "{-9000000.4, 9000000.6}" << QPoint(-9000000, 9000001) << QRect(100, 840, 320, 190);
        QTest::newRow("on screen") << "{400.4, 700}" << QPoint(400, 700) << QRect(400, 510, 320, 190);
    }

    void aCornerBeyondAnyScreenReadsAsZero()
    {
        QFETCH(QString, text);
        QFETCH(QPoint, point);
        QFETCH(QRect, frame);
        const QPoint read = MonitorWindowFrames::screenPoint(PointText::parse(text));
        QCOMPARE(read, point);
        QCOMPARE(MonitorWindowFrames::compact(QRect(100, 30, 1600, 1000), 1, true, std::nullopt, read), frame);
    }

    void theFullFrameComesBackInsideTheArea()
    {
        // Nothing recorded: 1200 × 820, 40 from the left and bottom.
        QCOMPARE(MonitorWindowFrames::restoredFull(screen, std::nullopt), QRect(40, 220, 1200, 820));
        // An area below the least full size gives the area.
        const QRect small(10, 20, 800, 600);
        QCOMPARE(MonitorWindowFrames::restoredFull(small, std::nullopt), small);
        QCOMPARE(MonitorWindowFrames::restoredFull(small, QRect(300, 300, 1440, 900)), small);
        // A recorded frame stays as it was, grown to the least size and moved inside.
        QCOMPARE(MonitorWindowFrames::restoredFull(screen, QRect(200, 100, 1440, 900)), QRect(200, 100, 1440, 900));
        // 500 × 400 grows to the least size of 820 × 650, then 1920 - 820 = 1100 and 1080 - 650 =
        // 430 bring it back on screen.
        QCOMPARE(MonitorWindowFrames::restoredFull(screen, QRect(1500, 900, 500, 400)), QRect(1100, 430, 820, 650));
    }

    void pointsAreSavedAsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPointF>("point");
        QTest::newRow("whole") << "{16, 884}" << QPointF(16, 884);
        QTest::newRow("negative and fractional") << "{-1280.5, 0.25}" << QPointF(-1280.5, 0.25);
    }

    void pointsAreSavedAsText()
    {
        QFETCH(QString, text);
        QFETCH(QPointF, point);
        // Formatting and parsing must be each other's inverse, or a saved corner would drift
        // between sessions.
        QCOMPARE(PointText::format(point), text);
        QCOMPARE(PointText::parse(text), point);
    }

    void aTextThatIsNoPointReadsAsZero_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("no braces") << "16, 884";
        QTest::newRow("one number") << "{16}";
        QTest::newRow("letters") << "{a, b}";
        QTest::newRow("unclosed") << "{16, 884";
        // 1e999 exceeds a double; the valid 3 is dropped with it.
        QTest::newRow("too large") << "{1e999, 3}";
    }

    void aTextThatIsNoPointReadsAsZero()
    {
        QFETCH(QString, text);
        QCOMPARE(PointText::parse(text), QPointF(0, 0));
        // Blanks around the parts are read.
        QCOMPARE(PointText::parse(QStringLiteral(" { 3 ,4 } ")), QPointF(3, 4));
    }
};

QTEST_APPLESS_MAIN(TestMonitorWindowFrames)
#include "tst_monitorwindowframes.moc"
