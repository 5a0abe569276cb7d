/*
 * Keeps the requested count of earlier days apart from the count and source of the history on
 * display, because a load finishes later than the request. Changes of count, instrument or day end
 * in restart(), which compares a key and starts load() only for a new one. The coroutine publishes
 * its result through the members and signals, and statusText() and sessions() read them.
 */
#include "views/charts/IntradayHistory.h"

#include "sources/intraday/IntradayHistoryUnavailable.h"
#include "sources/intraday/OrvelIntradayHistory.h"
#include "views/charts/IntradaySessions.h"

#include <algorithm>

IntradayHistory::IntradayHistory(QObject *parent) : IntradayHistory(&Orvel::intradayHistory, parent)
{
}

IntradayHistory::IntradayHistory(Loader loader, QObject *parent) : QObject(parent), m_loader(std::move(loader))
{
}

void IntradayHistory::setPreviousDays(int days)
{
    // Clamping comes before the comparison, so asking for 9 while 4 is set emits nothing and loads
    // nothing.
    days = std::clamp(days, 0, maxPreviousDays);
    if (days == m_previousDays)
        return;
    m_previousDays = days;
    emit selectionCleared();
    emit changed();
    restart();
}

void IntradayHistory::scroll(int steps)
{
    // Wide enough for any step count without overflow.
    setPreviousDays(int(std::clamp<qint64>(qint64(m_previousDays) - steps, 0, maxPreviousDays)));
}

void IntradayHistory::start(const Instrument &instrument, const QString &day)
{
    m_instrument = instrument;
    m_day = day;
    restart();
}

void IntradayHistory::stop()
{
    m_run.cancel();
    // restart() skips a load whose key equals this one, so without clearing it the next start()
    // for the same day would load nothing.
    m_taskKey.clear();
}

void IntradayHistory::restart()
{
    // Before start() only the count is stored; start() then loads with it.
    if (!m_instrument)
        return;
    const QString key = IntradaySessions::taskKey(*m_instrument, m_day, m_previousDays);
    if (key == m_taskKey)
        return;
    m_taskKey = key;
    m_run = CancelSource();
    load(*m_instrument, m_day, m_previousDays, m_run.token());
}

// The parameters are taken by value because they must outlive the caller's references while the
// coroutine is suspended.
QCoro::Task<void> IntradayHistory::load(Instrument instrument, QString day, int requested, CancelToken token)
{
    if (requested < 1) {
        m_displayedPreviousDays = 0;
        m_history.clear();
        m_error.reset();
        m_loading = false;
        emit changed();
        co_return;
    }
    const QString source = IntradaySessions::sourceKey(instrument, day);
    // The old history and its displayed count stay in place during the load, so sessions() still
    // has them to work with.
    m_loading = true;
    m_error.reset();
    emit changed();

    std::optional<QString> failure;
    QList<IntradaySeries> days;
    try {
        days = co_await m_loader(instrument, token);
    } catch (const IntradayHistoryUnavailable &) {
        failure = QStringLiteral("Orvel未提供历史分时");
    } catch (...) {
        failure = QStringLiteral("历史分时暂不可用");
    }
    // A cancelled run may belong to an object that is gone: touch nothing.
    if (token.isCancelled())
        co_return;
    // The task key is kept after a failure, so an identical start() does not retry until stop()
    // clears it.
    if (failure) {
        m_history.clear();
        m_displayedPreviousDays = 0;
        emit selectionCleared();
        m_error = failure;
        m_loading = false;
        emit changed();
        co_return;
    }
    // The count changed during the wait, so this result is dropped and m_loading is left to the
    // newer run.
    if (m_previousDays != requested)
        co_return;
    m_history = IntradaySessions::before(days, day);
    m_displayedSource = source;
    m_displayedPreviousDays = requested;
    emit selectionCleared();
    m_loading = false;
    emit changed();
}

std::optional<QString> IntradayHistory::statusText() const
{
    if (m_previousDays < 1)
        return std::nullopt;
    if (m_loading)
        return QStringLiteral("加载历史…");
    if (m_error)
        return m_error;
    // With 3 days requested and 2 loaded, the text reports 2.
    if (m_history.size() < m_previousDays)
        return QStringLiteral("仅有 ") + QString::number(m_history.size()) + QStringLiteral(" 日历史");
    return QString();
}

QList<IntradaySeries> IntradayHistory::sessions(const IntradaySeries &today, const Instrument &instrument) const
{
    // Passes the displayed count, not the requested one, so that it matches m_history while a new
    // load runs.
    return IntradaySessions::toPlot(today, instrument, m_history, m_displayedSource, m_displayedPreviousDays);
}

QString IntradayHistory::rangeText(int previousDays)
{
    if (previousDays == 0)
        return QStringLiteral("仅当日");
    return QStringLiteral("前 ") + QString::number(previousDays) + QStringLiteral(" 日＋当日");
}

QList<int> IntradayHistory::rangeChoices()
{
    return {0, 1, 2, 3, 4};
}
