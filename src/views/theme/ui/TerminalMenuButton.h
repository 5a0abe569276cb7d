#pragma once

#include <QToolButton>

class TerminalControlLabel;

// A borderless pull-down: a control-label face (or the caller's) that opens its menu on press,
// with the kit's hover and press feedback. Sized by its face.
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
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_face;
};
