#pragma once

#include <QList>
#include <QStringList>

// Visible candles side by side, one per slot; a candle at slot p is centred at (p + 0.5) × step.
struct CandleAxisLayout
{
    QStringList times;
    QList<double> positions;

    explicit CandleAxisLayout(const QStringList &dataTimes);

    // Width of one slot; a plot without slots counts as one slot wide.
    double step(double plotWidth) const;
};
