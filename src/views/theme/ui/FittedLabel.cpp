/*
 * Paints one line of text fitted to the widget's current width. `paintEvent`, `shownText` and
 * `shownScale` make the same `fitText` call, so what is reported matches what is drawn, while the
 * size hints measure at full scale.
 */
#include "views/theme/ui/FittedLabel.h"

#include "views/theme/TextFit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

FittedLabel::FittedLabel(const QFont &font, const QColor &colour, double smallestScale, QWidget *parent)
    : QWidget(parent), m_font(font), m_colour(colour), m_smallestScale(smallestScale)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void FittedLabel::setText(const QString &text)
{
    // The same text again costs neither a layout pass nor a repaint.
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

QString FittedLabel::shownText() const
{
    return fitText(m_text, QFontMetricsF(m_font), width(), m_smallestScale).first;
}

double FittedLabel::shownScale() const
{
    return fitText(m_text, QFontMetricsF(m_font), width(), m_smallestScale).second;
}

QSize FittedLabel::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    // Rounded up: a width cut to whole pixels would be narrower than the text.
    return {int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height()))};
}

QSize FittedLabel::minimumSizeHint() const
{
    const QFontMetricsF metrics(m_font);
    return {int(std::ceil(metrics.horizontalAdvance(QStringLiteral("…")))), int(std::ceil(metrics.height()))};
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    const QFontMetricsF metrics(m_font);
    const auto [text, scale] = fitText(m_text, metrics, width(), m_smallestScale);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(m_colour);
    painter.setFont(m_font);
    // Centred on the height, drawn at the fitted scale.
    painter.translate(0, (height() - metrics.height() * scale) / 2 + metrics.ascent() * scale);
    // Scaled after the move, so that the offset stays in widget pixels. With height 30, font
    // height 20, ascent 15 and scale 0.5 the baseline lies at 10 + 7.5 = 17.5.
    painter.scale(scale, scale);
    painter.drawText(QPointF(0, 0), text);
}
