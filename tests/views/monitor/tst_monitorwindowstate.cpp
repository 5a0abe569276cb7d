/*
 * Checks the state behind the monitor window: its saved options, the filter that hides futures
 * closed at night, the list it shows, and the command that stores chart periods. A Window joins
 * fake services, a market store and the state, whose clock reads fake.now, so tests move time by
 * setNow() and no real second has to pass. The shown list changes through updateOpen() or when the
 * options or the store change, and signal spies count the announcements.
 */
#include "../../stores/market/FakeMarketServices.h"
#include "../../stores/market/MarketStoreFixture.h"
#include "ListedNames.h"
#include "views/monitor/MonitorWindowState.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString indexFuture = QStringLiteral("nf_IF2506");
const QString rebar = QStringLiteral("nf_RB2510");
const QString moutai = QStringLiteral("sh600519");

// Three favourites, one of them without a night session, one second before the night window opens
// at 20:55:00.
struct Window
{
    Window()
    {
        f.watch({indexFuture, moutai, rebar});
        fake.setNow(QStringLiteral("2024-05-08 20:54:59"));
    }

    // The order is needed: f is built from fake, state from f, and teardown runs backwards, so
    // state goes before what it refers to.
    FakeMarketServices fake;
    MarketStoreFixture f{fake.services()};
    MonitorWindowState state{f.store, *f.preferences, [this] { return fake.now; }};
};

} // namespace

class TestMonitorWindowState : public QObject
{
    Q_OBJECT

private slots:
    void theOptionsAreSavedAndReadBack()
    {
        Window w;
        QVERIFY(!w.state.compact());
        QVERIFY(w.state.pinned());
        QVERIFY(w.state.showsCharts());
        QVERIFY(!w.state.onlyOpen());
        QVERIFY(w.state.intraday());
        w.state.setCompact(true);
        w.state.setPinned(false);
        w.state.setShowsCharts(false);
        w.state.setOnlyOpen(true);
        w.state.setIntraday(false);
        // A filled optional shows that the option was really written, not just defaulted. The
        // compact flag is not carried over, as the next state shows.
        QCOMPARE(w.f.preferences->flag("monitor.compact.pinned"), std::optional(false));
        QCOMPARE(w.f.preferences->flag("monitor.compact.showsCharts"), std::optional(false));
        QCOMPARE(w.f.preferences->flag("monitor.onlyOpen"), std::optional(true));
        QCOMPARE(w.f.preferences->flag("monitor.compact.intraday"), std::optional(false));
        // A new window starts full, with the saved options.
        MonitorWindowState next(w.f.store, *w.f.preferences, [&w] { return w.fake.now; });
        QVERIFY(!next.compact());
        QVERIFY(!next.pinned());
        QVERIFY(!next.showsCharts());
        QVERIFY(next.onlyOpen());
        QVERIFY(!next.intraday());
        // The timer already runs, but the open list is filled by an update, not by the
        // constructor.
        QVERIFY(next.openInstruments().isEmpty());
        QVERIFY(next.filterTimer().isActive());
        // The window's controls bind to the flag: a change through it is saved and followed.
        next.onlyOpenBinding() = false;
        QCOMPARE(w.f.preferences->flag("monitor.onlyOpen"), std::optional(false));
        QVERIFY(!next.filterTimer().isActive());
        QSignalSpy compact(&next, &MonitorWindowState::compactChanged);
        next.compactBinding() = true;
        QCOMPARE(compact.count(), 1);
        QVERIFY(next.compact());
    }

    void theFilterFollowsTheClockAndAnnouncesOnlyChanges()
    {
        Window w;
        QVERIFY(!w.state.filterTimer().isActive());
        // Updated before the spy exists, so that only the switch to filtering is counted below.
        w.state.updateOpen();
        QSignalSpy shown(&w.state, &MonitorWindowState::shownInstrumentsChanged);
        w.state.setOnlyOpen(true);
        QVERIFY(w.state.filterTimer().isActive());
        QCOMPARE(w.state.filterTimer().interval(), 1000);
        QCOMPARE(symbolsOf(w.state.shownInstruments()), (QStringList{indexFuture, moutai, rebar}));
        // Switching the filter on announces once even though the list stays the same.
        QCOMPARE(shown.count(), 1);

        // Ticks of the timer: the day-only future leaves at 20:55:00 and comes back at 02:30:00.
        const auto tick = [&w](const QString &stamp) {
            // Stands in for a timeout: sets the clock and updates by hand, then reads the list.
            w.fake.setNow(stamp);
            w.state.updateOpen();
            return symbolsOf(w.state.shownInstruments());
        };
        QCOMPARE(tick(QStringLiteral("2024-05-08 20:54:59")), (QStringList{indexFuture, moutai, rebar}));
        // An update that yields the same list stays silent, so listeners are not stirred every
        // second.
        QCOMPARE(shown.count(), 1);
        QCOMPARE(tick(QStringLiteral("2024-05-08 20:55:00")), (QStringList{moutai, rebar}));
        QCOMPARE(shown.count(), 2);
        QCOMPARE(tick(QStringLiteral("2024-05-08 23:00:00")), (QStringList{moutai, rebar}));
        QCOMPARE(tick(QStringLiteral("2024-05-09 02:29:59")), (QStringList{moutai, rebar}));
        QCOMPARE(shown.count(), 2);
        QCOMPARE(tick(QStringLiteral("2024-05-09 02:30:00")), (QStringList{indexFuture, moutai, rebar}));
        QCOMPARE(shown.count(), 3);

        // Off: everything, and the timer idles.
        w.fake.setNow(QStringLiteral("2024-05-08 23:00:00"));
        w.state.setOnlyOpen(false);
        QVERIFY(!w.state.filterTimer().isActive());
        QCOMPARE(symbolsOf(w.state.shownInstruments()), (QStringList{indexFuture, moutai, rebar}));
        // On again at night: filtered at once.
        w.state.setOnlyOpen(true);
        // The test has not called updateOpen() since the clock went to 23:00, so the setter itself
        // must work out the list; waiting for the timer would show the closed future for up to a
        // second.
        QCOMPARE(symbolsOf(w.state.shownInstruments()), (QStringList{moutai, rebar}));
    }

    void theMonitoredListIsFollowedWithoutASignalOfItsOwn()
    {
        Window w;
        w.fake.setNow(QStringLiteral("2024-05-08 23:00:00"));
        w.state.setOnlyOpen(true);
        QSignalSpy shown(&w.state, &MonitorWindowState::shownInstrumentsChanged);
        const auto group = w.f.store.createGroup(QStringLiteral("期货"));
        QVERIFY(group);
        w.f.store.setMembership({indexFuture, indexFuture}, *group, true);
        w.f.store.setMonitorGroupID(*group);
        // The only member so far is the index future, closed at 23:00.
        QVERIFY(w.state.shownInstruments().isEmpty());
        w.f.store.setMembership({rebar, rebar}, *group, true);
        QCOMPARE(symbolsOf(w.state.shownInstruments()), QStringList{rebar});
        // A lower bound, as the number of steps on the way is left open.
        QVERIFY(shown.count() >= 2);
        w.f.store.setFavoriteOrder({rebar, moutai, indexFuture});
        w.f.store.setMonitorGroupID(QString());
        // The list takes the favourites' new order and still leaves out the index future.
        QCOMPARE(symbolsOf(w.state.shownInstruments()), (QStringList{rebar, moutai}));
    }

    void aMemberKnownFromABrowsedListShowsWhenTheListArrives_data()
    {
        QTest::addColumn<bool>("product");
        QTest::newRow("catalog browsing") << false;
        QTest::newRow("product comparison") << true;
    }

    void aMemberKnownFromABrowsedListShowsWhenTheListArrives()
    {
        QFETCH(bool, product);
        Window w;
        w.f.store.setGroups({{QStringLiteral("G"), QStringLiteral("外盘"), {QStringLiteral("gb_ibm")}}});
        w.f.store.setMonitorGroupID(QStringLiteral("G"));
        // The group holds a bare symbol. Until some list supplies its instrument there is nothing
        // to show.
        QVERIFY(w.state.shownInstruments().isEmpty());
        QSignalSpy shown(&w.state, &MonitorWindowState::shownInstrumentsChanged);
        const QList<Instrument> list{{QStringLiteral("gb_ibm"), QStringLiteral("IBM")}};
        product ? w.f.store.setProductInstruments(list) : w.f.store.setBrowsingInstruments(list);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(symbolsOf(w.state.shownInstruments()), QStringList{QStringLiteral("gb_ibm")});
    }

    void aRequestForTheMonitoredGroupStoresItsPeriodForEveryInstrument()
    {
        Window w;
        w.fake.setNow(QStringLiteral("2024-05-08 23:00:00"));
        w.state.setOnlyOpen(true);
        w.f.reset();
        ChartPeriodCommand &command = w.state.periodCommand();
        // Not for this group, or for no group: nothing is stored.
        command.select(Period::hour, false, std::nullopt);
        // The third argument names the group a request is meant for; it must equal the monitored
        // one.
        command.select(Period::hour, false, QStringLiteral("main-contracts"));
        QVERIFY(!w.f.writes.contains(QStringLiteral("monitorPreferences")));

        command.select(Period::five, false, QString());
        // Three instruments, one write: the request is stored as a batch.
        QCOMPARE(w.f.writes.count(QStringLiteral("monitorPreferences")), 1);
        // The future hidden by the filter too.
        for (const QString &symbol : {indexFuture, moutai, rebar}) {
            const auto preference = w.f.store.monitorPreference(QString(), symbol);
            // The period is stored as text, here for Period::five.
            QCOMPARE(preference.period, QStringLiteral("5 分"));
            QVERIFY(!preference.intraday);
        }
        command.select(Period::day, true, QString());
        QVERIFY(w.f.store.monitorPreference(QString(), rebar).intraday);
        QCOMPARE(w.f.writes.count(QStringLiteral("monitorPreferences")), 2);
    }
};

QTEST_MAIN(TestMonitorWindowState)
#include "tst_monitorwindowstate.moc"
