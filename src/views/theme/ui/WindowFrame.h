#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>

class QScreen;
class QWidget;
class QWindow;

// The frame the window system draws around a top-level window. A desktop's window manager frames
// a window only after it is mapped and reports the frame some time later, sometimes after the
// window is already exposed; the frame counts as known only once it has been reported.

// The frame of the top-level `window`: the reported one, else, for a titled window, the frame of
// the last titled window seen framed (the same window manager frames every titled window alike),
// else a plausible title bar. Popups and frameless windows have the frame their platform reports.
QMargins windowFrame(QWidget &window);

// Whether the window system has reported the frame of the top-level `window` (a popup's or a
// frameless window's always counts as reported).
bool frameReported(QWidget &window);

// Tells, for one top-level window, when what it must fit in changes: when the window system has
// reported its frame (once per showing, as soon as the window is exposed with a reported frame;
// later changes come with a change of state, maximised or back, that the window manager sizes)
// and, once framed, when its screen's free area changes (a panel appeared or moved).
class FrameAndRoom : public QObject
{
    Q_OBJECT

public:
    static FrameAndRoom &of(QWidget &window);

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class FrameNativeEvents;
    explicit FrameAndRoom(QWidget &window);

    void watchHandle();
    void watchScreen();
    // Looks again after the window system's event has been handled.
    void recheck();
    void check();

    QWidget &m_window;
    QPointer<QWindow> m_handle;
    QPointer<QScreen> m_screen;
    // Whether the frame has been reported since the window was shown.
    bool m_reported = false;
    bool m_checkQueued = false;
};
