/*
 * Checks how an instrument symbol is brought to its stored form, classified, compared and written
 * as JSON, and how a stored list of benchmarks is repaired. The larger checks are table-driven: Qt
 * Test calls the slot ending in _data first, then runs the slot of the matching name once per row,
 * where QFETCH reads the columns by name and type. An instrument is a plain pair of symbol and
 * name, and its category, code and market flags follow from the symbol. The slots share no state,
 * so each can run alone.
 */
#include "market/instruments/Benchmark.h"
#include "market/instruments/Instrument.h"
#include "platform/JsonFields.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>

using OptionalText = std::optional<QString>;

class TestInstrument : public QObject
{
    Q_OBJECT

private slots:
    // Rows go from accepted spellings to refused ones. Trimming, the choice of market prefix and
    // letter case are all settled in one call, so a row may exercise several at once: " 600519 "
    // loses its blanks and also gains "sh".
    void normalized_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("symbol"); // empty: none

        QTest::newRow("blanks around a code") << " 600519 " << "sh600519";
        QTest::newRow("upper-case A-share") << "SH600519" << "sh600519";
        QTest::newRow("line break around") << "\tsz000001\n" << "sz000001";
        QTest::newRow("bare 0 is Shenzhen") << "000001" << "sz000001";
        QTest::newRow("bare 4 is Beijing") << "430047" << "bj430047";
        QTest::newRow("bare 8 is Beijing") << "830799" << "bj830799";
        // A leading 9 does not settle the exchange by itself: 920 goes to Beijing while 900 goes
        // to Shanghai, so the longer prefix has to be looked at.
        QTest::newRow("bare 920 is Beijing") << "920001" << "bj920001";
        QTest::newRow("bare 900 is Shanghai") << "900901" << "sh900901";
        QTest::newRow("bare 5 is Shanghai") << "510300" << "sh510300";
        QTest::newRow("bare 159 is Shenzhen") << "159915" << "sz159915";
        QTest::newRow("hk prefix") << "hk700" << "rt_hk00700";
        // The digit count tells the markets apart for bare numbers. Five digits make a Hong Kong
        // code, six an exchange code on the mainland, so "00700" must not be padded or read as a
        // Shenzhen code.
        QTest::newRow("five digits are Hong Kong") << "00700" << "rt_hk00700";
        QTest::newRow("rt_hk upper-case") << "RT_HK09988" << "rt_hk09988";
        // The dot of a share class is stored as "$", while a "$", "." or "^" in front, as in the
        // index rows below, is dropped.
        QTest::newRow("class share ticker") << "BRK.B" << "gb_brk$b";
        QTest::newRow("plain ticker") << "AAPL" << "gb_aapl";
        QTest::newRow("gb_ ticker") << "gb_TSLA" << "gb_tsla";
        QTest::newRow("index with $") << "$NDX" << "gb_ndx";
        QTest::newRow("index with dot") << ".IXIC" << "gb_ixic";
        QTest::newRow("index with caret") << "^nxtq" << "gb_nxtq";
        QTest::newRow("index stored form") << "gb_nxtq" << "gb_nxtq";
        // Letter case depends on the prefix: codes after hf_ and nf_ are stored in upper case,
        // codes after gb_ in lower case. Symbols are compared as text elsewhere, so one instrument
        // must not end up with two spellings.
        QTest::newRow("overseas futures") << "hf_cl" << "hf_CL";
        QTest::newRow("dated contract") << "rb2410" << "nf_RB2410";
        QTest::newRow("three-digit contract") << "SR505" << "nf_SR505";
        QTest::newRow("main contract") << "au0" << "nf_AU0";
        QTest::newRow("nf_ main contract") << "nf_m0" << "nf_M0";
        // Letters followed by three digits could be either a contract or a ticker; the contract
        // reading is expected to win, so the order of the two tests matters.
        QTest::newRow("futures before ticker") << "abc123" << "nf_ABC123";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blank") << "  " << "";
        QTest::newRow("ticker with space") << "ab cd" << "";
        QTest::newRow("leading digit, not a code") << "1abc" << "";
        // One digit too many is refused, not cut to the first six, which would name a different
        // security.
        QTest::newRow("seven digits") << "6005190" << "";
    }

    void normalized()
    {
        QFETCH(QString, input);
        QFETCH(QString, symbol);
        // An empty expected text stands for no result. An optional that holds an empty string
        // would still fail, because it differs from an empty optional.
        QCOMPARE(Instrument::normalized(input), symbol.isEmpty() ? OptionalText() : OptionalText(symbol));
    }

    // Normalizing a symbol already in stored form must give it back unchanged. Otherwise a default
    // entry would stop matching itself after one more pass through the input path.
    void normalizedSymbolsAreFixedPoints()
    {
        for (const Instrument &instrument : Instrument::defaults())
            QCOMPARE(Instrument::normalized(instrument.symbol), OptionalText(instrument.symbol));
    }

    void derivedProperties_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("tag"); // empty: none
        QTest::addColumn<QString>("hkCode");
        // The yes/no properties that hold; all others must not.
        QTest::addColumn<QStringList>("flags");

        // The hkCode column is the last five characters of the symbol, whatever the market:
        // "hf_CL" has exactly five and stays whole, "gb_ixic" gives "_ixic". It is a meaningful
        // code only for the Hong Kong rows.
        QTest::newRow("overseas futures") << "hf_CL" << "海外期货" << "CL" << 2 << "" << "hf_CL"
                                          << QStringList{"future", "overseas"};
        QTest::newRow("US index") << "gb_ixic" << "海外指数" << "IXIC" << 2 << "" << "_ixic"
                                  << QStringList{"index", "usMarket", "usIndex"};
        QTest::newRow("Yahoo index") << "gb_nxtq" << "海外指数" << "NXTQ" << 2 << "" << "_nxtq"
                                     << QStringList{"index", "usMarket", "usIndex", "supplemental"};
        QTest::newRow("US stock") << "gb_aapl" << "美股" << "AAPL" << 2 << "美股" << "_aapl"
                                  << QStringList{"adjust", "usMarket", "usStock", "foreign"};
        // The displayed code undoes the storage form: "gb_brk$b" loses "gb_", "$" turns back into
        // a dot and the letters go to upper case, giving "BRK.B".
        QTest::newRow("US class share") << "gb_brk$b" << "美股" << "BRK.B" << 2 << "美股" << "brk$b"
                                        << QStringList{"adjust", "usMarket", "usStock", "foreign"};
        QTest::newRow("Hong Kong rt_hk") << "rt_hk00700" << "港股" << "HK00700" << 3 << "港股" << "00700"
                                         << QStringList{"adjust", "hk", "foreign"};
        QTest::newRow("Hong Kong hk") << "hk00700" << "港股" << "HK00700" << 3 << "港股" << "00700"
                                      << QStringList{"adjust", "hk", "foreign"};
        QTest::newRow("Shanghai index") << "sh000001" << "指数" << "SH000001" << 2 << "" << "00001"
                                        << QStringList{"index"};
        QTest::newRow("Shenzhen index") << "sz399006" << "指数" << "SZ399006" << 2 << "" << "99006"
                                        << QStringList{"index"};
        QTest::newRow("Beijing index") << "bj899050" << "指数" << "BJ899050" << 2 << "" << "99050"
                                       << QStringList{"index"};
        QTest::newRow("Shanghai ETF") << "sh510300" << "ETF" << "SH510300" << 3 << "" << "10300"
                                      << QStringList{"etf"};
        QTest::newRow("Shenzhen ETF") << "sz159915" << "ETF" << "SZ159915" << 3 << "" << "59915"
                                      << QStringList{"etf"};
        // Fund status hangs on the exact prefix. sh51 and sz15 count as ETFs with three decimals,
        // whereas sh50 and sz16 fall through to ordinary securities with two.
        QTest::newRow("sh50 is no ETF") << "sh501000" << "证券行情" << "SH501000" << 2 << "" << "01000"
                                        << QStringList{"adjust"};
        QTest::newRow("sz16 is no ETF") << "sz160001" << "证券行情" << "SZ160001" << 2 << "" << "60001"
                                        << QStringList{"adjust"};
        QTest::newRow("A-share") << "sh600519" << "证券行情" << "SH600519" << 2 << "" << "00519"
                                 << QStringList{"adjust"};
        QTest::newRow("Beijing stock") << "bj920001" << "证券行情" << "BJ920001" << 2 << "" << "20001"
                                       << QStringList{"adjust"};
        QTest::newRow("main contract") << "nf_AU0" << "主力连续" << "AU0" << 2 << "" << "f_AU0"
                                       << QStringList{"future"};
        QTest::newRow("dated contract") << "nf_AU2412" << "期货合约" << "AU2412" << 2 << "" << "U2412"
                                        << QStringList{"future"};
        // Classification is case-sensitive and does not normalize first. "nf_au0" is therefore
        // taken for a dated contract and keeps its lower-case code, unlike "nf_AU0" above.
        QTest::newRow("lower-case main contract") << "nf_au0" << "期货合约" << "au0" << 2 << "" << "f_au0"
                                                  << QStringList{"future"};
        // A symbol with no known prefix lands in the general securities category and takes stock
        // adjustment, so that category is the fallback and no proof of a mainland listing.
        QTest::newRow("unknown") << "xyz" << "证券行情" << "XYZ" << 2 << "" << "xyz" << QStringList{"adjust"};
        // Outside ASCII the code takes the full Unicode upper case: ß becomes SS.
        QTest::newRow("non-ASCII") << QStringLiteral("xyzß") << "证券行情" << "XYZSS" << 2 << ""
                                   << QStringLiteral("xyzß") << QStringList{"adjust"};
        // A symbol shorter than a prefix or than five characters must be handled without reading
        // past its end; hkCode then returns all of it.
        QTest::newRow("short prefix") << "h" << "证券行情" << "H" << 2 << "" << "h" << QStringList{"adjust"};
    }

    void derivedProperties()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, category);
        QFETCH(QString, code);
        QFETCH(int, decimals);
        QFETCH(QString, tag);
        QFETCH(QString, hkCode);
        QFETCH(QStringList, flags);

        const Instrument instrument{symbol, QStringLiteral("名称")};
        QCOMPARE(instrument.id(), symbol);
        QCOMPARE(instrument.category(), category);
        QCOMPARE(instrument.code(), code);
        QCOMPARE(instrument.priceDecimals(), decimals);
        QCOMPARE(instrument.stockMarketTag(), tag.isEmpty() ? OptionalText() : OptionalText(tag));
        QCOMPARE(instrument.hkCode(), hkCode);

        // Gathers the names of the properties that returned true. Comparing whole sets catches a
        // missing flag and an unexpected one alike, and the order in the row does not matter. A
        // new property needs a note() line here as well as its name in the rows where it holds.
        QSet<QString> actual;
        const auto note = [&](const char *name, bool value) {
            if (value)
                actual.insert(QLatin1String(name));
        };
        note("index", instrument.isIndex());
        note("etf", instrument.isETF());
        note("future", instrument.future());
        note("adjust", instrument.usesStockAdjustment());
        note("overseas", instrument.overseas());
        note("usMarket", instrument.usMarket());
        note("usIndex", instrument.usIndex());
        note("usStock", instrument.usStock());
        note("hk", instrument.hkStock());
        note("foreign", instrument.foreignStock());
        note("supplemental", instrument.supplementalIndex());
        QCOMPARE(actual, QSet<QString>(flags.cbegin(), flags.cend()));

        // The source label follows the supplemental flag, so the expected text is derived from the
        // row instead of having its own column.
        QCOMPARE(instrument.quoteSource(), flags.contains("supplemental") ? QStringLiteral("Yahoo Finance")
                                                                          : QStringLiteral("Orvel财经"));
    }

    void equalityUsesBothFields()
    {
        const Instrument a{"sh600519", "贵州茅台"};
        // The extra parentheses are needed: the preprocessor does not group by braces, so the
        // comma inside the initializer would split the macro's arguments.
        QCOMPARE(a, (Instrument{"sh600519", "贵州茅台"}));
        QVERIFY(a != (Instrument{"sh600519", "茅台"}));
        // Equal instruments must hash alike or QSet and QHash lookups would miss them. Nothing is
        // asked of unequal ones, since hashes may collide.
        QCOMPARE(qHash(a), qHash(Instrument{"sh600519", "贵州茅台"}));
    }

    // Pins the size and three positions, so an insertion or reordering in the default list shows
    // up here.
    void defaultsList()
    {
        const auto &defaults = Instrument::defaults();
        QCOMPARE(defaults.size(), 12);
        QCOMPARE(defaults.first(), (Instrument{"sh000001", "上证指数"}));
        QCOMPARE(defaults[6], (Instrument{"nf_AU0", "沪金主力"}));
        QCOMPARE(defaults.last(), (Instrument{"nf_SC0", "原油主力"}));
    }

    void jsonRoundTrip()
    {
        // The unknown key "extra" is accepted on reading and is gone after writing.
        const QJsonObject object =
            QJsonDocument::fromJson(R"({"symbol":"sh600519","name":"贵州茅台","extra":1})").object();
        const Instrument instrument = Instrument::fromJson(object);
        QCOMPARE(instrument, (Instrument{"sh600519", "贵州茅台"}));
        const QJsonObject written = instrument.toJson();
        // QJsonObject returns its keys sorted, which is why "name" comes before "symbol".
        QCOMPARE(written.keys(), (QStringList{"name", "symbol"}));
        QCOMPARE(written.value("symbol").toString(), QString("sh600519"));
        QCOMPARE(written.value("name").toString(), QString("贵州茅台"));
    }

    void jsonDecodeFailures_data()
    {
        // Each row spoils one of the two required members, by leaving it out or giving it the
        // wrong type. A number is not turned into text, and null counts as a failure, not as an
        // empty string.
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("name missing") << QByteArray(R"({"symbol":"sh600519"})");
        QTest::newRow("symbol missing") << QByteArray(R"({"name":"贵州茅台"})");
        QTest::newRow("symbol a number") << QByteArray(R"({"symbol":600519,"name":"贵州茅台"})");
        QTest::newRow("name null") << QByteArray(R"({"symbol":"sh600519","name":null})");
    }

    void jsonDecodeFailures()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError, Instrument::fromJson(QJsonDocument::fromJson(json).object()));
    }

    void benchmarkTables()
    {
        QCOMPARE(Benchmark::groups().size(), 4);
        QCOMPARE(Benchmark::all().size(), 12);
        // Positions count from zero across all groups in sequence, so this is the eighth
        // benchmark.
        QCOMPARE(Benchmark::all()[7], (Benchmark{"gb_nxtq", "纳斯达克50", "点"}));
        QCOMPARE(Benchmark::all()[9].unit, QString("美元/桶"));
        QCOMPARE(Benchmark::defaults(), (QStringList{"sh000852", "hf_NQ", "hf_CL", "hf_GC"}));
    }

    void benchmarkSelections_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("empty") << QStringList{} << QStringList{"sh000852", "hf_NQ", "hf_CL", "hf_GC"};
        // Choices are checked by position, one per group. At the second position "hf_CL" belongs
        // to another group and gives way to that group's default "hf_NQ"; the two missing
        // positions are filled with "hf_CL" and "hf_GC".
        QTest::newRow("short, wrong group at 2")
            << QStringList{"sh000300", "hf_CL"} << QStringList{"sh000300", "hf_NQ", "hf_CL", "hf_GC"};
        QTest::newRow("all chosen, extra ignored")
            << QStringList{"sz399006", "gb_ndx", "hf_OIL", "hf_SI", "sh000001"}
            << QStringList{"sz399006", "gb_ndx", "hf_OIL", "hf_SI"};
        // Every entry sits one position too early and so fails its own group. Entries are not
        // moved to where they would fit: each position falls back to its default.
        QTest::newRow("shifted order repaired")
            << QStringList{"hf_NQ", "hf_CL", "hf_GC", "sh000001"} << QStringList{"sh000852", "hf_NQ", "hf_CL", "hf_GC"};
    }

    void benchmarkSelections()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, chosen);
        QCOMPARE(Benchmark::selections(stored), chosen);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc include after it
// supplies the meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestInstrument)
#include "tst_instrument.moc"
