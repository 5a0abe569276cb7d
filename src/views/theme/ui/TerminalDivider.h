#pragma once

#include <QWidget>

// The one-device-pixel rule in the line colour, across the width it is offered (or down the
// height, when vertical). Its widget is one pixel thick; on a 2x screen it paints half of it.
// Assistive technology skips it: it only separates what it lies between.
class TerminalDivider : public QWidget
{
    Q_OBJECT

public:
    explicit TerminalDivider(bool vertical = false, QWidget *parent = nullptr);

    // Of the line colour; 1 unless set.
    void setOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_vertical;
    double m_opacity = 1;
};
