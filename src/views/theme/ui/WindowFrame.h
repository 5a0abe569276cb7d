#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <optional>

class QScreen;
class QWidget;
class QWindow;

// The frame the window system draws around a top-level window. A desktop's window manager frames
// a window only after it is mapped and reports the frame some time later, sometimes after the
// window is already exposed; the frame counts as known once it has been reported, or at once
// where no window manager runs (there is none).

// Whether the window system draws a frame with a title bar around the top-level `window` (not
// around popups and frameless windows).
bool isTitledWindow(const QWidget &window);

// The frame of the top-level `window`: the reported one; none where no window manager runs;
// else, for a titled window, the frame of the last titled window seen framed (the same window
// manager frames every titled window alike), first the one the window manager answers it will
// draw, else a plausible title bar. Popups and frameless windows have the frame their platform
// reports.
QMargins windowFrame(QWidget &window);

// Whether the frame of the top-level `window` is known: reported by the window system, none
// because no window manager runs, or a popup's or a frameless window's.
bool frameKnown(QWidget &window);

// Tells, for one top-level window, when what it must fit in changes: once per showing, as soon as
// the window is exposed with its frame known; then whenever its frame changes (maximised or back,
// a window manager started late) or its screen's free area does (a panel appeared or moved); not
// when the window is taken to another screen. When told, the window holds the place the window
// system has it at, which Qt may learn only later (after the frame) or never.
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
    explicit FrameAndRoom(QWidget &window);

    static void watchReports();
    void watchHandle();
    void watchScreen();
    QRect room() const;
    // Looks again after the window system's event has been handled.
    void recheck();
    void check();

    // The frame and the free area the window was last told of.
    struct Told
    {
        QMargins frame;
        QRect room;
        bool operator==(const Told &) const = default;
    };

    QWidget &m_window;
    QPointer<QWindow> m_handle;
    QPointer<QScreen> m_screen;
    // None until told in this showing.
    std::optional<Told> m_told;
    bool m_checkQueued = false;
};
