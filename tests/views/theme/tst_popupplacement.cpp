/*
 * Checks where a popup's frame lands, given the anchor it opens from, its size and the area it may
 * use. popupBeside and popupAside pick a side of the anchor, and keptInside moves back a frame
 * that already has a place. All three take the area as an argument, so fixed rectangles suffice
 * and no application or screen is created. An empty area turns the limits off.
 */
#include "views/theme/PopupPlacement.h"

#include <QTest>

namespace {

// An 800 × 800 screen whose available area leaves a 40-px bar at the bottom.
const QRect room(0, 0, 800, 760);

} // namespace

class TestPopupPlacement : public QObject
{
    Q_OBJECT

private slots:
    // Beside: below or above a button; aside: right or left of it.
    void aPopupOpensNextToItsButtonOnTheScreen_data()
    {
        QTest::addColumn<bool>("aside");
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("frame");
        QTest::newRow("room below") << false << QRect(100, 100, 200, 28) << QSize(300, 360)
                                    << QRect(100, 128, 300, 360);
        // 372 + 28 + 360 = 760, exactly the bottom of the area: touching the edge still counts as
        // room.
        QTest::newRow("just room below") << false << QRect(100, 372, 200, 28) << QSize(300, 360)
                                         << QRect(100, 400, 300, 360);
        // Below, it would end at 728 + 360 = 1088, so its bottom meets the button's top instead:
        // 700 - 360 = 340.
        QTest::newRow("no room below: above") << false << QRect(100, 700, 200, 28) << QSize(300, 360)
                                              << QRect(100, 340, 300, 360);
        // Below the button 760 - 228 = 532 is left, above it only 200, so the popup goes below and
        // its height drops from 600 to 532.
        QTest::newRow("neither: the taller side, cut") << false << QRect(100, 200, 200, 28) << QSize(300, 600)
                                                       << QRect(100, 228, 300, 532);
        QTest::newRow("neither, more above") << false << QRect(100, 500, 200, 28) << QSize(300, 600)
                                             << QRect(100, 0, 300, 500);
        // 650 + 300 = 950 is past 800, so the frame slides left to 800 - 300 = 500 and keeps its
        // width.
        QTest::newRow("past the right edge") << false << QRect(650, 100, 140, 28) << QSize(300, 200)
                                             << QRect(500, 128, 300, 200);
        QTest::newRow("past the left edge") << false << QRect(-50, 100, 140, 28) << QSize(300, 200)
                                            << QRect(0, 128, 300, 200);
        QTest::newRow("aside: room on the right") << true << QRect(100, 100, 24, 28) << QSize(270, 150)
                                                  << QRect(124, 100, 270, 150);
        // On the right it would end at 624 + 270 = 894, so it goes left of the button: 600 - 270 =
        // 330.
        QTest::newRow("aside: no room on the right, left") << true << QRect(600, 100, 24, 28) << QSize(270, 150)
                                                           << QRect(330, 100, 270, 150);
        QTest::newRow("aside: near the bottom, moved up") << true << QRect(100, 700, 24, 28) << QSize(270, 150)
                                                          << QRect(124, 610, 270, 150);
        QTest::newRow("aside: bottom right") << true << QRect(700, 740, 24, 20) << QSize(270, 150)
                                             << QRect(430, 610, 270, 150);
    }

    void aPopupOpensNextToItsButtonOnTheScreen()
    {
        QFETCH(bool, aside);
        QFETCH(QRect, anchor);
        QFETCH(QSize, size);
        QFETCH(QRect, frame);
        QCOMPARE(aside ? popupAside(anchor, size, room) : popupBeside(anchor, size, room), frame);
        // The expected frame is tested too, so a row that lies partly off the screen cannot pass.
        QVERIFY(room.contains(frame));
    }

    void withoutAScreenNothingMoves()
    {
        // Ends at 728 + 360 = 1088 with no flip and no cut, as there is no area to measure
        // against.
        QCOMPARE(popupBeside(QRect(100, 700, 200, 28), QSize(300, 360), QRect()), QRect(100, 728, 300, 360));
        QCOMPARE(popupAside(QRect(700, 700, 24, 28), QSize(270, 150), QRect()), QRect(724, 700, 270, 150));
        QCOMPARE(keptInside(QRect(700, 700, 300, 300), QRect()), QRect(700, 700, 300, 300));
    }

    void aGrownPopupMovesBackOnTheScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("kept");
        QTest::newRow("inside") << QRect(10, 10, 420, 500) << QRect(10, 10, 420, 500);
        QTest::newRow("past the bottom") << QRect(300, 400, 420, 500) << QRect(300, 260, 420, 500);
        QTest::newRow("past the right and the bottom") << QRect(500, 400, 420, 500) << QRect(380, 260, 420, 500);
        // Only the position changes, where popupBeside would cut the height. 900 cannot fit in
        // 760, so the top edge is kept in view and the overflow is at the bottom.
        QTest::newRow("taller than the screen") << QRect(10, 100, 420, 900) << QRect(10, 0, 420, 900);
    }

    void aGrownPopupMovesBackOnTheScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, kept);
        QCOMPARE(keptInside(frame, room), kept);
    }
};

QTEST_APPLESS_MAIN(TestPopupPlacement)
#include "tst_popupplacement.moc"
