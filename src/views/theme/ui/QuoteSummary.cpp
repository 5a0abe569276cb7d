/*
 * Measures and paints a change and a price, either stacked or side by side on one baseline.
 * `sizeFor` gives the size at full scale, and `linesWith` fits both lines into the frame really
 * given, shrinking or shortening them when room is short. Painting, `changeLine` and `priceLine`
 * all go through `linesWith`, so the reported boxes are the painted ones. The static functions
 * need only fields and a frame, so a summary can also be painted without a widget.
 */
#include "views/theme/ui/QuoteSummary.h"

#include "market/theme/PriceFormat.h"
#include "views/theme/LimitUpPrice.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/TextFit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr double stackSpacing = 4;
constexpr double rowSpacing = 10;
// Passed to `fitText` as the lower bound of each line's scale, and used again for the minimum
// width.
constexpr double smallestScale = 0.8;

// The fonts of a summary's two lines.
struct Fonts
{
    explicit Fonts(const QuoteSummary::Fields &fields)
        : change(TerminalTypography::monospaced(fields.changeSize, QFont::DemiBold)),
          price(TerminalTypography::monospaced(fields.priceSize))
    {
    }

    QFont change;
    QFont price;
};

// Measuring, painting and the accessible name share this one text, so they cannot disagree on the
// decimals.
QString priceText(const QuoteSummary::Fields &fields)
{
    return price(fields.last, fields.priceDecimals);
}

} // namespace

QuoteSummary::QuoteSummary(const Fields &fields, QWidget *parent) : QWidget(parent), m_fields(fields)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    applyFields();
}

void QuoteSummary::setFields(const Fields &fields)
{
    // Equal fields return early, sparing a layout pass, a repaint and a new accessible name.
    if (fields == m_fields)
        return;
    m_fields = fields;
    applyFields();
}

void QuoteSummary::applyFields()
{
    setAccessibleName(m_fields.change + u' ' + priceText(m_fields));
    updateGeometry();
    update();
}

QSize QuoteSummary::sizeHint() const
{
    return sizeFor(m_fields);
}

QSize QuoteSummary::sizeFor(const Fields &fields)
{
    const Fonts fonts(fields);
    const QFontMetricsF change(fonts.change);
    const QFontMetricsF price(fonts.price);
    const double changeWidth = change.horizontalAdvance(fields.change);
    const double priceWidth = price.horizontalAdvance(priceText(fields));
    // Side by side the lines share a baseline, so the height is the larger ascent plus the larger
    // descent: 12 + 3 beside 15 + 4 gives 19. Stacked, the full heights add up with the spacing.
    const QSizeF content = fields.stacked
        ? QSizeF(std::max(changeWidth, priceWidth), change.height() + stackSpacing + price.height())
        : QSizeF(changeWidth + rowSpacing + priceWidth,
                 std::max(change.ascent(), price.ascent()) + std::max(change.descent(), price.descent()));
    const QMarginsF margins = limitUpMargins();
    // `toSize` rounds to the nearest pixel, so a width of 80.4 would become 80 and the text would
    // be short of room; the extra pixel makes it 81.
    return QSizeF(content.width() + margins.left() + margins.right(),
                  content.height() + margins.top() + margins.bottom())
        .toSize()
        .grownBy(QMargins(0, 0, 1, 1));
}

QSize QuoteSummary::minimumSizeHint() const
{
    // Room for the "…" of each line at 80 %.
    const QMarginsF margins = limitUpMargins();
    const double ellipsis = QFontMetricsF(Fonts(m_fields).change).horizontalAdvance(u'…') * smallestScale;
    // With an ellipsis 10 wide, 8 at the smallest scale, this is 8 when stacked and 2 * 8 + 10 =
    // 26 side by side. The change line's font stands for both lines.
    const double width = m_fields.stacked ? ellipsis : 2 * ellipsis + rowSpacing;
    return QSize(int(std::ceil(width + margins.left() + margins.right())), sizeHint().height());
}

QuoteSummary::Line QuoteSummary::changeLine() const
{
    // Worked out anew from the widget's present size, so the answer follows a resize.
    return linesIn(m_fields, rect()).first;
}

QuoteSummary::Line QuoteSummary::priceLine() const
{
    return linesIn(m_fields, rect()).second;
}

namespace {

// The lines of `fields` in `frame`, drawn in `fonts`.
std::pair<QuoteSummary::Line, QuoteSummary::Line> linesWith(const QuoteSummary::Fields &fields, const QRectF &frame,
                                                            const Fonts &fonts)
{
    const QFontMetricsF changeMetrics(fonts.change);
    const QFontMetricsF priceMetrics(fonts.price);
    const QRectF content = frame - limitUpMargins();
    const QString priceString = priceText(fields);

    double changeRoom = content.width();
    double priceRoom = content.width();
    if (!fields.stacked) {
        // Side by side: when short of room, each line gives up its share of it.
        const double changeWidth = changeMetrics.horizontalAdvance(fields.change);
        const double priceWidth = priceMetrics.horizontalAdvance(priceString);
        const double room = std::max(0.0, content.width() - rowSpacing);
        // Widths of 60 and 40 in a content 90 wide leave a room of 80, split into 48 and 32. When
        // both fit, each keeps the whole content width as its limit and needs no shrinking.
        if (changeWidth + priceWidth > room && changeWidth + priceWidth > 0) {
            changeRoom = room * changeWidth / (changeWidth + priceWidth);
            priceRoom = room - changeRoom;
        }
    }

    QuoteSummary::Line change;
    std::tie(change.text, change.scale) = fitText(fields.change, changeMetrics, changeRoom, smallestScale);
    QuoteSummary::Line price;
    std::tie(price.text, price.scale) = fitText(priceString, priceMetrics, priceRoom, smallestScale);
    // Measured from the fitted text, which may be shortened, and at its scale, so the box encloses
    // what is drawn rather than the room allotted.
    const QSizeF changeSize(changeMetrics.horizontalAdvance(change.text) * change.scale,
                            changeMetrics.height() * change.scale);
    const QSizeF priceSize(priceMetrics.horizontalAdvance(price.text) * price.scale,
                           priceMetrics.height() * price.scale);

    if (fields.stacked) {
        // Each stacked line is aligned by its own drawn width; an alignment with neither the right
        // nor the centre flag falls to the left.
        const auto left = [&](double width) {
            if (fields.alignment & Qt::AlignRight)
                return content.right() - width;
            if (fields.alignment & Qt::AlignHCenter)
                return content.left() + (content.width() - width) / 2;
            return content.left();
        };
        change.box = QRectF(QPointF(left(changeSize.width()), content.top()), changeSize);
        // Uses the change line's height at full scale, so the price does not move up when the
        // change line shrinks.
        price.box = QRectF(QPointF(left(priceSize.width()), content.top() + changeMetrics.height() + stackSpacing),
                           priceSize);
        change.baseline = change.box.top() + changeMetrics.ascent() * change.scale;
        price.baseline = price.box.top() + priceMetrics.ascent() * price.scale;
    } else {
        // Taken from the ascents at full scale, so the baseline stays in place when a line
        // shrinks, and each box's top is worked back from it.
        const double baseline = content.top() + std::max(changeMetrics.ascent(), priceMetrics.ascent());
        change.baseline = price.baseline = baseline;
        change.box = QRectF(QPointF(content.left(), baseline - changeMetrics.ascent() * change.scale), changeSize);
        // Follows the drawn end of the change line, not the end of its room, so the gap stays the
        // same when the text comes out narrower than its share.
        price.box = QRectF(QPointF(change.box.right() + rowSpacing, baseline - priceMetrics.ascent() * price.scale),
                           priceSize);
    }
    return {change, price};
}

} // namespace

std::pair<QuoteSummary::Line, QuoteSummary::Line> QuoteSummary::linesIn(const Fields &fields, const QRectF &frame)
{
    return linesWith(fields, frame, Fonts(fields));
}

void QuoteSummary::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, m_fields, rect());
}

void QuoteSummary::paint(QPainter &painter, const Fields &fields, const QRectF &frame)
{
    // Made once and used for both fitting and drawing, so the text is drawn in the fonts it was
    // measured with.
    const Fonts fonts(fields);
    const auto [change, price] = linesWith(fields, frame, fonts);
    const auto draw = [&painter](const Line &line, const QFont &font) {
        drawScaledText(painter, font, QPointF(line.box.left(), line.baseline), line.scale, line.text);
    };
    // The painter belongs to the caller, so the pen changes are undone at the end.
    painter.save();
    painter.setPen(fields.colour);
    draw(change, fonts.change);
    // Comes before the price text, so that anything it paints in the box lies under the digits.
    limitUpPrice(painter, price.box, fields.limitUp);
    painter.setPen(priceTextColour(fields.limitUp));
    draw(price, fonts.price);
    painter.restore();
}
