#include "views/instrument/ui/ProductComparisonButton.h"

ProductComparisonButton::ProductComparisonButton(MarketStore &, const Instrument &, bool,
                                                 std::function<void(const QString &)>, QWidget *parent)
    : QWidget(parent)
{
    hide();
}
