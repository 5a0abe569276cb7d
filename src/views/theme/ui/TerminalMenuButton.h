#pragma once

#include <QToolButton>

class TerminalControlLabel;

// A borderless pull-down: a control-label face (or the caller's) that opens its menu on press,
// with the kit's hover and press feedback. Sized by its face. It keeps no highlight once its
// menu closes: the pointer left it for the menu.
class TerminalMenuButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TerminalMenuButton(QWidget *parent = nullptr);
    TerminalMenuButton(QWidget *face, QWidget *parent);

    // The control-label face; none when the caller gave its own.
    TerminalControlLabel *face() const;
    QWidget *content() const { return m_face; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setHovered(bool hovered);

    QWidget *m_face;
    // Not underMouse(): no leave comes for a pointer that left through the popup menu.
    bool m_hovered = false;
};
