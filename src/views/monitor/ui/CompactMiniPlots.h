#pragma once

#include "market/instruments/Instrument.h"
#include "market/series/Candle.h"
#include "market/series/IntradaySeries.h"

#include <QList>
#include <QWidget>
#include <optional>

// A compact tile's line of today's minutes against the reference price. Redraws only when
// its inputs change.
class CompactIntradayPlot : public QWidget
{
    Q_OBJECT

public:
    explicit CompactIntradayPlot(const Instrument &instrument, QWidget *parent = nullptr);

    void setInputs(const IntradaySeries &series, std::optional<double> reference);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const Instrument m_instrument;
    IntradaySeries m_series;
    std::optional<double> m_reference;
};

// A compact tile's last 20 day candles. Redraws only when they change.
class CompactCandlePlot : public QWidget
{
    Q_OBJECT

public:
    explicit CompactCandlePlot(QWidget *parent = nullptr);

    // The newest 20 are shown.
    void setCandles(const QList<Candle> &candles);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Candle> m_candles;
};
