/*
 * Tests the chart toolbar's geometry and its tab list, both reached through plain static calls
 * without a window. The layout rows give measure some child sizes and a width, then hand the size
 * it must return to place and compare the frames. The tab tests call ChartToolbarTabs::tabs with a
 * period and two flags and check titles, tool tips, enabled state and which tab is active.
 */
#include "views/charts/ChartToolbarLayout.h"
#include "views/charts/ChartToolbarTabs.h"

#include <QTest>

class TestChartToolbar : public QObject
{
    Q_OBJECT

private slots:
    void layout_data()
    {
        QTest::addColumn<QList<QSizeF>>("sizes");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QPointF>("options");
        const QList<QSizeF> both{{300, 32}, {250, 24}};
        // The bar starts at (10, 5). The options end at its right edge, x = 10 + 600 - 250 = 360,
        // and are centred in the 32 high row, y = 5 + (32 - 24) / 2 = 9.
        QTest::newRow("one row") << both << 600.0 << 32.0 << QPointF(10 + 600 - 250, 5 + 4);
        // 562 is 300 + 250 plus a gap of 12, so nothing is left over and the row still must not
        // wrap.
        QTest::newRow("exactly fits") << both << 562.0 << 32.0 << QPointF(10 + 562 - 250, 5 + 4);
        // 500 is below 562, so the options go under the tabs at an inset of 8. The second row adds
        // 28 to the height, and the 24 high options sit 2 into it.
        QTest::newRow("two rows") << both << 500.0 << 60.0 << QPointF(10 + 8, 5 + 32 + 2);
        // The point (-1, -1) is not compared: with a single child the test checks the number of
        // frames instead.
        QTest::newRow("tabs alone never wrap") << QList<QSizeF>{{300, 32}} << 100.0 << 32.0 << QPointF(-1, -1);
    }

    void layout()
    {
        QFETCH(QList<QSizeF>, sizes);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QPointF, options);
        QCOMPARE(ChartToolbarLayout::measure(sizes, width), QSizeF(width, height));
        const QList<QRectF> frames = ChartToolbarLayout::place(QRectF(10, 5, width, height), sizes);
        QCOMPARE(frames.first(), QRectF(QPointF(10, 5), sizes.first()));
        if (sizes.size() > 1)
            QCOMPARE(frames[1], QRectF(options, sizes[1]));
        else
            QCOMPARE(frames.size(), 1);
    }

    void layoutWithoutWidthIsOneRow()
    {
        QCOMPARE(ChartToolbarLayout::measure({{300, 32}, {250, 24}}, std::nullopt), QSizeF(562, 32));
        QVERIFY(ChartToolbarLayout::place(QRectF(0, 0, 500, 60), {}).isEmpty());
        // A third child is never placed.
        QCOMPARE(ChartToolbarLayout::place(QRectF(0, 0, 900, 32), {{300, 32}, {250, 24}, {10, 10}}).size(), 2);
    }

    void tabs()
    {
        const QList<ChartToolbarTabs::Tab> day = ChartToolbarTabs::tabs(Period::day, false, true);
        QStringList titles;
        QList<bool> active;
        for (const ChartToolbarTabs::Tab &tab : day) {
            titles.append(tab.title);
            active.append(tab.active);
            QVERIFY(tab.enabled);
            QCOMPARE(tab.toolTip, tab.intraday ? QString() : tab.title);
        }
        QCOMPARE(titles, (QStringList{"分时", "5 分", "15 分", "1 小时", "日 K", "周 K"}));
        QCOMPARE(active, (QList<bool>{false, false, false, false, true, false}));

        const QList<ChartToolbarTabs::Tab> intraday = ChartToolbarTabs::tabs(Period::fifteen, true, true);
        QVERIFY(intraday[0].active);
        // The shown period is fifteen, yet the intraday flag wins, so the 15 minute tab must stay
        // inactive too.
        QVERIFY(std::none_of(intraday.cbegin() + 1, intraday.cend(), [](const auto &t) { return t.active; }));
        // The intraday tab reports the shown period with the flag; a period tab its own without it.
        QCOMPARE(intraday[0].period, Period::fifteen);
        QVERIFY(intraday[0].intraday);
        QCOMPARE(intraday[4].period, Period::day);
        QVERIFY(!intraday[4].intraday);
    }

    void hongKongHasNoMinutes()
    {
        const QList<ChartToolbarTabs::Tab> tabs = ChartToolbarTabs::tabs(Period::day, false, false);
        // These are the 5 minute, 15 minute and 1 hour tabs; they stay in the list, disabled, so
        // the other tabs keep their indexes.
        for (int i : {1, 2, 3}) {
            QVERIFY(!tabs[i].enabled);
            QCOMPARE(tabs[i].toolTip, QStringLiteral("Orvel港股暂不提供分钟 K 线"));
        }
        for (int i : {0, 4, 5})
            QVERIFY(tabs[i].enabled);
    }
};

QTEST_GUILESS_MAIN(TestChartToolbar)
#include "tst_charttoolbar.moc"
