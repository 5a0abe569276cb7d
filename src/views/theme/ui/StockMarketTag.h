#pragma once

#include "market/instruments/Instrument.h"

#include <QWidget>

class QPainter;

// "港股" or "美股" in a small outlined tag after a foreign stock's name. Any other instrument
// gets no tag: the widget hides itself and takes no space.
class StockMarketTag : public QWidget
{
    Q_OBJECT

public:
    // `glassStyle`: the tag sits on a translucent background rather than the opaque one.
    explicit StockMarketTag(const Instrument &instrument, bool glassStyle = false, QWidget *parent = nullptr);

    void setInstrument(const Instrument &instrument);
    QString text() const { return m_text; }

    // The tag drawn by a list's delegate: its size (empty without text) and its face.
    static QSize sizeFor(const QString &text);
    static void paint(QPainter &painter, const QRect &frame, const QString &text, bool glassStyle);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    bool m_glass;
};
