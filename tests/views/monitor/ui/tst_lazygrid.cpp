/*
 * Checks that a grid of square cells comes to rest when its scroll bar changes the width from
 * which the row height follows. Six plain widgets in two columns stand in for tiles; one test
 * counts viewport resizes after settling, the other measures the processor time of an idle grid.
 */
#include "views/monitor/ui/LazyGrid.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QTest>
#include <chrono>
#include <ctime>

namespace {

// Counts the viewport's resizes: each one lays the grid out again.
class ResizeCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Resize;
        // False passes the event on, so the viewport still handles its resize.
        return false;
    }
};

QList<Instrument> tiles(int count)
{
    QList<Instrument> instruments;
    for (int i = 0; i < count; ++i)
        instruments.append({QStringLiteral("sh60000%1").arg(i), QString::number(i)});
    return instruments;
}

// Square cells in two columns, as the compact monitor's tiles.
struct SquareGrid
{
    explicit SquareGrid(QSize size)
    {
        grid.setInstruments(tiles(6));
        grid.viewport()->installEventFilter(&resizes);
        grid.resize(size);
        grid.show();
        static_cast<void>(QTest::qWaitForWindowExposed(&grid));
        QTest::qWait(100);
    }

    // Declared before the grid and so destroyed after it: the filter outlives the viewport it
    // watches.
    ResizeCounter resizes;
    LazyGrid grid{[](const Instrument &, int) { return new QWidget; }, [](QSize) { return LazyGrid::Shape{2, std::nullopt}; },
                  [](int, int) { return LazyGrid::Dividers{}; }};
};

} // namespace

class TestLazyGrid : public QObject
{
    Q_OBJECT

private slots:
    // Between the content's height with the scroll bar and without it.
    void squareRowsSettleWhetherTheBarShowsOrNot_data()
    {
        QTest::addColumn<int>("height");
        // At 320 wide, three rows of 160 need 480. A bar of 14 pixels, say, would leave rows of
        // 153, 459 in all, which fit without a bar; rows following the bar would thus flip back
        // and forth.
        for (int height = 465; height <= 479; ++height)
            QTest::addRow("%d", height) << height;
    }

    void squareRowsSettleWhetherTheBarShowsOrNot()
    {
        QFETCH(int, height);
        SquareGrid g(QSize(320, height));
        // Resizes from showing the grid don't count, only those that come once it should be at
        // rest.
        g.resizes.count = 0;
        QTest::qWait(200);
        QCOMPARE(g.resizes.count, 0);
        // Three rows as high as half the width without the bar, which shows for them.
        QWidget *first = g.grid.cell(QStringLiteral("sh600000"));
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->height(), 160);
        QVERIFY(g.grid.verticalScrollBar()->isVisible());
        // The bar narrows the cells, but their height stays at 160.
        QCOMPARE(first->width(), g.grid.viewport()->width() / 2);
    }

    void aSettledGridLeavesTheProcessIdle()
    {
        SquareGrid g(QSize(320, 470));
        const std::clock_t cpuBefore = std::clock();
        const auto wallBefore = std::chrono::steady_clock::now();
        QTest::qWait(2000);
        const double cpu = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        // Over 2 s of waiting the limit is about 0.5 s; an endless layout loop would use far more.
        QVERIFY2(cpu < 0.25 * wall, qPrintable(QStringLiteral("%1 s of CPU in %2 s").arg(cpu).arg(wall)));
    }
};

QTEST_MAIN(TestLazyGrid)
#include "tst_lazygrid.moc"
