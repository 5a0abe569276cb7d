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
    void aListOpensBesideItsButtonOnTheScreen_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("frame");
        QTest::newRow("room below") << QRect(100, 100, 200, 28) << QSize(300, 360) << QRect(100, 128, 300, 360);
        QTest::newRow("just room below") << QRect(100, 372, 200, 28) << QSize(300, 360) << QRect(100, 400, 300, 360);
        QTest::newRow("no room below: above") << QRect(100, 700, 200, 28) << QSize(300, 360)
                                              << QRect(100, 340, 300, 360);
        QTest::newRow("neither: the taller side, cut") << QRect(100, 200, 200, 28) << QSize(300, 600)
                                                       << QRect(100, 228, 300, 532);
        QTest::newRow("neither, more above") << QRect(100, 500, 200, 28) << QSize(300, 600)
                                             << QRect(100, 0, 300, 500);
        QTest::newRow("past the right edge") << QRect(650, 100, 140, 28) << QSize(300, 200)
                                             << QRect(500, 128, 300, 200);
        QTest::newRow("past the left edge") << QRect(-50, 100, 140, 28) << QSize(300, 200) << QRect(0, 128, 300, 200);
    }

    void aListOpensBesideItsButtonOnTheScreen()
    {
        QFETCH(QRect, anchor);
        QFETCH(QSize, size);
        QFETCH(QRect, frame);
        QCOMPARE(popupBeside(anchor, size, room), frame);
        QVERIFY(room.contains(frame));
    }

    void withoutAScreenTheListOpensBelow()
    {
        QCOMPARE(popupBeside(QRect(100, 700, 200, 28), QSize(300, 360), QRect()), QRect(100, 728, 300, 360));
        QCOMPARE(keptInside(QRect(700, 700, 300, 300), QRect()), QRect(700, 700, 300, 300));
    }

    void aGrownPopupMovesBackOnTheScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("kept");
        QTest::newRow("inside") << QRect(10, 10, 420, 500) << QRect(10, 10, 420, 500);
        QTest::newRow("past the bottom") << QRect(300, 400, 420, 500) << QRect(300, 260, 420, 500);
        QTest::newRow("past the right and the bottom") << QRect(500, 400, 420, 500) << QRect(380, 260, 420, 500);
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
