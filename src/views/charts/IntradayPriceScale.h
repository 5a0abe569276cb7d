#pragma once

#include "market/sessions/IntradayTimelineSample.h"

#include <QList>
#include <optional>

// The vertical price range of an intraday plot: symmetric about the reference when there
// is one, else about the middle of the drawn prices and averages, with 8 % headroom and
// never narrower than ±0.1 % of its centre.
struct IntradayPriceScale
{
    double lower = 0;
    double spread = 0;

    double upper() const { return lower + spread; }

    // `reference` must already be a usable one (see usableReference).
    static IntradayPriceScale of(const QList<IntradayTimelineSample> &samples, std::optional<double> reference);
};

// A reference that is not a finite number counts as none anywhere in the plot.
std::optional<double> usableReference(std::optional<double> reference);
