/*
 * Draws one watch-list row and computes where its parts lie. layoutOf joins the instrument with
 * its current quote, and paint draws from that layout; the list calls the same function to find
 * what the pointer is on, so drawing and hit testing agree. Nothing is cached here, so a repaint
 * is enough to show new data.
 */
#include "views/market/ui/WatchListDelegate.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/instrument/InstrumentRowsModel.h"
#include "views/market/MarketViewState.h"
#include "views/market/WatchListTexts.h"
#include "views/theme/Opacity.h"
#include "views/theme/Symbol.h"
#include "views/theme/ui/StockMarketTag.h"

#include <QPainter>

namespace {

// `glyph` square, centred in `frame`.
QRectF glyphIn(const QRect &frame, double glyph)
{
    QRectF square(0, 0, glyph, glyph);
    square.moveCenter(QRectF(frame).center());
    return square;
}

} // namespace

WatchListDelegate::WatchListDelegate(MarketViewState &state, QObject *parent)
    : QStyledItemDelegate(parent), m_state(state)
{
}

WatchListRowLayout WatchListDelegate::layoutOf(const QRect &row, const Instrument &instrument) const
{
    const MarketStore &store = m_state.store();
    const auto quote = store.quoteOf(instrument.symbol);
    QuoteSummary::Fields fields = WatchListRowLayout::summaryShape();
    fields.change = WatchListTexts::rowChange(store, instrument.symbol, quote);
    // With no quote the price is empty, the name comes from the instrument, and a missing change
    // is coloured like a change of 0.
    fields.last = quote ? std::optional(quote->last) : std::nullopt;
    fields.colour = Palette::move(store.change(quote).value_or(0));
    fields.limitUp = store.isLimitUp(quote);
    fields.priceDecimals = instrument.priceDecimals();
    return WatchListRowLayout::of(row, instrument, quote ? quote->name : instrument.name, fields);
}

QSize WatchListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The zero width asks for no room of its own, and the height is the same for each row.
    return QSize(0, WatchListRowLayout::height());
}

void WatchListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cast needs the view's model to be the InstrumentRowsModel itself; a proxy model in
    // between would break it.
    const Instrument &instrument = static_cast<const InstrumentRowsModel *>(index.model())->instrument(index.row());
    const QRect row = option.rect;
    const WatchListRowLayout layout = layoutOf(row, instrument);

    painter->save();
    if (m_state.store().selected() == instrument.symbol) {
        painter->fillRect(row, faded(Palette::accent(), 0.06));
        painter->fillRect(QRect(row.left(), row.top(), 3, row.height()), Palette::accent());
    }
    painter->fillRect(QRect(row.left(), row.bottom(), row.width(), 1), Palette::line());

    // The faded handle matches mousePressEvent, which ignores it while the list is sorted by
    // change.
    paintSymbol(*painter, Symbol::lines, glyphIn(layout.handle, 10),
                faded(Palette::muted(), m_state.sortByChange() ? 0.35 : 1));
    paintSymbol(*painter, Symbol::starFill, glyphIn(layout.star, 11), Palette::accent());

    painter->setFont(WatchListRowLayout::nameFont());
    painter->setPen(Qt::white);
    painter->drawText(layout.name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, layout.shownName);
    painter->setFont(WatchListRowLayout::codeFont());
    painter->setPen(Palette::muted());
    painter->drawText(layout.code, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, layout.codeText);
    StockMarketTag::paint(*painter, layout.tag, layout.tagText, false);
    QuoteSummary::paint(*painter, layout.fields, layout.summary);

    if (m_state.dropTarget() == instrument.symbol) {
        // QRect::bottom() is top + height - 1. A row at 100, 50 high, ends at 149, so the bar
        // covers 148 and 149, or 100 and 101 when dropping before; either way it stays inside the
        // row. Painted last, it lies over the rule.
        const int top = m_state.dropAfter() ? row.bottom() - 1 : row.top();
        painter->fillRect(QRect(row.left(), top, row.width(), 2), Palette::accent());
    }
    painter->restore();
}
