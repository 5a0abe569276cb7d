/*
 * Draws the main-contract mark, either as a widget or straight into a row through the static
 * functions. Both routes share markSize and paintMark, and these share one font, so the measured
 * frame fits the painted text.
 */
#include "views/instrument/ui/MainContractBadge.h"

#include "market/theme/Palette.h"
#include "views/theme/Opacity.h"
#include "views/theme/RoundedFill.h"
#include "views/theme/TerminalTypography.h"

#include <QPainter>

namespace {

const QString text = QStringLiteral("主力");

const QFont &markFont()
{
    // Built on first use, not during static initialisation, because Qt's fonts need the
    // application object to exist.
    static const QFont font = TerminalTypography::system(10, QFont::DemiBold);
    return font;
}

} // namespace

MainContractBadge::MainContractBadge(bool isMain, QWidget *parent) : QWidget(parent)
{
    setFont(markFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(toolTipText());
    setAccessibleName(QStringLiteral("主力合约"));
    // An explicit hide holds when the parent is shown later, and layouts give a hidden widget no
    // space.
    if (!isMain)
        hide();
}

QSize MainContractBadge::markSize()
{
    const QFontMetrics metrics(markFont());
    // The extra 10 and 4 leave 5 pixels at each side of the text and 2 above and below.
    return QSize(metrics.horizontalAdvance(text) + 10, metrics.height() + 4);
}

void MainContractBadge::paintMark(QPainter &painter, const QRect &frame)
{
    // The painter may belong to a row that goes on drawing, so its font, pen and other state are
    // put back afterwards.
    painter.save();
    fillRounded(painter, QRectF(frame), 3, faded(Palette::accent(), 0.1));
    painter.setFont(markFont());
    painter.setPen(Palette::accent());
    painter.drawText(frame, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

QString MainContractBadge::toolTipText()
{
    return QStringLiteral("按最近一次主力目录标记：该品种持仓量最大的月份合约");
}

QSize MainContractBadge::sizeHint() const
{
    return markSize();
}

void MainContractBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintMark(painter, rect());
}
