/*
 * Fills a context menu whose actions call straight into MainContractsState with the row's entry.
 * What is enabled is asked once, during construction, so the menu must be made anew for each
 * opening, as the row does.
 */
#include "views/contracts/ui/MainContractRowMenu.h"

#include "views/contracts/MainContractsState.h"
#include "views/groups/ui/GroupMembershipMenu.h"
#include "views/theme/TerminalPalette.h"

MainContractRowMenu::MainContractRowMenu(MainContractsState &state, const CatalogEntry &entry,
                                         std::function<void(const QString &)> openWindow, QWidget *parent)
    : QMenu(parent)
{
    setPalette(terminalPalette());
    const auto enabled = state.rowMenu(entry.instrument.symbol);
    addMenu(new GroupMembershipMenu(state.store(), entry.instrument, std::move(openWindow), this));
    addSeparator();
    // The lambdas hold their own copy of the entry, so they do not depend on the caller's
    // reference after construction.
    addAction(QStringLiteral("置顶"), this, [&state, entry] { state.moveToTop(entry); })->setEnabled(enabled.pinToTop);
    // The second argument is the step in the list: -1 moves one place up, 1 one place down.
    addAction(QStringLiteral("上移"), this, [&state, entry] { state.moveRow(entry, -1); })->setEnabled(enabled.moveUp);
    addAction(QStringLiteral("下移"), this, [&state, entry] { state.moveRow(entry, 1); })->setEnabled(enabled.moveDown);
    addAction(QStringLiteral("置底"), this, [&state, entry] { state.moveToBottom(entry); })
        ->setEnabled(enabled.pinToBottom);
    addSeparator();
    addAction(QStringLiteral("恢复默认板块顺序"), this, [&state] { state.resetOrder(); })->setEnabled(enabled.resetOrder);
}
