#pragma once

#include <QAbstractButton>

// A kit button: the caller's face, with the kit's feedback behind it: white 0.045 while the
// pointer is over it, 0.1 while pressed, and the whole at 0.4 with no fill when disabled.
// The whole rectangle reacts to the pointer. Kit buttons take no keyboard focus, so pressing
// one leaves the caret where it was.
class TerminalButton : public QAbstractButton
{
    Q_OBJECT

public:
    // The button lays out `face` over its whole rectangle and sizes itself by it.
    explicit TerminalButton(QWidget *face, QWidget *parent = nullptr);

    QWidget *face() const { return m_face; }
    bool hovered() const { return m_hovered; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyEnabledOpacity();

    QWidget *m_face;
    bool m_hovered = false;
};
