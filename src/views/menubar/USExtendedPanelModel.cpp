/*
 * Keeps one instrument's extended-hours minutes fresh while its panel is on screen. appear()
 * registers with the store, follows its quotes and starts the coroutine run(), whose downloads
 * pass through accept() into the merge state. Between downloads followQuotes() lays live quotes
 * over that same state. Loops are started only in restartIfKeyChanged(), and m_loop holds the
 * cancel source of the current one. Listeners get changed() and read the getters again.
 */
#include "views/menubar/USExtendedPanelModel.h"

#include "platform/FailureText.h"
#include "sources/gate/RefreshBackoff.h"
#include "stores/market/MarketStore.h"
#include "stores/market/RequestedWait.h"
#include "views/instrument/USExtendedBadge.h"

#include <algorithm>
#include <cmath>

namespace {

std::chrono::milliseconds millisecondsOf(double seconds)
{
    // Rounds to the nearest millisecond: 0.1 becomes 100.
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

} // namespace

USExtendedPanelModel::USExtendedPanelModel(MarketStore &store, Instrument instrument, USExtendedSession session,
                                           Services services, QObject *parent)
    : QObject(parent),
      m_store(store),
      m_instrument(std::move(instrument)),
      m_session(session),
      m_services(std::move(services))
{
}

USExtendedPanelModel::~USExtendedPanelModel()
{
    // Ends the loop and the store registration while the members are still alive; off screen it
    // does nothing.
    disappear();
}

void USExtendedPanelModel::appear()
{
    if (m_onScreen)
        return;
    m_onScreen = true;
    m_store.registerActiveChart(m_instrument, m_token);
    m_store.startPolling();
    // Taken before connecting, so the first announcement counts only if the quote has really
    // changed since.
    m_lastQuote = quote();
    m_quotes = connect(&m_store, &MarketStore::quotesChanged, this, &USExtendedPanelModel::followQuotes);
    m_runningKey.clear();
    restartIfKeyChanged();
}

void USExtendedPanelModel::disappear()
{
    if (!m_onScreen)
        return;
    m_onScreen = false;
    disconnect(m_quotes);
    m_loop.reset();
    m_store.unregisterActiveChart(m_token);
}

void USExtendedPanelModel::setSession(USExtendedSession session)
{
    if (session == m_session)
        return;
    m_session = session;
    // On screen the session is part of the key, so the loop restarts and run() emits changed()
    // itself. Off screen there is no loop to do so, and the next appear() uses the new session.
    if (m_onScreen)
        restartIfKeyChanged();
    else
        emit changed();
}

std::optional<USExtendedQuote> USExtendedPanelModel::quote() const
{
    return extendedQuote(m_store, m_instrument);
}

std::optional<USExtendedQuote> USExtendedPanelModel::matchingQuote() const
{
    auto found = quote();
    return found && found->session == m_session ? found : std::nullopt;
}

QString USExtendedPanelModel::loadKey() const
{
    const auto matching = matchingQuote();
    // When the first quote of the chosen session arrives, the key goes from "latest" to that
    // quote's day, which restarts the loop for that day.
    return USExtendedSessions::rawValue(m_session) + u':' + (matching ? matching->day() : QStringLiteral("latest"));
}

void USExtendedPanelModel::apply(const std::optional<USExtendedQuote> &quote)
{
    if (applyQuiet(quote))
        emit changed();
}

// Reports whether the shown series changed and emits nothing, so a caller with more to update can
// send a single changed().
bool USExtendedPanelModel::applyQuiet(const std::optional<USExtendedQuote> &quote)
{
    if (!m_data)
        return false;
    const auto price = m_data->livePrice(quote);
    const auto stamp = price ? std::optional<QString>(quote->stamp) : std::nullopt;
    auto shown = m_merge.displayValidated(price, stamp, m_instrument);
    if (shown == m_displayed)
        return false;
    m_displayed = std::move(shown);
    return true;
}

// The store announces every refresh; only a new value of this stock's extended quote counts.
void USExtendedPanelModel::followQuotes()
{
    const auto current = quote();
    if (current != m_lastQuote) {
        m_lastQuote = current;
        applyQuiet(current);
        // Emitted even when the series stayed the same, because the quote itself is also readable
        // from the model.
        emit changed();
    }
    restartIfKeyChanged();
}

void USExtendedPanelModel::restartIfKeyChanged()
{
    const QString key = loadKey();
    // After disappear() there is no loop, so one starts even if the key is the same as before.
    if (m_loop && key == m_runningKey)
        return;
    m_runningKey = key;
    m_loop = std::make_unique<CancelSource>();
    // A QCoro task starts at once, so the old data is cleared before this call returns. Dropping
    // the task object does not stop the coroutine; only its token does.
    static_cast<void>(run(m_loop->token()));
}

void USExtendedPanelModel::accept(const USExtendedSeries &download)
{
    const auto merged = m_merge.merge(download.series, m_instrument);
    // A merge state that holds a newer day keeps the shown data.
    if (merged && merged->day == download.series.day) {
        // The points come from the merge, while the minute axis, reference and session are those
        // of the new download.
        m_data = USExtendedSeries{*merged, download.minutes, download.reference, download.session};
        applyQuiet(matchingQuote());
    }
    m_error.reset();
    m_loading = false;
    emit changed();
}

// Touches the model only while `token` has not fired: a cancelled loop writes nothing.
QCoro::Task<void> USExtendedPanelModel::run(CancelToken token)
{
    m_data.reset();
    m_displayed.reset();
    m_merge = IntradayMergeState();
    m_error.reset();
    m_loading = true;
    emit loopStarted();
    emit changed();

    // Copies live in the coroutine's frame, so the loop keeps the session it was started for and
    // can resume after the model is gone without reading a member.
    const Services services = m_services;
    const Instrument instrument = m_instrument;
    const USExtendedSession session = m_session;
    const auto matching = matchingQuote();
    const std::optional<QString> day = matching ? std::optional<QString>(matching->day()) : std::nullopt;
    RefreshBackoff backoff;
    while (!token.isCancelled()) {
        const auto started = services.now();
        std::optional<USExtendedSeries> download;
        std::exception_ptr failure;
        try {
            download = co_await services.feed(instrument, session, day, token);
        } catch (...) {
            // C++ forbids co_await inside a handler, so the exception is kept and dealt with after
            // the block.
            failure = std::current_exception();
        }
        // Must stay ahead of every use of a member after the wait, since the model may have
        // restarted the loop or been destroyed meanwhile.
        if (token.isCancelled() || (failure && isCancellation(failure)))
            co_return;
        double wait = 1;
        if (download) {
            backoff.succeeded();
            accept(*download);
        } else {
            m_merge.interruptConfirmation();
            m_error = failureText(failure) + QStringLiteral("，自动重试");
            backoff.failed();
            // The longer wait wins: a backoff of 4 seconds and a requested 30 give 30.
            wait = std::max(backoff.interval(), std::chrono::duration<double>(requestedWait(failure)).count());
            m_loading = false;
            emit changed();
        }
        const double elapsed = std::chrono::duration<double>(services.now() - started).count();
        try {
            // The wait counts from the start of the round: a download of 0.3 seconds leaves 0.7 to
            // sleep. One that took 1.5 still sleeps 0.1, so slow rounds never follow each other
            // without a pause.
            co_await services.sleep(millisecondsOf(std::max(wait - elapsed, 0.1)), token);
        } catch (...) {
            co_return;
        }
    }
}
