/*
 * Checks the arithmetic and key handling of the monitor toolbar without building widgets.
 * place_data() pairs bar widths with the expected positions of three sections, which wrap from one
 * row to two and then three as the bar narrows; place() compares them field by field. The
 * remaining tests map key presses to a column count and fix the texts shown for that choice.
 */
#include "views/monitor/MonitorColumnChoice.h"
#include "views/monitor/MonitorToolbarLayout.h"

#include <QTest>

using Placement = MonitorToolbarLayout::Placement;

class TestMonitorToolbarLayout : public QObject
{
    Q_OBJECT

private slots:
    // Sections of 300 × 32, 400 × 28 and 200 × 30: one row from 932 up.
    void place_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<Placement>("expected");
        // 300 + 8 + 400 + 24 + 200 = 932. The row is 42 high and centres its sections, so the
        // 28-high chart section sits at (42 - 28) / 2 = 7.
        QTest::newRow("exactly ideal: one row") << 932 << Placement{42, {0, 5}, {308, 7}, {732, 6}, 300};
        QTest::newRow("wider: the room lies after the group")
            << 1200 << Placement{42, {0, 5}, {576, 7}, {1000, 6}, 300};
        // The second row adds 36 to the height: 42 + (36 - 28) / 2 = 46 for the chart section, and
        // 931 - 200 = 731 keeps the window section at the right edge.
        QTest::newRow("ideal - 1: two rows") << 931 << Placement{78, {0, 5}, {0, 46}, {731, 45}, 300};
        // 400 + 24 + 200 = 624 is the least width for sharing.
        QTest::newRow("chart and window just share a row") << 624 << Placement{78, {0, 5}, {0, 46}, {424, 45}, 300};
        QTest::newRow("one less: three rows") << 623 << Placement{114, {0, 5}, {0, 46}, {423, 81}, 300};
        QTest::newRow("group never wider than the bar") << 250 << Placement{114, {0, 5}, {0, 46}, {50, 81}, 250};
    }

    void place()
    {
        QFETCH(int, width);
        QFETCH(Placement, expected);
        const Placement placed = MonitorToolbarLayout::place({300, 32}, {400, 28}, {200, 30}, width);
        QCOMPARE(placed.height, expected.height);
        QCOMPARE(placed.group, expected.group);
        QCOMPARE(placed.chart, expected.chart);
        QCOMPARE(placed.window, expected.window);
        QCOMPARE(placed.groupWidth, expected.groupWidth);
        QCOMPARE(MonitorToolbarLayout::idealWidth({300, 32}, {400, 28}, {200, 30}), 932);
    }

    void columnKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<std::optional<int>>("columns");
        const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
        // Qt numbers the digit keys in sequence, so Key_0 + n is the key for n.
        for (int n = 1; n <= 4; ++n)
            QTest::addRow("Ctrl+Alt+%d", n) << int(Qt::Key_0 + n) << ctrlAlt << std::optional<int>(n);
        // The keypad flag is ignored, while Shift or Meta below make it another shortcut.
        QTest::newRow("keypad 3") << int(Qt::Key_3) << (ctrlAlt | Qt::KeypadModifier) << std::optional<int>(3);
        QTest::newRow("5") << int(Qt::Key_5) << ctrlAlt << std::optional<int>();
        QTest::newRow("0") << int(Qt::Key_0) << ctrlAlt << std::optional<int>();
        QTest::newRow("with Shift") << int(Qt::Key_2) << (ctrlAlt | Qt::ShiftModifier) << std::optional<int>();
        QTest::newRow("with Meta") << int(Qt::Key_2) << (ctrlAlt | Qt::MetaModifier) << std::optional<int>();
        // A bare ControlModifier is an enum value; the column needs the flags type.
        QTest::newRow("Ctrl only") << int(Qt::Key_2) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                   << std::optional<int>();
        QTest::newRow("Alt only") << int(Qt::Key_2) << Qt::KeyboardModifiers(Qt::AltModifier) << std::optional<int>();
        QTest::newRow("a letter") << int(Qt::Key_A) << ctrlAlt << std::optional<int>();
    }

    void columnKeys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(std::optional<int>, columns);
        QCOMPARE(MonitorColumnChoice::fromKey(key, modifiers), columns);
    }

    void columnTexts()
    {
        QCOMPARE(MonitorColumnChoice::title(2), "最多 2 列");
        QCOMPARE(MonitorColumnChoice::accessibleName(2), "看盘布局：最多 2 列");
        QCOMPARE(MonitorColumnChoice::itemText(3), "最多 3 列    Ctrl+Alt+3");
        QCOMPARE(MonitorColumnChoice::toolTip(), "布局列数 · Ctrl+Alt+1 至 Ctrl+Alt+4；窗口较窄时自动减少列数");
    }
};

QTEST_GUILESS_MAIN(TestMonitorToolbarLayout)
#include "tst_monitortoolbarlayout.moc"
