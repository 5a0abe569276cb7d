/*
 * Passes requests on to the shared gate, turns answer bytes into text and tests symbols before
 * they enter an address.
 */
#include "sources/gate/OrvelRequest.h"

#include "market/quotes/MarketError.h"
#include "sources/gate/OrvelRequestGate.h"

#include <QStringDecoder>

namespace Orvel {

QCoro::Task<QByteArray> request(QString address, CancelToken token)
{
    return OrvelRequestGate::shared().data(std::move(address), std::move(token));
}

QString text(const QByteArray &body)
{
    // UTF-8 is tried first because its rules are strict: GB18030 accepts many UTF-8 sequences and
    // would return wrong characters without an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(body);
    if (!utf8.hasError())
        return decoded;
    QStringDecoder gb18030("GB18030", QStringDecoder::Flag::Stateless);
    if (gb18030.isValid()) {
        decoded = gb18030.decode(body);
        if (!gb18030.hasError())
            return decoded;
    }
    throw MarketError(QStringLiteral("行情字符解码失败"));
}

bool isAddressSafe(QStringView symbol)
{
    if (symbol.isEmpty())
        return false;
    // Only listed ASCII characters pass. The signs / ? & % and # are not among them, and a single
    // one refuses the whole symbol.
    for (QChar c : symbol) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
                        || u == u'$' || u == u'.' || u == u'-';
        if (!ok)
            return false;
    }
    return true;
}

void requireAddressSafe(QStringView symbol)
{
    if (!isAddressSafe(symbol))
        throw MarketError(QStringLiteral("无效行情地址"));
}

} // namespace Orvel
