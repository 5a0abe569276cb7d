/*
 * Reduces the accepted spellings of a Hong Kong stock number to one stored form, so "hk700",
 * "00700" and "rt_hk00700" all give "rt_hk00700".
 */
#include "market/instruments/HKStockSymbol.h"

namespace HKStocks {

std::optional<QString> symbol(QStringView text)
{
    const QString lower = text.toString().toLower();
    QStringView rest(lower);
    if (rest.startsWith(u"rt_hk"))
        rest = rest.sliced(5);
    else if (rest.startsWith(u"hk"))
        rest = rest.sliced(2);
    else if (rest.size() != 5)
        return std::nullopt;

    // At most five digits get through, so the sum below stays within 99999 and cannot overflow.
    if (rest.isEmpty() || rest.size() > 5)
        return std::nullopt;
    int value = 0;
    for (QChar c : rest) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value <= 0)
        return std::nullopt;
    return QString::asprintf("rt_hk%05d", value);
}

} // namespace HKStocks
