/*
 * Checks a candle chart from its inputs to what it shows: when it repaints, what its header,
 * legend and range actions say, and how it reports a shared time range that holds none of its
 * candles. The charts take their frame source from ManualFrames, so the tests do not depend on a
 * display clock.
 */
#include "CandleBuilders.h"
#include "ManualFrames.h"
#include "views/charts/ui/CandleChart.h"
#include "views/charts/ui/TextLinesView.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Bars fall on consecutive calendar days from 2020-01-01, weekends included, so series(300) ends
// on 2020-10-26. They all carry the same prices, which leaves only date and count to tell them
// apart.
QList<Candle> series(int n)
{
    QList<Candle> candles;
    for (int i = 0; i < n; ++i)
        candles.append(bar(QDate(2020, 1, 1).addDays(i).toString(Qt::ISODate), 10, 11, 9, 10.5, 100));
    return candles;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false passes the event on, so counting does not keep the widget from painting.
        return false;
    }
};

} // namespace

class TestCandleChart : public QObject
{
    Q_OBJECT

private slots:
    void equalInputsDoNotRepaint()
    {
        ManualFrames frames;
        CandleChartInputs inputs;
        inputs.candles = series(300);
        CandleChart chart(inputs, nullptr, frames.factory());
        chart.resize(900, 500);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        PaintCounter paints(chart.plot());
        QCoreApplication::processEvents();
        // Paints left over from the first exposure were processed just above; without that they
        // would be counted against the equal inputs.
        paints.count = 0;

        QVERIFY(!chart.setInputs(inputs));
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 0);

        // One close out of 300 bars moves from 10.5 to 11, which is enough to make the inputs
        // differ. Writing through last() detaches this list from implicitly shared copies, so a
        // copy made earlier keeps the old value.
        inputs.candles.last().close = 11;
        QVERIFY(chart.setInputs(inputs));
        QCoreApplication::processEvents();
        QVERIFY(paints.count > 0);
    }

    void headerFollowsTheModel()
    {
        ManualFrames frames;
        CandleChartInputs inputs;
        inputs.candles = series(300);
        inputs.indicators.ema[0].enabled = true;
        CandleChart chart(inputs, nullptr, frames.factory());
        chart.resize(900, 500);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));

        QCOMPARE(chart.countLabel()->text(), QStringLiteral("240 / 300 根"));
        QVERIFY(chart.latestButton()->isHidden());
        QCOMPARE(chart.rangeActions()[0]->text(), QStringLiteral("显示全部（300 根）"));
        QCOMPARE(chart.readout()->height(), 44);
        QStringList tips;
        // MA5 is not set in this test, so it comes from the default inputs, while EMA12 is there
        // because its slot was enabled above.
        for (const QLabel *label : chart.legend()->findChildren<QLabel *>())
            tips.append(label->toolTip());
        QVERIFY(tips.contains(QStringLiteral("MA5 · 实线")));
        QVERIFY(tips.contains(QStringLiteral("EMA12 · 虚线")));

        // The drag starts at x = 0, moves 200 to the right and ends with an empty value. It brings
        // some of the 60 hidden older bars into view, so the newest ones leave it and the button
        // appears.
        chart.model().drag(0);
        chart.model().drag(200);
        chart.model().drag(std::nullopt);
        QVERIFY(!chart.latestButton()->isHidden());
        chart.latestButton()->click();
        QVERIFY(chart.latestButton()->isHidden());

        chart.rangeActions()[0]->trigger();
        QCOMPARE(chart.countLabel()->text(), QStringLiteral("300 / 300 根"));
        QVERIFY(chart.emptyNotice()->isHidden());
    }

    void linkedEmptyWindowSaysSo()
    {
        ManualFrames frames;
        // The inputs refer to it by pointer, so it is declared ahead of both charts and is
        // destroyed after them.
        LinkedChartViewport viewport;
        CandleChartInputs first;
        first.candles = series(300);
        first.linkedViewport = &viewport;
        first.linkedSymbol = QStringLiteral("sh600000");
        first.linkedPeriod = Period::day;
        CandleChartInputs late = first;
        late.linkedSymbol = QStringLiteral("sh600001");
        late.candles = {bar(QStringLiteral("2030-01-01"), 1, 1, 1, 1)};
        CandleChart a(first, nullptr, frames.factory());
        CandleChart b(late, nullptr, frames.factory());
        b.resize(600, 400);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        QVERIFY(b.emptyNotice()->isHidden());
        // The notice is hidden while the 2030 bar lies in the shared range. Only the viewport is
        // touched here, so the chart has to follow its change without new inputs.
        viewport.pan(*viewport.range(), 100);
        QVERIFY(!b.emptyNotice()->isHidden());
        QCOMPARE(b.emptyNotice()->text(), QStringLiteral("此时间范围暂无数据"));
    }
};

QTEST_MAIN(TestCandleChart)
#include "tst_candlechart.moc"
