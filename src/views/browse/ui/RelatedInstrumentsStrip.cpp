/*
 * Hides the strip as it is built; an explicit hide also keeps it hidden when its parent is shown.
 */
#include "views/browse/ui/RelatedInstrumentsStrip.h"

RelatedInstrumentsStrip::RelatedInstrumentsStrip(MarketStore &, const Instrument &, bool, bool,
                                                 std::function<void(const QString &)>, QWidget *parent)
    : QWidget(parent)
{
    hide();
}
