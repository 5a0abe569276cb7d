/*
 * Drives the settings side of the market store: benchmarks, symbol lookup, monitor layout, moving
 * averages and indicators. A test builds its own MarketStoreFixture, calls setters on f.store, and
 * compares the getters with what the fixture logged: stored keys in f.writes and signal counts in
 * f.signalCounts(). Where setup calls would leave entries in those logs, f.reset() runs before the
 * step under test. Data-driven tests take their rows from the slot of the same name ending in
 * _data. Two rules recur: an invalid value changes nothing and writes nothing, while a valid one
 * is stored even when it equals the old value.
 */
#include "MarketStoreFixture.h"

#include "platform/JsonFields.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaProperty>
#include <QTest>

class TestMarketStoreSettings : public QObject
{
    Q_OBJECT

private slots:
    // Walks the meta-object, so a newly declared property is covered without editing this test.
    // Writing back the value just read must still emit the notify signal exactly once; a setter
    // that returns early on an equal value fails here.
    void everyPropertySignalsEvenForAnEqualValue()
    {
        MarketStoreFixture f;
        const QMetaObject *meta = f.store.metaObject();
        int checked = 0;
        // Starting at propertyOffset() leaves out inherited properties. QObject's objectName would
        // break the rule, because it signals only on a real change.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            QVERIFY2(property.hasNotifySignal(), property.name());
            if (!property.isWritable())
                continue;
            QSignalSpy changed(&f.store, property.notifySignal());
            QVERIFY2(property.write(&f.store, property.read(&f.store)), property.name());
            QVERIFY2(changed.count() == 1, property.name());
            ++checked;
        }
        // Keeps the loop from passing with little or nothing checked: at least 31 writable
        // properties must have gone through it.
        QVERIFY(checked > 30);
    }

    // Pins the state that the other tests start from. The write log is still empty after
    // construction, so a test may compare f.writes with only the keys of its own calls. The
    // selection here is sh600519, whereas a store started on empty preferences in the startup
    // tests selects nf_AU0.
    void initialValues()
    {
        MarketStoreFixture f;
        QCOMPARE(f.store.selected(), QString("sh600519"));
        QCOMPARE(f.store.benchmarkSymbols(), Benchmark::defaults());
        QCOMPARE(f.store.monitorCandleCounts(), QList<qint64>({240, 240, 240, 240}));
        QCOMPARE(f.store.monitorColumns(), 2);
        QCOMPARE(f.store.period(), Period::day);
        QCOMPARE(f.store.maSettings(), MASetting::defaults());
        // A release build: the test's deployment settings say nothing else.
        QVERIFY(f.store.menuBarVisible());
        QCOMPARE(f.writes, QStringList());
    }

    // A slot steps through the choices of its own group and wraps after the last. Slot 0 goes from
    // sh000001 to sh000300 and back again; slot 2 passes hf_OIL and returns to hf_CL. The four
    // calls make four writes and four signals, so nothing is batched.
    void benchmarksCycleWithinTheirGroupAndAreStored()
    {
        MarketStoreFixture f;
        f.store.cycleBenchmark(2);
        QCOMPARE(f.store.benchmarkSymbols()[2], QString("hf_OIL"));
        f.store.cycleBenchmark(2);
        QCOMPARE(f.store.benchmarkSymbols()[2], QString("hf_CL"));
        // nextBenchmark() only looks ahead: the slot stays put until the cycleBenchmark() call
        // below lands on the same symbol.
        QCOMPARE(f.store.nextBenchmark(0)->symbol, QString("sh000300"));
        f.store.cycleBenchmark(0);
        QCOMPARE(f.store.benchmarkSymbols()[0], QString("sh000300"));
        f.store.cycleBenchmark(0);
        QCOMPARE(f.store.benchmarkSymbols(), QStringList({"sh000001", "hf_NQ", "hf_CL", "hf_GC"}));
        QCOMPARE(f.writes, QStringList(4, "benchmarkSymbols.v1"));
        QCOMPARE(f.signalCounts(), SignalCounts({{"benchmarkSymbolsChanged", 4}}));
        QCOMPARE(f.preferences->texts("benchmarkSymbols.v1"), f.store.benchmarkSymbols());
        QCOMPARE(f.store.benchmarks().first().name, QString("上证指数"));

        f.reset();
        // There are four slots, 0 to 3. An index on either side of that range is ignored without a
        // write or a signal, and nextBenchmark() answers nullopt.
        f.store.cycleBenchmark(4);
        f.store.cycleBenchmark(-1);
        QCOMPARE(f.store.nextBenchmark(4), std::nullopt);
        QCOMPARE(f.writes, QStringList());
        QCOMPARE(f.signalCounts(), SignalCounts());
    }

    // The next choice after an unrecognised or absent symbol is the second of the group, because
    // the slot is treated as holding the first. Slot 1 holds "unknown" and so leads to gb_ixic;
    // slot 3 lies beyond the two-entry list and leads to hf_SI.
    void anUnknownOrMissingChoiceCountsAsTheGroupsFirst()
    {
        MarketStoreFixture f;
        f.store.setBenchmarkSymbols({"sh000001", "unknown"});
        QCOMPARE(f.store.nextBenchmark(1)->symbol, QString("gb_ixic"));
        QCOMPARE(f.store.nextBenchmark(3)->symbol, QString("hf_SI"));
        f.store.cycleBenchmark(3);
        // Cycling slot 3 of a two-entry list has to fill the gap before it: slot 2 receives hf_CL,
        // the first of its group. Slot 1 is not the one being cycled, so it keeps "unknown".
        QCOMPARE(f.store.benchmarkSymbols(), QStringList({"sh000001", "unknown", "hf_CL", "hf_SI"}));
        // Symbols that do not resolve are left out, so four symbols with one unknown give three
        // instruments.
        QCOMPARE(f.store.benchmarks().size(), 3);
    }

    // The order is own instruments, browsing list, product list, benchmarks. The same symbol
    // carries different names in different lists, so the name in the result tells which list
    // answered: nf_AU2612 must come back as 沪金2612 from the browsing list, not as "x" from the
    // product list.
    void resolveLooksInTheListsInTurn_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<std::optional<Instrument>>("expected");
        QTest::newRow("own list wins") << "nf_AU0" << std::optional<Instrument>({"nf_AU0", "沪金主力"});
        QTest::newRow("browsing list") << "nf_AU2612" << std::optional<Instrument>({"nf_AU2612", "沪金2612"});
        QTest::newRow("product list") << "nf_CU2612" << std::optional<Instrument>({"nf_CU2612", "沪铜2612"});
        QTest::newRow("benchmark") << "gb_ndx" << std::optional<Instrument>({"gb_ndx", "纳斯达克100"});
        QTest::newRow("own name over the benchmark's") << "hf_CL" << std::optional<Instrument>({"hf_CL", "原油"});
        QTest::newRow("unknown") << "sh999999" << std::optional<Instrument>();
        QTest::newRow("empty") << "" << std::optional<Instrument>();
        QTest::newRow("case matters") << "NF_AU0" << std::optional<Instrument>();
    }

    void resolveLooksInTheListsInTurn()
    {
        QFETCH(QString, symbol);
        QFETCH(std::optional<Instrument>, expected);
        MarketStoreFixture f;
        f.store.setInstruments({{"nf_AU0", "沪金主力"}, {"hf_CL", "原油"}});
        f.store.setBrowsingInstruments({{"nf_AU0", "黄金"}, {"nf_AU2612", "沪金2612"}});
        f.store.setProductInstruments({{"nf_AU2612", "x"}, {"nf_CU2612", "沪铜2612"}});
        QCOMPARE(f.store.resolve(symbol), expected);
        // The selection may be a symbol that nothing resolves, or empty. instrument() then has to
        // give nullopt, exactly as resolve() does.
        f.store.setSelected(symbol);
        QCOMPARE(f.store.instrument(), expected);
    }

    void monitorCandleCountClampsTheColumns_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<qint64>("count");
        QTest::newRow("negative") << -3 << qint64(30);
        QTest::newRow("none") << 0 << qint64(30);
        QTest::newRow("one") << 1 << qint64(30);
        QTest::newRow("two") << 2 << qint64(100);
        QTest::newRow("four") << 4 << qint64(1000000);
        QTest::newRow("seven") << 7 << qint64(1000000);
    }

    // The column count is clamped to 1 to 4 and then picks the entry at that number less one. So
    // -3 becomes 1 and reads 30, and 7 becomes 4 and reads 1000000. The four stored counts differ,
    // which makes a wrong index visible.
    void monitorCandleCountClampsTheColumns()
    {
        QFETCH(int, columns);
        QFETCH(qint64, count);
        MarketStoreFixture f;
        f.store.setMonitorCandleCounts({30, 100, 240, 1000000});
        QCOMPARE(f.store.monitorCandleCount(columns), count);
    }

    // A list is accepted only with exactly four counts, each from 30 to 1000000. It is taken or
    // refused as a whole: a single 29 in the second place leaves all four counts at 240.
    void candleCountsOutsideTheRulesAreIgnored_data()
    {
        QTest::addColumn<QList<qint64>>("counts");
        QTest::newRow("three") << QList<qint64>{240, 240, 240};
        QTest::newRow("five") << QList<qint64>{240, 240, 240, 240, 240};
        QTest::newRow("29") << QList<qint64>{240, 29, 240, 240};
        QTest::newRow("1000001") << QList<qint64>{240, 240, 240, 1000001};
        QTest::newRow("negative") << QList<qint64>{-240, 240, 240, 240};
    }

    void candleCountsOutsideTheRulesAreIgnored()
    {
        QFETCH(QList<qint64>, counts);
        MarketStoreFixture f;
        f.store.setMonitorCandleCounts(counts);
        QCOMPARE(f.store.monitorCandleCounts(), QList<qint64>({240, 240, 240, 240}));
        QCOMPARE(f.writes, QStringList());
        QCOMPARE(f.signalCounts(), SignalCounts());
    }

    // Both limits are inclusive, the counterpart of the rows with 29 and 1000001 above.
    void candleCountsAtTheLimitsAreStored()
    {
        MarketStoreFixture f;
        f.store.setMonitorCandleCounts({30, 1000000, 240, 240});
        QCOMPARE(f.preferences->integers("monitorCandleCounts"), QList<qint64>({30, 1000000, 240, 240}));
        QCOMPARE(f.store.monitorCandleCounts(), QList<qint64>({30, 1000000, 240, 240}));
    }

    // These setters do not compare with the old value: 2 columns is already the initial setting
    // and is still written. An empty group ID is stored as empty text, so the key exists
    // afterwards.
    void monitorPointersAreStoredOnEveryAssignment()
    {
        MarketStoreFixture f;
        f.store.setMonitorGroupID("");
        f.store.setMonitorColumns(2);
        f.store.setMonitorColumns(3);
        QCOMPARE(f.writes, QStringList({"monitorGroupID", "monitorColumns", "monitorColumns"}));
        QCOMPARE(f.preferences->integer("monitorColumns"), std::optional<qint64>(3));
        QCOMPARE(f.preferences->text("monitorGroupID"), QString(""));
    }

    // The storage key is group ID, colon, symbol, as in "G:nf_AU0". The empty group has keys of
    // its own, so a preference set under G is not seen there, and a pair that was never set yields
    // the default.
    void monitorPreferencesAreKeptPerGroupAndSymbol()
    {
        MarketStoreFixture f;
        QCOMPARE(f.store.monitorPreference("G", "nf_AU0"), MonitorChartPreference());
        QCOMPARE(MonitorChartPreference().period, QString("日 K"));

        f.store.setMonitorPreference("G", "nf_AU0", Period::fifteen, true);
        QCOMPARE(f.store.monitorPreference("G", "nf_AU0"), MonitorChartPreference({"15 分", true}));
        QCOMPARE(f.store.monitorPreference("", "nf_AU0"), MonitorChartPreference());
        const QJsonObject stored = f.json("monitorPreferences").object();
        QCOMPARE(MonitorChartPreference::fromJson(stored.value("G:nf_AU0").toObject()),
                 MonitorChartPreference({"15 分", true}));

        f.reset();
        QCOMPARE(Instrument::defaults().size(), 12);
        // Setting many charts at once is one write and one signal, not twelve. The stored object
        // then has 13 entries: the 12 default instruments under main-contracts plus G:nf_AU0 from
        // the first part.
        f.store.setMonitorPeriods("main-contracts", Instrument::defaults(), Period::hour, false);
        QCOMPARE(f.signalCounts(), SignalCounts({{"monitorPreferencesChanged", 1}}));
        QCOMPARE(f.writes, QStringList({"monitorPreferences"}));
        QCOMPARE(f.json("monitorPreferences").object().size(), 13);
        QCOMPARE(f.store.monitorPreference("main-contracts", "nf_SC0").period, QString("1 小时"));

        f.reset();
        // An empty instrument list changes no preference but still writes the key once.
        f.store.setMonitorPeriods("G", {}, Period::day, false);
        QCOMPARE(f.writes, QStringList({"monitorPreferences"}));
    }

    // Decoding is strict: a missing key or a period that is a number throws JsonDecodeError
    // instead of falling back to the default.
    void monitorPreferenceJsonNeedsBothKeys()
    {
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError, MonitorChartPreference::fromJson({{"period", "日 K"}}));
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError, MonitorChartPreference::fromJson({{"intraday", false}}));
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError,
                                 MonitorChartPreference::fromJson({{"period", 5}, {"intraday", false}}));
    }

    // A valid list has four slots, with periods that differ from one another and are above 0. The
    // last row has its period of 0 on a line that is switched off, so disabled lines are checked
    // too.
    void invalidMovingAveragesAreIgnored_data()
    {
        QTest::addColumn<QList<MASetting>>("ma");
        QTest::newRow("three slots") << QList<MASetting>{{0, 5, true}, {1, 20, true}, {2, 60, false}};
        QTest::newRow("one period twice")
            << QList<MASetting>{{0, 5, true}, {1, 5, true}, {2, 60, false}, {3, 120, false}};
        QTest::newRow("period 0") << QList<MASetting>{{0, 0, false}, {1, 5, true}, {2, 60, false}, {3, 120, false}};
    }

    void invalidMovingAveragesAreIgnored()
    {
        QFETCH(QList<MASetting>, ma);
        MarketStoreFixture f;
        f.store.setMA(ma);
        QCOMPARE(f.store.maSettings(), MASetting::defaults());
        QCOMPARE(f.writes, QStringList());
    }

    // One value out of range, here a line width of 5, is enough to refuse the whole settings
    // object.
    void invalidIndicatorSettingsAreIgnored()
    {
        MarketStoreFixture f;
        IndicatorSettings settings;
        settings.lineWidth = 5;
        f.store.setIndicators(settings);
        QCOMPARE(f.store.indicatorSettings(), IndicatorSettings::defaults());
        QCOMPARE(f.writes, QStringList());
    }

    // With all four lines off, choosing MA would draw no line, so the store enables the first one
    // as part of the choice.
    void choosingMAWithEveryLineOffSwitchesTheFirstOn()
    {
        MarketStoreFixture f;
        f.store.setMA({{0, 5, false}, {1, 20, false}, {2, 60, false}, {3, 120, false}});
        IndicatorSettings pure;
        pure.pureCandles = true;
        f.store.setIndicators(pure);
        // pureCandles makes mainIndicator() report none, so the choice below also has to clear
        // that flag for MA to take effect.
        QCOMPARE(f.store.mainIndicator(), MainIndicator::none);
        f.reset();

        f.store.selectMainIndicator(MainIndicator::ma);

        // The log is compared in order: the moving averages are written before the indicator
        // settings.
        QCOMPARE(f.writes, QStringList({"maSettings", "indicatorSettings"}));
        QVERIFY(f.store.maSettings()[0].enabled);
        QCOMPARE(MASetting::fromJson(f.json("maSettings").array()), f.store.maSettings());
        const IndicatorSettings stored = IndicatorSettings::fromJson(f.json("indicatorSettings").object());
        QCOMPARE(stored.mainIndicator, std::optional(MainIndicator::ma));
        QVERIFY(!stored.pureCandles);
        QCOMPARE(f.store.mainIndicator(), MainIndicator::ma);
    }

    void choosingEMASwitchesALineOnOnlyWhenNoneIs()
    {
        MarketStoreFixture f;
        f.store.selectMainIndicator(MainIndicator::ema);
        QCOMPARE(f.writes, QStringList({"indicatorSettings"}));
        QVERIFY(f.store.indicatorSettings().ema[0].enabled);

        IndicatorSettings settings;
        settings.ema[2].enabled = true;
        f.store.setIndicators(settings);
        f.store.selectMainIndicator(MainIndicator::ema);
        QCOMPARE(f.store.indicatorSettings().ema, settings.ema);
        QCOMPARE(f.store.maSettings(), MASetting::defaults());

        // Choosing BOLL as the main indicator does not touch the separate bollinger flag.
        f.store.selectMainIndicator(MainIndicator::boll);
        QVERIFY(!f.store.indicatorSettings().bollinger);
        QCOMPARE(f.store.mainIndicator(), MainIndicator::boll);
    }

    // The second call passes the value that is already set and must still write and signal, hence
    // two of each.
    void chartVolumeIsStoredEvenWhenUnchanged()
    {
        MarketStoreFixture f;
        f.store.setChartVolume(false);
        f.store.setChartVolume(false);
        QCOMPARE(f.writes, QStringList(2, "indicatorSettings"));
        QCOMPARE(f.signalCounts(), SignalCounts({{"indicatorSettingsChanged", 2}}));
        QVERIFY(!IndicatorSettings::fromJson(f.json("indicatorSettings").object()).volume);
    }
};

QTEST_GUILESS_MAIN(TestMarketStoreSettings)
#include "tst_marketstoresettings.moc"
