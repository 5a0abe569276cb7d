/*
 * Paints lines of coloured text runs from the top left, without reacting to the mouse.
 */
#include "views/charts/ui/TextLinesView.h"

#include "views/theme/TerminalTypography.h"

#include <QPainter>

TextLinesView::TextLinesView(QWidget *parent)
    : QWidget(parent)
{
    setFont(TerminalTypography::monospaced(10));
    // Mouse events pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TextLinesView::setLines(const QList<TextLine> &lines, int runGap, int lineGap)
{
    // Unchanged input schedules no repaint.
    if (lines == m_lines && runGap == m_runGap && lineGap == m_lineGap)
        return;
    m_lines = lines;
    m_runGap = runGap;
    m_lineGap = lineGap;
    update();
}

void TextLinesView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    const QFontMetrics metrics = fontMetrics();
    int y = 0;
    for (const TextLine &line : std::as_const(m_lines)) {
        int x = 0;
        for (const TextRun &run : line) {
            // A run without a colour takes the palette's text colour.
            painter.setPen(run.colour.value_or(palette().color(QPalette::WindowText)));
            // drawText() takes the baseline, so the ascent is added to the line's top.
            painter.drawText(QPoint(x, y + metrics.ascent()), run.text);
            x += metrics.horizontalAdvance(run.text) + m_runGap;
        }
        y += metrics.height() + m_lineGap;
    }
}
