#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/Quote.h"
#include "sources/adjustment/StockAdjustmentMode.h"
#include "views/theme/CompactQuote.h"

#include <QColor>
#include <QSet>
#include <QString>
#include <optional>

class MarketStore;

// What a compact tile and a quote-only row show besides their charts.
namespace CompactTileTexts {

// The tile's loop restarts whenever this changes: "false:3:1:forward" (candles of an adjustable
// stock, generation 3, refresh 1), "true:3:1:" (intraday).
QString taskKey(bool intraday, qint64 connectionGeneration, qint64 monitorRefresh, const Instrument &instrument,
                StockAdjustmentMode adjustment);

// The quote's name, else the instrument's.
QString name(const Instrument &instrument, const std::optional<Quote> &quote);

// The change and price texts of the tile's readout.
CompactQuote::Texts quoteTexts(const MarketStore &store, const Instrument &instrument, const std::optional<Quote> &quote);

// The orange dot in a tile's corner: on for the tile's own chart failure, a failed symbol or
// a failed quote refresh.
struct StatusMark
{
    bool visible = false;
    QString toolTip;

    bool operator==(const StatusMark &) const = default;
};

StatusMark statusMark(const std::optional<QString> &chartError, bool symbolFailed,
                      const std::optional<QString> &storeError);

// What fills the chart area when there is no chart to draw: "重连中" after a failure, else "—".
QString chartPlaceholder(const std::optional<QString> &chartError);

// A US stock's newer pre- or post-market change: "盘前 +1.25%".
struct ExtendedLine
{
    QString text;
    QColor colour;
    QString toolTip;

    bool operator==(const ExtendedLine &) const = default;
};

// None unless a US stock's quote carries an extended quote newer than its own stamp. A tile's
// tooltip names the reference and the source, a row's only the time.
std::optional<ExtendedLine> extendedLine(const Instrument &instrument, const std::optional<Quote> &quote, bool inTile);

} // namespace CompactTileTexts
