/*
 * Shows a short explanation in a popup that deletes itself on closing. The texts are read from the
 * directory once, in the constructor, so an update arriving while it is open does not show. The
 * owner creates it, connects to closed() and then calls open().
 */
#include "views/contracts/ui/MainContractsInfoPopover.h"

#include "market/theme/Palette.h"
#include "stores/contracts/MainContractsStore.h"
#include "views/contracts/MainContractTexts.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/PopupOnScreen.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

MainContractsInfoPopover::MainContractsInfoPopover(const MainContractsStore &directory, QWidget *anchor)
    : QWidget(anchor, Qt::Popup), m_anchor(anchor)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setPalette(terminalPalette());
    setAutoFillBackground(true);
    setFixedWidth(270);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    column->addWidget(
        plainLabel(QStringLiteral("按持仓量选主力"), TerminalTypography::system(12, QFont::DemiBold), Palette::muted()));
    // Without a date no label is made, so the column has no empty line and m_updated stays null.
    if (const auto updated = MainContractTexts::updatedLine(directory.updated())) {
        m_updated = plainLabel(*updated, TerminalTypography::system(11), Palette::muted());
        column->addWidget(m_updated);
    }
    auto *rule = plainLabel(QStringLiteral("每个品种选取持仓量最大的未到期月份合约，持仓量相同时按成交量排序。"
                                           "发布端收盘后统一筛选，客户端定时从 OSS 同步。"),
                            TerminalTypography::system(11), Palette::muted());
    rule->setWordWrap(true);
    column->addWidget(rule);
}

void MainContractsInfoPopover::open()
{
    // The size must be final before placeAside() works out where the popup fits.
    adjustSize();
    if (m_anchor)
        placeAside(*this, QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size()));
    show();
}

void MainContractsInfoPopover::mousePressEvent(QMouseEvent *event)
{
    // Qt can replay the press that closes a popup to the widget below. On the anchor that would be
    // a new click and open the popover again, so replay is turned off before the base handler
    // closes it.
    if (m_anchor && m_anchor->rect().contains(m_anchor->mapFromGlobal(event->globalPosition().toPoint())))
        setAttribute(Qt::WA_NoMouseReplay);
    QWidget::mousePressEvent(event);
}

void MainContractsInfoPopover::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Sent from hideEvent(), so it covers an outside click and a close() by the owner alike. The
    // popover is still inside its own event here, so receivers must not delete it directly.
    emit closed();
}
