#pragma once

#include "market/instruments/CatalogEntry.h"

#include <QString>
#include <QStringList>

namespace CatalogSearch {

// Short forms of a futures contract code with a 3- or 4-digit delivery: RB2605 gives rb05,
// rb605, rb2605; MA605 gives ma05, ma605. Empty for every other row.
QStringList deliveryCodeAliases(const CatalogEntry &entry);

// The lower-case text a query is matched against: symbol, display code, name, the name in
// Latin letters without blanks, their initials, the aliases (month codes, the name stem with
// the delivery digits, overseas alias words) and the English name, one blank between parts
// (empty parts keep their blanks). Transliterating is the costly step: callers keep keys.
QString searchKey(const CatalogEntry &entry);

} // namespace CatalogSearch
