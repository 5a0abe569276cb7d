#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// US stock facts.
namespace USStocks {

// "gb_" + the lower-cased ticker with "." written as "$" (BRK.B gives gb_brk$b);
// none when the text is no ticker. The caller removes a leading "gb_".
std::optional<QString> symbol(QStringView text);

// The Beijing stamp "yyyy-MM-dd HH:mm:ss" of a US quote time "MMM dd hh:mma zzz"
// (no year). The year is taken from `source`, the quote line's own Beijing stamp, or
// the year before; the result lies at most 300 s after `source` and less than 370 days
// before it. None when the text does not read or fits neither year.
std::optional<QString> regularStamp(QStringView text, QStringView source);
// The same instant as seconds since 1970, for callers that go on to another zone.
std::optional<qint64> regularInstant(QStringView text, QStringView source);

// The source stamp read once, for quote lines that place more than one US time against it.
struct SourceStamp
{
    qint64 seconds = 0;
    int year = 0;

    // None when the text is not a strict Beijing "yyyy-MM-dd HH:mm:ss".
    static std::optional<SourceStamp> read(QStringView source);
};

std::optional<QString> regularStamp(QStringView text, const SourceStamp &source);
std::optional<qint64> regularInstant(QStringView text, const SourceStamp &source);

} // namespace USStocks
