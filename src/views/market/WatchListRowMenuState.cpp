/*
 * Derives the menu flags from the row's position in the list; sorting by change or an unlisted
 * symbol leaves all three moves off.
 */
#include "views/market/WatchListRowMenuState.h"

WatchListRowMenuState WatchListRowMenuState::of(const QStringList &listed, const QString &symbol, bool sortByChange,
                                                const QString &groupID)
{
    WatchListRowMenuState state;
    state.removeFromGroup = !groupID.isEmpty();
    const qsizetype position = listed.indexOf(symbol);
    if (sortByChange || position < 0)
        return state;
    state.pinToTop = position > 0;
    state.moveUp = position > 0;
    // In a list of three the last row has position 2, and 2 < 2 fails, so it cannot move down.
    state.moveDown = position < listed.size() - 1;
    return state;
}
