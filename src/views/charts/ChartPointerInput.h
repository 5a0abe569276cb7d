#pragma once

#include "views/charts/ChartFrameCoalescer.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <optional>

// One wheel event as the pointer rules need it.
struct ChartWheel
{
    // In the window's content area, origin top-left.
    QPointF position;
    // Points for precise (trackpad) deltas, else wheel notches.
    QPointF delta;
    bool precise = false;
    // The event starts a new gesture.
    bool began = false;
    // The event is the momentum tail of a flick.
    bool momentum = false;
    // Seconds, on the events' own clock.
    double timestamp = 0;
};

// The pointer rules of a candle chart, fed plain values by the window's event filter:
// wheel zoom steps, drag translations and measurement positions, each delivered at most
// once per frame. Every press that began on the chart ends with exactly one release.
class ChartPointerInput
{
public:
    using FrameTimers = std::function<std::unique_ptr<ChartFrameTimer>()>;

    explicit ChartPointerInput(const FrameTimers &frames = ChartFrameTimer::precise);

    // The plot in the window's content area, origin top-left.
    QRectF canvasFrame;
    // Positive steps zoom in.
    std::function<void(int)> onSteps = [](int) {};
    // Translation since the press; none at the release.
    std::function<void(std::optional<double>)> onDrag = [](std::optional<double>) {};
    // Every press measures when on; else only a press with Shift.
    bool measurementEnabled = false;
    // Pointer x from the canvas's left edge; none at the release. Empty: no press measures.
    std::function<void(std::optional<double>)> onMeasure;

    bool pressing() const { return m_dragOrigin.has_value(); }

    // A left press inside `content` (the window's content size).
    void press(QPointF position, bool shift, QSizeF content);
    // A move with the left button held; x in the window.
    void move(double x);
    void release();
    // True when the event is consumed: a vertical wheel over the canvas.
    bool wheel(const ChartWheel &wheel, QSizeF content);
    // The chart leaves its window: pending work is dropped and a press in progress released.
    void stop();
    // As stop(), and no callback runs afterwards.
    void dismantle();

private:
    bool hits(QPointF position, QSizeF content) const;
    void deliverRelease();

    bool m_measuring = false;
    double m_dragLocalX = 0;
    std::optional<double> m_dragOrigin;
    int m_pendingSteps = 0;
    double m_accumulated = 0;
    double m_lastEvent = 0;
    // Last: their pending actions reach into the fields above.
    ChartFrameCoalescer m_dragFrames;
    ChartFrameCoalescer m_zoomFrames;
};
