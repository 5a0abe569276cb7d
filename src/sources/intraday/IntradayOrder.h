#pragma once

#include "market/instruments/Instrument.h"
#include "market/series/IntradaySeries.h"

#include <QStringView>
#include <QtGlobal>
#include <optional>

// The trading order of the minutes of one series: sessions that cross midnight put the
// hours after it behind the ones before. Built once per series so that sorting a whole
// day does not look up the product's session for every minute.
class IntradayOrder
{
public:
    IntradayOrder(const Instrument &instrument, const IntradaySeries &series);

    // Minutes after midnight, plus 1440 for a minute after the session's midnight; a text
    // that is no minute counts as minute 0. Wide, so that absurd texts cannot overflow.
    qint64 key(QStringView time) const;

private:
    // Minutes below this one belong after midnight; none for a session within one day.
    std::optional<int> m_wrapBelow;
};
