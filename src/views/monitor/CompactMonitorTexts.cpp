/*
 * Picks fixed texts by a single flag each; the texts for the charts toggle and the pin name what a
 * click will do, so visible charts give the text for hiding them.
 */
#include "views/monitor/CompactMonitorTexts.h"

namespace CompactMonitorTexts {

QString chartsAccessibleName(bool showsCharts)
{
    return showsCharts ? QStringLiteral("隐藏图表，Ctrl+Alt+H") : QStringLiteral("显示图表，Ctrl+Alt+H");
}

QString chartsToolTip(bool showsCharts)
{
    return (showsCharts ? QStringLiteral("隐藏图表，仅显示报价") : QStringLiteral("显示图表"))
        + QStringLiteral(" · Ctrl+Alt+H");
}

QString pinToolTip(bool pinned)
{
    return pinned ? QStringLiteral("取消置顶") : QStringLiteral("窗口置顶");
}

QString emptyText(bool onlyOpen)
{
    return onlyOpen ? QStringLiteral("暂无夜盘品种 · 点击月亮关闭筛选") : QStringLiteral("当前分组暂无品种");
}

} // namespace CompactMonitorTexts
