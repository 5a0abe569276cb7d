/*
 * Turns the height of a drag into a landing place among the listed rows, and makes a row's display
 * name from the stored name and the digits that end the code.
 */
#include "views/contracts/MainContractRowLayout.h"

namespace MainContractRowLayout {

std::optional<Destination> destination(const QList<CatalogEntry> &rows, const QString &source, double y)
{
    std::optional<qsizetype> last;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].instrument.symbol == source)
            continue;
        // With a height of 32 the middles lie at 16, 48 and 80: a y of 48 is not above row 1's
        // middle, so the drop goes before row 2.
        if ((double(i) + 0.5) * height > y)
            return Destination{rows[i], false};
        last = i;
    }
    if (!last)
        return std::nullopt;
    return Destination{rows[*last], true};
}

QString name(const Instrument &instrument)
{
    const QString code = instrument.code();
    qsizetype start = code.size();
    while (start > 0 && code[start - 1].isDigit())
        --start;
    const QStringView digits = QStringView(code).mid(start);
    if (digits.size() < 3)
        return instrument.name;
    // Spaces and tabs only: a line break is no padding.
    const auto padding = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype first = 0;
    qsizetype end = instrument.name.size();
    while (first < end && padding(instrument.name[first]))
        ++first;
    while (end > first && padding(instrument.name[end - 1]))
        --end;
    const QString trimmed = instrument.name.mid(first, end - first);
    // For a code ending in 2510, "螺纹钢" becomes "螺纹钢2510", while a name that already ends in 2510
    // is only trimmed.
    return trimmed.endsWith(digits) ? trimmed : trimmed + digits.toString();
}

} // namespace MainContractRowLayout
