#pragma once

#include <QString>
#include <Qt>
#include <optional>

// The monitor's "最多 N 列" choice: its texts and the keys that pick a count.
namespace MonitorColumnChoice {

constexpr int most = 4;

// Ctrl+Alt+1 … Ctrl+Alt+4 with no other modifier (Shift, Meta); nothing for any other key.
std::optional<int> fromKey(int key, Qt::KeyboardModifiers modifiers);

// "最多 2 列".
QString title(int columns);
// "看盘布局：最多 2 列".
QString accessibleName(int columns);
QString toolTip();
// "最多 2 列    Ctrl+Alt+2".
QString itemText(int columns);

} // namespace MonitorColumnChoice
