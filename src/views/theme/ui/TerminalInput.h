#pragma once

#include <QLineEdit>

// The plain text input of settings sheets: 32 high on the panel colour with a divider under
// it, and no focus ring of its own.
class TerminalInput : public QLineEdit
{
    Q_OBJECT

public:
    explicit TerminalInput(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
