/*
 * Each public function passes its own settings key to one helper, which asks the shared deployment
 * settings at every call, so no address is kept here.
 */
#include "sources/gate/OrvelHosts.h"

#include "platform/DeploymentConfig.h"

namespace OrvelHosts {

namespace {
QString host(const char *key)
{
    return DeploymentConfig::shared().baseAddress(QLatin1String(key));
}
} // namespace

QString realtime() { return host("realtimeHost"); }
QString kline() { return host("klineHost"); }
QString mobileQuote() { return host("mobileQuoteHost"); }
QString futuresData() { return host("futuresDataHost"); }
QString overseasMinute() { return host("overseasMinuteHost"); }
QString stock() { return host("stockHost"); }
QString finance() { return host("financeHost"); }

} // namespace OrvelHosts
