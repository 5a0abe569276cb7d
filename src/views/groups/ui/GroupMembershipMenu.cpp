/*
 * Builds one item per group of the store and rebuilds them all whenever the groups change. A click
 * passes the store the opposite of the membership seen at the build, so the items have to be
 * refilled after each change.
 */
#include "views/groups/ui/GroupMembershipMenu.h"

#include "stores/market/MarketStore.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/SymbolIcon.h"

GroupMembershipMenu::GroupMembershipMenu(MarketStore &store, const Instrument &instrument,
                                         std::function<void(const QString &)> openWindow, QWidget *parent)
    : QMenu(QStringLiteral("分组"), parent), m_store(store), m_instrument(instrument),
      m_openWindow(std::move(openWindow))
{
    setPalette(terminalPalette());
    fill();
    connect(&m_store, &MarketStore::groupsChanged, this, &GroupMembershipMenu::fill);
}

void GroupMembershipMenu::fill()
{
    // A chosen item changes the groups from inside its own signal: the old items go later.
    for (QAction *action : actions()) {
        // actions() returned a list of its own, so removing from the menu does not disturb the
        // loop; the separator and the manager item go too.
        removeAction(action);
        action->deleteLater();
    }
    const QIcon check = symbolIcon(Symbol::checkmark, Qt::white);
    for (const WatchlistGroup &group : m_store.groups()) {
        const bool member = group.symbols.contains(m_instrument.symbol);
        QAction *item = addAction(literalMenuText(group.name));
        if (member)
            item->setIcon(check);
        // The id and the membership are copied because `group` ends with the loop.
        connect(item, &QAction::triggered, this, [this, id = group.id, member] {
            m_store.setMembership(m_instrument, id, !member);
        });
    }
    addSeparator();
    connect(addAction(QStringLiteral("管理分组…")), &QAction::triggered, this, [this] {
        if (m_openWindow)
            m_openWindow(QStringLiteral("groups"));
    });
}
