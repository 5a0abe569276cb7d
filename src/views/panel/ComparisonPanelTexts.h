#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/Quote.h"
#include "market/series/Candle.h"
#include "market/series/IntradaySeries.h"
#include "market/series/Period.h"
#include "sources/adjustment/StockAdjustmentMode.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

class MarketStore;

// What a chart panel's quote headers and footer say about its instrument, read live from the
// market store.
namespace ComparisonPanelTexts {

struct QuoteHeader
{
    // The quote's name, else the instrument's.
    QString name;
    // The code, and " · Yahoo Finance" for the index served from there (top header).
    QString code;
    // Name, code and quote source (compact header).
    QString nameToolTip;
    QString change;
    QColor changeColour;
    std::optional<double> last;
    bool limitUp = false;
    int priceDecimals = 2;
    // "较昨收" and the like.
    QString basisToolTip;

    bool operator==(const QuoteHeader &) const = default;
};

QuoteHeader quoteHeader(const MarketStore &store, const Instrument &instrument);

// One linked instrument as a chip of the compact header.
struct RelatedChip
{
    Instrument instrument;
    QString change;
    QColor changeColour;
    QString toolTip;
};

QList<RelatedChip> relatedChips(const MarketStore &store, const Instrument &instrument);

// "分时", or the period with the stock adjustment's title where it applies.
QString modeLabel(bool intraday, Period period, const Instrument &instrument, StockAdjustmentMode adjustment);
// The stamp as received, or "等待行情".
QString quoteTime(const std::optional<Quote> &quote);
// "图表最新数据：" and the time of the newest point or candle shown, or "—".
QString footerToolTip(bool intraday, const std::optional<IntradaySeries> &series, const QList<Candle> &candles);

} // namespace ComparisonPanelTexts
