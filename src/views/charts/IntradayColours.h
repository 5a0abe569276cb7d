#pragma once

#include "market/theme/Palette.h"

#include <QColor>

// The two line colours of intraday charts, shared by the plot and the headers' captions.
namespace IntradayColours {

// The price line, and the latest price without a positive reference.
inline QColor price()
{
    return Palette::cyan();
}

// The average line.
inline QColor average()
{
    return Palette::yellow();
}

} // namespace IntradayColours
