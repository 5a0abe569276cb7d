/*
 * Draws a one-line label of fixed width: a link symbol and a market tag when there are any, then
 * the name. fit() chooses the font scale and the text of the name, using leadWidth() for the space
 * taken before it. paintEvent() and shownRuns() both take the name from fit(), so the reported
 * text is the drawn one. What leadWidth() measures must stay in step with what paintEvent() draws,
 * or the name overruns the width.
 */
#include "views/browse/ui/RelatedWidgetLabel.h"

#include "views/theme/Opacity.h"
#include "views/theme/Symbol.h"
#include "views/theme/TerminalTypography.h"

#include <QPainter>
#include <cmath>

namespace {

constexpr double minimumScale = 0.85;
constexpr double leadSize = 9;
constexpr double nameSize = 10;
const QString tagSeparator = QStringLiteral(" · ");

// The size is truncated to whole pixels, at least 1 because Qt rejects a pixel size of zero: the
// lead's 9 at scale 0.9 gives 8.1, so 8.
QFont scaled(double size, QFont::Weight weight, double scale)
{
    QFont font = TerminalTypography::system(int(size), weight);
    font.setPixelSize(std::max(1, int(size * scale)));
    return font;
}

} // namespace

RelatedWidgetLabel::RelatedWidgetLabel(const Instrument &instrument, const QString &name, int width, QWidget *parent)
    : QWidget(parent), m_tag(instrument.stockMarketTag()), m_name(name), m_width(width)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RelatedWidgetLabel::setLinked(bool linked)
{
    // The fixed size does not depend on the link, so a change needs a repaint but no new layout.
    if (linked == m_linked)
        return;
    m_linked = linked;
    update();
}

QSize RelatedWidgetLabel::sizeHint() const
{
    return QSize(m_width, 20);
}

double RelatedWidgetLabel::leadWidth(double scale) const
{
    const QFontMetricsF metrics(scaled(leadSize, QFont::Medium, scale));
    double width = 0;
    // The symbol is a square as high as the lead font, followed by one space.
    if (m_linked)
        width += metrics.height() + metrics.horizontalAdvance(QLatin1Char(' '));
    if (m_tag)
        width += metrics.horizontalAdvance(*m_tag + tagSeparator);
    return width;
}

RelatedWidgetLabel::Fit RelatedWidgetLabel::fit() const
{
    // The fonts are whole pixels: step down until the line fits or the smallest size is reached.
    const int smallest = int(std::ceil(nameSize * minimumScale));
    // With 10 pixels and a minimum scale of 0.85 the smallest size is 9, so only 10 and 9 are
    // tried.
    for (int pixels = int(nameSize); pixels >= smallest; --pixels) {
        const double scale = pixels / nameSize;
        const QFontMetricsF metrics(scaled(nameSize, QFont::DemiBold, scale));
        if (leadWidth(scale) + metrics.horizontalAdvance(m_name) <= m_width)
            return {scale, m_name};
    }
    const double scale = smallest / nameSize;
    const QFontMetricsF metrics(scaled(nameSize, QFont::DemiBold, scale));
    // A lead wider than the whole label leaves no room rather than a negative one.
    const double room = std::max(0.0, m_width - leadWidth(scale));
    return {scale, metrics.elidedText(m_name, Qt::ElideRight, room)};
}

QStringList RelatedWidgetLabel::shownRuns() const
{
    QStringList runs;
    if (m_linked)
        runs.append(QStringLiteral("link"));
    if (m_tag)
        runs.append(*m_tag + tagSeparator);
    runs.append(fit().name);
    return runs;
}

void RelatedWidgetLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Fit shown = fit();
    const QFont lead = scaled(leadSize, QFont::Medium, shown.scale);
    const QFont name = scaled(nameSize, QFont::DemiBold, shown.scale);
    const QFontMetricsF leadMetrics(lead);
    const QFontMetricsF nameMetrics(name);
    // Centres the name's ascent and descent in the height; the tag shares the baseline. Height 20,
    // ascent 9 and descent 3 give 13, so the text spans 4 to 16.
    const double baseline = (height() + nameMetrics.ascent() - nameMetrics.descent()) / 2;
    double x = 0;
    const QColor dim = white(0.65);
    if (m_linked) {
        const double side = leadMetrics.height();
        paintSymbol(painter, Symbol::link, QRectF(x, (height() - side) / 2, side, side), dim);
        x += side + leadMetrics.horizontalAdvance(QLatin1Char(' '));
    }
    if (m_tag) {
        painter.setFont(lead);
        painter.setPen(dim);
        const QString run = *m_tag + tagSeparator;
        painter.drawText(QPointF(x, baseline), run);
        x += leadMetrics.horizontalAdvance(run);
    }
    painter.setFont(name);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(x, baseline), shown.name);
}
