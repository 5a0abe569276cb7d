#pragma once

#include <QScrollArea>

// A vertical scroll area that asks for its content's whole size: it scrolls only when it is
// given less, as in a popup held to the height of its screen.
class FittingScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    // Takes `content`, which lies on the area's parent's background.
    explicit FittingScrollArea(QWidget *content, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
