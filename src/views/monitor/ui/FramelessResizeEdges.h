#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <Qt>
#include <utility>

class QWidget;

// The edges by which a frameless window is resized: thin strips along its left, right and
// bottom sides and its two bottom corners, over its content, showing the matching resize
// cursor. A press hands the resize to the window system; where it cannot take it (no window
// manager), dragging resizes the window here, never below its minimum size.
class FramelessResizeEdges : public QObject
{
public:
    // The strips live in `window` until this goes.
    explicit FramelessResizeEdges(QWidget &window);
    ~FramelessResizeEdges() override;

    // The strip or corner that resizes by `edges`; none for another combination.
    QWidget *grip(Qt::Edges edges) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget &m_window;
    QList<std::pair<Qt::Edges, QPointer<QWidget>>> m_grips;
};
