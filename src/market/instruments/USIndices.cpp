/*
 * Holds a fixed table of three US indices, turns it into catalog rows and converts Shanghai stamps
 * into New York chart stamps. The table is built once, on first use; the rows are built anew on
 * each call.
 */
#include "market/instruments/USIndices.h"

#include "platform/FixedDate.h"

#include <algorithm>

namespace USIndices {

const QList<Product> &products()
{
    static const QList<Product> table{
        {QStringLiteral("gb_ixic"), QStringLiteral("纳斯达克综合指数"),
         QStringLiteral("纳斯达克指数 纳斯达克 纳指 纳综 NASDAQ NASDAQCOMPOSITE IXIC .IXIC $IXIC COMP")},
        {QStringLiteral("gb_ndx"), QStringLiteral("纳斯达克100指数"),
         QStringLiteral("纳斯达克100 纳斯达克 100 纳指100 纳指 纳斯达克 NASDAQ100 NASDAQ NDX .NDX $NDX NDX100 nsdk100 nz100")},
        {QStringLiteral("gb_nxtq"), QStringLiteral("纳斯达克50"),
         QStringLiteral("纳斯达克50 纳指50 NASDAQ Q50 Q-50 NXTQ ^NXTQ nsdk50 nz50 Yahoo")},
    };
    return table;
}

QList<CatalogEntry> entries()
{
    QList<CatalogEntry> rows;
    for (const Product &product : products())
        rows.append(CatalogEntry{Instrument{product.symbol, product.name}, QStringLiteral("海外指数"),
                                 QStringLiteral("指数"), std::nullopt});
    return rows;
}

QString chartStamp(const QString &stamp)
{
    const auto instant = FixedDate::parseStamp(stamp, FixedDate::shanghai());
    if (!instant)
        return stamp;
    const QString local = FixedDate::formatStamp(*instant, FixedDate::newYork());
    // The first 11 characters are the date and its blank, the last 8 the time. Fixed-width times
    // order as text, so min caps them: 16:10:05 becomes 16:00:00, while 09:31:00 stays.
    return local.first(11) + std::min(local.last(8), QStringLiteral("16:00:00"));
}

} // namespace USIndices
