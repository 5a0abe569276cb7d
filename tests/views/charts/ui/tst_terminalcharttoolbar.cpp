/*
 * Checks a chart toolbar that places its period tabs and a widget supplied by the host in one row
 * of 32 when both fit, and in two rows of 60 when they do not. The tipping width is worked out
 * from the tabs' own size hint, so it holds for whatever font is in use. The other tests check
 * that intraday mode hides the options, and that a click on an enabled tab reaches the callback
 * with a period and an intraday flag.
 */
#include "views/charts/ui/TerminalChartToolbar.h"
#include "views/theme/ui/TerminalButton.h"

#include <QTest>
#include <QVBoxLayout>

namespace {

// The host's options: a fixed 250 × 24 block.
QWidget *options()
{
    auto *widget = new QWidget;
    // The fixed size lets the tests name exact rectangles.
    widget->setFixedSize(250, 24);
    return widget;
}

} // namespace

class TestTerminalChartToolbar : public QObject
{
    Q_OBJECT

private slots:
    void wrapsTheOptionsWhenTheyDoNotFit()
    {
        TerminalChartToolbar toolbar(Period::day, false, true, {}, options());
        const int tabs = toolbar.tabsRow()->sizeHint().width();
        // Wide enough with the gap and the trailing padding: one row.
        const int fits = tabs + 12 + 250 + 4;
        // With tabs 300 wide, fits is 300 + 12 + 250 + 4 = 566: one row at 566, two at 565.
        QCOMPARE(toolbar.heightForWidth(fits), 32);
        QCOMPARE(toolbar.heightForWidth(fits - 1), 60);

        toolbar.resize(fits, 32);
        toolbar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toolbar));
        // In one row the options end 4 before the right edge and stand centred: (32 - 24) / 2 = 4.
        QCOMPARE(toolbar.options()->geometry(), QRect(fits - 4 - 250, 4, 250, 24));
        toolbar.resize(fits - 1, 60);
        // Lets pending layout work run before the geometry is read.
        QCoreApplication::processEvents();
        // In the second row they start at the left instead, and end at 34 + 24 = 58, inside the
        // 60.
        QCOMPARE(toolbar.options()->geometry(), QRect(8, 34, 250, 24));
    }

    // Above a chart in a column, the toolbar takes its second row: the options are inside it.
    void aColumnGivesTheSecondRow()
    {
        QWidget column;
        auto *stack = new QVBoxLayout(&column);
        stack->setContentsMargins(0, 0, 0, 0);
        auto *toolbar = new TerminalChartToolbar(Period::day, false, true, {}, options());
        stack->addWidget(toolbar);
        // The stretch gives this widget all the spare height, so the toolbar gets only what its
        // width calls for.
        stack->addWidget(new QWidget, 1);
        const int fits = toolbar->tabsRow()->sizeHint().width() + 12 + 250 + 4;
        column.resize(fits, 400);
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        QCOMPARE(toolbar->geometry(), QRect(0, 0, fits, 32));
        column.resize(fits - 1, 400);
        // The column's layout may need several turns of the event loop to follow the new width, so
        // the geometry is polled.
        QTRY_COMPARE(toolbar->geometry(), QRect(0, 0, fits - 1, 60));
        QVERIFY(toolbar->rect().contains(toolbar->options()->geometry()));
    }

    void intradayShowsTabsOnly()
    {
        QList<std::pair<Period, bool>> calls;
        TerminalChartToolbar toolbar(Period::fifteen, true, true,
                                     [&](Period p, bool intraday) { calls.append({p, intraday}); }, options());
        QVERIFY(toolbar.options()->isHidden());
        // 100 is far too narrow for the options, but hidden options need no second row.
        QCOMPARE(toolbar.heightForWidth(100), 32);
        toolbar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toolbar));
        // Tab 0 reports the period the toolbar was built with, and intraday true; tab 4 reports
        // day and false.
        toolbar.tabs()[0]->click();
        toolbar.tabs()[4]->click();
        QCOMPARE(calls, (QList<std::pair<Period, bool>>{{Period::fifteen, true}, {Period::day, false}}));
    }

    void minuteTabsOffWithoutMinutes()
    {
        int calls = 0;
        TerminalChartToolbar toolbar(Period::day, false, false, [&](Period, bool) { ++calls; }, options());
        toolbar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toolbar));
        for (int i : {1, 2, 3}) {
            QVERIFY(!toolbar.tabs()[i]->isEnabled());
            QCOMPARE(toolbar.tabs()[i]->toolTip(), QStringLiteral("Orvel港股暂不提供分钟 K 线"));
            // Sends real mouse events, which a disabled button ignores.
            QTest::mouseClick(toolbar.tabs()[i], Qt::LeftButton);
        }
        QCOMPARE(calls, 0);
        QVERIFY(toolbar.tabs()[4]->isEnabled());
        QCOMPARE(toolbar.tabs()[4]->toolTip(), QStringLiteral("日 K"));
    }
};

QTEST_MAIN(TestTerminalChartToolbar)
#include "tst_terminalcharttoolbar.moc"
