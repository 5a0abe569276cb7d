#pragma once

#include <QString>

// The hosts of the primary quote service, as base addresses ("https://host").
// They are deployment settings; see resources/terminal.conf.
namespace OrvelHosts {

QString realtime();
QString kline();
QString mobileQuote();
QString futuresData();
QString overseasMinute();
QString stock();
QString finance();

} // namespace OrvelHosts
