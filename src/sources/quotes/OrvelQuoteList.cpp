#include "sources/quotes/OrvelQuoteList.h"

#include "market/instruments/USIndices.h"
#include "market/instruments/USStocks.h"
#include "market/quotes/MarketError.h"
#include "platform/StrictNumber.h"
#include "platform/TaskGroup.h"
#include "sources/gate/OrvelHosts.h"
#include "sources/gate/OrvelRequest.h"
#include "sources/quotes/QuotelessAnswer.h"
#include "sources/yahoo/YahooIndex.h"

#include <QRegularExpression>
#include <QStringBuilder>
#include <QVarLengthArray>

#include <algorithm>
#include <limits>

namespace Orvel {

namespace {

// The fields of one line, as views into the answer; lines have at most about fifty.
using Fields = QVarLengthArray<QStringView, 64>;

// The pieces between separators; at most `most`, the last one still ending at its own
// separator: a reader that needs only the first fields of a long line stops scanning there.
Fields splitFields(QStringView value, QChar separator = u',',
                   qsizetype most = std::numeric_limits<qsizetype>::max())
{
    Fields fields;
    const QChar *start = value.begin();
    while (true) {
        const QChar *end = std::find(start, value.end(), separator);
        fields.append(QStringView(start, end));
        if (end == value.end() || fields.size() == most)
            return fields;
        start = end + 1;
    }
}

// Field k of a line without cutting out the fields before it; none when the line is shorter.
std::optional<QStringView> fieldAt(QStringView line, qsizetype k)
{
    const QChar *start = line.begin();
    for (qsizetype i = 0; i < k; ++i) {
        start = std::find(start, line.end(), QChar(u','));
        if (start == line.end())
            return std::nullopt;
        ++start;
    }
    return QStringView(start, std::find(start, line.end(), QChar(u',')));
}

// startsWith written out: every statement's market hangs on a few prefix tests, and the
// library call costs more than the comparison.
bool hasPrefix(QStringView text, QStringView prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin());
}

bool hasInfoLine(QStringView symbol)
{
    static const QStringView noInfo[] = {u"hf_", u"gb_", u"rt_hk", u"hk", u"sh000", u"sz399", u"bj899"};
    return std::none_of(std::begin(noInfo), std::end(noInfo), [&](QStringView p) { return symbol.startsWith(p); });
}

bool isInfoSymbol(QStringView symbol)
{
    return symbol.size() >= 2 && symbol[symbol.size() - 2] == u'_' && symbol.back() == u'i';
}

// The market rule a symbol chooses; domestic futures and A-shares are the domestic rules.
enum class Market { us, overseasFutures, hongKong, domesticFutures, aShare };

Market marketOf(QStringView symbol)
{
    if (hasPrefix(symbol, u"gb_"))
        return Market::us;
    if (hasPrefix(symbol, u"hf_"))
        return Market::overseasFutures;
    if (hasPrefix(symbol, u"rt_hk") || hasPrefix(symbol, u"hk"))
        return Market::hongKong;
    if (hasPrefix(symbol, u"nf_"))
        return Market::domesticFutures;
    return Market::aShare;
}

// The number rule: field k as a finite decimal; 0 when it does not read or the line is shorter.
double num(const Fields &fields, qsizetype k)
{
    return k < fields.size() ? StrictNumber::parse(fields[k], 0) : 0;
}

// "<date> <time>"; the builder sizes the text once, and every quote builds a stamp.
QString stampOf(QStringView date, QStringView time)
{
    return date % u' ' % time;
}

// The date with "/" written as "-", a blank and the time, which gets ":00" when it has no seconds.
QString hongKongStamp(QStringView date, QStringView time)
{
    QString stamp = date % u' ' % time % (time.size() == 5 ? QStringView(u":00") : QStringView());
    std::replace(stamp.begin(), stamp.begin() + date.size(), QChar(u'/'), QChar(u'-'));
    return stamp;
}

// The date, a blank and the time, which gets its colons when written as six digits hhmmss.
QString shortFuturesStamp(QStringView date, QStringView time)
{
    if (time.size() != 6)
        return stampOf(date, time);
    return date % u' ' % time.first(2) % u':' % time.sliced(2, 2) % u':' % time.sliced(4);
}

bool isDigits(QStringView s, qsizetype from, qsizetype count)
{
    for (qsizetype i = from; i < from + count; ++i)
        if (s[i] < u'0' || s[i] > u'9')
            return false;
    return true;
}

// "yyyy-MM-dd" by shape only: the service's own date text.
bool isDateShape(QStringView s)
{
    return s.size() == 10 && s[4] == u'-' && s[7] == u'-' && isDigits(s, 0, 4) && isDigits(s, 5, 2)
           && isDigits(s, 8, 2);
}

// "yyyy-MM-dd HH:mm:ss" by shape only.
bool isStampShape(QStringView s)
{
    return s.size() == 19 && isDateShape(s.first(10)) && s[10] == u' ' && s[13] == u':' && s[16] == u':'
           && isDigits(s, 11, 2) && isDigits(s, 14, 2) && isDigits(s, 17, 2);
}

QList<Level> oneLevel(double price, double volume)
{
    return {Level{1, price, volume}};
}

// Five levels, ids 1 to 5, from (volume, price) field pairs starting at field `first`.
QList<Level> fiveLevels(const Fields &f, qsizetype first)
{
    QList<Level> levels(5);
    Level *level = levels.data();
    for (int i = 0; i < 5; ++i)
        level[i] = Level{i + 1, num(f, first + 2 * i + 1), num(f, first + 2 * i)};
    return levels;
}

Quote baseQuote(QStringView symbol)
{
    Quote q;
    q.symbol = symbol.toString();
    return q;
}

std::optional<Quote> usLine(QStringView symbol, const Fields &f)
{
    if (f.size() < 27 || !isStampShape(f[3]))
        return std::nullopt;
    const double last = num(f, 1);
    const double previous = num(f, 26);
    if (!(last > 0) || !(previous > 0))
        return std::nullopt;
    Quote q = baseQuote(symbol);
    const auto &products = USIndices::products();
    const auto index = std::find_if(products.begin(), products.end(), [&](const auto &p) { return p.symbol == symbol; });
    if (index != products.end()) {
        q.name = index->name;
        q.stamp = f[3].toString();
    } else {
        // The regular and the extended stamp are both placed against the line's own stamp: read it once.
        const auto source = USStocks::SourceStamp::read(f[3]);
        auto stamp = source ? USStocks::regularStamp(f[25], *source) : std::nullopt;
        if (!stamp)
            return std::nullopt;
        q.name = f[0].toString();
        q.stamp = std::move(*stamp);
        q.extended = USExtendedQuote::parse(f, *source);
    }
    q.last = last;
    q.previous = previous;
    q.open = num(f, 5);
    q.high = num(f, 6);
    q.low = num(f, 7);
    q.volume = num(f, 10);
    return q;
}

std::optional<Quote> overseasFuturesLine(QStringView symbol, const Fields &f)
{
    if (f.size() < 14 || f[13].isEmpty())
        return std::nullopt;
    const auto last = StrictNumber::parse(f[0]);
    if (!last)
        return std::nullopt;
    Quote q = baseQuote(symbol);
    q.name = f[13].toString();
    q.last = *last;
    q.previous = num(f, 7);
    q.open = num(f, 8);
    q.high = num(f, 4);
    q.low = num(f, 5);
    q.volume = num(f, 9);
    q.stamp = stampOf(f[12], f[6]);
    q.bids = oneLevel(num(f, 2), num(f, 10));
    q.asks = oneLevel(num(f, 3), num(f, 11));
    return q;
}

Quote hongKongLine(QStringView symbol, const Fields &f)
{
    Quote q = baseQuote(symbol);
    q.name = f[1].toString();
    q.last = num(f, 6);
    q.previous = num(f, 3);
    q.open = num(f, 2);
    q.high = num(f, 4);
    q.low = num(f, 5);
    q.volume = num(f, 12);
    q.amount = num(f, 11);
    q.stamp = hongKongStamp(f[17], f[18]);
    q.bids = oneLevel(num(f, 9), 0);
    q.asks = oneLevel(num(f, 10), 0);
    return q;
}

std::optional<Quote> domesticFuturesLine(QStringView symbol, const Fields &f)
{
    const bool longLayout = f.size() >= 50 && StrictNumber::parse(f[0]) && isDateShape(f[36]);
    if (longLayout) {
        Quote q = baseQuote(symbol);
        q.name = f[49].toString();
        q.last = num(f, 3);
        q.previous = num(f, 14);
        q.open = num(f, 0);
        q.high = num(f, 1);
        q.low = num(f, 2);
        q.volume = num(f, 4);
        q.amount = num(f, 5);
        q.interest = num(f, 6);
        q.stamp = stampOf(f[36], f[37]);
        q.bids = oneLevel(num(f, 16), num(f, 17));
        q.asks = oneLevel(num(f, 26), num(f, 27));
        q.priceLimits = PriceLimits::validated(num(f, 9), num(f, 10), q.previous);
        return q;
    }
    if (f.size() < 18 || f[0].isEmpty())
        return std::nullopt;
    Quote q = baseQuote(symbol);
    q.name = f[0].toString();
    q.last = num(f, 8);
    q.previous = num(f, 10);
    q.open = num(f, 2);
    q.high = num(f, 3);
    q.low = num(f, 4);
    q.volume = num(f, 14);
    q.interest = num(f, 13);
    q.stamp = shortFuturesStamp(f[17], f[1]);
    q.bids = oneLevel(num(f, 6), num(f, 11));
    q.asks = oneLevel(num(f, 7), num(f, 12));
    return q;
}

std::optional<Quote> aShareLine(QStringView symbol, const Fields &f)
{
    if (f.size() < 32 || f[0].isEmpty())
        return std::nullopt;
    Quote q = baseQuote(symbol);
    q.name = f[0].toString();
    q.last = num(f, 3);
    q.previous = num(f, 2);
    q.open = num(f, 1);
    q.high = num(f, 4);
    q.low = num(f, 5);
    q.volume = num(f, 8);
    q.amount = num(f, 9);
    q.stamp = stampOf(f[30], f[31]);
    q.bids = fiveLevels(f, 10);
    q.asks = fiveLevels(f, 20);
    return q;
}

std::optional<Quote> quoteLine(QStringView symbol, Market market, const Fields &f)
{
    switch (market) {
    case Market::us:
        return usLine(symbol, f);
    case Market::overseasFutures:
        return overseasFuturesLine(symbol, f);
    case Market::hongKong:
        // A shorter Hong Kong line goes on to the domestic rules.
        return f.size() >= 19 ? hongKongLine(symbol, f) : aShareLine(symbol, f);
    case Market::domesticFutures:
        return domesticFuturesLine(symbol, f);
    case Market::aShare:
        break;
    }
    return aShareLine(symbol, f);
}

std::optional<QStringView> exchangeCode(QStringView exchange)
{
    static const std::pair<QStringView, QStringView> codes[] = {
        {u"shfe", u"113"}, {u"dce", u"114"}, {u"czce", u"115"}, {u"ine", u"142"}, {u"gfex", u"225"}};
    for (const auto &[name, code] : codes)
        if (exchange.compare(name, Qt::CaseInsensitive) == 0)
            return code;
    return std::nullopt;
}

qsizetype leadingLetters(QStringView s)
{
    qsizetype n = 0;
    while (n < s.size() && s[n].isLetter())
        ++n;
    return n;
}

// Contracts are ASCII: lower-cased in place, the Unicode tables only for anything else.
QString lowerCased(QString text)
{
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0x7f; }))
        return std::move(text).toLower();
    for (QChar &c : text)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return text;
}

// "113.au2412", "115.AP410"; none when the exchange or the current contract is unknown.
std::optional<QString> limitQuoteID(QStringView symbol, const Fields &info)
{
    const auto code = exchangeCode(info[3]);
    if (!code)
        return std::nullopt;
    const QStringView body = symbol.sliced(3);
    const qsizetype letters = leadingLetters(body);
    const QStringView product = body.first(letters);
    QStringView contract = body.sliced(letters);
    if (body.endsWith(u'0') && letters == body.size() - 1) { // a continuous main contract
        static const QRegularExpression delivery(QStringLiteral("^[0-9]{3,4}$"));
        if (info.size() < 9 || !delivery.match(info[8]).hasMatch())
            return std::nullopt;
        contract = info[8];
    }
    if (*code == u"115")
        return *code % u'.' % product.toString().toUpper() % contract.right(3);
    // The code's digits and the point stay as they are.
    return lowerCased(*code % u'.' % product % contract);
}

// The day's limits of a stock's info line, "upper|lower", when they sit around the
// previous close; none when the field does not hold such a pair.
std::optional<std::pair<double, double>> infoLimits(const Quote &quote, QStringView limits)
{
    QVarLengthArray<double, 4> numbers;
    for (QStringView piece : splitFields(limits, u'|'))
        if (const auto n = StrictNumber::parse(piece))
            numbers.append(*n);
    if (numbers.size() != 2 || std::abs((numbers[0] + numbers[1]) * 0.5 - quote.previous) > 0.011)
        return std::nullopt;
    return std::pair(numbers[0], numbers[1]);
}

// Info lines stay unsplit until their quote is found, and are split only as far as read.
void applyInfoLine(Quote &quote, QStringView symbol, QStringView value)
{
    const Market market = marketOf(symbol);
    if (market == Market::domesticFutures) {
        const Fields line = splitFields(value, u',', 9);
        // A line too short for the identifier has no limits field either.
        if (line.size() >= 4)
            quote.limitQuoteID = limitQuoteID(symbol, line);
        return;
    }
    if (market == Market::overseasFutures)
        return;
    const auto limitsField = fieldAt(value, 24);
    if (!limitsField)
        return;
    if (const auto limits = infoLimits(quote, *limitsField))
        quote.priceLimits = PriceLimits::validated(limits->first, limits->second, quote.previous);
}

void applyInfoLines(QHash<QString, Quote> &quotes, const QHash<QStringView, QStringView> &info)
{
    for (auto line = info.cbegin(); line != info.cend(); ++line) {
        // A key over the answer's own characters: the lookup copies nothing.
        const QString symbol = QString::fromRawData(line.key().constData(), line.key().size());
        const auto quote = quotes.find(symbol);
        if (quote != quotes.end())
            applyInfoLine(*quote, line.key(), line.value());
    }
}

// A statement's symbol and value as the answer grammar finds them.
struct Statement
{
    QStringView symbol;
    QStringView value;
};

// Where the symbol begins, right after the first "hq_str_"; -1 without one. The marker sits
// near the front of every statement, so a plain scan beats the set-up of a string matcher.
qsizetype symbolStart(QStringView statement)
{
    const QStringView marker = u"hq_str_";
    for (qsizetype i = 0; i + marker.size() <= statement.size(); ++i)
        if (hasPrefix(statement.sliced(i), marker))
            return i + marker.size();
    return -1;
}

std::optional<Statement> readStatement(QStringView statement)
{
    const qsizetype start = symbolStart(statement);
    if (start < 0)
        return std::nullopt;
    const QStringView rest = statement.sliced(start);
    const QStringView opening = u"=\"";
    const QChar *equals = std::search(rest.begin(), rest.end(), opening.begin(), opening.end());
    if (equals == rest.end())
        return std::nullopt;
    const QStringView afterOpening(equals + 2, rest.end());
    const qsizetype close = afterOpening.indexOf(u'"');
    if (close < 0)
        return std::nullopt;
    return Statement{QStringView(rest.begin(), equals), afterOpening.first(close)};
}

// Whether the answer holds a statement for one of the symbols, whatever its value.
bool namesAny(const QString &answer, const QStringList &symbols)
{
    for (QStringView text : QStringView(answer).tokenize(u';')) {
        const auto statement = readStatement(text);
        if (statement && symbols.contains(statement->symbol))
            return true;
    }
    return false;
}

QCoro::Task<QHash<QString, Quote>> orvelQuotes(QStringList symbols, CancelToken token)
{
    const QByteArray body = co_await request(OrvelHosts::realtime() + quoteListPath(symbols), token);
    const QString answer = text(body);
    QHash<QString, Quote> result = parseQuotes(answer);
    if (result.isEmpty()) {
        const QString message = QStringLiteral("未获得有效行情，请检查代码或稍后重试");
        // The service answers a code it does not know with an empty statement; an answer
        // naming none of the codes is no quote list at all.
        if (namesAny(answer, symbols))
            throw QuotelessAnswer(message);
        throw MarketError(message);
    }
    co_return result;
}

QCoro::Task<QHash<QString, Quote>> yahooQuote(CancelToken token)
{
    Quote quote = co_await YahooIndex::quote(token);
    co_return QHash<QString, Quote>{{YahooIndex::symbol(), std::move(quote)}};
}

} // namespace

QString quoteListPath(const QStringList &symbols)
{
    QStringList all;
    for (const QString &symbol : symbols)
        if (isAddressSafe(symbol))
            all.append(symbol);
    const qsizetype requested = all.size();
    for (qsizetype i = 0; i < requested; ++i)
        if (hasInfoLine(all[i]))
            all.append(all[i] + QStringLiteral("_i"));
    return QStringLiteral("/list=") + all.join(u',');
}

QHash<QString, Quote> parseQuotes(const QString &answer)
{
    QHash<QString, Quote> quotes;
    QHash<QStringView, QStringView> info;
    quotes.reserve(128);
    for (QStringView text : QStringView(answer).tokenize(u';')) {
        const auto statement = readStatement(text);
        if (!statement)
            continue;
        if (isInfoSymbol(statement->symbol)) {
            info.insert(statement->symbol.chopped(2), statement->value);
        } else if (auto quote = quoteLine(statement->symbol, marketOf(statement->symbol), splitFields(statement->value))) {
            QString key = quote->symbol;
            quotes.emplace(std::move(key), std::move(*quote));
        }
    }
    applyInfoLines(quotes, info);
    return quotes;
}

QCoro::Task<QHash<QString, Quote>> quotes(QStringList symbols, CancelToken token)
{
    if (!symbols.contains(YahooIndex::symbol()))
        co_return co_await orvelQuotes(std::move(symbols), std::move(token));

    symbols.removeAll(YahooIndex::symbol());
    TaskGroup<QHash<QString, Quote>> group(token);
    if (!symbols.isEmpty())
        group.spawn([symbols](CancelToken child) { return orvelQuotes(symbols, child); });
    group.spawn([](CancelToken child) { return yahooQuote(child); });

    QHash<QString, Quote> merged;
    std::exception_ptr failure;
    while (auto result = co_await group.next()) {
        if (result->value) {
            merged.insert(*result->value);
            continue;
        }
        bool cancelled = false;
        try {
            std::rethrow_exception(result->error);
        } catch (const Cancelled &) {
            cancelled = true;
        } catch (...) {
            failure = result->error;
        }
        if (cancelled) {
            group.cancelAll();
            while (co_await group.next()) {
            }
            throw Cancelled();
        }
    }
    token.throwIfCancelled();
    if (!merged.isEmpty())
        co_return merged;
    if (failure)
        std::rethrow_exception(failure);
    throw MarketError(QStringLiteral("未获得有效行情"));
}

} // namespace Orvel
