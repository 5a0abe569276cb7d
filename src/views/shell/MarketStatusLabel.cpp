/*
 * Reads the store afresh on every call and turns the menu-bar instrument and its quote into the
 * ticker's texts, keeping nothing in between.
 */
#include "views/shell/MarketStatusLabel.h"

#include "stores/app/AppChannel.h"
#include "stores/market/MarketStore.h"

MarketStatusLabel MarketStatusLabel::of(const MarketStore &store)
{
    const auto instrument = store.menuBarInstrument();
    const auto quote = store.menuBarQuote();
    MarketStatusLabel label;
    label.name = quote ? quote->name : instrument ? instrument->name : QStringLiteral("ORVEL");
    // The mark needs an instrument: without one there is no symbol to look up, and the change text
    // stands alone.
    const bool failed = instrument && store.failedSymbols().contains(instrument->symbol);
    label.change = (failed ? QStringLiteral("! ") : QString()) + store.changeText(quote);
    label.toolTip = store.menuBarTitle();
    label.accessibleName = (AppChannel::isDevelopment() ? QStringLiteral("DEV · ") : QString()) + label.toolTip;
    return label;
}
