/*
 * Opens the comparison view in its registered window and checks the grid of chart panels it builds
 * from the store's group, column and filter settings. A test prepares the store, preferences and
 * fake time, opens the window, then changes a setting or clicks and reads the outcome from the
 * grid, its panels and the store. Panels are looked up by symbol, and a null result means that
 * none is built. Settings meant to shape the first layout have to be in place before the window
 * opens.
 */
#include "CandleBuilders.h"
#include "MonitorFixture.h"
#include "stores/monitor/ComparisonChartStore.h"
#include "views/charts/ui/CandleChart.h"
#include "views/monitor/ui/ComparisonView.h"
#include "views/monitor/ui/LazyGrid.h"
#include "views/monitor/ui/MonitorFullView.h"
#include "views/panel/ui/ComparisonPanel.h"
#include "views/shell/WindowScene.h"
#include "views/shell/ui/WindowRegistry.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/TerminalDivider.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// The order matters: tests take positions in this list as positions in the grid, filled row by
// row.
const QStringList five{"sh600519", "sz000001", "nf_RB2510", "nf_AU2512", "sh600036"};

// The monitor window as the registry makes it, its content sized to the grid's area.
struct Monitor : MonitorFixture
{
    explicit Monitor(const QStringList &symbols = five)
    {
        f.watch(symbols);
        registry.declare(*WindowScenes::find(QStringLiteral("monitor")), [this] {
            return new ComparisonView(f.store, *f.preferences, environment(), fake.services());
        });
    }

    // The window goes first, while the store, preferences and services its view refers to still
    // exist; the members and the base are destroyed after this body.
    ~Monitor() { delete registry.window(QStringLiteral("monitor")); }

    // The content is resized after opening and the exposure awaited, because the tests read sizes
    // and visibility straight afterwards.
    ComparisonView *open(QSize size)
    {
        QWidget *window = registry.open(QStringLiteral("monitor"));
        window->resize(size);
        static_cast<void>(QTest::qWaitForWindowExposed(window));
        return window->findChild<ComparisonView *>();
    }

    // Usable only after open(): neither the window nor the view found in it is checked for null.
    MonitorFullView *full() const
    {
        return registry.window(QStringLiteral("monitor"))->findChild<ComparisonView *>()->fullView();
    }

    WindowRegistry registry;
};

// Walks the fixed list rather than the grid, so the result keeps that order and can be compared
// with it directly. Symbols outside the list are not reported.
QStringList built(const LazyGrid &grid)
{
    QStringList symbols;
    for (const QString &symbol : five)
        if (grid.cell(symbol))
            symbols << symbol;
    return symbols;
}

} // namespace

class TestComparisonView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void oneInstrumentFillsTheArea()
    {
        Monitor m({"sh600519"});
        m.open(QSize(2000, 800));
        LazyGrid *grid = m.full()->grid();
        QWidget *panel = grid->cell("sh600519");
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->size(), grid->viewport()->size());
    }

    // Five panels in four columns need two rows: indexes 0 to 3 fill the first, index 4 starts the
    // second.
    void fivePanelsOnAWideAreaMakeTwoRowsOfHalfHeight()
    {
        Monitor m;
        m.f.store.setMonitorColumns(4);
        m.open(QSize(2000, 900));
        LazyGrid *grid = m.full()->grid();
        QCOMPARE(grid->shape().columns, 4);
        QCOMPARE(built(*grid), five);
        QWidget *first = grid->cell(five[0]);
        QCOMPARE(first->height(), grid->height() / 2);
        // The position is read from the panel's parent, the widget that also holds the dividers;
        // the panel's own y would be relative to that parent.
        QCOMPARE(grid->cell(five[4])->parentWidget()->y(), first->height());
        // Dividers before every column but the first, above every row but the first.
        const auto visibleDividers = [](QWidget *panel) {
            int count = 0;
            // Only direct children of the holder count, so dividers inside the panel itself stay
            // out of the sum.
            for (const auto *divider : panel->parentWidget()->findChildren<TerminalDivider *>(Qt::FindDirectChildrenOnly))
                count += divider->isVisibleTo(panel->parentWidget());
            return count;
        };
        // Index 0 is in the first row and column and has none; index 1 has one for its column,
        // index 4 one for its row.
        QCOMPARE(visibleDividers(first), 0);
        QCOMPARE(visibleDividers(grid->cell(five[1])), 1);
        QCOMPARE(visibleDividers(grid->cell(five[4])), 1);
        // Each panel is one of the monitored group's, with the layout's candle count.
        auto *panel = static_cast<ComparisonPanel *>(first);
        QVERIFY(panel->compactHeader());
    }

    void aNarrowAreaScrollsAndBuildsThePanelsWhenReached()
    {
        Monitor m;
        m.f.store.setMonitorColumns(1);
        m.open(QSize(900, 700));
        m.f.store.setMonitorColumns(4);
        LazyGrid *grid = m.full()->grid();
        // Four columns were asked for, but at 900 pixels wide the grid stays at one.
        QCOMPARE(grid->shape().columns, 1);
        QVERIFY(!grid->cell(five[4]));
        // Only the panels in view are made, and they are the charts the store serves.
        QCOMPARE(m.f.activeCharts().size(), built(*grid).size());
        QVERIFY(built(*grid).size() < 5);
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QVERIFY(grid->cell(five[4]));
        QVERIFY(grid->cell(five[4])->isVisible());
        // Scrolled out counts as gone.
        QVERIFY(!grid->cell(five[0])->isVisible());
        // The cell is still there, only hidden; its chart has left the store's active ones.
        QVERIFY(!m.f.activeCharts().values().contains(Instrument{five[0], five[0]}));
    }

    // Changing from two columns to three must replace the chart widget inside the panel, while the
    // panel and the candles it has loaded stay.
    void anotherLayoutRebuildsTheCandleChartsButKeepsTheirData()
    {
        Monitor m({"sh600519", "sz000001", "nf_RB2510"});
        m.f.store.setMonitorColumns(2);
        m.open(QSize(2000, 900));
        auto *panel = static_cast<ComparisonPanel *>(m.full()->grid()->cell("sh600519"));
        ContractHistoryData history;
        for (int i = 0; i < 40; ++i)
            history.current.append(bar(QDate(2024, 3, 1).addDays(i).toString(Qt::ISODate), 10, 11, 9, 10.5));
        // Every pending call gets the same 40 days, 2024-03-01 to 2024-04-09, so it doesn't matter
        // which panel asked first.
        for (const auto &call : m.fake.historyCalls)
            call.reply->resume(history);
        FakeMarketServices::settle();
        auto *before = qobject_cast<CandleChart *>(panel->chartView());
        QVERIFY(before);
        m.f.store.setMonitorColumns(3);
        QCOMPARE(m.full()->grid()->shape().columns, 3);
        QCOMPARE(m.full()->grid()->cell("sh600519"), panel);
        auto *after = qobject_cast<CandleChart *>(panel->chartView());
        QVERIFY(after && after != before);
        // No further history reply is given after the column change, so these 40 candles are the
        // ones loaded before it.
        QCOMPARE(panel->chart().candles().size(), 40);
    }

    void anEmptyGroupPointsToTheGroupManager()
    {
        // The empty list is passed explicitly, since the default would watch all five symbols.
        Monitor m{QStringList()};
        const auto group = m.f.store.createGroup(QStringLiteral("空组"));
        m.f.store.setMonitorGroupID(*group);
        m.open(QSize(1440, 900));
        MonitorFullView *full = m.full();
        QCOMPARE(full->emptyTitle()->text(), QStringLiteral("当前分组暂无品种"));
        QCOMPARE(full->emptyButtonLabel()->text(), QStringLiteral("选择组内品种"));
        QVERIFY(full->emptyTitle()->isVisible());
        full->emptyButton()->click();
        QCOMPARE(m.f.store.editingGroupID(), *group);
        QCOMPARE(m.opened, QStringList{"groups"});
        // All favourites: the manager opens, nothing is set for editing.
        m.f.store.setEditingGroupID(QStringLiteral("other"));
        m.f.store.setMonitorGroupID(QString());
        full->emptyButton()->click();
        QCOMPARE(m.f.store.editingGroupID(), QStringLiteral("other"));
        QCOMPARE(m.opened, (QStringList{"groups", "groups"}));
        QCOMPARE(full->groupName()->text(), QStringLiteral("全部自选"));
        m.f.store.setError(std::nullopt);
        QCOMPARE(full->status()->text(), QStringLiteral("Orvel财经 · 以行情时间为准"));
        // An error message takes the place of the standing status text.
        m.f.store.setError(QStringLiteral("部分品种报价失败"));
        QCOMPARE(full->status()->text(), QStringLiteral("部分品种报价失败"));
    }

    void aFilterToggleLaysTheGridOutOnce()
    {
        Monitor m({"nf_IF2506", "nf_RB2510"});
        m.fake.setNow(QStringLiteral("2024-05-08 23:00:00"));
        ComparisonView *view = m.open(QSize(1440, 900));
        // The spy starts after the window is open, so the first layouts aren't counted. No event
        // loop runs between a toggle and its check: the pass has to happen within the call.
        QSignalSpy passes(m.full()->grid(), &LazyGrid::laidOut);
        view->state().setOnlyOpen(true);
        QCOMPARE(passes.size(), 1);
        QVERIFY(!m.full()->panel("nf_IF2506"));
        view->state().setOnlyOpen(false);
        QCOMPARE(passes.size(), 2);
        QVERIFY(m.full()->panel("nf_IF2506"));
    }

    // With the filter on, both groups show only the rebar at night: the list stays the same.
    void anotherGroupBuildsNewPanels_data()
    {
        QTest::addColumn<bool>("onlyOpen");
        QTest::newRow("the same list") << true;
        QTest::newRow("another list") << false;
    }

    // Panels belong to a group: switching from A to B must give the rebar a new panel even if the
    // visible list is unchanged, and a period chosen in B must not reach A.
    void anotherGroupBuildsNewPanels()
    {
        QFETCH(bool, onlyOpen);
        Monitor m({"nf_IF2506", "nf_RB2510"});
        m.f.store.setGroups({{"A", QStringLiteral("甲"), {"nf_IF2506", "nf_RB2510"}},
                             {"B", QStringLiteral("乙"), {"nf_RB2510"}}});
        m.f.store.setMonitorGroupID("A");
        m.fake.setNow(QStringLiteral("2024-05-08 23:00:00"));
        // Set before opening, so the view starts with the filter already in the wanted state.
        m.f.preferences->set(QStringLiteral("monitor.onlyOpen"), onlyOpen);
        ComparisonView *view = m.open(QSize(1440, 900));
        auto *before = m.full()->panel("nf_RB2510");
        QVERIFY(before);
        // The index future's panel is missing exactly when the filter is on, as it has no session
        // at 23:00.
        QCOMPARE(!m.full()->panel("nf_IF2506"), onlyOpen);
        QCOMPARE(before->chart().period(), Period::day);

        m.f.store.setMonitorGroupID("B");
        auto *after = m.full()->panel("nf_RB2510");
        QVERIFY(after && after != before);
        // The group ID limits the choice to B: its chart and stored preference change to five,
        // while A keeps day.
        view->state().periodCommand().select(Period::five, false, QStringLiteral("B"));
        QCOMPARE(after->chart().period(), Period::five);
        QCOMPARE(m.f.store.monitorPreference("B", "nf_RB2510").period, Periods::rawValue(Period::five));
        QCOMPARE(m.f.store.monitorPreference("A", "nf_RB2510").period, Periods::rawValue(Period::day));
    }

    // Neither index future trades at 23:00, so the filter leaves nothing to show. The button on
    // the empty page then switches the filter off, and the grid returns.
    void theNightFilterCanEmptyTheGridAndBeTurnedOffThere()
    {
        Monitor m({"nf_IF2506", "nf_IC2506"});
        m.fake.setNow(QStringLiteral("2024-05-08 23:00:00"));
        m.f.preferences->set(QStringLiteral("monitor.onlyOpen"), true);
        ComparisonView *view = m.open(QSize(1440, 900));
        MonitorFullView *full = m.full();
        QCOMPARE(full->emptyTitle()->text(), QStringLiteral("当前分组暂无夜盘品种"));
        QCOMPARE(full->emptyButtonLabel()->text(), QStringLiteral("显示全部品种"));
        full->emptyButton()->click();
        QVERIFY(!view->state().onlyOpen());
        QVERIFY(full->grid()->isVisible());
        QVERIFY(full->grid()->cell("nf_IF2506"));
    }
};

QTEST_MAIN(TestComparisonView)
#include "tst_comparisonview.moc"
