/*
 * Draws a change text and a price side by side, choosing among candidate lines by the width at
 * hand. line() does the choosing and the geometry, and paintEvent calls it afresh each time, so a
 * resize needs no stored layout to be updated. The measuring and the drawing get their fonts from
 * the same two helpers, which keeps the boxes matched to the text.
 */
#include "views/theme/ui/CompactQuoteRow.h"

#include "views/theme/LimitUpPrice.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/TextFit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int lineHeight = 22;

QFont changeFont(const CompactQuote::Candidate &candidate)
{
    return TerminalTypography::monospaced(candidate.changeSize, QFont::DemiBold);
}

QFont priceFont(const CompactQuote::Candidate &candidate)
{
    return TerminalTypography::monospaced(candidate.priceSize, QFont::Medium);
}

// Both texts at full size, without the gap between them; sizeHint adds that itself.
double textWidth(const CompactQuote::Candidate &candidate)
{
    return QFontMetricsF(changeFont(candidate)).horizontalAdvance(candidate.change)
        + QFontMetricsF(priceFont(candidate)).horizontalAdvance(candidate.price);
}

} // namespace

CompactQuoteRow::CompactQuoteRow(const Fields &fields, QWidget *parent) : QWidget(parent), m_fields(fields)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyFields();
}

void CompactQuoteRow::setFields(const Fields &fields)
{
    if (fields == m_fields)
        return;
    m_fields = fields;
    applyFields();
}

void CompactQuoteRow::applyFields()
{
    setToolTip(literalToolTip(CompactQuote::toolTip(m_fields.texts)));
    setAccessibleName(CompactQuote::accessibleName(m_fields.texts));
    // The size hint is computed from the texts, so the layout has to ask for it again.
    updateGeometry();
    update();
}

CompactQuoteRow::Line CompactQuoteRow::line() const
{
    const auto candidates = CompactQuote::candidates(m_fields.texts);
    const CompactQuote::Choice choice = CompactQuote::choose(candidates, width(), textWidth);
    // Refers into the local candidates list; the result therefore takes its own copy of the texts
    // below.
    const CompactQuote::Candidate &chosen = candidates[size_t(choice.index)];
    const QFontMetricsF change(changeFont(chosen));
    const QFontMetricsF price(priceFont(chosen));
    const double scale = choice.scale;

    Line line;
    line.candidate = choice.index;
    line.scale = scale;
    line.texts = chosen;
    // Both texts on one baseline, the line centred in the height.
    const double ascent = std::max(change.ascent(), price.ascent()) * scale;
    const double descent = std::max(change.descent(), price.descent()) * scale;
    // With a scaled ascent of 12 and descent of 4, the spare 22 - 16 = 6 is halved and the
    // baseline falls at 3 + 12 = 15.
    line.baseline = (lineHeight - ascent - descent) / 2 + ascent;
    // The top is the baseline less this font's own ascent, so boxes of different font sizes start
    // at different heights yet share the baseline.
    line.changeBox = QRectF(0, line.baseline - change.ascent() * scale, change.horizontalAdvance(chosen.change) * scale,
                            change.height() * scale);
    // The texts shrink with the scale, but the gap between them stays at its full spacing.
    line.priceBox = QRectF(line.changeBox.right() + CompactQuote::spacing, line.baseline - price.ascent() * scale,
                           price.horizontalAdvance(chosen.price) * scale, price.height() * scale);
    return line;
}

QSize CompactQuoteRow::sizeHint() const
{
    const auto candidates = CompactQuote::candidates(m_fields.texts);
    // Asks for the first candidate at full size, rounded up so that a fraction of a pixel is not
    // lost.
    return QSize(int(std::ceil(textWidth(candidates.front()) + CompactQuote::spacing)), lineHeight);
}

QSize CompactQuoteRow::minimumSizeHint() const
{
    // No minimum width: a layout may squeeze the row as far as it needs, and line() adapts.
    return QSize(0, lineHeight);
}

void CompactQuoteRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Line drawn = line();
    painter.setPen(m_fields.colour);
    drawScaledText(painter, changeFont(drawn.texts), QPointF(drawn.changeBox.left(), drawn.baseline), drawn.scale,
                   drawn.texts.change);
    // Filled before the price is drawn, or it would cover the text. The box is widened outwards to
    // whole pixels.
    if (m_fields.limitUp)
        painter.fillRect(drawn.priceBox.toAlignedRect(), limitUpRed());
    painter.setPen(priceTextColour(m_fields.limitUp));
    drawScaledText(painter, priceFont(drawn.texts), QPointF(drawn.priceBox.left(), drawn.baseline), drawn.scale,
                   drawn.texts.price);
}
