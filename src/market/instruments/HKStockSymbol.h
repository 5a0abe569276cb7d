#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The symbol rule of Hong Kong stocks.
namespace HKStocks {

// "rt_hk" + the stock number as five digits, from "rt_hk", "hk" + 1-5 digits or a
// bare five-digit number (any case); none for anything else or the number 0.
std::optional<QString> symbol(QStringView text);

} // namespace HKStocks
