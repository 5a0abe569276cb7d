#pragma once

#include <QAbstractButton>

// A kit button: the caller's face, with the kit's feedback behind it: white 0.045 while the
// pointer is over it, 0.1 while pressed, and the whole at 0.4 with no fill when disabled.
// The whole rectangle reacts to the pointer. Kit buttons take no keyboard focus, so pressing
// one leaves the caret where it was. The face takes no mouse events, so the button shows the
// tooltip of the face element under the pointer, else its own.
class TerminalButton : public QAbstractButton
{
    Q_OBJECT

public:
    // The button lays out `face` over its whole rectangle and sizes itself by it.
    explicit TerminalButton(QWidget *face, QWidget *parent = nullptr);

    QWidget *face() const { return m_face; }
    bool hovered() const { return m_hovered; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyEnabledOpacity();
    // The innermost visible face element at `position` (button coordinates) with a tooltip.
    const QWidget *faceToolTipAt(const QPoint &position) const;

    QWidget *m_face;
    bool m_hovered = false;
};
