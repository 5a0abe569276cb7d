/*
 * Draws the cells of the contract table in two steps: the style paints the background for
 * selection and hover, then the column decides what goes on top. Name and activity cells share
 * paintLines(), the spread uses paintFitted() directly, and the price cell hands its values to
 * QuoteSummary. The texts, colour and flags come from the model's roles, so nothing is computed
 * here but positions and sizes.
 */
#include "views/contracts/ui/ProductQuoteDelegate.h"

#include "market/theme/Palette.h"
#include "views/contracts/ui/ProductQuoteModel.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/TextFit.h"
#include "views/theme/ui/QuoteSummary.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

namespace {

// Kept free at the left and right of the cell only; vertically the lines are centred.
constexpr int padding = 6;
constexpr int lineGap = 4;
// A figure too wide for its cell shrinks to this, and only then is cut with "…": clipped, a
// right-aligned "-12654.75" would read "12654.75".
constexpr double smallestFigureScale = 0.8;

// `text` in one line of `box` in the font of `metrics`, vertically centred, shrunk to fit down to
// `smallestScale`.
void paintFitted(QPainter &painter, const QRectF &box, Qt::Alignment alignment, const QFont &font,
                 const QFontMetricsF &metrics, const QString &text, double smallestScale)
{
    // `shown` may be shorter than `text`, so the width below is measured on what is really drawn,
    // then scaled.
    const auto [shown, scale] = fitText(text, metrics, box.width(), smallestScale);
    // Only a right-aligned line needs its width.
    const double left =
        alignment & Qt::AlignRight ? box.right() - metrics.horizontalAdvance(shown) * scale : box.left();
    // Puts the middle of ascent and descent on the middle of the box. With ascent 10, descent 4
    // and centre 20 the baseline is 23 and the line runs from 13 to 27; at scale 0.8 it is 22.4,
    // from 14.4 to 25.6.
    const double baseline = box.center().y() + (metrics.ascent() - metrics.descent()) * scale / 2;
    drawScaledText(painter, font, QPointF(left, baseline), scale, shown);
}

// A line's height in whole pixels, rounded as QFontMetrics rounds it.
int wholeHeight(const QFontMetricsF &metrics)
{
    // Each part is rounded by itself: 10.4 and 3.4 give 10 + 3 = 13, where rounding the sum would
    // give 14.
    return qRound(metrics.ascent()) + qRound(metrics.descent());
}

// Two lines centred as a pair in `cell`, the upper in white.
void paintLines(QPainter &painter, const QRect &cell, Qt::Alignment alignment, double smallestScale,
                const QFont &upperFont, const QString &upper, const QFont &lowerFont, const QColor &lowerColour,
                const QString &lower)
{
    const QFontMetricsF upperMetrics(upperFont);
    const QFontMetricsF lowerMetrics(lowerFont);
    const int upperHeight = wholeHeight(upperMetrics);
    const int lowerHeight = wholeHeight(lowerMetrics);
    const QRect box = cell.adjusted(padding, 0, -padding, 0);
    // Heights of 14 and 12 with the gap of 4 make 30, so around a centre of 24 the upper line
    // starts at 9 and the lower at 9 + 14 + 4 = 27, ending at 39.
    const int top = cell.center().y() - (upperHeight + lineGap + lowerHeight) / 2;
    painter.setPen(Qt::white);
    paintFitted(painter, QRectF(box.left(), top, box.width(), upperHeight), alignment, upperFont, upperMetrics,
                upper, smallestScale);
    painter.setPen(lowerColour);
    paintFitted(painter, QRectF(box.left(), top + upperHeight + lineGap, box.width(), lowerHeight), alignment,
                lowerFont, lowerMetrics, lower, smallestScale);
}

} // namespace

void ProductQuoteDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The selection and hover background as the style draws it, without text.
    QStyleOptionViewItem background = option;
    // Fills in the index's own data, including its display text, which must be cleared or the
    // style would draw it beneath the lines painted below.
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget *widget = option.widget;
    // An option without a widget falls back to the application's style.
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const QRect cell = option.rect;
    // The cases below change the pen, and the view uses the same painter for the next cells.
    painter->save();
    switch (index.column()) {
    case ProductQuoteModel::name:
        // Names are cut at full size.
        paintLines(*painter, cell, Qt::AlignLeft, 1.0, TerminalTypography::system(11, QFont::DemiBold),
                   index.data().toString(), TerminalTypography::monospaced(10), Palette::muted(),
                   index.data(ProductQuoteModel::secondLineRole).toString());
        break;
    case ProductQuoteModel::price: {
        QuoteSummary::Fields fields;
        fields.change = index.data().toString();
        const QVariant last = index.data(ProductQuoteModel::secondLineRole);
        fields.last = last.isValid() ? std::optional(last.toDouble()) : std::nullopt;
        fields.colour = index.data(Qt::ForegroundRole).value<QColor>();
        fields.limitUp = index.data(ProductQuoteModel::limitUpRole).toBool();
        fields.changeSize = 13;
        fields.priceSize = 10;
        fields.alignment = Qt::AlignRight;
        // The summary's own height is needed first, to centre it in the cell.
        const int height = QuoteSummary::sizeFor(fields).height();
        QuoteSummary::paint(*painter, fields,
                            QRectF(cell.left() + padding, cell.center().y() - height / 2, cell.width() - 2 * padding,
                                   height));
        break;
    }
    case ProductQuoteModel::activity:
        paintLines(*painter, cell, Qt::AlignRight, smallestFigureScale, TerminalTypography::monospaced(11),
                   index.data().toString(), TerminalTypography::monospaced(11), Palette::muted(),
                   index.data(ProductQuoteModel::secondLineRole).toString());
        break;
    case ProductQuoteModel::spread: {
        const QFont font = TerminalTypography::monospaced(11);
        painter->setPen(Qt::white);
        // A single line gets the full cell height as its box, which centres it between the two
        // lines of its neighbours.
        paintFitted(*painter, QRectF(cell.adjusted(padding, 0, -padding, 0)), Qt::AlignRight, font,
                    QFontMetricsF(font), index.data().toString(), smallestFigureScale);
        break;
    }
    // Other columns keep just the background drawn above.
    default:
        break;
    }
    painter->restore();
}
