/*
 * Scrolls a grid of cells and builds the widgets of a cell through a factory the first time its
 * rectangle meets the viewport. setInstruments(), clear() and a viewport resize all lead to
 * relayout(), which asks the layout function for the shape, sizes the content widget and ends in
 * showVisible(); scrolling runs showVisible() alone, on the m_shape and m_rowHeight of the last
 * layout. m_cells is keyed by symbol, so a reordered cell is moved rather than rebuilt.
 */
#include "views/monitor/ui/LazyGrid.h"

#include "views/theme/ui/RetireWidget.h"
#include "views/theme/ui/TerminalDivider.h"

#include <QEvent>
#include <QScrollBar>

LazyGrid::LazyGrid(Factory factory, Layout layout, DividerRule dividers, QWidget *parent)
    : QScrollArea(parent),
      m_factory(std::move(factory)),
      m_layout(std::move(layout)),
      m_dividers(std::move(dividers)),
      m_content(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // relayout() sizes the content itself; a resizable one would be fitted to the viewport by the
    // scroll area.
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    setWidget(m_content);
}

void LazyGrid::setInstruments(const QList<Instrument> &instruments)
{
    QSet<QString> listed;
    for (const Instrument &instrument : instruments)
        listed.insert(instrument.symbol);
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (listed.contains(it.key())) {
            ++it;
            continue;
        }
        retireWidget(it->frame);
        it = m_cells.erase(it);
    }
    // A kept cell is not handed its new Instrument: the factory ran once for the symbol and does
    // not run again.
    m_instruments = instruments;
    relayout();
}

void LazyGrid::clear()
{
    for (const Cell &cell : std::as_const(m_cells))
        retireWidget(cell.frame);
    m_cells.clear();
    // m_instruments stays, so the cells in view are made anew right here.
    relayout();
}

QWidget *LazyGrid::cell(const QString &symbol) const
{
    // An unknown symbol gives a default Cell, whose content is null.
    return m_cells.value(symbol).content;
}

QList<QWidget *> LazyGrid::cells() const
{
    QList<QWidget *> made;
    // Goes by the list, since the hash has no order of its own.
    for (const Instrument &instrument : m_instruments)
        if (QWidget *content = cell(instrument.symbol))
            made.append(content);
    return made;
}

// The viewport follows the area, and narrows when the scroll bar comes.
bool LazyGrid::viewportEvent(QEvent *event)
{
    const bool handled = QScrollArea::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        relayout();
    return handled;
}

void LazyGrid::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    showVisible();
}

void LazyGrid::relayout()
{
    m_shape = m_layout(size());
    // The column count is a divisor here and in showVisible(), so it must not be zero.
    m_shape.columns = std::max(m_shape.columns, 1);
    // Square rows take the width without the scroll bar: were the bar to narrow them, the
    // content would shrink, the bar go, the rows grow and the bar come back, for ever.
    m_rowHeight = m_shape.rowHeight.value_or(maximumViewportSize().width() / m_shape.columns);
    // Rounded up: 10 instruments in 4 columns take (10 + 3) / 4 = 3 rows, an empty list takes
    // none.
    const int rows = int((m_instruments.size() + m_shape.columns - 1) / m_shape.columns);
    m_content->resize(viewport()->width(), rows * m_rowHeight);
    showVisible();
    emit laidOut();
}

void LazyGrid::showVisible()
{
    const int width = m_content->width();
    const int columns = m_shape.columns;
    const int rowHeight = m_rowHeight;
    const QRect seen(0, verticalScrollBar()->value(), viewport()->width(), viewport()->height());
    for (qsizetype i = 0; i < m_instruments.size(); ++i) {
        const int column = int(i % columns);
        const int row = int(i / columns);
        // Equal columns, the rounding spread over them.
        const int left = column * width / columns;
        // 1000 pixels in 3 columns give lefts of 0, 333 and 666 and widths of 333, 333 and 334, so
        // no gap is left at the right.
        const QRect frame(left, row * rowHeight, (column + 1) * width / columns - left, rowHeight);
        const QString &symbol = m_instruments.at(i).symbol;
        auto found = m_cells.find(symbol);
        const bool visible = frame.intersects(seen);
        if (found == m_cells.end()) {
            if (!visible)
                continue;
            found = m_cells.insert(symbol, make(m_instruments.at(i), int(i)));
        }
        // Cells already made are placed even when out of view, and before they are shown, so none
        // appears with an old size or old dividers.
        place(*found, frame, int(i));
        found->frame->setVisible(visible);
    }
}

LazyGrid::Cell LazyGrid::make(const Instrument &instrument, int index)
{
    Cell cell;
    cell.frame = new QWidget(m_content);
    // The result is used at once, so the factory must return a widget. The frame becomes its
    // owner, and the content goes when the frame does.
    cell.content = m_factory(instrument, index);
    cell.content->setParent(cell.frame);
    // Indices 0 and 2 are the upright lines, 1 and 3 the level ones: the order of the edges list
    // in place().
    for (int i = 0; i < 4; ++i)
        cell.dividers.append(new TerminalDivider(i % 2 == 0, cell.frame));
    return cell;
}

void LazyGrid::place(Cell &cell, const QRect &frame, int index)
{
    cell.frame->setGeometry(frame);
    const QRect inside(QPoint(0, 0), frame.size());
    cell.content->setGeometry(inside);
    // Asked again at each placing, because both the cell's index and the column count can change
    // while the cell lives.
    const Dividers dividers = m_dividers(index, m_shape.columns);
    // Leading, top, trailing, bottom.
    const QList<std::pair<bool, QRect>> edges{
        {dividers.leading, QRect(0, 0, 1, inside.height())},
        {dividers.top, QRect(0, 0, inside.width(), 1)},
        {dividers.trailing, QRect(inside.width() - 1, 0, 1, inside.height())},
        {dividers.bottom, QRect(0, inside.height() - 1, inside.width(), 1)},
    };
    for (qsizetype i = 0; i < edges.size(); ++i) {
        TerminalDivider *divider = cell.dividers.at(i);
        divider->setVisible(edges.at(i).first);
        divider->setGeometry(edges.at(i).second);
        divider->setOpacity(dividers.opacity);
        divider->raise();
    }
}
