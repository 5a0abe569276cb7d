/*
 * Fills a row's context menu when it is constructed. `WatchListRowMenuState` decides from the
 * listed symbols, the sort mode and the shown group which entries apply, and it is asked just
 * once, so the menu does not follow later changes while open. Favourites and groups are changed
 * through the store, the order through the view state.
 */
#include "views/market/ui/WatchListRowMenu.h"

#include "stores/market/MarketStore.h"
#include "views/groups/ui/GroupMembershipMenu.h"
#include "views/market/MarketViewState.h"
#include "views/market/MenuBarPin.h"
#include "views/market/WatchListRowMenuState.h"
#include "views/theme/TerminalPalette.h"

WatchListRowMenu::WatchListRowMenu(MarketViewState &state, const Instrument &instrument,
                                   std::function<void(const QString &)> openWindow, QWidget *parent)
    : QMenu(parent)
{
    setPalette(terminalPalette());
    MarketStore &store = state.store();
    // The actions outlive this constructor, so they capture symbol, instrument and group ID by
    // copy; state and store are captured by reference and must outlive the menu.
    const QString symbol = instrument.symbol;
    const QString groupID = store.sidebarGroupID();
    const auto enabled =
        WatchListRowMenuState::of(state.listedSymbols(), symbol, state.sortByChange(), groupID);

    addMenu(new GroupMembershipMenu(store, instrument, std::move(openWindow), this));
    // Taking out of the group is left out when it does not apply, while the moves below stay
    // visible but disabled.
    if (enabled.removeFromGroup)
        addAction(QStringLiteral("移出当前分组"), this,
                  [&store, instrument, groupID] { store.setMembership(instrument, groupID, false); });
    addAction(QStringLiteral("菜单栏固定显示"), this, [&store, symbol] { pinToMenuBar(store, symbol); });
    addSeparator();
    addAction(QStringLiteral("置顶"), this, [&state, symbol] { state.moveToTop(symbol); })->setEnabled(enabled.pinToTop);
    addAction(QStringLiteral("上移"), this, [&state, symbol] { state.moveRow(symbol, -1); })->setEnabled(enabled.moveUp);
    addAction(QStringLiteral("下移"), this, [&state, symbol] { state.moveRow(symbol, 1); })
        ->setEnabled(enabled.moveDown);
}
