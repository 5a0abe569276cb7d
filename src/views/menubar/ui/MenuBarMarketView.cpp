#include "views/menubar/ui/MenuBarMarketView.h"

#include "views/theme/ui/ComingLaterNotice.h"

#include <QVBoxLayout>

MenuBarMarketView::MenuBarMarketView(MarketStore &, AppUpdates &, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new ComingLaterNotice(QStringLiteral("行情面板")));
    setMinimumSize(320, 160);
}
