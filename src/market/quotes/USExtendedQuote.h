#pragma once

#include "market/instruments/USStocks.h"
#include "market/quotes/USExtendedSession.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

// The latest pre- or post-market price of a US stock.
struct USExtendedQuote
{
    USExtendedSession session = USExtendedSession::pre;
    double price = 0;
    // Percent, as the quote line gives it.
    double change = 0;
    // The price the change is measured from.
    double reference = 0;
    // New York time, "yyyy-MM-dd HH:mm:ss".
    QString stamp;

    // New York date "yyyy-MM-dd".
    QString day() const { return stamp.left(10); }
    // "HH:mm".
    QString time() const { return stamp.mid(11, 5); }

    // Whether this price is later than the regular quote's Shanghai stamp; false when either does not read.
    bool isNewer(const QString &regularStamp) const;

    // From the comma-separated fields of a US stock's quote line; none when the line has
    // no usable extended-hours price inside the pre- or post-market window.
    static std::optional<USExtendedQuote> parse(std::span<const QStringView> fields);
    // The same with the line's source stamp (field 3) already read by the caller.
    static std::optional<USExtendedQuote> parse(std::span<const QStringView> fields,
                                                const USStocks::SourceStamp &source);

    bool operator==(const USExtendedQuote &) const = default;
};
