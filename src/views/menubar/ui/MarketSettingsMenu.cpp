#include "views/menubar/ui/MarketSettingsMenu.h"

#include "views/theme/ui/ComingLaterNotice.h"

MarketSettingsMenu::MarketSettingsMenu(MarketStore &, AppUpdates &, QWidget *parent) : QMenu(QStringLiteral("设置"), parent)
{
    addAction(ComingLaterNotice::text(QStringLiteral("设置")))->setEnabled(false);
}
