#pragma once

#include "market/quotes/ChangeBasis.h"
#include "sources/adjustment/StockAdjustmentMode.h"

#include <QList>
#include <QString>

// The texts and the shape of the application's settings menu "设置".
namespace SettingsMenuTexts {

// "股票复权 · " and the mode's title.
QString adjustmentTitle(StockAdjustmentMode mode);
// "国内期货涨跌幅基准 · " and the basis's raw value ("昨结算"), not its row's text.
QString basisTitle(ChangeBasis basis);
// The basis's row: "昨收盘价" or "昨结算价".
QString basisRow(ChangeBasis basis);

// One entry of "软件更新".
struct UpdateEntry
{
    enum class Kind { automaticChecks, checkNow, line };

    Kind kind;
    QString text;

    bool operator==(const UpdateEntry &) const = default;
};

// A development build offers no update control, only two lines saying so.
QList<UpdateEntry> updateEntries(bool development);

} // namespace SettingsMenuTexts
