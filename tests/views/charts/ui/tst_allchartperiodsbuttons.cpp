/*
 * Drives a row of period buttons over a fake store whose group fav holds two instruments. A
 * shortcut or a click has to do three things together: write the new period to the store, publish
 * a request on the shared ChartPeriodCommand, and move the active mark. The test is one sequence,
 * so later steps start from the periods that earlier ones left behind.
 */
#include "../FakeMonitorPeriods.h"
#include "market/theme/Palette.h"
#include "views/charts/ui/AllChartPeriodsButtons.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"

#include <QTest>

class TestAllChartPeriodsButtons : public QObject
{
    Q_OBJECT

private slots:
    void buttonsStoreBroadcastAndMarkTheActiveOne()
    {
        FakeMonitorPeriods store;
        store.group = QStringLiteral("fav");
        store.instruments = {{"sh600519", "贵州茅台"}, {"sz000001", "平安银行"}};
        ChartPeriodCommand command;
        QWidget window;
        auto *row = new AllChartPeriodsButtons(store, command, std::nullopt, std::nullopt, &window);
        window.show();
        // Qt matches window shortcuts only in the active window, so the Ctrl+2 press below depends
        // on this activation and on the wait after it.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QCOMPARE(row->label(0)->title(), "分时");
        QCOMPARE(row->label(5)->title(), "周 K");
        QCOMPARE(row->button(0)->toolTip(), "当前窗口全部切换为分时 · Ctrl+1");
        QCOMPARE(row->button(0)->accessibleName(), "统一切换为分时，Ctrl+1");
        // Nothing stored: every instrument shows the day chart.
        QVERIFY(row->label(4)->active());
        QVERIFY(row->activeBar(4)->isVisible());

        QTest::keyClick(&window, Qt::Key_2, Qt::ControlModifier);
        // One write covers the whole switch, although the group holds two instruments.
        QCOMPARE(store.writes.size(), 1);
        QCOMPARE(store.writes[0].period, Period::five);
        QCOMPARE(command.request()->scope, std::optional<QString>("fav"));
        QVERIFY(row->label(1)->active());
        QVERIFY(!row->label(4)->active());
        QVERIFY(row->activeBar(1)->isVisible());
        QVERIFY(!row->activeBar(4)->isVisible());
        QCOMPARE(row->activeBar(1)->height(), 2);
        QCOMPARE(row->activeBar(1)->geometry().bottom(), row->button(1)->rect().bottom());
        QCOMPARE(row->activeBar(1)->palette().color(QPalette::Window), Palette::accent());

        QTest::mouseClick(row->button(0), Qt::LeftButton);
        QVERIFY(store.writes.last().intraday);
        QVERIFY(command.request()->intraday);
        QVERIFY(row->label(0)->active());

        // One panel changed on its own: the panels disagree, no button is active.
        store.store("fav", "sz000001", "周 K");
        // sh600519 is still on intraday while sz000001 has moved to the week chart, so even
        // buttons 0 and 5, whose periods are in use, must stay unmarked.
        for (int i = 0; i < AllChartPeriods::buttonCount; ++i) {
            QVERIFY(!row->label(i)->active());
            QVERIFY(!row->activeBar(i)->isVisible());
        }
    }
};

QTEST_MAIN(TestAllChartPeriodsButtons)
#include "tst_allchartperiodsbuttons.moc"
