/*
 * Gives the visible candles consecutive slots from 0 and shares the plot width among them: 240
 * candles on 960 make slots 4 wide.
 */
#include "views/charts/CandleAxisLayout.h"

#include <algorithm>

CandleAxisLayout::CandleAxisLayout(const QStringList &dataTimes)
    : times(dataTimes)
{
    positions.reserve(dataTimes.size());
    for (qsizetype i = 0; i < dataTimes.size(); ++i)
        positions.append(double(i));
}

double CandleAxisLayout::step(double plotWidth) const
{
    return plotWidth / double(std::max<qsizetype>(times.size(), 1));
}
