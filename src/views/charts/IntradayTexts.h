#pragma once

#include "market/instruments/Instrument.h"
#include "market/sessions/IntradayTimeline.h"

#include <QList>
#include <QString>
#include <optional>

// The one-line readout of the selected minute:
// "2024-03-01 09:31  价格 10.52  均价 10.49  量 1.23万", without the average or volume part
// when the point has none. None for a selection outside the samples.
std::optional<QString> intradayReadout(const QList<IntradayTimeline::Sample> &samples, std::optional<int> selected,
                                       int priceDecimals);

// What a screen reader says for the whole plot: days, samples, the latest minute and price,
// and the span of the minute axis.
QString intradayAccessibleLabel(const IntradayTimeline &timeline, int priceDecimals);

// The trading day, with the time-zone note for US stocks and indices.
QString intradayDayLabel(const QString &day, const Instrument &instrument);
