/*
 * Derives an instrument's market traits from its symbol and turns typed text into such a symbol.
 * Nearly every trait goes through kindOf(), which sorts a symbol into one Kind, so a new market
 * needs a branch there and a case in the switches that depend on it. In the other direction,
 * normalized() tries the formats one after another and returns the first that fits. The two must
 * agree on prefixes and letter case, because kindOf() compares case-sensitively. Nothing is cached
 * in the instrument; each call classifies the symbol again.
 */
#include "market/instruments/Instrument.h"

#include "market/instruments/HKStockSymbol.h"
#include "market/instruments/USIndices.h"
#include "market/instruments/USStocks.h"
#include "market/instruments/YahooIndexSymbol.h"
#include "platform/JsonFields.h"

#include <QRegularExpression>
#include <algorithm>
#include <initializer_list>

namespace {

enum class Kind { overseasFutures, usIndex, usStock, hkStock, shareIndex, etf, domesticFutures, other };

// A plain comparison of a few characters: every search over the catalog asks each row's kind,
// and the library's general one (length scan, case switch, call) cost most of that.
bool startsWith(const QString &symbol, QStringView prefix)
{
    // The size test must come first: std::equal walks the whole prefix and would read past the end
    // of a shorter symbol.
    return symbol.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), symbol.cbegin());
}

bool startsWithAny(const QString &symbol, std::initializer_list<QStringView> prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(), [&](QStringView p) { return startsWith(symbol, p); });
}

// Upper case; ASCII text, as every symbol is, without the library's Unicode tables, which cost
// most of a display code made for each catalog row a search meets.
QString upper(QString text)
{
    // Any non-ASCII character sends the whole text to the library, since the loop below changes
    // only a to z.
    if (!std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toUpper();
    for (QChar &c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return text;
}

bool isUSIndexSymbol(const QString &symbol)
{
    const auto &products = USIndices::products();
    return std::any_of(products.cbegin(), products.cend(),
                       [&](const USIndices::Product &p) { return p.symbol == symbol; });
}

// The first matching test wins, so the order is part of the rule. Matching is case-sensitive and
// expects the forms that normalized() returns.
Kind kindOf(const QString &symbol)
{
    if (startsWith(symbol, u"hf_"))
        return Kind::overseasFutures;
    // Must precede the "gb_" test: an index such as gb_ndx shares that prefix with US stocks and
    // would otherwise be classed as a stock.
    if (isUSIndexSymbol(symbol))
        return Kind::usIndex;
    if (startsWith(symbol, u"gb_"))
        return Kind::usStock;
    if (startsWithAny(symbol, {u"rt_hk", u"hk"}))
        return Kind::hkStock;
    if (startsWithAny(symbol, {u"sh000", u"sz399", u"bj899"}))
        return Kind::shareIndex;
    // Only these code ranges count as ETFs; sh600519 matches none of them and ends up as other,
    // like the remaining A-shares.
    if (startsWithAny(symbol, {u"sh51", u"sh52", u"sh53", u"sh55", u"sh56", u"sh58", u"sz15"}))
        return Kind::etf;
    if (startsWith(symbol, u"nf_"))
        return Kind::domesticFutures;
    return Kind::other;
}

} // namespace

QString Instrument::category() const
{
    // One per thread: a QRegularExpression is reentrant, not thread-safe, and worker threads check catalog rows.
    static thread_local const QRegularExpression mainContract(QRegularExpression::anchoredPattern(QStringLiteral("[A-Z]+0")));
    // Every Kind is listed and there is no default, so a compiler can warn when a new enumerator
    // is left out.
    switch (kindOf(symbol)) {
    case Kind::overseasFutures: return QStringLiteral("海外期货");
    case Kind::usIndex: return QStringLiteral("海外指数");
    case Kind::usStock: return QStringLiteral("美股");
    case Kind::hkStock: return QStringLiteral("港股");
    case Kind::shareIndex: return QStringLiteral("指数");
    case Kind::etf: return QStringLiteral("ETF");
    case Kind::other: return QStringLiteral("证券行情");
    case Kind::domesticFutures:
        // A main contract is letters followed by a single 0: AU0 matches, while AU2506 does not
        // and is labelled a delivery contract.
        return mainContract.match(code()).hasMatch() ? QStringLiteral("主力连续") : QStringLiteral("期货合约");
    }
    return QStringLiteral("证券行情");
}

QString Instrument::code() const
{
    switch (kindOf(symbol)) {
    case Kind::overseasFutures:
    // Both futures prefixes, "hf_" and "nf_", are three characters long; the rest is already upper
    // case in normalized symbols.
    case Kind::domesticFutures: return symbol.sliced(3);
    case Kind::usIndex:
    // The stored form writes a share class with $ where the user sees a dot: gb_brk$b becomes
    // BRK.B. The replacement works on the sliced copy, not on the symbol.
    case Kind::usStock: return upper(symbol.sliced(3).replace(u'$', u'.'));
    case Kind::hkStock: return QStringLiteral("HK") + hkCode();
    case Kind::shareIndex:
    case Kind::etf:
    case Kind::other: return upper(symbol);
    }
    return upper(symbol);
}

int Instrument::priceDecimals() const
{
    const Kind kind = kindOf(symbol);
    // Hong Kong stocks and ETFs show three decimals, everything else two.
    return kind == Kind::hkStock || kind == Kind::etf ? 3 : 2;
}

bool Instrument::isIndex() const
{
    const Kind kind = kindOf(symbol);
    return kind == Kind::usIndex || kind == Kind::shareIndex;
}

bool Instrument::isETF() const { return kindOf(symbol) == Kind::etf; }

bool Instrument::future() const
{
    const Kind kind = kindOf(symbol);
    return kind == Kind::overseasFutures || kind == Kind::domesticFutures;
}

bool Instrument::usesStockAdjustment() const
{
    const Kind kind = kindOf(symbol);
    // The kind other is included because ordinary A-shares such as sh600519 fall into it; indices,
    // ETFs and futures are left out.
    return kind == Kind::usStock || kind == Kind::hkStock || kind == Kind::other;
}

std::optional<QString> Instrument::stockMarketTag() const
{
    switch (kindOf(symbol)) {
    case Kind::usStock: return QStringLiteral("美股");
    case Kind::hkStock: return QStringLiteral("港股");
    default: return std::nullopt;
    }
}

bool Instrument::overseas() const { return kindOf(symbol) == Kind::overseasFutures; }
// Looks at the prefix alone, so unlike usStock() it also accepts indices whose symbol starts with
// "gb_".
bool Instrument::usMarket() const { return symbol.startsWith(u"gb_"); }
bool Instrument::usIndex() const { return kindOf(symbol) == Kind::usIndex; }
bool Instrument::usStock() const { return kindOf(symbol) == Kind::usStock; }
bool Instrument::hkStock() const { return kindOf(symbol) == Kind::hkStock; }
bool Instrument::foreignStock() const { return usStock() || hkStock(); }
bool Instrument::supplementalIndex() const { return symbol == YahooIndex::symbol(); }
// A symbol shorter than five characters comes back whole, since right() does not fail on short
// text.
QString Instrument::hkCode() const { return symbol.right(5); }

QString Instrument::quoteSource() const
{
    return supplementalIndex() ? QStringLiteral("Yahoo Finance") : QStringLiteral("Orvel财经");
}

const QList<Instrument> &Instrument::defaults()
{
    // Symbols are written in the form normalized() returns, so a typed "au0" yields the same
    // nf_AU0 as the entry here.
    static const QList<Instrument> list{
        {QStringLiteral("sh000001"), QStringLiteral("上证指数")},
        {QStringLiteral("sz399001"), QStringLiteral("深证成指")},
        {QStringLiteral("sz399006"), QStringLiteral("创业板指")},
        {QStringLiteral("sh600519"), QStringLiteral("贵州茅台")},
        {QStringLiteral("sz300750"), QStringLiteral("宁德时代")},
        {QStringLiteral("sh601318"), QStringLiteral("中国平安")},
        {QStringLiteral("nf_AU0"), QStringLiteral("沪金主力")},
        {QStringLiteral("nf_AG0"), QStringLiteral("沪银主力")},
        {QStringLiteral("nf_RB0"), QStringLiteral("螺纹钢主力")},
        {QStringLiteral("nf_CU0"), QStringLiteral("沪铜主力")},
        {QStringLiteral("nf_M0"), QStringLiteral("豆粕主力")},
        {QStringLiteral("nf_SC0"), QStringLiteral("原油主力")},
    };
    return list;
}

namespace {

QString withoutPrefix(const QString &text, QStringView prefix)
{
    return text.startsWith(prefix) ? text.sliced(prefix.size()) : text;
}

// The prefix of a bare six-digit A-share code, by its leading digits.
QString shareMarket(const QString &code)
{
    // Must come before the test of the first digit, which would send 920 codes to "sh" because
    // they start with 9.
    if (code.startsWith(u"920"))
        return QStringLiteral("bj");
    // front() needs a non-empty string; the caller passes only text that matched six digits. For
    // example, 600519 gives "sh", 830799 gives "bj" and 300750 gives "sz".
    const QChar first = code.front();
    if (first == u'6' || first == u'5' || first == u'9')
        return QStringLiteral("sh");
    if (first == u'4' || first == u'8')
        return QStringLiteral("bj");
    return QStringLiteral("sz");
}

} // namespace

std::optional<QString> Instrument::normalized(QStringView input)
{
    // One per thread: a QRegularExpression is reentrant, not thread-safe, and worker threads check catalog rows.
    static thread_local const QRegularExpression share(QRegularExpression::anchoredPattern(QStringLiteral("(sh|sz|bj)[0-9]{6}")));
    static thread_local const QRegularExpression bareShare(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{6}")));
    static thread_local const QRegularExpression overseasFutures(
        QRegularExpression::anchoredPattern(QStringLiteral("hf_[a-z0-9]{1,12}")));
    static thread_local const QRegularExpression domesticFutures(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z]{1,3}([0-9]{3,4}|0)")));

    // Lower-casing here lets the patterns below list only small letters; the futures branches
    // restore upper case for the part after the prefix.
    const QString s = input.trimmed().toString().toLower();
    if (s.isEmpty())
        return std::nullopt;

    // Hong Kong goes first because its short forms overlap with later patterns: "hk2506" also
    // looks like a futures contract, but becomes rt_hk02506 here.
    if (auto hk = HKStocks::symbol(s))
        return hk;

    const QString unprefixed = withoutPrefix(s, u"gb_");
    // A view into unprefixed, which must stay alive and unchanged while word is in use. Trimming
    // moves only the view, so the US stock attempt at the end still sees the punctuation.
    QStringView word(unprefixed);
    while (!word.isEmpty() && (word.front() == u'.' || word.front() == u'$' || word.front() == u'^'))
        word = word.sliced(1);
    while (!word.isEmpty() && (word.back() == u'.' || word.back() == u'$' || word.back() == u'^'))
        word.chop(1);
    // Accepts index spellings such as "^NDX", ".IXIC" or "gb_$ndx"; the stock rule at the end
    // would reject them for not starting with a letter.
    if (word == u"ixic" || word == u"ndx" || word == u"nxtq")
        return QStringLiteral("gb_") + word.toString();

    if (share.match(s).hasMatch())
        return s;
    // A bare code is always given the market of its leading digits, so 000001 becomes sz000001;
    // the index sh000001 needs its prefix typed.
    if (bareShare.match(s).hasMatch())
        return shareMarket(s) + s;
    // The prefix stays lower case and the product code becomes upper case: "HF_cl" gives hf_CL.
    if (overseasFutures.match(s).hasMatch())
        return QStringLiteral("hf_") + s.sliced(3).toUpper();

    // Only "nf_" is removed, so "c0" becomes the futures symbol nf_C0, while "gb_c0" fails this
    // pattern and goes on to the US stock rule.
    const QString contract = withoutPrefix(s, u"nf_");
    if (domesticFutures.match(contract).hasMatch())
        return QStringLiteral("nf_") + contract.toUpper();

    // The last resort, because a ticker is the loosest format; tried earlier, it would claim
    // inputs such as "au0" or "sh600519". "brk.b" becomes gb_brk$b.
    return USStocks::symbol(unprefixed);
}

QJsonObject Instrument::toJson() const
{
    return QJsonObject{{QStringLiteral("symbol"), symbol}, {QStringLiteral("name"), name}};
}

Instrument Instrument::fromJson(const QJsonObject &object)
{
    return Instrument{JsonFields::requireString(object, QStringLiteral("symbol")),
                      JsonFields::requireString(object, QStringLiteral("name"))};
}
