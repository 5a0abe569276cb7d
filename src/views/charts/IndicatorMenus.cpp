/*
 * Supplies the Chinese texts for the indicator and volume menus. Indicator names come from the raw
 * value of the enum, and the volume texts depend only on the shown flag.
 */
#include "views/charts/IndicatorMenus.h"

namespace IndicatorMenus {

QString mainIndicatorTitle(MainIndicator indicator)
{
    return MainIndicators::rawValue(indicator);
}

QString mainIndicatorAccessibleName(MainIndicator indicator)
{
    return QStringLiteral("主图指标：") + MainIndicators::rawValue(indicator);
}

QString mainIndicatorToolTip()
{
    return QStringLiteral("选择主图指标或调整参数；应用于所有 K 线图");
}

QString volumeTitle(bool shown)
{
    return shown ? QStringLiteral("成交量") : QStringLiteral("无成交量");
}

QString volumeChoice(bool shown)
{
    return shown ? QStringLiteral("显示") : QStringLiteral("隐藏");
}

QString volumeAccessibleName(bool shown)
{
    // Built on volumeChoice(), so the spoken state and the menu entry keep the same wording.
    return QStringLiteral("成交量图：") + volumeChoice(shown);
}

QString volumeToolTip()
{
    return QStringLiteral("独立设置所有 K 线图的成交量显示，不影响主图指标");
}

} // namespace IndicatorMenus
