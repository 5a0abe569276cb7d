#include "market/sessions/FuturesSession.h"

#include "market/sessions/MainContractResolver.h"

#include <QStringList>

namespace FuturesSession {

const QSet<QString> &dayOnlyProducts()
{
    static const QSet<QString> products = [] {
        const QStringList codes = QStringLiteral("IF IH IC IM T TF TS TL SI LC PS PT PD WR EC JD "
                                                 "LH BB FB LG AP CJ PK SF SM UR WH PM RI LR JR RS")
                                      .split(u' ');
        return QSet<QString>(codes.cbegin(), codes.cend());
    }();
    return products;
}

bool isDayOnly(const Instrument &instrument, const QString &market)
{
    if (!instrument.symbol.startsWith(u"nf_"))
        return false;
    if (market == u"中金所" || market == u"广期所")
        return true;
    return dayOnlyProducts().contains(MainContractResolver::prefix(instrument.code()).toUpper());
}

} // namespace FuturesSession
