/*
 * Fits a line of text to the current width and paints it in place of QLabel. fit() is worked out
 * afresh for each paint and each query, so what shownText() reports is what gets drawn, and a
 * resize leaves nothing stale. The size hints still come from QLabel at the full font, except for
 * the minimum width.
 */
#include "views/theme/ui/ShrinkingLabel.h"

#include "views/theme/ui/PlainLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

ShrinkingLabel::ShrinkingLabel(const QFont &font, double minimumScale, const std::optional<QColor> &colour,
                               QWidget *parent)
    : QLabel(parent), m_minimumScale(minimumScale)
{
    // QLabel measures the hints and fit() the drawn text; plain text keeps both on the same
    // characters.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setFont(font);
    if (colour)
        setTextColour(*this, *colour);
}

int ShrinkingLabel::smallestPixelSize() const
{
    // Rounded up so the font never falls below the scale: 16 px at 0.7 gives 11.2, so 12.
    return std::max(1, int(std::ceil(font().pixelSize() * m_minimumScale)));
}

ShrinkingLabel::Fit ShrinkingLabel::fit() const
{
    const qreal available = contentsRect().width();
    QFont shrunk = font();
    // With 16 px and a smallest size of 12 this tries 16, 15, 14, 13 and 12, and takes the first
    // that fits.
    for (int size = font().pixelSize(); size >= smallestPixelSize(); --size) {
        shrunk.setPixelSize(size);
        if (QFontMetricsF(shrunk).horizontalAdvance(text()) <= available)
            return {shrunk, text()};
    }
    // Here `shrunk` is still at the last size tried, the smallest, and the text is cut at that
    // size.
    return {shrunk, QFontMetricsF(shrunk).elidedText(text(), Qt::ElideRight, available)};
}

QSize ShrinkingLabel::minimumSizeHint() const
{
    QFont smallest = font();
    smallest.setPixelSize(smallestPixelSize());
    const QMargins margins = contentsMargins();
    const int ellipsis = int(std::ceil(QFontMetricsF(smallest).horizontalAdvance(QStringLiteral("…"))));
    // A text narrower than the ellipsis needs no room for one.
    return {std::min(ellipsis, QLabel::sizeHint().width()) + margins.left() + margins.right(),
            QLabel::minimumSizeHint().height()};
}

void ShrinkingLabel::paintEvent(QPaintEvent *)
{
    const Fit shown = fit();
    const QRectF area = contentsRect();
    // On the baseline the full-size text would have, so that a row stays aligned.
    const QFontMetricsF full(font());
    // In an area 30 high, a full font 20 high with an ascent of 15 puts a centred baseline at 15 +
    // 5 = 20, whatever size is drawn.
    qreal baseline = area.top() + full.ascent();
    if (alignment() & Qt::AlignVCenter)
        baseline += (area.height() - full.height()) / 2;
    else if (alignment() & Qt::AlignBottom)
        baseline += area.height() - full.height();
    const qreal width = QFontMetricsF(shown.font).horizontalAdvance(shown.text);
    qreal left = area.left();
    if (alignment() & Qt::AlignRight)
        left = area.right() - width;
    else if (alignment() & Qt::AlignHCenter)
        left += (area.width() - width) / 2;

    QPainter painter(this);
    painter.setFont(shown.font);
    // QLabel's own painting is replaced, so the disabled colour has to be picked here.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(QPointF(left, baseline), shown.text);
}
