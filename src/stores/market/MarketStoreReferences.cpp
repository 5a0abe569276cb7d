/*
 * Measures quotes against reference prices and fetches the references that futures lack. change()
 * divides a quote's last price by what referencePrice() finds, and changeText() and
 * referenceLabel() word the result for display. refreshReferences() ranks the futures still
 * needing a reference and starts one batch; runReferenceBatch() hands its results to
 * receiveReferences(), which stores them in m_changeReferences, where referencePrice() looks them
 * up. m_referenceTask marks a running batch, and m_connectionGeneration separates it from batches
 * begun before a connection reset.
 */
#include "stores/market/MarketStore.h"

#include "market/instruments/YahooIndexSymbol.h"
#include "market/theme/FixedPoint.h"
#include "stores/market/RequestedWait.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace std::chrono_literals;

namespace {

// Between two fetches of one symbol; longer when the service asks for it.
constexpr std::chrono::milliseconds referenceWait = 30s;

bool isFuture(const QString &symbol)
{
    return symbol.startsWith(u"nf_") || symbol.startsWith(u"hf_");
}

} // namespace

void MarketStore::setChangeBasis(ChangeBasis value)
{
    m_changes.publish(m_changeBasis, value, &MarketStore::changeBasisChanged);
    write(QStringLiteral("changeBasis"), ChangeBases::rawValue(m_changeBasis));
}

void MarketStore::setChangeReferences(QHash<QString, ChangeReference> value)
{
    m_changes.publish(m_changeReferences, std::move(value), &MarketStore::changeReferencesChanged);
}

std::optional<double> MarketStore::referencePrice(const std::optional<Quote> &quote,
                                                  std::optional<ChangeBasis> basis) const
{
    if (!quote)
        return std::nullopt;
    // Without an explicit basis an hf_ quote has no fallback: if no overseas reference is found,
    // the price is missing rather than taken from another basis. Passing a basis skips this
    // branch.
    if (quote->symbol.startsWith(u"hf_") && !basis) {
        const auto reference = overseasReference(*quote);
        return reference ? std::optional<double>(reference->price) : std::nullopt;
    }
    return ChangeReference::price(*quote, basis.value_or(m_changeBasis), m_changeReferences.value(quote->symbol));
}

std::optional<double> MarketStore::change(const std::optional<Quote> &quote) const
{
    if (!quote || !std::isfinite(quote->last) || quote->last <= 0)
        return std::nullopt;
    // An overseas future is measured only against its 15:00 price, never its own previous close.
    const std::optional<double> reference = referencePrice(quote);
    // Written as a negation so that NaN is turned away along with zero and negative prices, which
    // would give a meaningless ratio. With last 102 and reference 100 the result is 2 percent.
    if (!reference || !(*reference > 0))
        return std::nullopt;
    return (quote->last / *reference - 1) * 100;
}

QString MarketStore::changeText(const std::optional<Quote> &quote) const
{
    const auto value = change(quote);
    if (!value)
        return QStringLiteral("—");
    const QString digits = fixedPoint(*value, 2);
    return (digits.startsWith(u'-') ? digits : u'+' + digits) + u'%';
}

QString MarketStore::referenceLabel(const std::optional<Quote> &quote) const
{
    if (!quote)
        return QStringLiteral("昨收");
    const QString &symbol = quote->symbol;
    if (symbol == YahooIndex::symbol())
        return QStringLiteral("昨收 · Yahoo Finance");
    if (symbol.startsWith(u"hf_")) {
        const auto reference = overseasReference(*quote);
        const QString day = reference ? reference->day : m_overseasDay.value_or(QStringLiteral("最近国内交易日"));
        return day + QStringLiteral(" 15:00（北京时间）");
    }
    if (symbol.startsWith(u"nf_"))
        return ChangeBases::rawValue(m_changeBasis);
    return QStringLiteral("昨收");
}

void MarketStore::refreshReferences()
{
    if (m_referenceTask)
        return;

    // The first mention fixes a symbol's rank: if the selected symbol is also an active chart it
    // keeps rank 0, and the next new symbol gets 1.
    QHash<QString, int> rank;
    const auto list = [&rank](const QString &symbol) {
        if (!rank.contains(symbol))
            rank.insert(symbol, int(rank.size()));
    };
    list(m_selected);
    for (const Instrument &instrument : std::as_const(m_activeCharts))
        list(instrument.symbol);
    const QSet<QString> related = activeRelatedSymbols();
    QStringList relatedSorted(related.cbegin(), related.cend());
    relatedSorted.sort();
    for (const QString &symbol : std::as_const(relatedSorted))
        list(symbol);
    for (const Instrument &instrument : std::as_const(m_browsingInstruments))
        list(instrument.symbol);
    for (const Instrument &instrument : std::as_const(m_productInstruments))
        list(instrument.symbol);

    const SteadyTime now = m_services.steadyClock();
    QList<Quote> candidates;
    for (const Quote &quote : std::as_const(m_quotes)) {
        if (!isFuture(quote.symbol) || m_referenceRetryDates.value(quote.symbol, longAgo) > now)
            continue;
        const auto held = m_changeReferences.constFind(quote.symbol);
        // A reference is fetched again when none is held, when the quote has moved to another
        // session, or when the held one still has no close.
        if (held == m_changeReferences.cend() || held->session != ChangeReference::sessionFor(quote) || !held->close)
            candidates.append(quote);
    }
    if (candidates.isEmpty())
        return;
    std::sort(candidates.begin(), candidates.end(), [&rank](const Quote &a, const Quote &b) {
        // Symbols in none of the lists share INT_MAX and so come last, ordered by symbol.
        const int ra = rank.value(a.symbol, INT_MAX);
        const int rb = rank.value(b.symbol, INT_MAX);
        return ra != rb ? ra < rb : a.symbol < b.symbol;
    });

    // The slot is filled before the coroutine starts, since a batch that finished without
    // suspending would reset it within the call.
    m_referenceTask = std::make_unique<CancelSource>(m_lifetime.token());
    static_cast<void>(runReferenceBatch(std::move(candidates), m_connectionGeneration, m_referenceTask->token()));
}

QCoro::Task<void> MarketStore::runReferenceBatch(QList<Quote> candidates, qint64 generation, CancelToken token)
{
    // Copied before the await, because the store may be gone when the coroutine resumes and its
    // members must not be read then.
    const CancelToken life = m_lifetime.token();
    const auto receive = [this, token, generation](Quote requested, DailyReferenceBatch::Result result) {
        if (!token.isCancelled() && m_connectionGeneration == generation)
            receiveReferences(requested, result.error, result.references);
        return finished();
    };
    try {
        co_await DailyReferenceBatch::fetch(std::move(candidates), m_services.dailyReferences, receive, token);
    } catch (...) {
        // Failures were delivered one by one; only cancellation ends the batch early.
    }
    if (life.isCancelled())
        co_return;
    // After a connection reset the slot belongs to the batch that replaced this one.
    if (m_connectionGeneration == generation)
        m_referenceTask.reset();
}

void MarketStore::receiveReferences(const Quote &requested, const std::exception_ptr &error,
                                    const std::optional<QList<DailyReference>> &references)
{
    const auto current = m_quotes.constFind(requested.symbol);
    // The answer is dropped if the quote vanished or entered another session while the request
    // ran, as its reference would belong to the wrong session.
    if (current == m_quotes.cend() || ChangeReference::sessionFor(*current) != ChangeReference::sessionFor(requested))
        return;
    const SteadyTime now = m_services.steadyClock();
    if (!error && references) {
        // Success also sets a retry time, so a resolved reference still lacking a close is not
        // requested again on the very next refresh.
        m_referenceRetryDates.insert(requested.symbol, now + referenceWait);
        QHash<QString, ChangeReference> updated = m_changeReferences;
        updated.insert(requested.symbol, ChangeReference::resolve(*references, *current));
        setChangeReferences(std::move(updated));
        return;
    }
    // A requested wait of 45 s is honoured, one of 10 s is raised to the usual 30 s. An answer
    // with neither an error nor references waits 30 s too.
    const auto wait = error ? std::max(referenceWait, requestedWait(error)) : referenceWait;
    m_referenceRetryDates.insert(requested.symbol, now + wait);
}
