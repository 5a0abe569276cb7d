#pragma once

class QLabel;
class QWidget;

// The header texts both intraday charts share.
struct IntradayCaptions
{
    QLabel *price;
    QLabel *average;
    QLabel *day;

    explicit IntradayCaptions(QWidget *parent);
};
