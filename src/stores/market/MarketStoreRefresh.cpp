/*
 * Polls quotes for the watched symbols and keeps the store's live state in step with the outcome.
 * refresh() loads the symbols in slices and ends in publishQuotes() or failRefresh(), which both
 * clear m_loading so that the next poll can start. The first failure of a run discards live data
 * through invalidateLiveData() and sets m_recoveringQuotes; the next success discards it once more
 * before publishing. m_quoteRetryAt holds polls back after a failure, and the status texts are
 * worded from the interval, error and last fetch left behind.
 */
#include "stores/market/MarketStore.h"

#include "market/quotes/MarketError.h"
#include "platform/FailureText.h"
#include "sources/quotes/QuotelessAnswer.h"
#include "stores/market/RequestedWait.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qsizetype sliceSize = 100;
const QString partialAnswer = QStringLiteral("部分品种未返回报价；等待重新获取");

} // namespace

// The set removes duplicates between the sources, and sorting makes the list, and so the slices of
// refresh(), repeatable for the same symbols. The list is never empty, because sh000852 is added
// unconditionally.
QStringList MarketStore::watchedSymbols() const
{
    QSet<QString> symbols = m_favorites;
    for (const QString &symbol : m_benchmarkSymbols)
        symbols.insert(symbol);
    symbols.insert(QStringLiteral("sh000852"));
    for (const QList<Instrument> *list : {&m_browsingInstruments, &m_productInstruments})
        for (const Instrument &instrument : *list)
            symbols.insert(instrument.symbol);
    for (const Instrument &instrument : m_activeCharts)
        symbols.insert(instrument.symbol);
    symbols.unite(activeRelatedSymbols());
    if (m_menuBarVisible)
        if (const auto shown = menuBarInstrument())
            symbols.insert(shown->symbol);
    if (!m_selected.isEmpty())
        symbols.insert(m_selected);
    QStringList sorted(symbols.cbegin(), symbols.cend());
    sorted.sort();
    return sorted;
}

QCoro::Task<void> MarketStore::refresh(CancelToken token)
{
    if (m_loading || m_services.steadyClock() < m_quoteRetryAt)
        co_return;
    m_loading = true;
    const QStringList asked = watchedSymbols();

    const CancelToken life = m_lifetime.token();
    CancelSource scope(token);
    // Either the caller's token or the end of the store cancels the scope. The link is declared
    // after the scope and so is destroyed first, before its captured reference would dangle.
    const auto lifeLink = life.onCancel([&scope] { scope.cancel(); });
    QuoteTable answer;
    std::exception_ptr failure;
    try {
        // 250 symbols go out as 100, 100 and 50, because mid() stops at the end of the list.
        for (qsizetype start = 0; start < asked.size(); start += sliceSize) {
            try {
                const QuoteTable slice = co_await m_quoteLoader(asked.mid(start, sliceSize), scope.token());
                answer.insert(slice);
            } catch (const QuotelessAnswer &) {
                // A partial answer, not an outage: its codes are among the failed symbols.
            }
        }
        scope.token().throwIfCancelled();
        // No slice brought a quote, which counts as an outage; a single slice with quotes is
        // enough to publish.
        if (answer.isEmpty())
            throw MarketError(QStringLiteral("Orvel行情暂不可用"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (life.isCancelled())
        co_return;
    if (failure)
        failRefresh(failure, asked);
    else
        publishQuotes(std::move(answer), asked);
}

void MarketStore::publishQuotes(QuoteTable answer, const QStringList &asked)
{
    const ChangeBatch batch(m_changes);
    if (m_recoveringQuotes) {
        invalidateLiveData();
        m_recoveringQuotes = false;
    }
    m_quoteBackoff.succeeded();
    m_quoteRetryAt = longAgo;
    if (m_refreshInterval != 1.0)
        setRefreshInterval(1.0);
    if (answer != m_quotes)
        setQuotes(std::move(answer));
    updateOverseasDay();
    updateLiveChart();

    QSet<QString> failed;
    for (const QString &symbol : asked)
        if (!m_quotes.contains(symbol))
            failed.insert(symbol);
    if (failed != m_failedSymbols)
        setFailedSymbols(failed);
    const OptionalText error = failed.isEmpty() ? std::nullopt : OptionalText(partialAnswer);
    if (error != m_error)
        setError(error);

    // References and retry times of symbols without a quote are dropped, so a symbol that returns
    // is looked up afresh. This relies on m_quotes already holding the new answer.
    const auto unquoted = [this](const QString &symbol) { return !m_quotes.contains(symbol); };
    const QList<QString> referenced = m_changeReferences.keys();
    if (std::any_of(referenced.cbegin(), referenced.cend(), unquoted)) {
        QHash<QString, ChangeReference> kept = m_changeReferences;
        kept.removeIf([&](const auto &entry) { return unquoted(entry.key()); });
        setChangeReferences(std::move(kept));
    }
    m_referenceRetryDates.removeIf([&](const auto &entry) { return unquoted(entry.key()); });
    setLastFetch(m_services.clock());

    refreshReferences();
    refreshOverseasReferences();
    refreshPriceLimits();
    m_loading = false;
}

void MarketStore::failRefresh(const std::exception_ptr &error, const QStringList &asked)
{
    // A cancelled poll is no outage: quotes, error and backoff stay as they were.
    if (isCancellation(error)) {
        m_loading = false;
        return;
    }
    const ChangeBatch batch(m_changes);
    m_quoteBackoff.failed();
    // With a backoff of 4 s and a requested wait of 7500 ms the result is 7.5 s. The interval is
    // read after failed() has recorded this failure.
    const double wait = std::max(m_quoteBackoff.interval(), double(requestedWait(error).count()) / 1000.0);
    if (m_refreshInterval != wait)
        setRefreshInterval(wait);
    m_quoteRetryAt = m_services.steadyClock() + std::chrono::milliseconds(std::llround(wait * 1000));
    if (!m_recoveringQuotes) {
        invalidateLiveData();
        m_recoveringQuotes = true;
        m_services.invalidateCharts();
        m_services.invalidateGate();
    }
    if (!m_quotes.isEmpty())
        setQuotes({});
    if (m_lastFetch)
        setLastFetch(std::nullopt);
    const OptionalText message = QStringLiteral("行情连接异常，自动重试：") + failureText(error);
    if (message != m_error)
        setError(message);
    const QSet<QString> all(asked.cbegin(), asked.cend());
    if (all != m_failedSymbols)
        setFailedSymbols(all);
    m_loading = false;
}

void MarketStore::invalidateLiveData()
{
    const ChangeBatch batch(m_changes);
    m_minuteRepairSchedule = MinuteRepairSchedule();
    // Five-minute bars of the shown chart are merged into by the next load, so they may stay.
    const bool keepsCandles = !m_showIntraday && m_period == Period::five && m_chartKey == chartIdentity();
    setConnectionGeneration(m_connectionGeneration + 1);
    m_chartToken = QUuid::createUuid();
    m_chartRetryAt = longAgo;
    if (keepsCandles) {
        // The key is computed again after the generation change, so the kept bars still match the
        // shown chart if the identity has changed with it.
        m_chartKey = chartIdentity();
    } else {
        m_liveCandles = LiveCandleState();
        m_chartKey.clear();
        if (!m_candles.isEmpty())
            setCandles({});
        assignHistory(std::nullopt);
    }
    m_intradayMerge = IntradayMergeState();
    if (m_intraday)
        setIntraday(std::nullopt);
    if (!m_changeReferences.isEmpty())
        setChangeReferences({});
    m_referenceRetryDates.clear();
    // With the generation already raised, a batch still unwinding neither delivers results nor
    // clears the slot a newer batch may hold.
    m_referenceTask.reset();
    m_limitsTask.reset();
    if (!m_supplementalLimits.isEmpty())
        setSupplementalLimits({});
    m_limitRetryDates.clear();
}

QString MarketStore::refreshStatus() const
{
    if (m_refreshInterval <= 1)
        return QStringLiteral("1 秒刷新");
    return QStringLiteral("自动重连 · ") + QString::number(qint64(std::ceil(m_refreshInterval))) + QStringLiteral(" 秒");
}

bool MarketStore::connectionWarning() const
{
    return !m_connectionHealth.summary.isEmpty() || m_error || !m_lastFetch;
}

QString MarketStore::connectionMessage() const
{
    const QString source = QStringLiteral("Orvel财经 · ");
    if (!m_connectionHealth.summary.isEmpty())
        return source + m_connectionHealth.summary;
    // Tested before the last fetch, because failRefresh() sets the error and clears m_lastFetch;
    // the other way round a failure would read as still connecting.
    if (m_error)
        return source + *m_error;
    if (!m_lastFetch)
        return source + QStringLiteral("正在连接…");
    return source + QStringLiteral("已连接");
}
