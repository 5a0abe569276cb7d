#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QKeyEvent;
class QMouseEvent;
class QWindow;

// A key press as a monitor's handler sees it.
struct WindowKey
{
    int key = 0;                        // QKeyEvent::key()
    Qt::KeyboardModifiers modifiers;    // reduced to Shift, Ctrl, Alt and Meta
    QString text;                       // the characters typed
};

// An invisible widget (no size, transparent for the mouse) through which a window or a sheet
// takes its own keys. While it lies in a window it sees that window's key presses before the
// focused widget does and passes each to its handler, which returns true to consume it; it
// acts only while that window is the active one and the monitor is visible. With
// `clearEditorOnBackgroundClick` it also ends text editing when a left click lands outside a
// text input (the click itself goes on as usual), and clears the focus a window is first
// shown with; a window showing a sheet is left alone.
class WindowKeyMonitor : public QWidget
{
    Q_OBJECT

public:
    using Handler = std::function<bool(const WindowKey &key, QWidget *window)>;

    explicit WindowKeyMonitor(Handler handle, bool clearEditorOnBackgroundClick = false, QWidget *parent = nullptr);
    ~WindowKeyMonitor() override;

    // Takes effect from the next event.
    void setHandler(Handler handle);
    void setClearEditorOnBackgroundClick(bool clear);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followWindow();
    bool acts() const;
    bool handleKey(const QKeyEvent &event);
    void endEditingOutsideTextInputs(const QMouseEvent &event);
    void endEditingLater();

    Handler m_handle;
    bool m_clearEditorOnBackgroundClick;
    QPointer<QWindow> m_window;
    bool m_resetPending = false;
};
