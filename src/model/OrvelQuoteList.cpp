/*
 * Builds the quote-list request, parses its answer and merges in the Yahoo index quote when that
 * is asked for. parseQuotes cuts the answer into statements, picks a field layout by the symbol's
 * prefix and sets info lines aside. applyInfoLines runs after the last statement, because price
 * limits are checked against the previous close of a quote already read. The split fields are
 * views, so the answer text must outlive them.
 */
#include "model/OrvelQuoteList.h"

#include "catalog/USStocks.h"
#include "feeds/USIndices.h"
#include "feeds/YahooIndex.h"
#include "model/MarketError.h"
#include "model/OrvelHosts.h"
#include "model/OrvelRequest.h"
#include "platform/StrictNumber.h"
#include "platform/TaskGroup.h"

#include <QRegularExpression>
#include <QStringMatcher>
#include <QVarLengthArray>

namespace Orvel {

namespace {

// The fields of one line, as views into the answer; lines have at most about fifty.
using Fields = QVarLengthArray<QStringView, 64>;

// One field more than there are commas: an empty value still gives one empty field, so index 0
// exists for every line.
Fields splitFields(QStringView value)
{
    Fields fields;
    const char16_t *data = value.utf16();
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (data[i] == u',') {
            fields.append(QStringView(data + start, i - start));
            start = i + 1;
        }
    }
    fields.append(QStringView(data + start, value.size() - start));
    return fields;
}

// True for symbols that have a second line to ask for: sh600000 has one, sh000001 does not.
bool hasInfoLine(QStringView symbol)
{
    static const QStringView noInfo[] = {u"hf_", u"gb_", u"rt_hk", u"hk", u"sh000", u"sz399", u"bj899"};
    return std::none_of(std::begin(noInfo), std::end(noInfo), [&](QStringView p) { return symbol.startsWith(p); });
}

// A missing or unreadable field counts as 0. Where that must differ from a real 0, the caller
// parses the field itself, as overseasFuturesLine does for the last price.
double num(const Fields &fields, qsizetype k)
{
    if (k >= fields.size())
        return 0;
    return StrictNumber::parse(fields[k]).value_or(0);
}

QString field(const Fields &fields, qsizetype k)
{
    return k < fields.size() ? fields[k].toString() : QString();
}

// "<date> <time>" in one allocation; `suffix` completes a time written without seconds.
QString stampOf(const Fields &fields, qsizetype date, qsizetype time, QStringView suffix = {})
{
    // A missing field adds nothing, but the space between the two is written regardless.
    const QStringView d = date < fields.size() ? fields[date] : QStringView();
    const QStringView t = time < fields.size() ? fields[time] : QStringView();
    QString stamp;
    stamp.reserve(d.size() + 1 + t.size() + suffix.size());
    stamp.append(d);
    stamp.append(u' ');
    stamp.append(t);
    stamp.append(suffix);
    return stamp;
}

bool isDigits(QStringView s, qsizetype from, qsizetype count)
{
    // Does no bounds check; the shape tests compare the length before they call it.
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

Quote baseQuote(QStringView symbol)
{
    Quote q;
    q.symbol = symbol.toString();
    return q;
}

std::optional<Quote> usLine(QStringView symbol, const Fields &f)
{
    // Field 26, the previous close, is the highest one read here, hence 27 fields. A line without
    // a positive price and previous close is dropped.
    if (f.size() < 27 || !(num(f, 1) > 0) || !(num(f, 26) > 0) || !isStampShape(f[3]))
        return std::nullopt;
    Quote q = baseQuote(symbol);
    const auto &products = USIndices::products();
    // A listed index takes its name from the product table and its stamp as sent. Other symbols
    // need a regular-session stamp worked out from fields 25 and 3, and without one the line is
    // dropped.
    const auto index = std::find_if(products.begin(), products.end(), [&](const auto &p) { return p.symbol == symbol; });
    if (index != products.end()) {
        q.name = index->name;
        q.stamp = field(f, 3);
    } else {
        const auto stamp = USStocks::regularStamp(f[25], f[3]);
        if (!stamp)
            return std::nullopt;
        q.name = field(f, 0);
        q.stamp = *stamp;
        q.extended = USExtendedQuote::parse(f);
    }
    q.last = num(f, 1);
    q.previous = num(f, 26);
    q.open = num(f, 5);
    q.high = num(f, 6);
    q.low = num(f, 7);
    q.volume = num(f, 10);
    return q;
}

std::optional<Quote> overseasFuturesLine(QStringView symbol, const Fields &f)
{
    // The name in field 13 is the last field used, so 14 are needed.
    if (f.size() < 14 || f[13].isEmpty())
        return std::nullopt;
    // Parsed directly so that an unreadable price drops the line while a price of 0 is kept.
    const auto last = StrictNumber::parse(f[0]);
    if (!last)
        return std::nullopt;
    Quote q = baseQuote(symbol);
    q.name = field(f, 13);
    q.last = *last;
    q.previous = num(f, 7);
    q.open = num(f, 8);
    q.high = num(f, 4);
    q.low = num(f, 5);
    q.volume = num(f, 9);
    q.stamp = stampOf(f, 12, 6);
    q.bids = oneLevel(num(f, 2), num(f, 10));
    q.asks = oneLevel(num(f, 3), num(f, 11));
    return q;
}

// Reads field 18 without a check; quoteLine calls this with at least 19 fields.
Quote hongKongLine(QStringView symbol, const Fields &f)
{
    Quote q = baseQuote(symbol);
    q.name = field(f, 1);
    q.last = num(f, 6);
    q.previous = num(f, 3);
    q.open = num(f, 2);
    q.high = num(f, 4);
    q.low = num(f, 5);
    q.volume = num(f, 12);
    q.amount = num(f, 11);
    // A five-character time such as 16:08 becomes 16:08:00. The slashes of the date are then
    // turned into dashes, giving the same stamp form as the other markets.
    q.stamp = stampOf(f, 17, 18, f[18].size() == 5 ? QStringView(u":00") : QStringView());
    q.stamp.replace(u'/', u'-');
    // No volume is read for these two levels, so they carry 0.
    q.bids = oneLevel(num(f, 9), 0);
    q.asks = oneLevel(num(f, 10), 0);
    return q;
}

std::optional<Quote> domesticFuturesLine(QStringView symbol, const Fields &f)
{
    // Two layouts share the nf_ prefix. The long one has a number first, a date in field 36 and
    // the name in field 49; the short one starts with the name. The size is tested first so that
    // field 36 exists.
    const bool longLayout = f.size() >= 50 && StrictNumber::parse(f[0]) && isDateShape(f[36]);
    Quote q = baseQuote(symbol);
    if (longLayout) {
        q.name = field(f, 49);
        q.last = num(f, 3);
        q.previous = num(f, 14);
        q.open = num(f, 0);
        q.high = num(f, 1);
        q.low = num(f, 2);
        q.volume = num(f, 4);
        q.amount = num(f, 5);
        q.interest = num(f, 6);
        q.stamp = stampOf(f, 36, 37);
        q.bids = oneLevel(num(f, 16), num(f, 17));
        q.asks = oneLevel(num(f, 26), num(f, 27));
        // Of the two layouts this one supplies limits directly, checked against the previous price
        // in field 14.
        q.priceLimits = PriceLimits::validated(num(f, 9), num(f, 10), num(f, 14));
        return q;
    }
    // Field 17, the date, is the last one the short layout needs.
    if (f.size() < 18 || f[0].isEmpty())
        return std::nullopt;
    q.name = field(f, 0);
    q.last = num(f, 8);
    q.previous = num(f, 10);
    q.open = num(f, 2);
    q.high = num(f, 3);
    q.low = num(f, 4);
    q.volume = num(f, 14);
    q.interest = num(f, 13);
    q.stamp = stampOf(f, 17, 1);
    if (f[1].size() == 6) { // hhmmss gets its colons
        // Positions are counted from the end, so the date is not touched: 145958 becomes 1459:58,
        // then, in the text now one longer, 14:59:58.
        q.stamp.insert(q.stamp.size() - 2, u':');
        q.stamp.insert(q.stamp.size() - 5, u':');
    }
    q.bids = oneLevel(num(f, 6), num(f, 11));
    q.asks = oneLevel(num(f, 7), num(f, 12));
    return q;
}

std::optional<Quote> aShareLine(QStringView symbol, const Fields &f)
{
    if (f.size() < 32 || f[0].isEmpty())
        return std::nullopt;
    Quote q = baseQuote(symbol);
    q.name = field(f, 0);
    q.last = num(f, 3);
    q.previous = num(f, 2);
    q.open = num(f, 1);
    q.high = num(f, 4);
    q.low = num(f, 5);
    q.volume = num(f, 8);
    q.amount = num(f, 9);
    q.stamp = stampOf(f, 30, 31);
    q.bids.reserve(5);
    q.asks.reserve(5);
    // Volume comes before price in each pair. Bid level 1 is fields 10 and 11, level 5 is 18 and
    // 19; asks run from 20 and 21 to 28 and 29, just before the date in field 30.
    for (int i = 1; i <= 5; ++i) {
        q.bids.append(Level{i, num(f, 9 + 2 * i), num(f, 8 + 2 * i)});
        q.asks.append(Level{i, num(f, 19 + 2 * i), num(f, 18 + 2 * i)});
    }
    return q;
}

std::optional<Quote> quoteLine(QStringView symbol, const Fields &f)
{
    if (symbol.startsWith(u"gb_"))
        return usLine(symbol, f);
    if (symbol.startsWith(u"hf_"))
        return overseasFuturesLine(symbol, f);
    // A shorter Hong Kong line falls through to aShareLine, which asks for 32 fields and so gives
    // none.
    if ((symbol.startsWith(u"rt_hk") || symbol.startsWith(u"hk")) && f.size() >= 19)
        return hongKongLine(symbol, f);
    if (symbol.startsWith(u"nf_"))
        return domesticFuturesLine(symbol, f);
    return aShareLine(symbol, f);
}

std::optional<QString> exchangeCode(QStringView exchange)
{
    static const std::pair<QStringView, QStringView> codes[] = {
        {u"shfe", u"113"}, {u"dce", u"114"}, {u"czce", u"115"}, {u"ine", u"142"}, {u"gfex", u"225"}};
    for (const auto &[name, code] : codes)
        if (exchange.compare(name, Qt::CaseInsensitive) == 0)
            return code.toString();
    return std::nullopt;
}

qsizetype leadingLetters(QStringView s)
{
    qsizetype n = 0;
    while (n < s.size() && s[n].isLetter())
        ++n;
    return n;
}

// "113.au2412", "115.AP410"; none when the exchange or the current contract is unknown.
std::optional<QString> limitQuoteID(QStringView symbol, const Fields &info)
{
    // Reads field 3 unchecked; applyInfoLines passes lines of at least four fields.
    const auto code = exchangeCode(info[3]);
    if (!code)
        return std::nullopt;
    // Drops the "nf_" prefix.
    QString body = symbol.sliced(3).toString();
    const qsizetype letters = leadingLetters(body);
    // Letters followed by a single 0, such as AU0, name no month. The delivery digits then come
    // from info field 8: with 2412 the body becomes AU2412.
    if (body.endsWith(u'0') && letters == body.size() - 1) {
        static const QRegularExpression delivery(QStringLiteral("^[0-9]{3,4}$"));
        if (info.size() < 9 || !delivery.match(info[8]).hasMatch())
            return std::nullopt;
        body = body.left(letters) + info[8].toString();
    }
    QString contract;
    // This exchange's ids use capital letters and three digits, so AP2410 becomes AP410; the
    // others use lower case and keep their digits.
    if (*code == u"115") {
        const qsizetype n = leadingLetters(body);
        contract = body.left(n).toUpper() + body.sliced(n).right(3);
    } else {
        contract = body.toLower();
    }
    return *code + u'.' + contract;
}

// The day's limits of a stock's info line, "upper|lower", when they sit around the
// previous close; none when the field does not hold such a pair.
std::optional<std::pair<double, double>> infoLimits(const Quote &quote, const Fields &info)
{
    QVarLengthArray<double, 4> numbers;
    for (QStringView piece : info[24].tokenize(u'|', Qt::SkipEmptyParts))
        if (const auto n = StrictNumber::parse(piece))
            numbers.append(*n);
    // Limits lie evenly around the previous close, so their mean must be near it. With 11.00 and
    // 9.00 the mean is 10.00: a previous close of 10.00 passes, one of 9.98 is 0.02 off and fails.
    if (numbers.size() != 2 || std::abs((numbers[0] + numbers[1]) * 0.5 - quote.previous) > 0.011)
        return std::nullopt;
    return std::pair(numbers[0], numbers[1]);
}

// Info lines are kept unsplit until a quote asks for one.
void applyInfoLines(QHash<QString, Quote> &quotes, const QHash<QStringView, QStringView> &info)
{
    if (info.isEmpty())
        return;
    for (auto it = quotes.begin(); it != quotes.end(); ++it) {
        const QString &symbol = it.key();
        const auto value = info.constFind(QStringView(symbol));
        if (value == info.constEnd())
            continue;
        const Fields line = splitFields(*value);
        // An nf_ line with fewer than four fields goes on to the size test below and is skipped
        // there.
        if (symbol.startsWith(u"nf_") && line.size() >= 4) {
            it->limitQuoteID = limitQuoteID(symbol, line);
            continue;
        }
        if (symbol.startsWith(u"hf_") || line.size() < 25)
            continue;
        if (const auto limits = infoLimits(*it, line))
            it->priceLimits = PriceLimits::validated(limits->first, limits->second, it->previous);
    }
}

QCoro::Task<QHash<QString, Quote>> orvelQuotes(QStringList symbols, CancelToken token)
{
    const QByteArray body = co_await request(OrvelHosts::realtime() + quoteListPath(symbols), token);
    QHash<QString, Quote> result = parseQuotes(text(body));
    // An answer without one usable quote is an error. When just some symbols are missing, they are
    // simply absent from the result.
    if (result.isEmpty())
        throw MarketError(QStringLiteral("未获得有效行情，请检查代码或稍后重试"));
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
    // The count is fixed before the loop because the list grows inside it; otherwise the added
    // names would be given a suffix too. sh600000 and sh000001 give
    // "/list=sh600000,sh000001,sh600000_i".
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
    static const QStringMatcher marker(u"hq_str_");
    quotes.reserve(128);
    for (QStringView statement : QStringView(answer).tokenize(u';')) {
        const qsizetype start = marker.indexIn(statement);
        if (start < 0)
            continue;
        // 7 is the length of the marker, so the rest starts with the symbol.
        const QStringView rest = statement.sliced(start + 7);
        qsizetype equals = rest.indexOf(u'=');
        // A value opens with an equals sign directly followed by a quote mark; other equals signs
        // are passed over.
        while (equals >= 0 && (equals + 1 >= rest.size() || rest[equals + 1] != u'"'))
            equals = rest.indexOf(u'=', equals + 1);
        if (equals < 0)
            continue;
        // Starts behind the opening quote mark. A statement with no closing one, as in an answer
        // cut short, is skipped.
        const qsizetype close = rest.indexOf(u'"', equals + 2);
        if (close < 0)
            continue;
        const QStringView symbol = rest.first(equals);
        const QStringView value = rest.sliced(equals + 2, close - equals - 2);
        // Stored under the symbol without its suffix, so the info line may come before or after
        // the quote it belongs to.
        if (symbol.endsWith(u"_i")) {
            info.insert(symbol.chopped(2), value);
        } else if (auto quote = quoteLine(symbol, splitFields(value))) {
            // Copied before the quote is moved from. If a symbol comes twice, the later line
            // replaces the earlier one.
            const QString key = quote->symbol;
            quotes[key] = std::move(*quote);
        }
    }
    applyInfoLines(quotes, info);
    return quotes;
}

QCoro::Task<QHash<QString, Quote>> quotes(QStringList symbols, CancelToken token)
{
    if (!symbols.contains(YahooIndex::symbol()))
        co_return co_await orvelQuotes(std::move(symbols), std::move(token));

    // The Yahoo symbol has its own source and must not go into the list request. If nothing else
    // was asked for, that request is left out.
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
        // co_await is not allowed inside a catch handler, so the handlers just note what happened
        // and the draining is done after them.
        bool cancelled = false;
        try {
            std::rethrow_exception(result->error);
        } catch (const Cancelled &) {
            cancelled = true;
        } catch (...) {
            // Kept rather than thrown, so the other source can still deliver; of two failures the
            // later one remains.
            failure = result->error;
        }
        if (cancelled) {
            group.cancelAll();
            // Waits for the cancelled tasks to finish before leaving.
            while (co_await group.next()) {
            }
            throw Cancelled();
        }
    }
    // Catches a cancellation that came without a task reporting it, so that quotes are not
    // returned to a caller who has given up.
    token.throwIfCancelled();
    // Quotes from one source are enough; a failure of the other is then not reported.
    if (!merged.isEmpty())
        co_return merged;
    if (failure)
        std::rethrow_exception(failure);
    throw MarketError(QStringLiteral("未获得有效行情"));
}

} // namespace Orvel
