#pragma once

#include "market/instruments/Instrument.h"

#include <QHash>
#include <QList>
#include <QScrollArea>
#include <QSize>
#include <functional>

class TerminalDivider;

// A scrolling grid of one cell per instrument, in list order. A cell is made when it first
// comes into view and hidden when scrolled out (so what it shows counts as gone), shown again
// when back; it keeps its identity by symbol while the list changes.
class LazyGrid : public QScrollArea
{
    Q_OBJECT

public:
    struct Shape
    {
        int columns = 1;
        // Of every row; none: as high as a column is wide without the scroll bar, so square
        // while the bar is hidden.
        std::optional<int> rowHeight;
    };

    // Dividers a cell draws over its content.
    struct Dividers
    {
        bool leading = false;
        bool top = false;
        bool trailing = false;
        bool bottom = false;
        double opacity = 1;
    };

    using Factory = std::function<QWidget *(const Instrument &instrument, int index)>;
    // From the grid's whole area.
    using Layout = std::function<Shape(QSize area)>;
    using DividerRule = std::function<Dividers(int index, int columns)>;

    LazyGrid(Factory factory, Layout layout, DividerRule dividers, QWidget *parent = nullptr);

    // Cells of symbols no longer listed are dropped.
    void setInstruments(const QList<Instrument> &instruments);
    // Drops every cell: the next ones are new.
    void clear();
    // Lays the cells out again, after a change the layout function reads.
    void relayout();

    const Shape &shape() const { return m_shape; }
    // The content made for the symbol; none before it first came into view.
    QWidget *cell(const QString &symbol) const;
    QList<QWidget *> cells() const;

signals:
    // After each layout pass.
    void laidOut();

protected:
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Cell
    {
        QWidget *frame = nullptr;
        QWidget *content = nullptr;
        QList<TerminalDivider *> dividers;
    };

    Cell make(const Instrument &instrument, int index);
    void place(Cell &cell, const QRect &frame, int index);
    void showVisible();

    Factory m_factory;
    Layout m_layout;
    DividerRule m_dividers;
    QList<Instrument> m_instruments;
    QHash<QString, Cell> m_cells;
    QWidget *m_content;
    Shape m_shape;
    int m_rowHeight = 0;
};
