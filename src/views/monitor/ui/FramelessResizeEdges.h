#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <Qt>
#include <utility>

class QWidget;

// The edges by which a frameless window is resized: thin strips along its left, right and
// bottom sides and its two bottom corners, over its content, showing the matching resize
// cursor. They leave every shown scroll bar of the window uncovered, so that its arrows and
// handle take their clicks. A press hands the resize to the window system; where it cannot
// take it (no window manager), dragging resizes the window here, never below its minimum size.
class FramelessResizeEdges : public QObject
{
public:
    // The side of each bottom corner's square.
    static constexpr int corner = 12;

    // The strips live in `window` until this goes.
    explicit FramelessResizeEdges(QWidget &window);
    ~FramelessResizeEdges() override;

    // The strip or corner that resizes by `edges`; none for another combination.
    QWidget *grip(Qt::Edges edges) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    // Once the current event is done, when the scroll bars have their final places.
    void placeLater();

    QWidget &m_window;
    bool m_placing = false;
    QList<std::pair<Qt::Edges, QPointer<QWidget>>> m_grips;
};
