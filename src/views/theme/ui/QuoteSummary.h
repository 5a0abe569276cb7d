#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>

// The change text and the last price of one instrument, stacked or on one baseline. A price
// at its upper limit is white on the limit-up box. The box's margin (4 left and right, 1 above
// and below) is kept around the whole content whether it shows or not, so the flag never
// changes the size and summaries stay aligned. A text too long for its room shrinks to 80 %,
// then ends in "…".
class QPainter;

class QuoteSummary : public QWidget
{
    Q_OBJECT

public:
    struct Fields
    {
        QString change;              // formatted by the caller
        std::optional<double> last;  // absent when there is none
        QColor colour;               // of the change text
        bool limitUp = false;
        int priceDecimals = 2;
        int changeSize = 16;
        int priceSize = 11;
        bool stacked = true;
        Qt::Alignment alignment = Qt::AlignLeft; // of the two lines when stacked

        bool operator==(const Fields &) const = default;
    };

    // The change and the price of a quote header (anything with `change`, `last`,
    // `changeColour`, `limitUp` and `priceDecimals`) at that header's sizes, left-aligned.
    template <typename Header>
    static Fields headerFields(const Header &header, int changeSize, int priceSize, bool stacked)
    {
        return {.change = header.change,
                .last = header.last,
                .colour = header.changeColour,
                .limitUp = header.limitUp,
                .priceDecimals = header.priceDecimals,
                .changeSize = changeSize,
                .priceSize = priceSize,
                .stacked = stacked,
                .alignment = Qt::AlignLeft};
    }

    // Where one line is drawn: its text (shortened if need be), its box, its baseline and the
    // scale its font is drawn at.
    struct Line
    {
        QString text;
        QRectF box;
        double baseline = 0;
        double scale = 1;
    };

    explicit QuoteSummary(const Fields &fields, QWidget *parent = nullptr);

    // A summary drawn by a list's delegate: the size it asks for and its face in `frame`.
    static QSize sizeFor(const Fields &fields);
    static std::pair<Line, Line> linesIn(const Fields &fields, const QRectF &frame);
    static void paint(QPainter &painter, const Fields &fields, const QRectF &frame);

    void setFields(const Fields &fields);
    const Fields &fields() const { return m_fields; }

    Line changeLine() const;
    Line priceLine() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyFields();

    Fields m_fields;
};
