#pragma once

#include <QString>
#include <exception>

// The quote service keeps no earlier days for this instrument. Not a failure of the
// load: callers tell it apart from MarketError by its type and show no history.
class IntradayHistoryUnavailable : public std::exception
{
public:
    static QString message() { return QStringLiteral("Orvel未提供该品种的历史分时"); }
    const char *what() const noexcept override { return "Orvel未提供该品种的历史分时"; }
};
