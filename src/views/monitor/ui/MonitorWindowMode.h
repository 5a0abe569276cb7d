#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class FramelessResizeEdges;
class MonitorWindowState;
class QWidget;
class SettingsStore;

// Shapes the monitor's window for its mode. Full: a normal window on the terminal's background,
// at least 820 × 650, its frame remembered. Compact: a frameless tool window, on top while
// pinned, resized by its edges, sized to its rows at the saved corner, which every move saves
// again. In both modes it counts as an open window: the application quits only once it is
// closed too. Full screen is left before going compact. A closed window goes as it is; the
// next opens full.
class MonitorWindowMode : public QObject
{
    Q_OBJECT

public:
    // `content` fills `window`; both, the state and the settings outlive the mode. `count` is the
    // number of instruments shown.
    MonitorWindowMode(QWidget &window, QWidget &content, MonitorWindowState &state, SettingsStore &settings,
                      std::function<int()> count, QObject *parent = nullptr);
    ~MonitorWindowMode() override;

    // After every change of the mode's inputs; runs once the current event is done.
    void schedule();
    // The full frame recorded last; none before the first apply.
    const std::optional<QRect> &fullFrame() const { return m_fullFrame; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();
    void setFlags(bool compact);
    void enterCompact();
    void leaveCompact();
    void setMinimum(bool compact);
    void resizeCompact(bool keepTop);
    // Where the window's geometry can lie in the mode: the compact panel has no frame.
    QRect bounds(bool compact) const;
    // The frame of a full window as it would be restored: a maximised or full-screen one's
    // normal frame.
    QRect fullFrameNow() const;
    void settled();

    QWidget &m_window;
    QWidget &m_content;
    MonitorWindowState &m_state;
    SettingsStore &m_settings;
    std::function<int()> m_count;
    std::optional<bool> m_applied;
    std::optional<bool> m_appliedCharts;
    int m_appliedCount = -1;
    std::optional<QRect> m_fullFrame;
    // The window system's frame around the full window, taken while it shows one: just after
    // the window is made anew for other flags, it is not known yet.
    QMargins m_titledFrame;
    // Going compact waits for the window to leave full screen.
    bool m_leavingFullScreen = false;
    bool m_closing = false;
    bool m_scheduled = false;
    // Moves and resizes count once they have been quiet for a moment.
    QTimer m_quiet;
    std::unique_ptr<FramelessResizeEdges> m_edges;
};
