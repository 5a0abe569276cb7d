#pragma once

#include "market/instruments/CatalogEntry.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// The texts of the main-contracts window that depend on what they describe.
namespace MainContractTexts {

// "全部交易所", then the six exchanges' market labels as the catalog writes them.
const QStringList &exchanges();
QString allExchanges();

// The stored name, " · " and the code, then " · 目录待更新" while no directory confirmed it.
QString rowToolTip(const CatalogEntry &entry, bool unverified);
// "拖动排序 " and the code.
QString handleAccessibleName(const Instrument &instrument);

// "目录更新 " and the directory's date (local time, numeric date and short time, any locale);
// none without a date.
std::optional<QString> updatedLine(const std::optional<QDateTime> &updated);

} // namespace MainContractTexts
