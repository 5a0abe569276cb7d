/*
 * Checks that a clear button follows a range measurement: it appears once the state has a result
 * and disappears when a click empties that state. The test changes the state directly, so the
 * button has to notice the change by itself.
 */
#include "CandleBuilders.h"
#include "views/charts/CandleRangeState.h"
#include "views/charts/ui/CandleRangeClearButton.h"

#include <QTest>

class TestCandleRangeClearButton : public QObject
{
    Q_OBJECT

private slots:
    void shownOnlyWithAResultAndClearsIt()
    {
        QWidget window;
        CandleRangeState measurement;
        auto *button = new CandleRangeClearButton(measurement, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(button->toolTip(), "清除区间测量");
        QCOMPARE(button->accessibleName(), "清除区间测量");
        QVERIFY(!button->isVisible());

        // A range of a single bar already counts as a result.
        measurement.update(0, {bar("2025-06-03", 1, 1, 1, 1)});
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!measurement.result());
        QVERIFY(!measurement.anchor());
        QVERIFY(!button->isVisible());
    }
};

QTEST_MAIN(TestCandleRangeClearButton)
#include "tst_candlerangeclearbutton.moc"
