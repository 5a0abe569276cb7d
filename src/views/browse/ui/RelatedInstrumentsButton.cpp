/*
 * Puts a label on the base button as its face, gives it a fixed title and leaves the button
 * disabled, so it takes no clicks.
 */
#include "views/browse/ui/RelatedInstrumentsButton.h"

#include "views/theme/ui/TerminalControlLabel.h"

RelatedInstrumentsButton::RelatedInstrumentsButton(MarketStore &, CatalogStore &, MainContractsStore &,
                                                   std::function<void(const QString &)>, const Instrument &, bool, bool,
                                                   const std::optional<QString> &, int, QWidget *parent)
    : TerminalButton(new TerminalControlLabel, parent)
{
    // The cast is unchecked: it relies on face() returning the label handed to the base above.
    static_cast<TerminalControlLabel *>(face())->setTitle(QStringLiteral("关联标的"));
    setEnabled(false);
}
