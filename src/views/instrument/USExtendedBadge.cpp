/*
 * Derives an extended-hours badge in two steps: extendedQuote takes the optional quote from the
 * store, and USExtendedBadge::of turns it into text, colour and tooltip without touching the
 * store.
 */
#include "views/instrument/USExtendedBadge.h"

#include "market/theme/Palette.h"
#include "market/theme/PriceFormat.h"
#include "stores/market/MarketStore.h"
#include "views/charts/ChangeText.h"

std::optional<USExtendedQuote> extendedQuote(const MarketStore &store, const Instrument &instrument)
{
    const auto quote = store.quoteOf(instrument.symbol);
    return quote ? quote->extended : std::nullopt;
}

USExtendedBadge USExtendedBadge::of(const Instrument &instrument, const std::optional<USExtendedQuote> &quote)
{
    USExtendedBadge badge;
    badge.visible = instrument.usStock();
    // Other instruments keep the default fields, so their badges all compare equal whatever quote
    // was passed.
    if (!badge.visible)
        return badge;
    // A US stock without an extended quote still gets a visible badge, muted and naming both
    // sessions.
    if (!quote) {
        badge.text = QStringLiteral("盘前／盘后");
        badge.colour = Palette::muted();
        badge.toolTip = QStringLiteral("查看盘前／盘后分时");
        return badge;
    }
    const QString title = USExtendedSessions::title(quote->session);
    badge.text = title + u' ' + signedPercent(quote->change);
    // Text and colour come from the same change, so the sign shown and the colour can't disagree.
    badge.colour = Palette::move(quote->change);
    badge.toolTip = title + QStringLiteral("价格 ") + price(quote->price, 2) + QStringLiteral(" · 美东 ") + quote->stamp
                    + QStringLiteral("；点击查看分时");
    return badge;
}
