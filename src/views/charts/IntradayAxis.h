#pragma once

#include "views/charts/AnchoredText.h"
#include "views/charts/IntradayPlotLayout.h"

#include <QList>
#include <QPointF>
#include <QString>

// The time axis under an intraday plot: first, middle and last minute for one day; for
// several days a separator at each later day's start and a "MM-DD" label under each day.
struct IntradayAxisLabel
{
    QString text;
    QPointF at;
    TextAnchor anchor = TextAnchor::centre;

    bool operator==(const IntradayAxisLabel &) const = default;
};

struct IntradayAxis
{
    QList<IntradayAxisLabel> labels;
    // x of each separator, running from y = 0 to the volume base.
    QList<double> separators;

    static IntradayAxis of(const IntradayPlotLayout &layout);
};
