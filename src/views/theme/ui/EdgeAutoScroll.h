#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

class QAbstractScrollArea;

// While a drag holds the pointer near the top or bottom edge of a scroll area's viewport, or
// beyond it, scrolls the area a step at a time, the faster the deeper. It rests at the end of
// the area, and after `stop`, until the pointer moves again.
class EdgeAutoScroll : public QObject
{
public:
    explicit EdgeAutoScroll(QAbstractScrollArea &area);

    // The pointer moved to `pointer`, in viewport coordinates: scrolls while it is near an edge.
    void follow(const QPoint &pointer);
    void stop();

private:
    void step();
    // Nothing more to scroll towards the edge the pointer is near.
    bool atEnd() const;

    QAbstractScrollArea &m_area;
    QTimer m_timer;
    int m_step = 0;
};
