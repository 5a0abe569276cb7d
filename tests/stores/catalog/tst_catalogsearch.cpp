/*
 * Checks CatalogSearch from its smallest pieces up to whole searches: month aliases, the
 * blank-separated search key, query normalisation and ranks, then ordering, filters and matching,
 * and last the prebuilt key index. A slot ending in _data fills a table, and the slot of the same
 * name runs once per row of it. The searches share one constant catalog, while single rows are
 * built on the spot where a case needs an odd name or code. No test changes shared state, so they
 * can run in any order.
 */
#include "stores/catalog/CatalogSearch.h"

#include <QTest>

namespace {

CatalogEntry row(const QString &symbol, const QString &name, const QString &market, const QString &kind,
                 std::optional<QString> english = std::nullopt)
{
    return CatalogEntry{Instrument{symbol, name}, market, kind, std::move(english)};
}

// These rows are constants built in order of definition, and catalog copies them, so a new row has
// to be defined above catalog.
const CatalogEntry rebar = row("nf_RB2605", "螺纹钢2605", "上期所", "月份合约");
const CatalogEntry rebarJanuary = row("nf_RB2601", "螺纹钢2601", "上期所", "月份合约");
const CatalogEntry rebarMain = row("nf_RB0", "螺纹钢主力", "上期所", "主力连续");
const CatalogEntry methanol = row("nf_MA605", "甲醇605", "郑商所", "月份合约");
const CatalogEntry crude = row("hf_CL", "纽约原油", "海外期货", "海外期货");
const CatalogEntry moutai = row("sh600519", "贵州茅台", "沪市 A 股", "股票");
const CatalogEntry shanghaiIndex = row("sh000001", "上证指数", "指数", "指数");
const CatalogEntry pingAnBank = row("sz000001", "平安银行", "深市 A 股", "股票");
const CatalogEntry tencent = row("rt_hk00700", "腾讯控股", "港股", "股票", QStringLiteral("Tencent"));
const CatalogEntry mastercard = row("gb_ma", "万事达", "美股", "股票", QStringLiteral("Mastercard Incorporated"));
const CatalogEntry csi300 = row("sh510300", "沪深300ETF", "ETF", "ETF");

// The order is mixed on purpose of the checks: a blank query must give the rows back in this
// order, while a real query must sort them. theKeyIndexAnswersAsTheKeys also needs moutai to stay
// at position 0.
const QList<CatalogEntry> catalog{moutai, rebar, tencent, crude, rebarMain, shanghaiIndex, methanol,
                                  mastercard, pingAnBank, rebarJanuary, csi300};

QStringList symbols(const QList<CatalogEntry> &rows)
{
    QStringList list;
    for (const CatalogEntry &entry : rows)
        list.append(entry.instrument.symbol);
    return list;
}

// Searches with filters that let everything through. Rows without an entry in keys are still
// found, by a key worked out during the search.
QStringList search(const QString &query, const QHash<QString, QString> &keys = {})
{
    return symbols(CatalogSearch::results(catalog, keys, query, "全部市场", "全部类型", false, {}));
}

} // namespace

class TestCatalogSearch : public QObject
{
    Q_OBJECT

private slots:
    // Aliases exist for an nf_ symbol ending in three or four digits. RB2605 gives the month alone
    // (rb05), the last digit of the year with the month (rb605) and the full code (rb2605); MA605
    // has no fourth digit, so it gives two.
    void deliveryCodeAliases_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QStringList>("aliases");
        QTest::newRow("four digits") << "nf_RB2605" << QStringList{"rb05", "rb605", "rb2605"};
        QTest::newRow("three digits") << "nf_MA605" << QStringList{"ma05", "ma605"};
        QTest::newRow("main contract") << "nf_RB0" << QStringList{};
        QTest::newRow("two digits") << "nf_RB05" << QStringList{};
        QTest::newRow("five digits") << "nf_RB26050" << QStringList{};
        QTest::newRow("overseas") << "hf_RSS3" << QStringList{};
        QTest::newRow("stock") << "sh600519" << QStringList{};
    }

    void deliveryCodeAliases()
    {
        QFETCH(QString, symbol);
        QFETCH(QStringList, aliases);
        QCOMPARE(CatalogSearch::deliveryCodeAliases(row(symbol, "名称", "", "")), aliases);
    }

    void searchKey_data()
    {
        QTest::addColumn<CatalogEntry>("entry");
        QTest::addColumn<QString>("key");
        // The key holds the lower-case symbol, the code after "_", the name, its pinyin and its
        // initials. For a contract the aliases follow, then the name without its digits, its
        // pinyin and its initials, each joined to the endings 05, 605 and 2605. The last blank
        // precedes an absent English name.
        QTest::newRow("contract") << rebar
                                  << "nf_rb2605 rb2605 螺纹钢2605 luowengang2605 lwg rb05 rb605 rb2605 螺纹钢05 螺纹钢605 "
                                     "螺纹钢2605 luowengang05 luowengang605 luowengang2605 lwg05 lwg605 lwg2605 ";
        // The name enters the key untrimmed, hence two blanks after it. The inner blank makes 605
        // a word of its own, so the initials are jc6, but the forms built from the aliases drop
        // the blank: jc05, jc605.
        QTest::newRow("three-digit contract, blank before the digits")
            << row("nf_MA605", "甲醇 605 ", "郑商所", "月份合约")
            << "nf_ma605 ma605 甲醇 605  jiachun605 jc6 ma05 ma605 甲醇05 甲醇605 jiachun05 jiachun605 jc05 jc605 ";
        // Taking the digits off leaves no name to combine, so just the code aliases follow the
        // initials.
        QTest::newRow("contract named by digits only")
            << row("nf_RB2605", "2605", "上期所", "月份合约") << "nf_rb2605 rb2605 2605 2605 2 rb05 rb605 rb2605 ";
        // Two blanks end this key because both the alias part and the English name are empty; the
        // separators stay.
        QTest::newRow("main contract") << rebarMain << "nf_rb0 rb0 螺纹钢主力 luowengangzhuli lwgzl  ";
        QTest::newRow("overseas product")
            << crude
            << "hf_cl cl 纽约原油 niuyueyuanyou nyyy 美原油 meiyuanyou myy 美国原油 meiguoyuanyou mgyy wti wti w "
               "nymex原油 nymexyuanyou nyy ";
        QTest::newRow("ASCII name is its own Latin form")
            << row("gb_aapl", "Apple Inc", "美股", "股票", QStringLiteral("Apple Inc."))
            << "gb_aapl aapl apple inc appleinc ai  apple inc.";
        QTest::newRow("stock") << pingAnBank << "sz000001 sz000001 平安银行 pinganyinhang payh  ";
    }

    void searchKey()
    {
        QFETCH(CatalogEntry, entry);
        QFETCH(QString, key);
        QCOMPARE(CatalogSearch::searchKey(entry), key);
    }

    // Several of these names hold characters with more than one reading, which the word has to
    // decide: 长 gives c in 长城 but j in 长江, and 重 gives c in 重庆.
    void initialsInKeys_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("平安银行") << "平安银行" << "payh";
        QTest::newRow("长江电力") << "长江电力" << "cjdl";
        QTest::newRow("长城汽车") << "长城汽车" << "ccqc";
        QTest::newRow("重庆啤酒") << "重庆啤酒" << "cqpj";
        QTest::newRow("厦门钨业") << "厦门钨业" << "xmwy";
        QTest::newRow("螺纹钢") << "螺纹钢" << "lwg";
        QTest::newRow("沪金主力") << "沪金主力" << "hjzl";
    }

    void initialsInKeys()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        // Word 4 is the initials, after symbol, code, name and pinyin. This counting holds while
        // the name has no blank, since one would shift the later words.
        const QStringList words = CatalogSearch::searchKey(row("sh600000", name, "", "")).split(u' ');
        QCOMPARE(words.value(4), initials);
    }

    void normalized_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normal");
        QTest::newRow("full width, blanks around") << "　ＲＢ０５　" << "rb05";
        QTest::newRow("upper case") << " RB05\n" << "rb05";
        // The wide blank inside the text becomes a plain one, which can then separate two tokens.
        QTest::newRow("inner blanks kept") << "lwg　05" << "lwg 05";
        QTest::newRow("blank") << "\t　 " << "";
        QTest::newRow("Chinese unchanged") << "螺纹钢" << "螺纹钢";
    }

    void normalized()
    {
        QFETCH(QString, text);
        QFETCH(QString, normal);
        QCOMPARE(CatalogSearch::normalized(text), normal);
    }

    // Lower ranks are better: 0 is the whole symbol or code, 1 a prefix of either, 2 a month
    // alias, 3 a part inside the symbol, 4 no hit in the symbol. "rb05" is not a part of nf_rb2605
    // and so gets 2, while "rb2605" is an alias too but takes the better 0.
    void ranks_data()
    {
        QTest::addColumn<CatalogEntry>("entry");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("rank");
        QTest::newRow("month code") << rebar << "rb05" << 2;
        QTest::newRow("display code") << rebar << "rb2605" << 0;
        QTest::newRow("code prefix") << rebar << "rb" << 1;
        // A bare "nf" begins the symbol yet ranks 4; the underscore is what makes it count as a
        // prefix.
        QTest::newRow("futures symbol without _") << rebar << "nf" << 4;
        QTest::newRow("futures symbol with _") << rebar << "nf_" << 1;
        QTest::newRow("whole futures symbol") << rebar << "nf_rb2605" << 0;
        QTest::newRow("inside the code") << rebar << "2605" << 3;
        QTest::newRow("bare A-share code") << moutai << "600519" << 0;
        QTest::newRow("A-share code prefix") << moutai << "6005" << 1;
        QTest::newRow("inside the symbol") << moutai << "h600" << 3;
        QTest::newRow("by name only") << moutai << "gzmt" << 4;
        QTest::newRow("Hong Kong code") << tencent << "hk00700" << 0;
        QTest::newRow("overseas code") << crude << "cl" << 0;
    }

    void ranks()
    {
        QFETCH(CatalogEntry, entry);
        QFETCH(QString, query);
        QFETCH(int, rank);
        QCOMPARE(CatalogSearch::rank(entry, query), rank);
    }

    void order_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("symbols");
        QTest::newRow("month code") << "rb05" << QStringList{"nf_RB2605"};
        QTest::newRow("full width month code") << "ＲＢ０５" << QStringList{"nf_RB2605"};
        QTest::newRow("by rank, then symbol") << "rb" << QStringList{"nf_RB0", "nf_RB2601", "nf_RB2605"};
        QTest::newRow("every domestic future") << "nf" << QStringList{"nf_MA605", "nf_RB0", "nf_RB2601", "nf_RB2605"};
        QTest::newRow("every domestic future, with _")
            << "nf_" << QStringList{"nf_MA605", "nf_RB0", "nf_RB2601", "nf_RB2605"};
        // The stock's exact code still comes after the contract's prefix; 贵州茅台 by its pinyin.
        QTest::newRow("domestic futures before any rank")
            << "ma" << QStringList{"nf_MA605", "gb_ma", "sh600519"};
        // Both rank 0 by the bare code; 000001 spells sz000001.
        QTest::newRow("the symbol the query spells") << "000001" << QStringList{"sz000001", "sh000001"};
        // Each token is looked for on its own, anywhere in the key. All three rebar rows have lwg,
        // but 05 is missing from the keys of nf_RB2601 and nf_RB0.
        QTest::newRow("two tokens") << "lwg 05" << QStringList{"nf_RB2605"};
        QTest::newRow("pinyin") << "pinganyinhang" << QStringList{"sz000001"};
        QTest::newRow("English name") << "mastercard" << QStringList{"gb_ma"};
        QTest::newRow("overseas alias") << "wti" << QStringList{"hf_CL"};
        QTest::newRow("nothing") << "xyz" << QStringList{};
    }

    void order()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, symbols);
        QCOMPARE(search(query), symbols);
    }

    void futuresBeforeStocksOfTheSameRank()
    {
        const QList<CatalogEntry> rows{moutai, row("sh600001", "某股", "沪市 A 股", "股票"),
                                       row("hf_SI", "纽约白银", "海外期货", "海外期货")};
        // All rank 1 for "s"; the overseas future leads, the rest by symbol.
        QCOMPARE(symbols(CatalogSearch::results(rows, {}, u"s", "全部市场", "全部类型", false, {})),
                 (QStringList{"hf_SI", "sh600001", "sh600519"}));
    }

    void storedKeysAreUsed()
    {
        // The stored key replaces the computed one, so moutai answers to "special" and no longer
        // to its initials. 平安银行 has no stored key and is still found by payh.
        const QHash<QString, QString> keys{{"sh600519", "special"}};
        QCOMPARE(search("special", keys), QStringList{"sh600519"});
        QCOMPARE(search("gzmt", keys), QStringList{});
        QCOMPARE(search("payh", keys), QStringList{"sz000001"});
    }

    // Without a query the filters apply together and the rows keep the catalog's order, which is
    // why rt_hk00700 precedes gb_ma. Blanks, wide ones included, count as no query.
    void filters_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("market");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("onlyFavorites");
        QTest::addColumn<QStringList>("favorites");
        QTest::addColumn<QStringList>("symbols");
        QTest::newRow("everything") << "" << "全部市场" << "全部类型" << false << QStringList{} << symbols(catalog);
        // No row carries 海外股票 as its market: the filter takes in both 港股 and 美股.
        QTest::newRow("foreign stocks") << " " << "海外股票" << "全部类型" << false << QStringList{}
                                        << QStringList{"rt_hk00700", "gb_ma"};
        QTest::newRow("market label") << "　" << "上期所" << "全部类型" << false << QStringList{}
                                      << QStringList{"nf_RB2605", "nf_RB0", "nf_RB2601"};
        QTest::newRow("kind") << "" << "上期所" << "主力连续" << false << QStringList{} << QStringList{"nf_RB0"};
        QTest::newRow("favourites") << "" << "全部市场" << "全部类型" << true << QStringList{"sh600519", "nf_RB0"}
                                    << QStringList{"sh600519", "nf_RB0"};
        QTest::newRow("no favourites") << "" << "全部市场" << "全部类型" << true << QStringList{} << QStringList{};
        QTest::newRow("unknown market") << "" << "火星" << "全部类型" << false << QStringList{} << QStringList{};
        // Market, kind and the empty favourites would each exclude moutai, yet the query finds it.
        QTest::newRow("a query ignores the filters")
            << "茅台" << "港股" << "指数" << true << QStringList{} << QStringList{"sh600519"};
    }

    void filters()
    {
        QFETCH(QString, query);
        QFETCH(QString, market);
        QFETCH(QString, kind);
        QFETCH(bool, onlyFavorites);
        QFETCH(QStringList, favorites);
        QFETCH(QStringList, symbols);
        const QSet<QString> favoriteSet(favorites.cbegin(), favorites.cend());
        // The leading :: reaches the helper function, which the local list of the same name hides.
        QCOMPARE(::symbols(CatalogSearch::results(catalog, {}, query, market, kind, onlyFavorites, favoriteSet)),
                 symbols);
    }

    void matches_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("match");
        QTest::newRow("blank") << "sh600519" << "贵州茅台" << "　 " << true;
        QTest::newRow("name") << "sh600519" << "贵州茅台" << "茅台" << true;
        QTest::newRow("symbol, any case") << "nf_RB2605" << "螺纹钢2605" << "NF_rb" << true;
        QTest::newRow("initials") << "sh600519" << "贵州茅台" << "gzmt" << true;
        QTest::newRow("month code") << "nf_RB2605" << "螺纹钢2605" << "ＲＢ０５" << true;
        QTest::newRow("every token") << "sh600519" << "贵州茅台" << "gzmt 600" << true;
        // One token that fails is enough to reject: gzmt is in the key, 601 is not.
        QTest::newRow("one token missing") << "sh600519" << "贵州茅台" << "gzmt 601" << false;
        QTest::newRow("nothing") << "sh600519" << "贵州茅台" << "xyz" << false;
    }

    void matches()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, name);
        QFETCH(QString, query);
        QFETCH(bool, match);
        QCOMPARE(CatalogSearch::matches(Instrument{symbol, name}, query), match);
    }

    // The laid-out keys answer exactly as the keys looked up row by row: across row
    // boundaries, with characters beyond the basic plane and with rows still unkeyed.
    void theKeyIndexAnswersAsTheKeys_data()
    {
        QTest::addColumn<QString>("query");
        // "tencenthf" and "incorporatedsz" join the end of one row's key to the start of the next
        // row's, so an index that ran over the boundary would report a false hit. 𠀀 takes two
        // UTF-16 units.
        for (const char *query : {"gzmt", "sh6005", "螺纹钢 26", "rb05 2605", "茅台 gz", "sh 6", "𠀀", "钢𠀀",
                                  "nf_rb", "tencenthf", "incorporatedsz", "zzzz", "tencent", "a"})
            QTest::newRow(query) << QString::fromUtf8(query);
    }

    void theKeyIndexAnswersAsTheKeys()
    {
        QFETCH(QString, query);
        QList<CatalogEntry> rows = catalog;
        rows.append(row("sh600002", QStringLiteral("钢𠀀"), "沪市 A 股", "股票"));
        QHash<QString, QString> keys;
        // Leaving moutai out makes row 0 the one unkeyed row. Queries such as "gzmt" match that
        // row alone, so the index must not lose rows it has no key for.
        for (const CatalogEntry &entry : rows)
            if (entry.instrument.symbol != moutai.instrument.symbol)
                keys.insert(entry.instrument.symbol, CatalogSearch::searchKey(entry));
        const CatalogSearch::SearchKeyIndex index(rows, keys);
        QCOMPARE(index.unkeyed(), std::vector<qsizetype>{0});
        QCOMPARE(symbols(CatalogSearch::results(rows, keys, query, "全部市场", "全部类型", false, {}, &index)),
                 symbols(CatalogSearch::results(rows, keys, query, "全部市场", "全部类型", false, {})));
    }
};

QTEST_GUILESS_MAIN(TestCatalogSearch)
#include "tst_catalogsearch.moc"
