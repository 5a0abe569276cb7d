#include "views/menubar/ui/MenuBarMarketView.h"

#include "market/theme/Palette.h"
#include "views/theme/TerminalTypography.h"

#include <QLabel>
#include <QVBoxLayout>

MenuBarMarketView::MenuBarMarketView(MarketStore &, AppUpdates &, QWidget *parent) : QWidget(parent)
{
    auto *note = new QLabel(QStringLiteral("行情面板尚未开放，敬请期待。"));
    note->setFont(TerminalTypography::body());
    note->setAlignment(Qt::AlignCenter);
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, Palette::muted());
    note->setPalette(palette);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(note);
    setMinimumSize(320, 160);
}
