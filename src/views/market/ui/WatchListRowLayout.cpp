/*
 * Computes the geometry and texts of a watch-list row without creating widgets. `of` works from
 * both ends: handle and star are placed from the left, the summary from the right, and the name
 * gets the room between them. `height` uses the same paddings, fonts and line heights, so a change
 * to one of the shared constants moves both together. Fonts and line heights are measured once and
 * kept for the life of the process.
 */
#include "views/market/ui/WatchListRowLayout.h"

#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/StockMarketTag.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

constexpr int sidePadding = 12;
constexpr int verticalPadding = 8;
constexpr int spacing = 10;
constexpr int lineSpacing = 6;
constexpr int tagSpacing = 5;
constexpr QSize handleSize(12, 26);
constexpr QSize starSize(14, 14);

int nameLineHeight()
{
    return QFontMetrics(WatchListRowLayout::nameFont()).height();
}

int codeLineHeight()
{
    // The line is tall enough for a sample tag whether or not the instrument has one, so rows with
    // and without a tag are equally high.
    return std::max(QFontMetrics(WatchListRowLayout::codeFont()).height(),
                    StockMarketTag::sizeFor(QStringLiteral("港股")).height());
}

// `size` at `left`, centred on `column`'s height.
QRect centredIn(const QRect &column, QSize size, int left)
{
    // The division drops a half pixel: a 26 high handle in a column of 43 starts 8 below its top.
    return QRect(QPoint(left, column.top() + (column.height() - size.height()) / 2), size);
}

} // namespace

QuoteSummary::Fields WatchListRowLayout::summaryShape()
{
    QuoteSummary::Fields fields;
    fields.changeSize = 14;
    fields.priceSize = 11;
    fields.stacked = true;
    fields.alignment = Qt::AlignRight;
    return fields;
}

const QFont &WatchListRowLayout::nameFont()
{
    static const QFont font = TerminalTypography::system(13, QFont::DemiBold);
    return font;
}

const QFont &WatchListRowLayout::codeFont()
{
    static const QFont font = TerminalTypography::monospaced(11);
    return font;
}

int WatchListRowLayout::height()
{
    // The tallest of handle, two text lines and summary decides. The handle alone asks for 26, so
    // a row is never lower than 2 * 8 + 26 + 1 = 43.
    static const int content = std::max({handleSize.height(), nameLineHeight() + lineSpacing + codeLineHeight(),
                                         QuoteSummary::sizeFor(summaryShape()).height()});
    // The rule along the bottom takes one more.
    return 2 * verticalPadding + content + 1;
}

WatchListRowLayout WatchListRowLayout::of(const QRect &row, const Instrument &instrument, const QString &name,
                                          const QuoteSummary::Fields &fields)
{
    WatchListRowLayout layout;
    layout.row = row;
    layout.fields = fields;
    // The extra 1 at the bottom leaves out the rule, so parts are centred in the area above it.
    const QRect content = row.adjusted(sidePadding, verticalPadding, -sidePadding, -verticalPadding - 1);
    layout.handle = centredIn(content, handleSize, content.left());
    // `QRect::right()` is the last pixel inside, hence the + 1. For a row starting at 0 the handle
    // covers 12 to 23, the star 34 to 47, and the body starts at 58.
    layout.star = centredIn(content, starSize, layout.handle.right() + 1 + spacing);
    // The body spans the row's full height, paddings and rule included, but ends at the content's
    // right edge.
    layout.body = QRect(QPoint(layout.star.right() + 1 + spacing, row.top()), row.bottomRight());
    layout.body.setRight(content.right());

    const QSize summary = QuoteSummary::sizeFor(fields);
    // In a very narrow row the body's width can turn negative; the clamp makes the summary 0 wide
    // then.
    const int summaryWidth = std::min(summary.width(), std::max(0, layout.body.width()));
    layout.summary = centredIn(content, QSize(summaryWidth, summary.height()), content.right() + 1 - summaryWidth);

    static const int nameHeight = nameLineHeight();
    static const int codeHeight = codeLineHeight();
    const int lines = nameHeight + lineSpacing + codeHeight;
    const int top = content.top() + (content.height() - lines) / 2;
    const int left = layout.body.left();
    // With the body at 58 and the summary at 184, the name gets 184 - 10 - 58 = 116. The clamp to
    // 0 covers rows too narrow for any name.
    const int nameRoom = std::max(0, layout.summary.left() - spacing - left);
    const QFontMetrics nameMetrics(nameFont());
    layout.wholeName = name;
    layout.shownName = nameMetrics.elidedText(name, Qt::ElideRight, nameRoom);
    // The rectangle hugs the shown text, so it can be narrower than the room.
    layout.name = QRect(left, top, std::min(nameRoom, nameMetrics.horizontalAdvance(layout.shownName)),
                        nameHeight);

    const int codeTop = top + nameHeight + lineSpacing;
    layout.codeText = instrument.code();
    layout.code = QRect(left, codeTop, QFontMetrics(codeFont()).horizontalAdvance(layout.codeText), codeHeight);
    layout.tagText = instrument.stockMarketTag().value_or(QString());
    const QSize tag = StockMarketTag::sizeFor(layout.tagText);
    // An empty tag size leaves `tag` a null rectangle.
    if (!tag.isEmpty())
        layout.tag = centredIn(layout.code, tag, layout.code.right() + 1 + tagSpacing);
    return layout;
}
