#include "views/charts/ui/CandleRangeClearButton.h"

#include "views/charts/CandleRangeState.h"

#include <QPainter>

CandleRangeClearButton::CandleRangeClearButton(CandleRangeState &measurement, QWidget *parent)
    : QAbstractButton(parent)
    , m_measurement(measurement)
{
    const QString text = QStringLiteral("清除区间测量");
    setToolTip(text);
    setAccessibleName(text);
    setCursor(Qt::ArrowCursor);
    connect(this, &QAbstractButton::clicked, &m_measurement, &CandleRangeState::clear);
    connect(&m_measurement, &CandleRangeState::resultChanged, this, &CandleRangeClearButton::follow);
    follow();
}

QSize CandleRangeClearButton::sizeHint() const
{
    return {16, 16};
}

void CandleRangeClearButton::follow()
{
    setVisible(m_measurement.result().has_value());
}

void CandleRangeClearButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor colour = palette().color(QPalette::WindowText);
    if (isDown())
        colour.setAlphaF(0.6f);
    painter.setPen(QPen(colour, 1.2));
    const QRectF circle = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.drawEllipse(circle);
    const QRectF cross = circle.adjusted(circle.width() * 0.3, circle.height() * 0.3, -circle.width() * 0.3,
                                         -circle.height() * 0.3);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
}
