/*
 * An icon button that records its instrument in the market store and then asks the caller to open
 * the comparison window. Label, tooltip and visibility are set once in the constructor, so another
 * instrument needs another button.
 */
#include "views/instrument/ui/ProductComparisonButton.h"

#include "stores/contracts/ProductContracts.h"
#include "stores/market/MarketStore.h"
#include "views/theme/LiteralText.h"
#include "views/theme/ui/TerminalControlLabel.h"

ProductComparisonButton::ProductComparisonButton(MarketStore &store, const Instrument &instrument, bool compact,
                                                 std::function<void(const QString &)> openWindow, QWidget *parent)
    : TerminalButton(new TerminalControlLabel, parent)
{
    label()->setIcon(Symbol::rectangleSplit3x1);
    if (!compact)
        label()->setTitle(QStringLiteral("同品种对比"));
    setToolTip(QStringLiteral("在独立窗口比较该品种的全部月份合约"));
    setAccessibleName(QStringLiteral("同品种对比 ") + instrument.code());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The instrument is captured by value and outlives the constructor's argument; the store is
    // captured by reference and must outlive the button.
    connect(this, &QAbstractButton::clicked, this, [&store, instrument, open = std::move(openWindow)] {
        // Set before the window opens, so that the window finds the right instrument from the
        // start.
        store.setProductComparisonInstrument(instrument);
        if (open)
            open(QStringLiteral("product-contracts"));
    });
    // No product prefix means nothing to compare, so the button is hidden and layouts skip it.
    if (!ProductContracts::prefix(instrument))
        hide();
}

TerminalControlLabel *ProductComparisonButton::label() const
{
    // The cast relies on the constructor having passed a TerminalControlLabel as the face.
    return static_cast<TerminalControlLabel *>(face());
}
