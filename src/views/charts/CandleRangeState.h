#pragma once

#include "views/charts/CandleRangeResult.h"

#include <QObject>
#include <optional>

// One chart's range measurement. Indices are offsets into the candle list the chart passes
// (its visible window).
class CandleRangeState : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<CandleRangeResult> &result() const { return m_result; }
    std::optional<qsizetype> anchor() const { return m_anchor; }

    // The first update of a press fixes the anchor; later ones move the free end.
    void update(qsizetype index, const QList<Candle> &candles);
    // The press ended: the result stays on screen, the next press anchors anew.
    void finish();
    void clear();

    // The index of the ascending slot position nearest to `slot`; a tie goes to the later one.
    static qsizetype nearestIndex(int slot, const QList<double> &positions);

signals:
    void resultChanged();

private:
    void setResult(const std::optional<CandleRangeResult> &result);

    std::optional<CandleRangeResult> m_result;
    std::optional<qsizetype> m_anchor;
};
