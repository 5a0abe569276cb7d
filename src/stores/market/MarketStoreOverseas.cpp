/*
 * Keeps reference prices for overseas symbols, those starting with "hf_", taken at the domestic
 * 15:00 close. updateOverseasDay works out the latest closed domestic day, and overseasReference
 * looks up the reference that applies to a quote. refreshOverseasReferences starts at most one
 * pass at a time, which renews the calendar when due and then fetches what the cache lacks for
 * that day. Times are compared as text, which relies on stamps of fixed width with the largest
 * unit first.
 */
#include "stores/market/MarketStore.h"

#include "platform/FixedDate.h"

#include <QJsonDocument>
#include <algorithm>

namespace {

// The leading space lets it be appended straight to a ten-character day, giving a stamp of 19
// characters.
const QString closeTime = QStringLiteral(" 15:00:00");

} // namespace

void MarketStore::setOverseasCache(OverseasReferenceCache value)
{
    m_changes.publish(m_overseasCache, std::move(value), &MarketStore::overseasCacheChanged);
}

void MarketStore::setOverseasDay(std::optional<QString> value)
{
    m_changes.publish(m_overseasDay, std::move(value), &MarketStore::overseasDayChanged);
}

QString MarketStore::beijingNow() const
{
    return FixedDate::formatStamp(m_services.clock(), FixedDate::shanghai());
}

std::optional<OverseasReference> MarketStore::overseasReference(const Quote &quote) const
{
    if (!m_overseasDay)
        return std::nullopt;
    const auto &byDay = m_overseasCache.prices.value(quote.symbol);
    return OverseasReference::active(QList<OverseasReference>(byDay.cbegin(), byDay.cend()), *m_overseasDay,
                                     beijingNow(), quote.stamp);
}

void MarketStore::updateOverseasDay()
{
    QStringList days = m_overseasCache.domesticDays;
    // The index quote marks today as closed before the calendar lists it.
    const auto index = m_quotes.constFind(QStringLiteral("sh000852"));
    // Only a full stamp is cut up. Its last eight characters are compared with "15:00:00":
    // "14:59:59" adds no day, "15:00:03" does.
    if (index != m_quotes.cend() && index->stamp.size() == 19 && !(index->stamp.right(8) < closeTime.mid(1)))
        days.append(index->stamp.left(10));
    std::optional<QString> latest = OverseasReference::latestDomesticClose(days, beijingNow());
    // Published only on a real change, and an empty result also clears the day.
    if (latest != m_overseasDay)
        setOverseasDay(std::move(latest));
}

void MarketStore::refreshOverseasReferences()
{
    const bool overseasQuoted =
        std::any_of(m_quotes.keyBegin(), m_quotes.keyEnd(), [](const QString &symbol) { return symbol.startsWith(u"hf_"); });
    if (!overseasQuoted || m_overseasReferenceTask)
        return;
    const SteadyTime now = m_services.steadyClock();
    if (now < m_overseasChecked + std::chrono::seconds(15))
        return;
    // Set before the pass starts, so a pass that fails still leaves 15 s before the next one.
    m_overseasChecked = now;
    m_overseasReferenceTask = std::make_unique<CancelSource>(m_lifetime.token());
    static_cast<void>(runOverseasPass(m_overseasReferenceTask->token()));
}

// Neither the connection generation nor a newer pass can make a stored reference wrong, so
// only the store's end stops a pass.
QCoro::Task<void> MarketStore::runOverseasPass(CancelToken token)
{
    // The 60 s run from the last calendar that arrived with entries; after a failed or empty
    // answer the next pass asks again.
    if (m_services.steadyClock() >= m_domesticCalendarChecked + std::chrono::seconds(60)) {
        QList<DailyReference> calendar;
        try {
            calendar = co_await m_services.dailyReferences(Instrument{QStringLiteral("sh000852"), QStringLiteral("中证1000")},
                                                           token);
        } catch (...) {
            // The next pass tries again.
        }
        // Checked after each await before any member is read, since the store may be gone by then.
        if (token.isCancelled())
            co_return;
        if (!calendar.isEmpty()) {
            OverseasReferenceCache cache = m_overseasCache;
            cache.domesticDays.clear();
            for (const DailyReference &day : std::as_const(calendar))
                cache.domesticDays.append(day.day);
            setOverseasCache(std::move(cache));
            m_domesticCalendarChecked = m_services.steadyClock();
            // The new calendar can change the day, and the rest of the pass works from it.
            updateOverseasDay();
        }
    }

    if (!m_overseasDay || beijingNow() < *m_overseasDay + closeTime) {
        // Every exit of a live pass has to clear the slot, or refreshOverseasReferences would not
        // start another.
        m_overseasReferenceTask.reset();
        co_return;
    }
    // The day and the candidates are copied because quotes and the day may change during the
    // awaits below.
    const QString day = *m_overseasDay;
    QList<Instrument> candidates;
    // A quote last stamped before the close of that day is left out.
    for (const Quote &quote : std::as_const(m_quotes))
        if (quote.symbol.startsWith(u"hf_") && !(quote.stamp < day + closeTime))
            candidates.append(Instrument{quote.symbol, quote.name});

    for (const Instrument &instrument : std::as_const(candidates)) {
        // A reference already cached for the day is not fetched again, so a repeated pass asks
        // only for the gaps.
        if (m_overseasCache.prices.value(instrument.symbol).contains(day))
            continue;
        std::optional<OverseasReference> reference;
        try {
            reference = co_await m_services.overseasReference(instrument, day, token);
        } catch (...) {
            // Skipped; a later pass tries again.
        }
        if (token.isCancelled())
            co_return;
        if (reference) {
            // The copy is taken after the await, so changes made to the cache in the meantime are
            // kept.
            OverseasReferenceCache cache = m_overseasCache;
            cache.prices[instrument.symbol].insert(day, *reference);
            setOverseasCache(std::move(cache));
        }
    }

    writeJson(QStringLiteral("overseas15Reference.v1"), QJsonDocument(m_overseasCache.toJson()));
    m_overseasReferenceTask.reset();
}
