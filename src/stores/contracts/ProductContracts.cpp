/*
 * Works out the product of a domestic futures symbol and finds that product's month contracts.
 * prefix is the gate for both larger functions: without a product, entries returns nothing and
 * load throws. load asks the catalog jobs one after another and returns the first matching job's
 * rows unfiltered, while entries does the filtering by product and month, the replacing of
 * duplicates and the sorting on rows it is given.
 */
#include "stores/contracts/ProductContracts.h"

#include "market/quotes/MarketError.h"
#include "market/sessions/MainContractResolver.h"

#include <QHash>
#include <algorithm>

namespace {

// "^[A-Z]{1,3}0$": the continuous main contract.
bool isContinuousCode(QStringView code)
{
    // The size check also protects back() from an empty code. RB0 passes; RB10 has an allowed
    // length and ends in 0, but fails below because 1 is not a letter.
    if (code.size() < 2 || code.size() > 4 || code.back() != u'0')
        return false;
    return std::all_of(code.cbegin(), code.cend() - 1, [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

QStringView futuresCode(const QString &symbol)
{
    // Needs a symbol of at least three characters, so callers test isFuturesSymbol or prefix
    // first. The view points into the symbol and must not outlive it.
    return QStringView(symbol).sliced(3);
}

bool isFuturesSymbol(const QString &symbol)
{
    // Tried on every catalog row: three characters compared in place.
    return symbol.size() >= 3 && symbol[0] == u'n' && symbol[1] == u'f' && symbol[2] == u'_';
}

// A row of the product: a futures symbol with a delivery or continuous code of these letters.
bool belongsTo(const CatalogEntry &row, const QString &product)
{
    if (!isFuturesSymbol(row.instrument.symbol))
        return false;
    const QStringView code = futuresCode(row.instrument.symbol);
    // Cheap and necessary for a prefix equal to the product's: other products stop here.
    if (!code.startsWith(product))
        return false;
    if (!MainContractResolver::isDeliveryCode(code) && !isContinuousCode(code))
        return false;
    // The earlier startsWith is not enough: for product M the code MA605 gets this far, and only
    // comparing the whole prefix, MA, rules it out.
    return MainContractResolver::prefix(code) == product;
}

// The first seven characters without "-" as a decimal number: 2026-12-15 gives 202612.
std::optional<int> monthOf(QStringView day)
{
    // The length is capped because first() may not go past the end. The month has to be
    // zero-padded for the result to compare correctly as a number.
    QString digits = day.first(std::min<qsizetype>(day.size(), 7)).toString();
    digits.remove(u'-');
    if (digits.isEmpty() || digits.size() > 9
        || !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return digits.toInt();
}

} // namespace

std::optional<QString> ProductContracts::prefix(const Instrument &instrument)
{
    if (!isFuturesSymbol(instrument.symbol))
        return std::nullopt;
    const QStringView code = futuresCode(instrument.symbol);
    if (MainContractResolver::isDeliveryCode(code) || isContinuousCode(code))
        return MainContractResolver::prefix(code);
    return std::nullopt;
}

QList<CatalogEntry> ProductContracts::entries(const Instrument &source, const QList<CatalogEntry> &rows,
                                              QStringView asOfDay)
{
    const auto product = prefix(source);
    const auto current = monthOf(asOfDay);
    if (!product || !current)
        return {};

    struct Kept
    {
        CatalogEntry entry;
        int month;
    };
    QList<Kept> kept;
    QHash<QString, qsizetype> bySymbol;
    for (const CatalogEntry &row : rows) {
        if (!belongsTo(row, *product))
            continue;
        const auto month = MainContractResolver::deliveryMonth(futuresCode(row.instrument.symbol), asOfDay);
        // Whole months are compared: for 2026-12-15 a contract of 202611 is dropped, while one of
        // 202612 stays whatever the day. Rows without a readable delivery month are dropped too.
        if (!month || *month < *current)
            continue;
        const auto found = bySymbol.constFind(row.instrument.symbol);
        if (found != bySymbol.cend()) {
            // The hash holds positions, not pointers, because appending can move the elements of
            // kept. Replacing in place keeps one row per symbol.
            kept[*found] = Kept{row, *month};
        } else {
            bySymbol.insert(row.instrument.symbol, kept.size());
            kept.append(Kept{row, *month});
        }
    }

    const QStringView sourceCode = futuresCode(source.symbol);
    // This also applies to a source whose own row was dropped above for an earlier month, so the
    // contract being viewed stays in the list. A continuous source gets no such row.
    if (MainContractResolver::isDeliveryCode(sourceCode) && !bySymbol.contains(source.symbol)) {
        // Searches all given rows, not just the kept ones, so an expired contract can still supply
        // the market.
        const auto first = std::find_if(rows.cbegin(), rows.cend(),
                                        [&](const CatalogEntry &row) { return belongsTo(row, *product); });
        const QString market = first != rows.cend() ? first->market : QStringLiteral("国内期货");
        kept.append(Kept{CatalogEntry{source, market, QStringLiteral("月份合约")},
                         MainContractResolver::deliveryMonth(sourceCode, asOfDay).value_or(0)});
    }

    // Symbols are unique in kept, so the tie-break leaves no equal rows and the result does not
    // depend on input order.
    std::sort(kept.begin(), kept.end(), [](const Kept &a, const Kept &b) {
        return a.month != b.month ? a.month < b.month : a.entry.instrument.symbol < b.entry.instrument.symbol;
    });
    QList<CatalogEntry> result;
    result.reserve(kept.size());
    for (Kept &row : kept)
        result.append(std::move(row.entry));
    return result;
}

// The arguments are taken by value because the coroutine still uses them after suspending, when
// references to the caller's objects could be dangling.
QCoro::Task<ProductContracts::Directory> ProductContracts::load(Instrument instrument, QList<CatalogJob> jobs,
                                                                std::optional<QString> preferredNode, Fetch fetch,
                                                                CancelToken token)
{
    const auto product = prefix(instrument);
    if (!product)
        throw MarketError(QStringLiteral("该品种不支持月份合约目录"));

    QList<CatalogJob> order;
    for (const CatalogJob &job : jobs)
        if (job.future)
            order.append(job);
    if (preferredNode) {
        const auto preferred = std::find_if(order.begin(), order.end(),
                                            [&](const CatalogJob &job) { return job.node == *preferredNode; });
        // Moves the preferred job to the front and shifts those before it by one: a, b, c with c
        // preferred becomes c, a, b. If no futures job has that node, the order stays as given.
        if (preferred != order.end())
            std::rotate(order.begin(), preferred, preferred + 1);
    }

    for (const CatalogJob &job : order) {
        QList<CatalogEntry> rows;
        try {
            // Later jobs are not fetched until this one has failed or turned out not to list the
            // product.
            rows = co_await fetch(job, token);
        } catch (const Cancelled &) {
            throw;
        } catch (...) {
            // A fetch may report a cancellation as some other error; this check ends the search
            // then instead of trying the next job.
            token.throwIfCancelled();
            continue;
        }
        // The token may have been cancelled although the fetch succeeded; its rows are then
        // discarded.
        token.throwIfCancelled();
        // The product is known to be set, so rows without a prefix cannot match. A continuous row
        // such as RB0 is enough to accept the job.
        const bool lists = std::any_of(rows.cbegin(), rows.cend(),
                                       [&](const CatalogEntry &row) { return prefix(row.instrument) == product; });
        if (lists)
            co_return Directory{job, std::move(rows)};
    }
    throw MarketError(QStringLiteral("未能获取 ") + *product + QStringLiteral(" 月份合约目录"));
}
