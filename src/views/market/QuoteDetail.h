#pragma once

#include "market/instruments/Instrument.h"
#include "views/charts/CandleChartInputs.h"
#include "views/charts/IntradayChartInputs.h"

#include <QColor>
#include <QString>
#include <optional>

class MarketStore;

// What the quote detail pane shows of the selected instrument: its header, which chart stands
// in the chart column and with what inputs, the caption under it and the order-book toggle.
namespace QuoteDetail {

struct Header
{
    QString name;
    QString category;
    QString code;
    QString change;
    std::optional<double> last;
    QColor changeColour;
    bool limitUp = false;
    int priceDecimals = 2;
    // "较昨收" and the like.
    QString reference;
    QString stamp;
    // The last refresh did not return the selected symbol.
    bool failed = false;

    bool operator==(const Header &) const = default;
};

Header header(const MarketStore &store);

enum class ChartKind { intraday, candles, placeholder };

// Intraday mode shows the intraday chart once its series is there, never the candles.
ChartKind chartKind(const MarketStore &store);
// Only for the chart kinds that take them.
IntradayChartInputs intradayInputs(const MarketStore &store);
CandleChartInputs candleInputs(const MarketStore &store);

// Overseas futures often report no volume at all: then there is no pane to show.
bool showChartVolume(const MarketStore &store);
QString chartCaption(const MarketStore &store);

// Hong Kong minute candles are not served.
bool supportsMinutes(const std::optional<Instrument> &instrument);

// "收起盘口" / "展开盘口", "数据" in place of "盘口" where there is no book.
QString orderBookToggleTitle(bool shown, const std::optional<Instrument> &instrument);
// The verb and the column's title, such as "收起五档盘口".
QString orderBookToggleToolTip(bool shown, const std::optional<Instrument> &instrument);

} // namespace QuoteDetail
