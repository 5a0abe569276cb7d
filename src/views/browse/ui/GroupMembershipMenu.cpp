/*
 * Builds an untickable, entryless submenu; the store, instrument and callback parameters are
 * unnamed and unread.
 */
#include "views/browse/ui/GroupMembershipMenu.h"

GroupMembershipMenu::GroupMembershipMenu(MarketStore &, const Instrument &, std::function<void(const QString &)>,
                                         QWidget *parent)
    : QMenu(QStringLiteral("分组"), parent)
{
    setEnabled(false);
}
