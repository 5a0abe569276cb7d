/*
 * Turns the store's selected quote into the order-book column. OrderBook::content computes all
 * texts, colours and the kind of book; refresh copies them into widgets built once in the
 * constructor. The five-level section and the futures section both stay in the column, and the
 * kind decides which is visible, if either. Book levels and metrics vary in number, so syncRows
 * adds or removes rows at the end and refills the rest.
 */
#include "views/market/ui/OrderBookView.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/market/MarketViewState.h"
#include "views/market/SelectedQuoteSignals.h"
#include "views/theme/LimitUpPrice.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/ShrinkingLabel.h"
#include "views/theme/ui/TerminalDivider.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Futures values shrink to this before they are cut.
constexpr double futureValueScale = 0.7;

// Labels in one row, spacers between them: label, value … pushed to both ends.
QWidget *spreadRow(const QList<QLabel *> &labels, int spacing = 0)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // The spacers share the free width equally: with three labels and 40 spare pixels, 20 go on
    // each side of the middle one. The middle label is thus centred only if the outer two are
    // equally wide.
    for (int i = 0; i < labels.size(); ++i) {
        if (i > 0)
            layout->addStretch();
        layout->addWidget(labels[i]);
    }
    return row;
}

// Without a margins argument the box gets zero margins rather than the style's defaults, so nested
// stacks line up at their edges.
QWidget *stack(const QList<QWidget *> &items, int spacing, QMargins margins = {})
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    for (QWidget *item : items)
        layout->addWidget(item);
    return box;
}

// Gives back two things: the layout, which syncRows fills later, and through holder the widget
// that the caller places in the column.
QVBoxLayout *list(QWidget *&holder)
{
    holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    return layout;
}

// Keeps one row per item, reusing the rows already there.
template <typename Item, typename Make, typename Fill>
void syncRows(QVBoxLayout *layout, QList<OrderBookView::Row> &rows, const QList<Item> &items, Make make, Fill fill)
{
    // With five rows and three items the last two rows go and the first three are kept. Deleting a
    // row's widget also deletes its labels and takes it out of the layout, so label pointers
    // handed out earlier do not survive a shrink.
    while (rows.size() > items.size())
        delete rows.takeLast().widget;
    while (rows.size() < items.size()) {
        rows.append(make());
        layout->addWidget(rows.last().widget);
    }
    // Runs over new and kept rows alike, since make returns rows with empty labels.
    for (int i = 0; i < items.size(); ++i)
        fill(rows[i], items[i]);
}

// The last price, white on the limit-up box at the upper limit.
class LastPrice : public QWidget
{
public:
    // The size hint and the painting both measure with this font, so it is set once, before either
    // can run.
    LastPrice() { setFont(TerminalTypography::monospaced(22, QFont::Medium)); }

    void setPrice(const QString &text, const QColor &colour, bool limitUp)
    {
        // A refresh can come without a price change; leaving early then spares a relayout and a
        // repaint.
        if (text == m_text && colour == m_colour && limitUp == m_limitUp)
            return;
        m_text = text;
        m_colour = colour;
        m_limitUp = limitUp;
        setAccessibleName(text);
        updateGeometry();
        update();
    }

    // The limit-up margins count even when the price is not at the limit, so the row does not jump
    // when the box appears. Rounding up keeps a fractional width from being cut: text 78.3 wide
    // with margins of, say, 4 on each side gives 87.
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        const QMarginsF margins = limitUpMargins();
        return {int(std::ceil(metrics.horizontalAdvance(m_text) + margins.left() + margins.right())),
                int(std::ceil(metrics.height() + margins.top() + margins.bottom()))};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QFontMetricsF metrics(font());
        const QMarginsF margins = limitUpMargins();
        const QRectF text(margins.left(), margins.top(), metrics.horizontalAdvance(m_text), metrics.height());
        // Painted before the text, so the box lies beneath the digits.
        limitUpPrice(painter, text, m_limitUp);
        painter.setPen(m_colour);
        // Drawing at a point places the baseline there, not the top, hence the added ascent.
        painter.drawText(QPointF(text.left(), text.top() + metrics.ascent()), m_text);
    }

private:
    QString m_text;
    QColor m_colour;
    bool m_limitUp = false;
};

// The label order of side, price, volume is fixed: fillBookRow writes by index, and askPrices and
// bidPrices pick index 1.
OrderBookView::Row bookRow(bool sell)
{
    QLabel *side = plainLabel({}, TerminalTypography::monospaced(11), Palette::muted());
    QLabel *price = plainLabel({}, TerminalTypography::monospaced(11), sell ? Palette::green() : Palette::red());
    QLabel *volume = plainLabel({}, TerminalTypography::monospaced(11));
    return {spreadRow({side, price, volume}), {side, price, volume}};
}

void fillBookRow(OrderBookView::Row &row, const OrderBook::LevelRow &level)
{
    row.labels[0]->setText(level.side);
    row.labels[1]->setText(level.price);
    row.labels[2]->setText(level.volume);
}

// Index 0 is the label and index 1 the value, an order that fillMetricRow and metricRows share.
OrderBookView::Row metricRow()
{
    QLabel *label = plainLabel({}, TerminalTypography::system(11), Palette::muted());
    QLabel *value = plainLabel({}, TerminalTypography::monospaced(11));
    return {spreadRow({label, value}), {label, value}};
}

void fillMetricRow(OrderBookView::Row &row, const OrderBook::Metric &metric)
{
    row.labels[0]->setText(metric.label);
    row.labels[1]->setText(metric.value);
}

// One side's best level: its name and volume unit, then price and volume. Returns the
// widget; `labels` receives the price and the volume.
QWidget *futureLevel(bool sell, QList<QLabel *> &labels, QList<ShrinkingLabel *> &fitted)
{
    const QColor &side = sell ? Palette::green() : Palette::red();
    QWidget *title = spreadRow({plainLabel(sell ? QStringLiteral("卖一") : QStringLiteral("买一"),
                                          TerminalTypography::system(10), side),
                                plainLabel(QStringLiteral("量 / 手"), TerminalTypography::system(10), Palette::muted())});
    auto *price = new ShrinkingLabel(TerminalTypography::monospaced(21, QFont::DemiBold), futureValueScale, side);
    QLabel *volume = plainLabel({}, TerminalTypography::monospaced(12, QFont::Medium));
    auto *values = new QWidget;
    auto *row = new QHBoxLayout(values);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Baseline alignment lets the large price and the smaller volume stand on one line of text,
    // even though their heights differ.
    row->addWidget(price, 0, Qt::AlignBaseline);
    row->addStretch();
    row->addWidget(volume, 0, Qt::AlignBaseline);
    // This list is replaced while fitted is appended to, so two calls fill separate price and
    // volume pairs but one common list of shrinking labels.
    labels = {price, volume};
    fitted.append(price);
    return stack({title, values, new TerminalDivider}, 8, QMargins(0, 4, 0, 0));
}

QWidget *contractStat(const QString &title, QLabel *value)
{
    auto *stat = stack({plainLabel(title, TerminalTypography::system(9), Palette::muted()), value}, 8,
                       QMargins(0, 4, 0, 4));
    // Expanding makes the two stats take up the spare width, while the rule between them keeps its
    // single pixel.
    stat->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return stat;
}

} // namespace

OrderBookView::OrderBookView(MarketViewState &state, QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_title(plainLabel({}, TerminalTypography::system(13, QFont::DemiBold))),
      m_unit(plainLabel({}, TerminalTypography::system(10), Palette::muted())),
      m_metricList(nullptr),
      m_referenceLine(plainLabel({}, TerminalTypography::system(10), Palette::muted())),
      m_note(plainLabel({}, TerminalTypography::system(10), Palette::muted()))
{
    setFont(TerminalTypography::system(11));
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    titleRow->addWidget(m_title);
    titleRow->addStretch();
    titleRow->addSpacing(2);
    titleRow->addWidget(m_unit);

    QWidget *metrics = nullptr;
    // The call sets both pointers: m_metricList for later refreshes and metrics for the column
    // below.
    m_metricList = list(metrics);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addLayout(titleRow);
    column->addWidget(buildFiveLevel());
    column->addWidget(buildFutures());
    column->addWidget(metrics);
    column->addWidget(m_referenceLine);
    column->addWidget(m_note);
    // Takes up the spare height, so the visible sections stay together at the top.
    column->addStretch();

    followSelectedQuote(state.store(), this, [this] { refresh(); });
    refresh();
}

QWidget *OrderBookView::buildFiveLevel()
{
    QWidget *header = spreadRow({plainLabel(QStringLiteral("档位"), TerminalTypography::system(10), Palette::muted()),
                                 plainLabel(QStringLiteral("价格"), TerminalTypography::system(10), Palette::muted()),
                                 plainLabel(QStringLiteral("量 / 股"), TerminalTypography::system(10), Palette::muted())});
    QWidget *asks = nullptr;
    QWidget *bids = nullptr;
    m_askList = list(asks);
    m_bidList = list(bids);
    m_last = new LastPrice;
    // The wrapper adds 5 pixels above and below the line. With the stack's spacing of 10 that
    // makes 15 above it, and with the column's own spacing of 10 again 15 below.
    auto *closing = stack({new TerminalDivider}, 0, QMargins(0, 5, 0, 5));
    // Asks stand above the last price and bids below it, the two dividers framing the price.
    m_fiveLevel = stack({header, asks, new TerminalDivider, m_last, new TerminalDivider, bids, closing}, 10);
    return m_fiveLevel;
}

QWidget *OrderBookView::buildFutures()
{
    // The ask is built before the bid, so m_futureValues starts with the ask price, followed by
    // the bid price.
    QWidget *ask = futureLevel(true, m_bestAsk, m_futureValues);
    QWidget *bid = futureLevel(false, m_bestBid, m_futureValues);
    m_spread = plainLabel({}, TerminalTypography::monospaced(11));
    QWidget *spread = spreadRow({plainLabel(QStringLiteral("买卖价差"), TerminalTypography::system(11), Palette::muted()),
                                 m_spread});
    QLabel *heading = plainLabel(QStringLiteral("合约数据"), TerminalTypography::system(12, QFont::DemiBold));
    m_interest = new ShrinkingLabel(TerminalTypography::monospaced(15, QFont::DemiBold), futureValueScale);
    m_volume = new ShrinkingLabel(TerminalTypography::monospaced(15, QFont::DemiBold), futureValueScale);
    // Completes the list in the order its accessor promises: ask, bid, open interest, volume.
    m_futureValues += {m_interest, m_volume};
    auto *rule = new QWidget;
    rule->setFixedSize(1, 32);
    // A plain QWidget does not fill its background unless told to, and without this the rule would
    // not show its colour.
    rule->setAutoFillBackground(true);
    QPalette ruleColour = rule->palette();
    ruleColour.setColor(QPalette::Window, Palette::line());
    rule->setPalette(ruleColour);
    auto *stats = new QWidget;
    auto *statsRow = new QHBoxLayout(stats);
    statsRow->setContentsMargins(0, 0, 0, 0);
    statsRow->setSpacing(12);
    statsRow->addWidget(contractStat(QStringLiteral("持仓量 / 手"), m_interest));
    statsRow->addWidget(rule);
    statsRow->addWidget(contractStat(QStringLiteral("成交量 / 手"), m_volume));
    m_futures = stack({ask, bid, spread, new TerminalDivider, heading, stats, new TerminalDivider}, 10);
    return m_futures;
}

void OrderBookView::refresh()
{
    // Kept as a member so that content() returns exactly what the widgets were last filled from.
    m_content = OrderBook::content(m_state.store());
    const OrderBook::Content &c = m_content;
    m_title->setText(c.title);
    m_unit->setText(c.unit);

    // A kind that is neither five-level nor a future hides both sections and leaves the title,
    // metrics and notes.
    const bool fiveLevel = c.kind == OrderBook::Kind::fiveLevel;
    const bool future = c.kind == OrderBook::Kind::domesticFuture || c.kind == OrderBook::Kind::overseasFuture;
    m_fiveLevel->setVisible(fiveLevel);
    m_futures->setVisible(future);
    // A hidden section is not refilled. After a switch from a five-level book to a future,
    // askPrices and bidPrices still return the earlier rows.
    if (fiveLevel) {
        syncRows(m_askList, m_askRows, c.asks, [] { return bookRow(true); }, fillBookRow);
        syncRows(m_bidList, m_bidRows, c.bids, [] { return bookRow(false); }, fillBookRow);
        static_cast<LastPrice *>(m_last)->setPrice(c.last, c.lastColour, c.limitUp);
    }
    if (future) {
        // Index 0 is the price and index 1 the volume, as futureLevel stored them.
        m_bestAsk[0]->setText(c.bestAsk.price);
        m_bestAsk[1]->setText(c.bestAsk.volume);
        m_bestBid[0]->setText(c.bestBid.price);
        m_bestBid[1]->setText(c.bestBid.volume);
        m_spread->setText(c.spread);
        m_interest->setText(c.interest);
        m_volume->setText(c.volume);
    }
    // Runs for every kind of book, so an empty metric list removes the rows of the previous
    // instrument.
    syncRows(m_metricList, m_metricRows, c.metrics, metricRow, fillMetricRow);
    m_referenceLine->setText(c.referenceLine.value_or(QString()));
    // Hiding the label, rather than just emptying it, also drops its spacing from the column.
    m_referenceLine->setVisible(c.referenceLine.has_value());
    m_note->setText(c.note.value_or(QString()));
    m_note->setVisible(c.note.has_value());
}

// The rows follow the order of the asks in the content, as syncRows fills them by position. The
// labels stay owned by the view, and a later refresh with fewer levels deletes the surplus ones.
QList<QLabel *> OrderBookView::askPrices() const
{
    QList<QLabel *> prices;
    for (const Row &row : m_askRows)
        prices.append(row.labels[1]);
    return prices;
}

QList<QLabel *> OrderBookView::bidPrices() const
{
    QList<QLabel *> prices;
    for (const Row &row : m_bidRows)
        prices.append(row.labels[1]);
    return prices;
}

// Returns the live labels instead of copies of their texts, so a caller sees later refreshes for
// as long as the row exists.
QList<std::pair<QLabel *, QLabel *>> OrderBookView::metricRows() const
{
    QList<std::pair<QLabel *, QLabel *>> rows;
    for (const Row &row : m_metricRows)
        rows.emplaceBack(row.labels[0], row.labels[1]);
    return rows;
}
