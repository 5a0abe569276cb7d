#pragma once

#include "views/theme/CompactQuote.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

// The change and the last price on one 22-high line that always fits its width: the first of
// the candidate lines (CompactQuote::candidates) that fits is drawn, the last shrinking down
// to half size. A price at its upper limit is white on the limit-up red, the box hugging the
// text; otherwise the price is white at 0.78. Tooltip and accessible name keep the full texts.
class CompactQuoteRow : public QWidget
{
    Q_OBJECT

public:
    struct Fields
    {
        CompactQuote::Texts texts;
        QColor colour;        // of the change text
        bool limitUp = false; // the price stands at the upper daily limit

        bool operator==(const Fields &) const = default;
    };

    // The line as drawn at the current width.
    struct Line
    {
        int candidate = 0;
        double scale = 1;
        CompactQuote::Candidate texts; // what is drawn, at `scale` of their sizes
        QRectF changeBox;
        QRectF priceBox;   // the price text's own box, which the limit-up red fills
        double baseline = 0;
    };

    explicit CompactQuoteRow(const Fields &fields, QWidget *parent = nullptr);

    void setFields(const Fields &fields);
    const Fields &fields() const { return m_fields; }

    Line line() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyFields();

    Fields m_fields;
};
