/*
 * Draws a small symbol button bound to a CandleRangeState: a click calls the state's clear, and
 * each resultChanged re-reads the result to decide whether the button shows.
 */
#include "views/charts/ui/CandleRangeClearButton.h"

#include "views/charts/CandleRangeState.h"
#include "views/theme/Opacity.h"
#include "views/theme/Symbol.h"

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
    // No signal announces a result that already exists, so the first visibility is read here.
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
    const QColor colour = palette().color(QPalette::WindowText);
    // QAbstractButton paints nothing itself, so the pressed look has to come from this faded
    // colour.
    paintSymbol(painter, Symbol::xmarkCircle, rect(), isDown() ? faded(colour, 0.6) : colour);
}
