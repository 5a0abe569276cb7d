/*
 * Builds one disabled tab in a strip of fixed height. The store, the second flag and the callback
 * are unnamed because nothing here reads them.
 */
#include "views/browse/ui/GroupSwitcher.h"

#include "market/theme/Palette.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/TerminalButton.h"

#include <QHBoxLayout>
#include <QLabel>

GroupSwitcher::GroupSwitcher(MarketStore &, GroupSelection selection, bool compact, bool,
                             std::function<void(const QString &)>, QWidget *parent)
    : QWidget(parent)
{
    // An empty selection gives the label the accent colour, and a non-empty one leaves it muted.
    auto *label = plainLabel(QStringLiteral("全部自选"), TerminalTypography::control(),
                             selection.get().isEmpty() ? Palette::accent() : Palette::muted());
    label->setContentsMargins(10, 0, 10, 0);
    auto *tab = new TerminalButton(label, this);
    tab->setEnabled(false);
    m_tabs.append(tab);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(compact ? 12 : 0, compact ? 6 : 0, compact ? 12 : 0, compact ? 6 : 0);
    row->addWidget(tab);
    row->addStretch();
    // The vertical margins come out of this height: compact leaves 40 - 6 - 6 = 28 for the tab.
    setFixedHeight(compact ? 40 : 32);
}
