/*
 * Turns Ctrl+Alt with a digit key into a column count and builds the texts that name such a count,
 * with title as the shared part.
 */
#include "views/monitor/MonitorColumnChoice.h"

namespace MonitorColumnChoice {

std::optional<int> fromKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Other modifiers are dropped, so the keypad flag does not stop a digit.
    const Qt::KeyboardModifiers relevant =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (relevant != (Qt::ControlModifier | Qt::AltModifier) || key < Qt::Key_1 || key > Qt::Key_1 + most - 1)
        return std::nullopt;
    // Digit keys have consecutive codes: Key_3 less Key_0 is 3.
    return key - Qt::Key_0;
}

QString title(int columns)
{
    return QStringLiteral("最多 %1 列").arg(columns);
}

QString accessibleName(int columns)
{
    return QStringLiteral("看盘布局：") + title(columns);
}

QString toolTip()
{
    return QStringLiteral("布局列数 · Ctrl+Alt+1 至 Ctrl+Alt+4；窗口较窄时自动减少列数");
}

QString itemText(int columns)
{
    return title(columns) + QStringLiteral("    Ctrl+Alt+%1").arg(columns);
}

} // namespace MonitorColumnChoice
