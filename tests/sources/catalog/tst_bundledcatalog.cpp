/*
 * Checks that a catalog decoded from JSON is accepted or refused with the expected failure text,
 * that merging it with saved groups picks the right row, and that the shipped snapshot covers what
 * the program relies on. The helpers build a small valid document, and the table-driven tests
 * change one thing in it, turn it into bytes and compare the outcome of decoding. Time checks run
 * against a fixed moment that is passed in, so results don't depend on the clock. The merge tests
 * skip JSON and fill the groups directly, while the last two tests read the real bundled data.
 */
#include "ErrorText.h"
#include "market/instruments/Instrument.h"
#include "market/sessions/FuturesSector.h"
#include "market/sessions/FuturesSession.h"
#include "sources/catalog/BundledCatalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Sixteen hours after the date below, so a document stamped with that date lies in the past for
// the decoder.
const QDateTime now = QDateTime::fromString(QStringLiteral("2026-01-06T00:00:00.000Z"), Qt::ISODateWithMs);
const QString dated = QStringLiteral("2026-01-05T08:00:00.000Z");

QJsonObject entry(const QString &symbol, const QString &name, const QString &market = QStringLiteral("上期所"))
{
    // The kind depends on the last character of the symbol alone: nf_RB0 gets 主力连续 and nf_RB2605
    // gets 期货合约.
    return QJsonObject{{"instrument", QJsonObject{{"symbol", symbol}, {"name", name}}}, {"market", market},
                       {"kind", symbol.endsWith(u'0') ? "主力连续" : "期货合约"}};
}

// The defaults make a row that passes validation, so a test overrides just the figure or day it is
// about.
QJsonObject match(const QJsonObject &catalogEntry, double openInterest = 100, double volume = 5,
                  const QString &day = QStringLiteral("2026-01-05"))
{
    return QJsonObject{{"entry", catalogEntry}, {"tradingDay", day}, {"openInterest", openInterest}, {"volume", volume}};
}

// These entries are shared by the catalog nodes and the main contract rows, because a row is
// accepted only when its entry agrees with the one its node lists.
const QJsonObject rb0 = entry("nf_RB0", "螺纹钢连续");
const QJsonObject rb2605 = entry("nf_RB2605", "螺纹钢2605");
const QJsonObject rb2610 = entry("nf_RB2610", "螺纹钢2610");
const QJsonObject m2605 = entry("nf_M2605", "豆粕2605", "大商所");

// A small snapshot: one stock node and two futures product nodes, with or without a section.
QJsonObject document(std::optional<QJsonObject> section = std::nullopt)
{
    QJsonObject root{
        {"schemaVersion", 1},
        {"generatedAt", dated},
        {"groups", QJsonObject{{"sh_a", QJsonArray{entry("sh600519", "贵州茅台", "沪市 A 股")}},
                               {"RB_qh", QJsonArray{rb0, rb2605, rb2610}},
                               {"M_qh", QJsonArray{entry("nf_M0", "豆粕连续", "大商所"), m2605}}}},
    };
    // Without an argument the key is left out altogether, which is valid. A section that is
    // present but has only empty lists is refused.
    if (section)
        root.insert("mainContracts", *section);
    return root;
}

QJsonObject section(const QJsonArray &rb, const QJsonArray &m, const QString &generatedAt = dated)
{
    // Both futures nodes of the small document are written even when a list is empty, since a node
    // missing from the section is a failure of its own.
    return QJsonObject{{"generatedAt", generatedAt}, {"groups", QJsonObject{{"RB_qh", rb}, {"M_qh", m}}}};
}

QByteArray bytes(const QJsonObject &root)
{
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// `root` with `change` applied to its groups.
template <typename Change>
QByteArray changedGroups(QJsonObject root, Change change)
{
    // toObject returns a copy, so the changed groups have to be put back into the root before it
    // is serialised.
    QJsonObject groups = root["groups"].toObject();
    change(groups);
    root["groups"] = groups;
    return bytes(root);
}

CatalogEntry row(const QString &symbol, const QString &name)
{
    // Market and kind are the same for all rows, which leaves symbol and name as the only
    // differences a merge can show.
    return CatalogEntry{{symbol, name}, "沪市 A 股", "股票"};
}

QStringList symbols(const QList<CatalogEntry> &entries)
{
    QStringList list;
    for (const auto &e : entries)
        list << e.instrument.symbol;
    return list;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot named before the suffix, which then runs once per row. A failed QVERIFY or QCOMPARE
// returns from the slot at once, so later lines may rely on what was checked.
class TestBundledCatalog : public QObject
{
    Q_OBJECT

private slots:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("failure");
        // This text is expected when the JSON has the right shape but its contents break a rule.
        // Broken syntax, a missing key or a value of the wrong type is expected as "json" instead.
        const QString rejected = "内置品种目录校验失败";
        const QJsonObject plain = document();

        QTest::newRow("valid without section") << bytes(plain) << "no error";
        QJsonObject changed = plain;
        changed["schemaVersion"] = 2;
        QTest::newRow("schema version 2") << bytes(changed) << rejected;
        // Starting again from the valid document undoes the previous change, so each row fails for
        // a single reason.
        changed = plain;
        // This is a valid ISO date, yet it is refused because the milliseconds are missing.
        changed["generatedAt"] = "2026-01-05T08:00:00Z";
        QTest::newRow("date without fraction") << bytes(changed) << rejected;
        changed["generatedAt"] = "yesterday";
        QTest::newRow("no date") << bytes(changed) << rejected;
        QTest::newRow("upper-case symbol") << changedGroups(plain, [](QJsonObject &g) {
            g["sh_a"] = QJsonArray{entry("SH600519", "贵州茅台")};
        }) << rejected;
        QTest::newRow("unknown symbol") << changedGroups(plain, [](QJsonObject &g) {
            g["sh_a"] = QJsonArray{entry("sh60051", "贵州茅台")};
        }) << rejected;
        // The names differ, so it is the symbol alone that makes the second entry a duplicate. The
        // same symbol in separate nodes is fine, as the next row shows.
        QTest::newRow("symbol twice in a node") << changedGroups(plain, [](QJsonObject &g) {
            g["sh_a"] = QJsonArray{entry("sh600519", "贵州茅台"), entry("sh600519", "茅台")};
        }) << rejected;
        QTest::newRow("symbol in two nodes") << changedGroups(plain, [](QJsonObject &g) {
            g["hs_s"] = QJsonArray{entry("sh600519", "贵州茅台")};
        }) << "no error";
        QTest::newRow("empty node") << changedGroups(plain, [](QJsonObject &g) { g["hs_s"] = QJsonArray{}; }) << rejected;
        // The groups key is still there but holds nothing, which breaks a content rule. Removing
        // the key, further down, is a "json" failure.
        QTest::newRow("no nodes") << changedGroups(plain, [](QJsonObject &g) { g = QJsonObject{}; }) << rejected;
        QTest::newRow("not JSON") << QByteArray("{\"schemaVersion\": 1,") << "json";
        changed = plain;
        changed["schemaVersion"] = "1";
        QTest::newRow("version as text") << bytes(changed) << "json";
        changed = plain;
        changed.remove("groups");
        QTest::newRow("no groups") << bytes(changed) << "json";
        QTest::newRow("entry without kind") << changedGroups(plain, [](QJsonObject &g) {
            g["sh_a"] = QJsonArray{QJsonObject{{"instrument", QJsonObject{{"symbol", "sh600519"}, {"name", "x"}}},
                                               {"market", "沪市 A 股"}}};
        }) << "json";
        QTest::newRow("array at the top") << QByteArray("[]") << "json";
    }

    void decode()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, failure);
        // Decoding runs inside a lambda so that its failure can be turned into text; "no error"
        // stands for data that was accepted.
        QCOMPARE(failureOf([&] { BundledCatalog::decode(data, now); }), failure);
    }

    void decodeKeepsDocumentOrder()
    {
        const BundledCatalog catalog = BundledCatalog::decode(bytes(document()), now);
        QCOMPARE(symbols(catalog.groups["RB_qh"]), (QStringList{"nf_RB0", "nf_RB2605", "nf_RB2610"}));
        QVERIFY(!catalog.mainContracts);
        // 2026-01-06 00:00 less 16 hours is 2026-01-05 08:00, the date written into the document.
        QCOMPARE(catalog.generatedDate(), std::optional(now.addSecs(-16 * 3600)));
    }

    void mainContractSection_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("failure");
        const QString incomplete = "OSS 主力目录不完整";
        const QString inconsistent = "OSS 主力目录校验失败";

        QTest::newRow("valid") << bytes(document(section({match(rb2605)}, {match(m2605)}))) << "no error";
        // A node may have no main contract as long as another node has one; the next row empties
        // both and fails.
        QTest::newRow("one node empty") << bytes(document(section({}, {match(m2605)}))) << "no error";
        QTest::newRow("every list empty") << bytes(document(section({}, {}))) << incomplete;
        QJsonObject missing = section({match(rb2605)}, {});
        missing["groups"] = QJsonObject{{"RB_qh", QJsonArray{match(rb2605)}}};
        QTest::newRow("node missing") << bytes(document(missing)) << incomplete;
        QJsonObject extra = section({match(rb2605)}, {});
        QJsonObject extraGroups = extra["groups"].toObject();
        extraGroups["CU_qh"] = QJsonArray{};
        extra["groups"] = extraGroups;
        QTest::newRow("node extra") << bytes(document(extra)) << incomplete;
        QTest::newRow("undated") << bytes(document(section({match(rb2605)}, {}, "2026-01-05"))) << incomplete;
        // The section may be dated slightly ahead of the current time. 299 seconds pass and 301 do
        // not, which puts the limit at about five minutes.
        QTest::newRow("299 s ahead") << bytes(document(section({match(rb2605)}, {}, "2026-01-06T00:04:59.000Z")))
                                     << "no error";
        QTest::newRow("301 s ahead") << bytes(document(section({match(rb2605)}, {}, "2026-01-06T00:05:01.000Z")))
                                     << incomplete;

        // The catalog's own entry has no English name, so this extra field is enough to make the
        // two entries disagree.
        QJsonObject english = rb2605;
        english["englishName"] = "Rebar 2605";
        QTest::newRow("English name differs") << bytes(document(section({match(english)}, {}))) << inconsistent;
        QJsonObject renamed = rb2605;
        renamed["market"] = "大商所";
        QTest::newRow("market differs") << bytes(document(section({match(renamed)}, {}))) << inconsistent;
        // The contract exists in the catalog, but under M_qh, and a row is looked up in its own
        // node.
        QTest::newRow("contract of another node") << bytes(document(section({match(m2605)}, {}))) << inconsistent;
        QTest::newRow("continuous contract") << bytes(document(section({match(rb0)}, {}))) << inconsistent;
        // Two different contracts, 2605 and 2610, still count as the same product, and a node may
        // name one main contract per product.
        QTest::newRow("product twice in a node") << bytes(document(section({match(rb2605), match(rb2610)}, {})))
                                                 << inconsistent;
        QTest::newRow("open interest 0") << bytes(document(section({match(rb2605, 0)}, {}))) << inconsistent;
        QTest::newRow("negative volume") << bytes(document(section({match(rb2605, 100, -1)}, {}))) << inconsistent;
        QTest::newRow("volume 0") << bytes(document(section({match(rb2605, 100, 0)}, {}))) << "no error";
        // The trading day is checked for its shape, not against the calendar: 2026-13-45 passes,
        // while 2026-1-05 fails for its one-digit month.
        QTest::newRow("day of month 13 and day 45") << bytes(document(section({match(rb2605, 100, 5, "2026-13-45")}, {})))
                                                    << "no error";
        QTest::newRow("day of wrong shape") << bytes(document(section({match(rb2605, 100, 5, "2026-1-05")}, {})))
                                            << inconsistent;
        QJsonObject textFigure = match(rb2605);
        textFigure["openInterest"] = "100";
        QTest::newRow("figure as text") << bytes(document(section({textFigure}, {}))) << "json";

        // The same product in two nodes: each node only counts its own products.
        QJsonObject root = document(section({match(rb2605)}, {match(m2605), match(rb2610)}));
        QJsonObject groups = root["groups"].toObject();
        QJsonArray mList = groups["M_qh"].toArray();
        // The section names rb2610 under M_qh, so the catalog must list it there too; otherwise
        // the row would fail as a contract of another node.
        mList.append(rb2610);
        groups["M_qh"] = mList;
        root["groups"] = groups;
        QTest::newRow("same product in two nodes") << bytes(root) << "no error";
    }

    void mainContractSection()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, failure);
        QCOMPARE(failureOf([&] { BundledCatalog::decode(data, now); }), failure);
    }

    void merging_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("savedDate");
        QTest::addColumn<QStringList>("names"); // of node "sh_a", in result order
        // Must equal the generatedAt that merging() gives the built-in catalog, or the equal and
        // newer rows no longer test the boundary. One millisecond more is the smallest step the
        // date format can hold.
        const QDateTime built = now.addDays(-1);
        QTest::newRow("no cache date: built-in wins") << std::optional<QDateTime>() << QStringList{"茅台", "新股", "平安"};
        QTest::newRow("equal date: built-in wins") << std::optional(built) << QStringList{"茅台", "新股", "平安"};
        QTest::newRow("newer: cache replaces") << std::optional(built.addMSecs(1)) << QStringList{"贵州茅台", "新股", "平安"};
    }

    void merging()
    {
        QFETCH(std::optional<QDateTime>, savedDate);
        QFETCH(QStringList, names);
        BundledCatalog builtIn;
        builtIn.generatedAt = now.addDays(-1).toString(Qt::ISODateWithMs);
        // The symbols are out of order on purpose, and sh600519 is also in the saved groups under
        // another name, so the name in the result tells which side won.
        builtIn.groups["sh_a"] = {row("sh601318", "平安"), row("sh600519", "茅台")};
        builtIn.groups["hs_s"] = {row("sh000300", "沪深300"), row("sh000001", "上证指数")};

        const CatalogGroups saved{{"sh_a", {row("sh600519", "贵州茅台"), row("sh600600", "新股")}},
                                  {"sz_a", {row("sz300750", "宁德时代"), row("sz000001", "平安银行")}}};
        const CatalogGroups merged = builtIn.merging(saved, savedDate);

        QStringList got;
        for (const auto &e : merged["sh_a"])
            got << e.instrument.name;
        QCOMPARE(got, names);
        // The merged node is the union of both sides sorted by symbol, whichever side wins the
        // shared one.
        QCOMPARE(symbols(merged["sh_a"]), (QStringList{"sh600519", "sh600600", "sh601318"}));
        // This node has no saved rows and keeps its built-in order, with sh000300 ahead of
        // sh000001. The saved node checked next comes out sorted.
        QCOMPARE(symbols(merged["hs_s"]), (QStringList{"sh000300", "sh000001"}));
        QCOMPARE(symbols(merged["sz_a"]), (QStringList{"sz000001", "sz300750"}));
    }

    void mergingDuplicatesInTheCache()
    {
        BundledCatalog builtIn;
        builtIn.generatedAt = now.toString(Qt::ISODateWithMs);
        builtIn.groups["sz_a"] = {row("sz300750", "宁德时代")};
        const CatalogGroups saved{{"sh_a", {row("sh600519", "甲"), row("sh600519", "乙")}}};
        // Without a cache date a saved row doesn't replace one already present, so the first
        // duplicate stays. With a newer date each replaces the one before, so the last stays.
        QCOMPARE(builtIn.merging(saved, std::nullopt)["sh_a"].constFirst().instrument.name, QStringLiteral("甲"));
        QCOMPARE(builtIn.merging(saved, now.addSecs(1))["sh_a"].constFirst().instrument.name, QStringLiteral("乙"));
    }

    void shippedSnapshotDecodes()
    {
        const auto &bundled = BundledCatalog::bundled();
        QVERIFY(bundled);
        // With a date this early, a cache saved later counts as newer and its rows replace the
        // built-in ones.
        QCOMPARE(bundled->generatedAt, QStringLiteral("2000-01-01T00:00:00.000Z"));
        QVERIFY(!bundled->mainContracts);
        QSet<QString> listed;
        for (const auto &entries : bundled->groups)
            for (const auto &e : entries)
                listed.insert(e.instrument.symbol);
        // Each default instrument must be found in some node of the snapshot; the message names
        // the missing symbol.
        for (const Instrument &instrument : Instrument::defaults())
            QVERIFY2(listed.contains(instrument.symbol), qPrintable(instrument.symbol));
    }

    // Without a shared catalog the user still finds every domestic product: its continuous
    // contract alone under the product's node, with its exchange.
    void shippedSnapshotListsEveryProductsContinuousContract()
    {
        const auto &bundled = BundledCatalog::bundled();
        QVERIFY(bundled);
        const QSet<QString> exchanges{"郑商所", "大商所", "上期所", "能源中心", "中金所", "广期所"};
        QSet<QString> products;
        for (auto it = bundled->groups.cbegin(); it != bundled->groups.cend(); ++it) {
            if (!it.key().endsWith(u"_qh"))
                continue;
            // Drops the three characters of "_qh", so RB_qh gives RB and the expected symbol is
            // nf_RB0.
            const QString product = it.key().chopped(3);
            // This check also guards the call to first() below, which needs a non-empty list.
            QCOMPARE(it->size(), 1);
            const CatalogEntry &row = it->first();
            QCOMPARE(row.instrument.symbol, "nf_" + product + u'0');
            QCOMPARE(row.kind, QStringLiteral("主力连续"));
            QVERIFY2(exchanges.contains(row.market), qPrintable(product));
            // The suffix takes two characters, so a size above 2 means that a product name stands
            // before it.
            QVERIFY2(row.instrument.name.endsWith(u"主力") && row.instrument.name.size() > 2, qPrintable(product));
            QVERIFY2(FuturesSector::classify(row.instrument) != FuturesSector::other, qPrintable(product));
            // The exchanges without night trading hold only day-only products.
            if (row.market == u"中金所" || row.market == u"广期所")
                QVERIFY2(FuturesSession::isDayOnly(row.instrument), qPrintable(product));
            products.insert(product);
        }
        // As many as the sectors list, none outside them: every one of them.
        QCOMPARE(products.size(), 88);
    }
};

// Runs with a core application and no GUI. The moc include that follows is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestBundledCatalog)
#include "tst_bundledcatalog.moc"
