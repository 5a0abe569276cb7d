#pragma once

#include "platform/Cancellation.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

// The one road to the primary quote service: every GET passes the shared gate and
// every body becomes text through the same decoder.
namespace Orvel {

// The body of the answer; the gate's failures and cancellation pass through unchanged.
QCoro::Task<QByteArray> request(QString address, CancelToken token);

// UTF-8, else GB18030; MarketError "行情字符解码失败" when neither reads.
QString text(const QByteArray &body);

// Whether a symbol may stand in an address as it is: only characters that some
// symbol rule produces, so that outside text can never change a path or a query.
bool isAddressSafe(QStringView symbol);

// Throws MarketError "无效行情地址" for a symbol that is not address-safe.
void requireAddressSafe(QStringView symbol);

} // namespace Orvel
