#pragma once

#include <QColor>

// The two line colours of intraday charts, shared by the plot and the headers' captions.
namespace IntradayColours {

// The price line, and the latest price without a positive reference: the standard cyan.
inline QColor price()
{
    return QColor(Qt::cyan);
}

// The average line: the standard yellow.
inline QColor average()
{
    return QColor(Qt::yellow);
}

} // namespace IntradayColours
