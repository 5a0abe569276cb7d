/*
 * Paints a small rounded label whose size follows its text. The constructor fixes the font that
 * both sizeHint() and paintEvent() then use, so the measured box fits the drawn text.
 */
#include "views/browse/ui/MainContractBadge.h"

#include "market/theme/Palette.h"
#include "views/theme/Opacity.h"
#include "views/theme/RoundedFill.h"
#include "views/theme/TerminalTypography.h"

#include <QPainter>

namespace {

const QString text = QStringLiteral("主力");

} // namespace

MainContractBadge::MainContractBadge(bool isMain, QWidget *parent) : QWidget(parent)
{
    setFont(TerminalTypography::system(10, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(QStringLiteral("按最近一次主力目录标记：该品种持仓量最大的月份合约"));
    setAccessibleName(QStringLiteral("主力合约"));
    // An explicit hide() survives the parent being shown, and layouts skip a hidden widget.
    if (!isMain)
        hide();
}

QSize MainContractBadge::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Leaves 5 pixels at each side and 2 above and below: text 20 wide gives 30.
    return QSize(metrics.horizontalAdvance(text) + 10, metrics.height() + 4);
}

void MainContractBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    fillRounded(painter, QRectF(rect()), 3, faded(Palette::accent(), 0.1));
    painter.setPen(Palette::accent());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text);
}
