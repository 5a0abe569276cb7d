/*
 * Checks how one press of a period button reaches many charts. AllChartPeriods writes the choice
 * to the store for its instruments, then publishes a request through ChartPeriodCommand. A chart's
 * key is offered to consume(), which answers true the first time the request applies to it. Which
 * button counts as selected is read back from the store by selectedIndex(). FakeMonitorPeriods
 * takes the place of the store and records the writes.
 */
#include "FakeMonitorPeriods.h"
#include "views/charts/AllChartPeriods.h"
#include "views/charts/ChartPeriodCommand.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const Instrument rebar{"nf_RB0", "螺纹钢主连"};
const Instrument moutai{"sh600519", "贵州茅台"};

} // namespace

class TestChartPeriodCommand : public QObject
{
    Q_OBJECT

private slots:
    void eachKeyAppliesARequestOnce()
    {
        ChartPeriodCommand command;
        QSignalSpy published(&command, &ChartPeriodCommand::requestChanged);
        command.select(Period::hour, false, std::nullopt);
        QCOMPARE(published.count(), 1);
        const auto request = *command.request();
        QCOMPARE(request.period, Period::hour);
        QVERIFY(command.consume(request, "fav:sh600000"));
        QVERIFY(!command.consume(request, "fav:sh600000"));
        // Unscoped: any key.
        QVERIFY(command.consume(request, "main-contracts:nf_RB0"));

        // The same choice again still gets a new id. Consumption is recorded per request and key,
        // so a key that has used the old request accepts this one.
        command.select(Period::hour, false, std::nullopt);
        QVERIFY(command.request()->id != request.id);
        QVERIFY(command.consume(*command.request(), "fav:sh600000"));
    }

    void scopeRefusesOtherGroupsWithoutRecording()
    {
        ChartPeriodCommand command;
        command.select(Period::week, false, QStringLiteral("main-contracts"));
        const auto scoped = *command.request();
        QVERIFY(!command.consume(scoped, ":sh600000"));
        // A shared prefix is not enough: the group has to match right up to the colon.
        QVERIFY(!command.consume(scoped, "main-contractsX:nf_RB0"));
        QVERIFY(command.consume(scoped, "main-contracts:nf_RB0"));

        command.select(Period::week, false, QString());
        QVERIFY(command.consume(*command.request(), ":sh600000"));
    }

    void selectedIndex_data()
    {
        QTest::addColumn<QList<Instrument>>("instruments");
        QTest::addColumn<QStringList>("periods");
        QTest::addColumn<QList<bool>>("intraday");
        QTest::addColumn<std::optional<int>>("expected");
        const QList<Instrument> two{rebar, moutai};
        QTest::newRow("no instruments") << QList<Instrument>() << QStringList() << QList<bool>() << std::optional<int>();
        QTest::newRow("two differ") << two << QStringList{"5 分", "周 K"} << QList<bool>{false, false}
                                    << std::optional<int>();
        // The intraday flag outranks the stored period: 5 分 and 周 K differ, yet two set flags
        // agree on button 0.
        QTest::newRow("all intraday whatever the period") << two << QStringList{"5 分", "周 K"} << QList<bool>{true, true}
                                                          << std::optional<int>(0);
        QTest::newRow("all 15 分") << two << QStringList{"15 分", "15 分"} << QList<bool>{false, false}
                                  << std::optional<int>(2);
        QTest::newRow("unknown text counts as 日 K") << two << QStringList{"foo", "日 K"} << QList<bool>{false, false}
                                                     << std::optional<int>(4);
    }

    void selectedIndex()
    {
        QFETCH(QList<Instrument>, instruments);
        QFETCH(QStringList, periods);
        QFETCH(QList<bool>, intraday);
        QFETCH(std::optional<int>, expected);
        FakeMonitorPeriods store;
        // The three columns run in parallel, so a row needs a period and a flag for each
        // instrument.
        for (qsizetype i = 0; i < instruments.size(); ++i)
            store.store("g", instruments[i].symbol, periods[i], intraday[i]);
        ChartPeriodCommand command;
        // Scope and instruments are given here, so the fake's own group and instruments can stay
        // unset; the next test leaves both to the store.
        QCOMPARE(AllChartPeriods(store, command, QStringLiteral("g"), instruments).selectedIndex(), expected);
    }

    void nothingStoredCountsAsDay()
    {
        FakeMonitorPeriods store;
        store.group = QStringLiteral("fav");
        store.instruments = {moutai};
        ChartPeriodCommand command;
        QCOMPARE(AllChartPeriods(store, command).selectedIndex(), 4);
    }

    void pressStoresThenBroadcasts_data()
    {
        QTest::addColumn<std::optional<QString>>("scope");
        QTest::addColumn<QString>("group");
        QTest::newRow("scoped") << std::optional<QString>("main-contracts") << "main-contracts";
        QTest::newRow("the monitor's group") << std::optional<QString>() << "fav";
    }

    void pressStoresThenBroadcasts()
    {
        QFETCH(std::optional<QString>, scope);
        QFETCH(QString, group);
        FakeMonitorPeriods store;
        store.group = QStringLiteral("fav");
        store.instruments = {rebar, moutai};
        ChartPeriodCommand command;
        AllChartPeriods buttons(store, command, scope);
        bool storedFirst = false;
        // The slot runs inside press(), at the moment the request is published, so finding one
        // write by then proves the order: a listener that reads the store at once must meet the
        // new period. The flag has to be checked before the second press, which runs the slot
        // again with two writes.
        connect(&command, &ChartPeriodCommand::requestChanged, this, [&] { storedFirst = store.writes.size() == 1; });

        buttons.press(0);
        QCOMPARE(store.writes.size(), 1);
        QCOMPARE(store.writes[0].group, group);
        QCOMPARE(store.writes[0].symbols, (QStringList{"nf_RB0", "sh600519"}));
        // Button 0 writes day as the period together with the intraday flag. The flag is what
        // makes selectedIndex() give 0, as day without it would be 4.
        QCOMPARE(store.writes[0].period, Period::day);
        QVERIFY(store.writes[0].intraday);
        QVERIFY(storedFirst);
        QCOMPARE(command.request()->scope, std::optional<QString>(group));
        QVERIFY(command.request()->intraday);
        QCOMPARE(buttons.selectedIndex(), 0);

        // Button 2 has to take the flag down again, otherwise the intraday rule would keep
        // selectedIndex() at 0.
        buttons.press(2);
        QCOMPARE(command.request()->period, Period::fifteen);
        QVERIFY(!command.request()->intraday);
        QCOMPARE(buttons.selectedIndex(), 2);
    }

    void buttonTexts()
    {
        QCOMPARE(AllChartPeriods::title(0), "分时");
        QCOMPARE(AllChartPeriods::title(4), "日 K");
        // The shortcut digit is the index plus one, so index 1 answers to Ctrl+2.
        QCOMPARE(AllChartPeriods::keys(1), "Ctrl+2");
        QCOMPARE(AllChartPeriods::toolTip(0), "当前窗口全部切换为分时 · Ctrl+1");
        QCOMPARE(AllChartPeriods::accessibleName(0), "统一切换为分时，Ctrl+1");
        QCOMPARE(AllChartPeriods::toolTip(5), "当前窗口全部切换为周 K · Ctrl+6");
    }
};

QTEST_GUILESS_MAIN(TestChartPeriodCommand)
#include "tst_chartperiodcommand.moc"
