#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// One line of plain text that fits the width it gets: it shrinks down to `smallestScale` of
// its font (1: never), then ends in "…". Its size hint is the whole text at full size.
class FittedLabel : public QWidget
{
    Q_OBJECT

public:
    FittedLabel(const QFont &font, const QColor &colour, double smallestScale = 1, QWidget *parent = nullptr);

    void setText(const QString &text);
    const QString &text() const { return m_text; }
    // What is drawn at the current width, and at which scale of the font.
    QString shownText() const;
    double shownScale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_colour;
    double m_smallestScale;
};
