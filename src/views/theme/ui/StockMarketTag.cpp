/*
 * Shows an instrument's market text in an outlined tag, either as a widget or through the static
 * sizeFor() and paint() that a delegate can call. The widget goes through the same two functions,
 * so both forms look alike. An empty text means no tag: zero size and nothing painted.
 */
#include "views/theme/ui/StockMarketTag.h"

#include "market/theme/Palette.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalTypography.h"

#include <QPainter>

namespace {

// Built on the first call, then shared by measuring and painting, so the text fits the size
// computed for it.
const QFont &tagFont()
{
    static const QFont font = TerminalTypography::system(9, QFont::Medium);
    return font;
}

} // namespace

StockMarketTag::StockMarketTag(const Instrument &instrument, bool glassStyle, QWidget *parent)
    : QWidget(parent), m_glass(glassStyle)
{
    setFont(tagFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setInstrument(instrument);
}

void StockMarketTag::setInstrument(const Instrument &instrument)
{
    m_text = instrument.stockMarketTag().value_or(QString());
    setAccessibleName(m_text);
    setVisible(!m_text.isEmpty());
    // The size hint follows the text, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize StockMarketTag::sizeHint() const
{
    return sizeFor(m_text);
}

QSize StockMarketTag::sizeFor(const QString &text)
{
    if (text.isEmpty())
        return QSize(0, 0);
    const QFontMetrics metrics(tagFont());
    // The 8 and 4 are the insets paint() leaves around the text: 4 on either side, 2 above and
    // below.
    return QSize(metrics.horizontalAdvance(text) + 8, metrics.height() + 4);
}

void StockMarketTag::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, rect(), m_text, m_glass);
}

void StockMarketTag::paint(QPainter &painter, const QRect &frame, const QString &text, bool glassStyle)
{
    if (text.isEmpty())
        return;
    // The painter may be the caller's, so its pen, brush, font and hints are put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(tagFont());
    // The outline is stroked on the edge; inset by half its width so the frame keeps all of it.
    const double pen = glassStyle ? 0.5 : 1.0;
    // With a pen of 1, a 30 by 16 frame gives a 29 by 15 box starting at (0.5, 0.5), and the
    // stroke ends on the frame's edge.
    const QRectF box = QRectF(frame).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    painter.setPen(QPen(glassStyle ? white(0.12) : Palette::line(), pen));
    painter.setBrush(glassStyle ? QBrush(white(0.04)) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(box, 3, 3);
    painter.setPen(glassStyle ? white(0.65) : Palette::muted());
    painter.drawText(frame.adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}
