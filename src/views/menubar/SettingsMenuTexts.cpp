/*
 * Supplies the settings menu's captions, built from the current modes, and the update entries,
 * whose kind tells the menu which control to make of each.
 */
#include "views/menubar/SettingsMenuTexts.h"

namespace SettingsMenuTexts {

QString adjustmentTitle(StockAdjustmentMode mode)
{
    return QStringLiteral("股票复权 · ") + StockAdjustmentModes::title(mode);
}

QString basisTitle(ChangeBasis basis)
{
    return QStringLiteral("国内期货涨跌幅基准 · ") + ChangeBases::rawValue(basis);
}

QString basisRow(ChangeBasis basis)
{
    return basis == ChangeBasis::close ? QStringLiteral("昨收盘价") : QStringLiteral("昨结算价");
}

QList<UpdateEntry> updateEntries(bool development)
{
    using Kind = UpdateEntry::Kind;
    // The list's order is the order of the menu's rows. Line entries are plain information, so a
    // development build gets nothing to click.
    if (development)
        return {{Kind::line, QStringLiteral("开发版 · 本地编译更新")}, {Kind::line, QStringLiteral("正式版独立检查更新")}};
    return {{Kind::automaticChecks, QStringLiteral("自动检查更新")},
            {Kind::checkNow, QStringLiteral("检查更新…")},
            {Kind::line, QStringLiteral("启动时及每小时静默检查，发现新版显示按钮")}};
}

} // namespace SettingsMenuTexts
