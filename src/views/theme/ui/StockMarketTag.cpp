#include "views/theme/ui/StockMarketTag.h"

#include "market/theme/Palette.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalTypography.h"

#include <QPainter>

StockMarketTag::StockMarketTag(const Instrument &instrument, bool glassStyle, QWidget *parent)
    : QWidget(parent), m_glass(glassStyle)
{
    setFont(TerminalTypography::system(9, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setInstrument(instrument);
}

void StockMarketTag::setInstrument(const Instrument &instrument)
{
    m_text = instrument.stockMarketTag().value_or(QString());
    setAccessibleName(m_text);
    setVisible(!m_text.isEmpty());
    updateGeometry();
    update();
}

QSize StockMarketTag::sizeHint() const
{
    if (m_text.isEmpty())
        return QSize(0, 0);
    return QSize(fontMetrics().horizontalAdvance(m_text) + 8, fontMetrics().height() + 4);
}

void StockMarketTag::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is stroked on the edge; inset by half its width so the widget keeps all of it.
    const double pen = m_glass ? 0.5 : 1.0;
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    painter.setPen(QPen(m_glass ? white(0.12) : Palette::line(), pen));
    painter.setBrush(m_glass ? QBrush(white(0.04)) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(box, 3, 3);
    painter.setPen(m_glass ? white(0.65) : Palette::muted());
    painter.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}
