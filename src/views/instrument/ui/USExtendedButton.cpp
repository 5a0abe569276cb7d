#include "views/instrument/ui/USExtendedButton.h"

USExtendedButton::USExtendedButton(MarketStore &, const Instrument &, std::function<void(const QString &)>,
                                   QWidget *parent)
    : QWidget(parent)
{
    hide();
}
