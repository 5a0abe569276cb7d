#pragma once

#include <QList>
#include <QSet>
#include <QString>

class MarketStore;

// What the tray popup shows below its chart and what its rotation and picker controls write
// into the market store.
namespace MenuBarPopover {

// The picker's title: the shown instrument's name and code while a symbol is fixed, else
// "跟随当前品种". While the rotation runs it names the favourite shown.
QString selectionTitle(const MarketStore &store);

// "轮播标的（2/5）": rotating favourites of all favourites.
QString rotationCountText(qsizetype rotating, qsizetype favorites);
// The rotation list: rows of 28, at most 150 high.
int rotationListHeight(qsizetype favorites);
// The picker's list: rows of 32 for "跟随当前品种" and each choice, 12 of padding, at most 360.
int pickerHeight(qsizetype choices);

// A favourite's rotation checkbox: checked takes the symbol out of the exclusions; the whole
// set is written.
void setRotates(MarketStore &store, const QString &symbol, bool checked);
// "全选": nothing excluded.
void includeAll(MarketStore &store);
// "全不选": every ordered favourite excluded.
void excludeAll(MarketStore &store);

// One row of the picker: "跟随当前品种" for the empty symbol first, then each available
// instrument as name · code; checked when it is the stored symbol.
struct PickerRow
{
    QString title;
    QString symbol;
    bool checked = false;

    bool operator==(const PickerRow &) const = default;
};
QList<PickerRow> pickerRows(const MarketStore &store);
// A fixed choice always ends the rotation: rotation off first, then the symbol.
void choose(MarketStore &store, const QString &symbol);

// "退出 " and the application's name in that channel.
QString quitTitle(bool development);

} // namespace MenuBarPopover
