#pragma once

#include <QString>

// The one US index whose quotes and history come from Yahoo Finance.
namespace YahooIndex {

// The stored symbol in the terminal.
inline QString symbol() { return QStringLiteral("gb_nxtq"); }
// The symbol at the chart service (percent-encoded in request paths).
inline QString ticker() { return QStringLiteral("^NXTQ"); }

} // namespace YahooIndex
