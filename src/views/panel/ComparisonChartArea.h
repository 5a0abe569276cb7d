#pragma once

#include "market/instruments/Instrument.h"
#include "market/series/Candle.h"
#include "views/charts/CandleChartInputs.h"
#include "views/charts/IntradayChartInputs.h"

#include <QList>
#include <QString>

class ComparisonChartStore;
class MarketStore;

// Which chart a panel shows of its chart store, and with what inputs.
namespace ComparisonChartArea {

enum class Kind { intraday, candles, placeholder };

// Intraday mode shows the intraday chart once its series is there, never the candles.
Kind kind(const ComparisonChartStore &chart);

// Overseas futures often report no volume at all: then there is no pane to show.
bool showsVolume(const Instrument &instrument, const QList<Candle> &candles);

IntradayChartInputs intradayInputs(const MarketStore &store, const ComparisonChartStore &chart);
// Each panel keeps its own time axis: no linked viewport.
CandleChartInputs candleInputs(const MarketStore &store, const ComparisonChartStore &chart, int defaultCount);

// A new grid layout or candle count makes a new candle chart with its window reset.
QString candleChartKey(int layoutKey, int defaultCount);

} // namespace ComparisonChartArea
