/*
 * Checks how the period choices of monitored instruments are read from a MarketStore and set for a
 * whole group at once. MarketMonitorPeriods reads the current group, its instruments and their
 * stored choices from the store, and signals when one of these may have changed. AllChartPeriods
 * turns a button press into a stored choice and a request on ChartPeriodCommand, then works out
 * the active button from what is stored. The fixture supplies the store and records its writes.
 */
#include "../../stores/market/MarketStoreFixture.h"
#include "views/charts/AllChartPeriods.h"
#include "views/charts/ChartPeriodCommand.h"
#include "views/charts/MarketMonitorPeriods.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

using StoreChange = std::function<void(MarketStore &)>;
// Lets a data row carry an action on the store, so that one test body can run every kind of
// change.
Q_DECLARE_METATYPE(StoreChange)

namespace {

// The id doubles as the name, since the tests look groups up by id only.
WatchlistGroup group(const QString &id, const QStringList &symbols)
{
    return {id, id, symbols};
}

} // namespace

class TestMarketMonitorPeriods : public QObject
{
    Q_OBJECT

private slots:
    void readsTheMonitoredGroupAndItsStoredChoices()
    {
        MarketStoreFixture f;
        f.watch({"sh600519", "nf_RB0", "hf_CL"});
        f.store.setGroups({group("G", {"hf_CL", "nf_RB0"})});
        MarketMonitorPeriods periods(f.store);

        QCOMPARE(periods.monitorGroupID(), QString());
        // With no group chosen, all three watched instruments are monitored.
        QCOMPARE(periods.monitorInstruments().size(), 3);
        f.store.setMonitorGroupID("G");
        QCOMPARE(periods.monitorGroupID(), "G");
        // Inside a group its own order counts: hf_CL comes first although it was watched last.
        QCOMPARE(periods.monitorInstruments().first().symbol, "hf_CL");
        QCOMPARE(periods.monitorInstruments().size(), 2);

        // Nothing stored: the daily candles.
        QCOMPARE(periods.monitorPreference("G", "hf_CL"), (MonitorPeriods::Preference{"日 K", false}));
        f.store.setMonitorPreference("G", "hf_CL", Period::five, false);
        f.store.setMonitorPreference("G", "nf_RB0", Period::day, true);
        QCOMPARE(periods.monitorPreference("G", "hf_CL"), (MonitorPeriods::Preference{"5 分", false}));
        QCOMPARE(periods.monitorPreference("G", "nf_RB0"), (MonitorPeriods::Preference{"日 K", true}));
        // Choices are kept per group and symbol, so the one stored for hf_CL under G does not show
        // without a group.
        QCOMPARE(periods.monitorPreference("", "hf_CL"), (MonitorPeriods::Preference{"日 K", false}));
    }

    void followsEveryChangeTheInstrumentsDependOn_data()
    {
        QTest::addColumn<StoreChange>("change");
        QTest::newRow("monitor group") << StoreChange([](MarketStore &s) { s.setMonitorGroupID("G"); });
        QTest::newRow("groups") << StoreChange([](MarketStore &s) { s.setGroups({group("G", {"sh600519"})}); });
        QTest::newRow("favourite order") << StoreChange([](MarketStore &s) { s.setFavoriteOrder({"nf_RB0"}); });
        QTest::newRow("instruments") << StoreChange([](MarketStore &s) { s.setInstruments({{"nf_RB0", "螺纹"}}); });
        QTest::newRow("browsing instruments")
            << StoreChange([](MarketStore &s) { s.setBrowsingInstruments({{"hf_CL", "原油"}}); });
        QTest::newRow("product instruments")
            << StoreChange([](MarketStore &s) { s.setProductInstruments({{"nf_RB2510", "螺纹2510"}}); });
        QTest::newRow("preferences")
            << StoreChange([](MarketStore &s) { s.setMonitorPreference("", "nf_RB0", Period::week, false); });
    }

    void followsEveryChangeTheInstrumentsDependOn()
    {
        QFETCH(StoreChange, change);
        MarketStoreFixture f;
        f.watch({"sh600519", "nf_RB0"});
        MarketMonitorPeriods periods(f.store);
        // Attached after the watch list is set, so the setup does not count towards the expected
        // signal.
        QSignalSpy changed(&periods, &MonitorPeriods::changed);
        change(f.store);
        // Exactly one signal for one change: none would leave listeners with old instruments, and
        // several would make them repeat their work.
        QCOMPARE(changed.count(), 1);
    }

    // Column count, sidebar group and selected instrument have no part in what is monitored or in
    // its periods.
    void unrelatedChangesAreQuiet()
    {
        MarketStoreFixture f;
        MarketMonitorPeriods periods(f.store);
        QSignalSpy changed(&periods, &MonitorPeriods::changed);
        f.store.setMonitorColumns(3);
        f.store.setSidebarGroupID("X");
        f.store.setSelected("nf_RB0");
        QCOMPARE(changed.count(), 0);
    }

    // The window-wide buttons over the real store: one write for the whole group, a request
    // scoped to it, and the active button following the stored choices.
    void periodButtonsStoreTheGroupsChoice()
    {
        MarketStoreFixture f;
        f.watch({"sh600519", "nf_RB0", "hf_CL"});
        f.store.setGroups({group("G", {"hf_CL", "nf_RB0"})});
        f.store.setMonitorGroupID("G");
        MarketMonitorPeriods periods(f.store);
        ChartPeriodCommand command;
        AllChartPeriods buttons(periods, command);
        // Drops the writes made by the setup, so the list checked below holds only what the press
        // causes.
        f.reset();

        buttons.press(1);
        // Two instruments are changed with a single write; storing them one by one would list the
        // key twice.
        QCOMPARE(f.writes, QStringList{"monitorPreferences"});
        const QJsonObject stored = f.json("monitorPreferences").object();
        // Keys join group and symbol with a colon. The watched sh600519 is not in G and gets no
        // entry.
        QCOMPARE(stored.keys(), (QStringList{"G:hf_CL", "G:nf_RB0"}));
        QCOMPARE(stored["G:nf_RB0"]["period"].toString(), "5 分");
        QCOMPARE(stored["G:nf_RB0"]["intraday"].toBool(), false);
        QCOMPARE(command.request()->period, Period::five);
        // The request names the group, so it can be told apart from one meant for another group.
        QCOMPARE(command.request()->scope, std::optional<QString>("G"));
        QCOMPARE(buttons.selectedIndex(), 1);

        f.store.setMonitorPreference("G", "hf_CL", Period::week, false);
        // hf_CL is now on weeks and nf_RB0 on five minutes. The group no longer shares one choice,
        // so no button is active.
        QCOMPARE(buttons.selectedIndex(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestMarketMonitorPeriods)
#include "tst_marketmonitorperiods.moc"
