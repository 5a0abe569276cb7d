#pragma once

#include "views/charts/ChartPointerInput.h"

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// A candle chart's pointer input: filters the left-button and wheel events of the canvas's
// top-level window before any widget sees them, so the canvas keeps its hover tracking and
// every other control its clicks. Only vertical wheels over the canvas are consumed; they
// never scroll an enclosing scroll area. Follows the canvas into another window.
// The chart owns it and destroys it before itself: destruction delivers a pending release.
class ChartScrollZoom : public QObject
{
    Q_OBJECT

public:
    explicit ChartScrollZoom(QWidget *canvas,
                             const ChartPointerInput::FrameTimers &frames = ChartFrameTimer::precise);
    ~ChartScrollZoom() override;

    // The chart's callbacks and measure mode; the plot is the canvas's rectangle.
    ChartPointerInput &input() { return m_input; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attach();
    bool windowEvent(QEvent *event);
    void updateCanvasFrame();

    QPointer<QWidget> m_canvas;
    QPointer<QWindow> m_window;
    ChartPointerInput m_input;
};
