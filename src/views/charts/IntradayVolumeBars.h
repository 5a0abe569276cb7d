#pragma once

#include "views/charts/IntradayPlotLayout.h"

#include <QColor>
#include <QList>
#include <QRectF>

// One volume bar, standing on y = height − 24 and scaled by the plot's full height.
struct IntradayVolumeBar
{
    QRectF rect;
    // The change from the previous minute of the same day; the first of a day is muted.
    QColor colour;
};

// Empty unless the layout shows volume.
QList<IntradayVolumeBar> intradayVolumeBars(const IntradayPlotLayout &layout);
