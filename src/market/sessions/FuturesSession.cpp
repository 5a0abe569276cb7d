/*
 * Tells from a contract's letters and exchange label whether it lacks a night session, and from an
 * instant whether night trading hours are on. The two answers do not depend on each other.
 */
#include "market/sessions/FuturesSession.h"

#include "market/sessions/MainContractResolver.h"
#include "platform/FixedDate.h"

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

bool isNightWindow(const QDateTime &moment)
{
    const QTime clock = moment.toTimeZone(FixedDate::shanghai()).time();
    const int minute = clock.hour() * 60 + clock.minute();
    // The window crosses midnight, hence "or": 20:55 is minute 1255 and 02:29 is minute 149, both
    // inside, while 02:30 is 150 and outside.
    return minute >= 20 * 60 + 55 || minute < 2 * 60 + 30;
}

} // namespace FuturesSession
