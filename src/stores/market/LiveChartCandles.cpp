/*
 * Splits a long chart into a stem, built once, and a tip of the newest bars that is redrawn on
 * each update. `m_stemSize` marks where the tip starts in the caller's list, so the two must stay
 * in step between calls.
 */
#include "stores/market/LiveChartCandles.h"

#include <algorithm>

void LiveChartCandles::reset()
{
    m_tip.reset();
    m_stemSize = 0;
}

bool LiveChartCandles::update(QList<Candle> &shown, const ContractHistoryData &history,
                              const std::optional<Quote> &quote, const Instrument &instrument, Period period,
                              LiveCandleState &live)
{
    // Weeks fold the whole list; short histories are cheap to redraw whole.
    if (period == Period::week || history.current.size() <= tipSize) {
        reset();
        QList<Candle> drawn = history.displayed(quote, instrument, period, live);
        if (drawn == shown)
            return false;
        shown = std::move(drawn);
        return true;
    }

    if (m_tip && shown.size() < m_stemSize)
        reset(); // someone else drew the chart
    if (!m_tip) {
        // With 5,000 current bars, 3,400 join the older ones in the stem and 1,600 form the tip.
        const qsizetype stemCurrent = history.current.size() - tipSize;
        QList<Candle> stem = history.older + history.current.first(stemCurrent);
        if (history.adjustment)
            stem = history.adjustment->apply(std::move(stem));
        // Counted after the adjustment, since it has to be an index into the drawn list.
        m_stemSize = stem.size();
        m_tip = history;
        m_tip->older.clear();
        m_tip->current = history.current.last(tipSize);
        QList<Candle> tip = m_tip->displayed(quote, instrument, period, live);
        stem.append(std::move(tip));
        if (stem == shown)
            return false;
        shown = std::move(stem);
        return true;
    }

    // The bars come from the copy in `m_tip`, not from `history`, so a new download shows only
    // after reset().
    QList<Candle> tip = m_tip->displayed(quote, instrument, period, live);
    const auto shownTip = shown.cbegin() + m_stemSize;
    if (shown.cend() - shownTip == tip.size() && std::equal(shownTip, shown.cend(), tip.cbegin()))
        return false;
    // In place: a caller that holds the only reference to `shown` copies nothing of the stem.
    shown.resize(m_stemSize);
    shown.append(std::move(tip));
    return true;
}
