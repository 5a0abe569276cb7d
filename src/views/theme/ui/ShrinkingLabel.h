#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <optional>

// A one-line plain-text label that fits its text to the width it gets: the font shrinks step
// by step down to `minimumScale` of its size, and only then is the text cut with "…". The
// shrunk text keeps the baseline of the full size. The font is sized in pixels, as every kit
// font is.
class ShrinkingLabel : public QLabel
{
    Q_OBJECT

public:
    ShrinkingLabel(const QFont &font, double minimumScale, const std::optional<QColor> &colour = std::nullopt,
                   QWidget *parent = nullptr);

    // Down to the shortest cut text; the label asks for its whole text otherwise.
    QSize minimumSizeHint() const override;

    // What is drawn at the current width: the font's pixel size and the text.
    int shownPixelSize() const { return fit().font.pixelSize(); }
    QString shownText() const { return fit().text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Fit
    {
        QFont font;
        QString text;
    };
    Fit fit() const;
    int smallestPixelSize() const;

    double m_minimumScale;
};
