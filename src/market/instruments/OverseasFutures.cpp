/*
 * Supplies the fixed list of overseas futures, the catalog rows made from it, and the search words
 * for a symbol. The product table is the single source: overseasEntries() adds the "hf_" prefix to
 * each code, and the alias lookup strips it again to find the product. Symbols not found there are
 * looked up among the US indices, whose aliases are expanded in the same way.
 */
#include "market/instruments/OverseasFutures.h"

#include "market/instruments/USIndices.h"
#include "platform/LatinForm.h"

#include <algorithm>

namespace CatalogService {

const QList<OverseasProduct> &overseasProducts()
{
    // Each row is code, display name and aliases. A space separates aliases, so one alias cannot
    // contain a space. Codes are upper case and without a prefix.
    static const QList<OverseasProduct> table{
        {QStringLiteral("S"), QStringLiteral("美国大豆"), QStringLiteral("美豆 美黄豆 CBOT黄豆 CBOT大豆")},
        {QStringLiteral("SM"), QStringLiteral("美国豆粕"), QStringLiteral("美豆粕 美黄豆粉 CBOT豆粕")},
        {QStringLiteral("BO"), QStringLiteral("美国豆油"), QStringLiteral("美豆油 美黄豆油 CBOT豆油")},
        {QStringLiteral("C"), QStringLiteral("美国玉米"), QStringLiteral("美玉米 CBOT玉米")},
        {QStringLiteral("W"), QStringLiteral("美国小麦"), QStringLiteral("美小麦 CBOT小麦")},
        {QStringLiteral("CT"), QStringLiteral("美国棉花"), QStringLiteral("美棉 纽约棉花 ICE棉花")},
        {QStringLiteral("RS"), QStringLiteral("美国原糖"), QStringLiteral("美糖 纽约原糖 ICE原糖")},
        {QStringLiteral("LHC"), QStringLiteral("美国瘦肉猪"), QStringLiteral("美瘦猪肉 美猪 CME瘦肉猪")},
        {QStringLiteral("FCPO"), QStringLiteral("马来西亚棕榈油"), QStringLiteral("马棕油 马棕")},
        {QStringLiteral("RSS3"), QStringLiteral("日本橡胶"), QStringLiteral("日橡胶 日胶")},
        {QStringLiteral("FEF"), QStringLiteral("新加坡铁矿石"), QStringLiteral("新加坡铁矿 SGX铁矿石")},
        {QStringLiteral("NID"), QStringLiteral("伦敦镍"), QStringLiteral("伦镍 LME镍")},
        {QStringLiteral("PBD"), QStringLiteral("伦敦铅"), QStringLiteral("伦铅 LME铅")},
        {QStringLiteral("SND"), QStringLiteral("伦敦锡"), QStringLiteral("伦锡 LME锡")},
        {QStringLiteral("ZSD"), QStringLiteral("伦敦锌"), QStringLiteral("伦锌 LME锌")},
        {QStringLiteral("AHD"), QStringLiteral("伦敦铝"), QStringLiteral("伦铝 LME铝")},
        {QStringLiteral("CAD"), QStringLiteral("伦敦铜"), QStringLiteral("伦铜 LME铜")},
        {QStringLiteral("HG"), QStringLiteral("美国铜"), QStringLiteral("美铜 COMEX铜")},
        {QStringLiteral("NG"), QStringLiteral("美国天然气"), QStringLiteral("美天然气 NYMEX天然气")},
        {QStringLiteral("CL"), QStringLiteral("纽约原油"), QStringLiteral("美原油 美国原油 WTI NYMEX原油")},
        {QStringLiteral("OIL"), QStringLiteral("布伦特原油"), QStringLiteral("布油 英国原油 BRENT")},
        {QStringLiteral("GC"), QStringLiteral("纽约黄金"), QStringLiteral("美黄金 美金 COMEX黄金")},
        {QStringLiteral("SI"), QStringLiteral("纽约白银"), QStringLiteral("美白银 美银 COMEX白银")},
        {QStringLiteral("XPT"), QStringLiteral("纽约铂金"), QStringLiteral("美铂金")},
        {QStringLiteral("XPD"), QStringLiteral("纽约钯金"), QStringLiteral("美钯金")},
        {QStringLiteral("EUA"), QStringLiteral("欧洲碳排放"), QStringLiteral("欧洲碳配额")},
        {QStringLiteral("BTC"), QStringLiteral("比特币期货"), QStringLiteral("CME比特币")},
        {QStringLiteral("ES"), QStringLiteral("标普500指数期货"), QStringLiteral("标普期货 标普500")},
        {QStringLiteral("NQ"), QStringLiteral("纳斯达克期货"), QStringLiteral("纳指期货 纳斯达克指数期货")},
    };
    return table;
}

const QList<CatalogEntry> &overseasEntries()
{
    // Built once, on first use, in table order; later calls return the same list.
    static const QList<CatalogEntry> rows = [] {
        QList<CatalogEntry> list;
        for (const OverseasProduct &product : overseasProducts())
            list.append(CatalogEntry{Instrument{QStringLiteral("hf_") + product.code, product.name},
                                     QStringLiteral("海外期货"), QStringLiteral("海外期货"), std::nullopt});
        return list;
    }();
    return rows;
}

namespace {

QString aliasWords(QStringView symbol)
{
    const auto &products = overseasProducts();
    const auto product = std::find_if(products.cbegin(), products.cend(), [&](const OverseasProduct &p) {
        // The prefix test guards sliced(3), which requires at least three characters. The rest is
        // compared whole and case-sensitively, so hf_C finds corn and not CL or CT.
        return symbol.startsWith(u"hf_") && symbol.sliced(3) == p.code;
    });
    if (product != products.cend())
        return product->aliases;
    const auto &indices = USIndices::products();
    const auto index = std::find_if(indices.cbegin(), indices.cend(),
                                    [&](const USIndices::Product &p) { return p.symbol == symbol; });
    // Index symbols are compared in full, prefix included. An unknown symbol gives an empty
    // string, which the caller turns into an empty list.
    return index != indices.cend() ? index->aliases : QString();
}

} // namespace

QStringList overseasAliases(QStringView symbol)
{
    QStringList items;
    // Skipping empty parts matters for a symbol without aliases: a plain split of an empty string
    // would give one empty word, and so blank search items.
    const QStringList words = aliasWords(symbol).split(u' ', Qt::SkipEmptyParts);
    for (const QString &word : words) {
        const QString latin = LatinForm::of(word);
        // Each alias adds three items: the word itself, its Latin form without spaces, and the
        // initials. The four aliases of hf_CL therefore give twelve. simplified() first turns all
        // whitespace into single spaces, so removing spaces leaves none behind, while the initials
        // are taken from the Latin form before that.
        items << word << latin.simplified().remove(u' ') << LatinForm::initials(latin);
    }
    return items;
}

} // namespace CatalogService
