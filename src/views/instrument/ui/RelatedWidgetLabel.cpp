/*
 * Paints a link mark, a market tag and a name on one line of fixed width. fit measures the line
 * and decides how far to shrink it and whether to cut the name; paintEvent draws that outcome and
 * shownRuns reports it as text. The widths in leadWidth must match the steps paintEvent takes.
 */
#include "views/instrument/ui/RelatedWidgetLabel.h"

#include "views/theme/Opacity.h"
#include "views/theme/Symbol.h"
#include "views/theme/TerminalTypography.h"

#include <QPainter>

namespace {

constexpr double minimumScale = 0.85;
const QString tagSeparator = QStringLiteral(" · ");

const QFont &leadFont()
{
    // Made on the first call and then kept, so no font is built while the program is still
    // loading.
    static const QFont font = TerminalTypography::system(9, QFont::Medium);
    return font;
}

const QFont &nameFont()
{
    static const QFont font = TerminalTypography::system(10, QFont::DemiBold);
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
    if (linked == m_linked)
        return;
    m_linked = linked;
    // Repainting is enough: the size hint does not depend on the link state.
    update();
}

QSize RelatedWidgetLabel::sizeHint() const
{
    return QSize(m_width, 20);
}

double RelatedWidgetLabel::leadWidth() const
{
    const QFontMetricsF metrics(leadFont());
    double width = 0;
    if (m_linked)
        width += metrics.height() + metrics.horizontalAdvance(QLatin1Char(' '));
    if (m_tag)
        width += metrics.horizontalAdvance(*m_tag + tagSeparator);
    return width;
}

RelatedWidgetLabel::Fit RelatedWidgetLabel::fit() const
{
    // The whole line is drawn scaled, so it shrinks smoothly rather than by whole pixels.
    const double lead = leadWidth();
    const QFontMetricsF metrics(nameFont());
    const double natural = lead + metrics.horizontalAdvance(m_name);
    if (natural <= m_width)
        return {1.0, m_name};
    // At width 76 a line of 80 needs 68 at the smallest scale, so it is drawn whole at 0.95.
    if (natural * minimumScale <= m_width)
        return {m_width / natural, m_name};
    // A line of 100 would still need 85, so the scale stays at 0.85 and the name gets 76 / 0.85,
    // about 89.4, less the lead. A lead wider than that leaves no room.
    const double room = std::max(0.0, m_width / minimumScale - lead);
    return {minimumScale, metrics.elidedText(m_name, Qt::ElideRight, room)};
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
    painter.scale(shown.scale, shown.scale);
    const QFontMetricsF leadMetrics(leadFont());
    const QFontMetricsF nameMetrics(nameFont());
    // The painter is scaled, so the height is converted too: 20 at scale 0.85 becomes about 23.5,
    // which keeps the line centred.
    const double height = this->height() / shown.scale;
    const double baseline = (height + nameMetrics.ascent() - nameMetrics.descent()) / 2;
    double x = 0;
    const QColor dim = white(0.65);
    if (m_linked) {
        const double side = leadMetrics.height();
        paintSymbol(painter, Symbol::link, QRectF(x, (height - side) / 2, side, side), dim);
        x += side + leadMetrics.horizontalAdvance(QLatin1Char(' '));
    }
    if (m_tag) {
        painter.setFont(leadFont());
        painter.setPen(dim);
        const QString run = *m_tag + tagSeparator;
        painter.drawText(QPointF(x, baseline), run);
        x += leadMetrics.horizontalAdvance(run);
    }
    painter.setFont(nameFont());
    painter.setPen(Qt::white);
    painter.drawText(QPointF(x, baseline), shown.name);
}
