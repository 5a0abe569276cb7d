#pragma once

#include <QObject>
#include <functional>

class QWidget;

// What a drag by the left button holds while it lasts: the keyboard, so that Escape reaches the
// dragging widget, which takes no focus. The drag is lost — `lost` is called and the keyboard
// given back — on Escape and on whatever takes the left button away from the widget: a popup
// opening (it takes the pointer and the release), a press of any button, a context menu, a move
// without the left button (the release went where the widget could not see it), the widget's
// window hidden or deactivated. Hiding the widget alone loses nothing: a list hides a dragged row
// it scrolls away, and the row still gets the pointer until the release. The keyboard is given
// back however the drag ends, destruction included.
// A lost drag is cancelled, and so is the rest of its gesture: the press that loses it does
// nothing else (no context menu comes of it), and until every button is up no press, move or
// release reaches any widget, so the release chooses nothing, not even in a menu that opened.
// Only the last release reaches the window, which lets go of the widget the press went to.
class DragHold : public QObject
{
public:
    DragHold(QWidget &holder, std::function<void()> lost);
    ~DragHold() override;

    void start();
    // Gives the keyboard back without calling `lost`.
    void stop();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool takesTheButton(QObject *watched, const QEvent &event) const;

    QWidget &m_holder;
    std::function<void()> m_lost;
    bool m_held = false;
    // The buttons down as the last pointer event told.
    Qt::MouseButtons m_buttons;
};
