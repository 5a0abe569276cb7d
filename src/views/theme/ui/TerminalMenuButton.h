#pragma once

#include <QToolButton>

class TerminalControlLabel;

// A borderless pull-down: a control-label face that opens its menu on press, with the kit's
// hover and press feedback. Sized by its face.
class TerminalMenuButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TerminalMenuButton(QWidget *parent = nullptr);

    TerminalControlLabel *face() const { return m_face; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TerminalControlLabel *m_face;
};
