#pragma once

#include <QWidget>

class QPainter;

// The "主力" mark after an instrument that is its product's main contract. Not a main
// contract: hidden, taking no space.
class MainContractBadge : public QWidget
{
    Q_OBJECT

public:
    explicit MainContractBadge(bool isMain, QWidget *parent = nullptr);

    // The mark's size and drawing, for rows that paint it themselves.
    static QSize markSize();
    static void paintMark(QPainter &painter, const QRect &frame);
    static QString toolTipText();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
