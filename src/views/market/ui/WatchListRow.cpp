/*
 * Builds one watch-list row from nested layouts and keeps it in step with the market store. The
 * constructor makes the widgets and wires clicks and drags once; `showState` then refreshes the
 * name, the quote and the handle and asks for a repaint. Selection and drop target are not copied
 * into the row: `paintEvent` reads them from the shared view state, so a change to either needs a
 * repaint to show. Clicks go to the store and drags to the view state, both by symbol.
 */
#include "views/market/ui/WatchListRow.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/market/MarketViewState.h"
#include "views/market/WatchListTexts.h"
#include "views/market/ui/WatchListRowMenu.h"
#include "views/theme/LiteralText.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/HandleDrag.h"
#include "views/theme/ui/PlainButton.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/QuoteSummary.h"
#include "views/theme/ui/StockMarketTag.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalDivider.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Takes the name label from the caller because the row keeps it to change its text later. The
// column has no parent yet; the layout it is added to gives it one.
QWidget *instrumentColumn(const Instrument &instrument, QLabel *name)
{
    auto *column = new QWidget;
    auto *lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    // Ignored keeps the label's text width out of the layout's demands, so a long name cannot push
    // the quote aside; the label takes whatever width is left.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lines->addWidget(name);
    auto *codeLine = new QHBoxLayout;
    codeLine->setSpacing(5);
    codeLine->addWidget(plainLabel(instrument.code(), TerminalTypography::monospaced(11), Palette::muted()));
    codeLine->addWidget(new StockMarketTag(instrument, false));
    // The stretch takes the spare width, so code and tag stay together at the left.
    codeLine->addStretch();
    lines->addLayout(codeLine);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return column;
}

} // namespace

// `m_body` is missing from the initialiser list because its face holds `m_name` and `m_summary`;
// it is assigned further down and must not be read before that.
WatchListRow::WatchListRow(MarketViewState &state, const Instrument &instrument, QWidget *content,
                           std::function<void(const QString &)> openWindow, QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_instrument(instrument),
      m_content(content),
      m_openWindow(std::move(openWindow)),
      m_handle(new SymbolView(Symbol::lines, QSize(12, 26), 10)),
      m_star(new PlainButton(new SymbolView(Symbol::starFill, QSize(14, 14), 11), this)),
      m_name(plainLabel(instrument.name, TerminalTypography::system(13, QFont::DemiBold), Qt::white)),
      m_summary(new QuoteSummary({}))
{
    static_cast<SymbolView *>(m_star->face())->setColour(Palette::accent());
    m_star->setToolTip(literalToolTip(QStringLiteral("移出自选")));
    m_star->setAccessibleName(QStringLiteral("移出自选"));
    // The callbacks pass the symbol, not a position, so a drag stays tied to its instrument even
    // if the rows are reordered meanwhile.
    new HandleDrag(
        m_handle, m_content, [this](double y) { m_state.dragMoved(m_instrument.symbol, y); },
        [this](double y) { m_state.dragEnded(m_instrument.symbol, y); });

    auto *face = new QWidget;
    auto *faceRow = new QHBoxLayout(face);
    faceRow->setContentsMargins(0, 0, 0, 0);
    faceRow->addWidget(instrumentColumn(instrument, m_name), 1);
    // The quote keeps its full width; a long name gives way.
    m_summary->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    faceRow->addWidget(m_summary, 0, Qt::AlignVCenter);
    face->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_body = new PlainButton(face, this);
    m_body->setAccessibleName(instrument.name);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    row->addWidget(m_handle, 0, Qt::AlignVCenter);
    row->addWidget(m_star, 0, Qt::AlignVCenter);
    row->addWidget(m_body, 1);
    // Installing this layout on the row makes the row the parent of the handle, which was created
    // without one.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(row);
    column->addWidget(new TerminalDivider);

    MarketStore &store = state.store();
    // The click handlers capture the store by reference and the symbol by copy, so they read no
    // member of the row. The store has to outlive the row.
    const QString symbol = instrument.symbol;
    connect(m_body, &QAbstractButton::clicked, this, [&store, symbol] { store.select(symbol); });
    connect(m_star, &QAbstractButton::clicked, this, [&store, symbol] { store.toggle(symbol, false); });
    showState();
}

void WatchListRow::showState()
{
    const MarketStore &store = m_state.store();
    const auto quote = store.quoteOf(m_instrument.symbol);
    // The quote's name wins over the instrument's as soon as there is a quote.
    m_name->setText(quote ? quote->name : m_instrument.name);

    QuoteSummary::Fields fields;
    fields.change = WatchListTexts::rowChange(store, m_instrument.symbol, quote);
    fields.last = quote ? std::optional(quote->last) : std::nullopt;
    // Without a known change the colour is the one for a move of 0.
    fields.colour = Palette::move(store.change(quote).value_or(0));
    fields.limitUp = store.isLimitUp(quote);
    fields.priceDecimals = m_instrument.priceDecimals();
    fields.changeSize = 14;
    fields.priceSize = 11;
    fields.stacked = true;
    fields.alignment = Qt::AlignRight;
    m_summary->setFields(fields);

    // Sorting by change fixes the order, so dragging makes no sense then: the handle lets mouse
    // events through, which keeps a drag from starting, and fades to 0.35.
    const bool sorted = m_state.sortByChange();
    m_handle->setAttribute(Qt::WA_TransparentForMouseEvents, sorted);
    m_handle->setColour(faded(Palette::muted(), sorted ? 0.35 : 1));
    m_handle->setToolTip(
        literalToolTip(sorted ? QStringLiteral("切换到自定义排序后可拖动") : QStringLiteral("拖动调整自选顺序")));
    // Selection and drop mark are painted by the row itself, so updating the child widgets alone
    // would not refresh them.
    update();
}

// The row paints before its children, so the selection tint and the marks lie behind the labels.
void WatchListRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_state.store().selected() == m_instrument.symbol) {
        painter.fillRect(rect(), faded(Palette::accent(), 0.06));
        painter.fillRect(QRect(0, 0, 3, height()), Palette::accent());
    }
    if (m_state.dropTarget() == m_instrument.symbol) {
        // The drop line is 2 high and stays inside the row: with a height of 60 it starts at 58
        // when dropping after, and at 0 when dropping before.
        const int top = m_state.dropAfter() ? height() - 2 : 0;
        painter.fillRect(QRect(0, top, width(), 2), Palette::accent());
    }
}

void WatchListRow::contextMenuEvent(QContextMenuEvent *event)
{
    // Not exec(): an item may take this row out of the list while the menu is open.
    auto *menu = new WatchListRowMenu(m_state, m_instrument, m_openWindow, this);
    // Each request creates a new menu; without this attribute the closed ones would stay as
    // children until the row is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
