#pragma once

#include <QWidget>

// The "主力" mark after an instrument that is its product's main contract. Not a main
// contract: hidden, taking no space.
class MainContractBadge : public QWidget
{
    Q_OBJECT

public:
    explicit MainContractBadge(bool isMain, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
