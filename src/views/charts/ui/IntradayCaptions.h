#pragma once

#include <QColor>
#include <QString>

class QHBoxLayout;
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

// A one-line plain label in `colour`.
QLabel *captionLabel(const QString &text, const QColor &colour, QWidget *parent);
