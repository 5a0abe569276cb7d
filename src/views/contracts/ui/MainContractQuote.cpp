/*
 * Draws a symbol's last price and change from values cached by follow(), which the store's signals
 * and showEvent() call. Painting does not ask the store: follow() fetches, compares with the
 * cached values and requests a repaint when one differs. A hidden view ignores the store's
 * signals, so showEvent() has to run follow() to bring the cache up to date.
 */
#include "views/contracts/ui/MainContractQuote.h"

#include "market/theme/Palette.h"
#include "market/theme/PriceFormat.h"
#include "stores/market/MarketStore.h"
#include "views/theme/LimitUpPrice.h"
#include "views/theme/TerminalTypography.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr int priceWidth = 72;
constexpr int changeWidth = 64;
constexpr int gap = 8;

// Built on first use, not at load time, because a QFont needs the application object to exist.
const QFont &priceFont()
{
    static const QFont font = TerminalTypography::monospaced(11);
    return font;
}

const QFont &changeFont()
{
    static const QFont font = TerminalTypography::monospaced(13, QFont::DemiBold);
    return font;
}

} // namespace

MainContractQuote::MainContractQuote(MarketStore &store, const QString &symbol, QWidget *parent)
    : QWidget(parent), m_store(store), m_symbol(symbol)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // What the change and the limit-up look are measured against can change without new quotes.
    for (const auto changed : {&MarketStore::quotesChanged, &MarketStore::changeReferencesChanged,
                               &MarketStore::changeBasisChanged, &MarketStore::supplementalLimitsChanged})
        connect(&store, changed, this, &MainContractQuote::follow);
    follow();
}

void MainContractQuote::follow()
{
    // A row out of view catches up when it shows again.
    if (!isVisible())
        return;
    const auto quote = m_store.quoteOf(m_symbol);
    // The :: is needed: the local `price` is already in scope in its own initialiser and would
    // hide the function.
    QString price = ::price(quote ? std::optional(quote->last) : std::nullopt, 2);
    QString change = m_store.changeText(quote);
    // A change that cannot be worked out is coloured as a change of 0.
    const QColor colour = Palette::move(m_store.change(quote).value_or(0));
    const bool limitUp = m_store.isLimitUp(quote);
    if (price == m_price && change == m_change && colour == m_colour && limitUp == m_limitUp)
        return;
    m_price = std::move(price);
    m_change = std::move(change);
    m_colour = colour;
    m_limitUp = limitUp;
    update();
}

void MainContractQuote::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt marks the widget visible before it sends this event, so follow() gets past its visibility
    // test.
    follow();
}

QSize MainContractQuote::sizeHint() const
{
    // 72 + 8 + 64 = 144 wide; the height comes from the change's font, the larger of the two.
    return QSize(priceWidth + gap + changeWidth, QFontMetrics(changeFont()).height());
}

void MainContractQuote::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF priceBox(0, 0, priceWidth, height());
    const QRectF changeBox(priceWidth + gap, 0, changeWidth, height());

    painter.setFont(priceFont());
    const QFontMetricsF metrics(priceFont());
    const double textWidth = metrics.horizontalAdvance(m_price);
    // The box of the digits themselves, not of the whole column: a text 40 wide starts at 72 - 40
    // = 32.
    const QRectF ink(priceBox.right() - textWidth, priceBox.center().y() - metrics.height() / 2, textWidth,
                     metrics.height());
    // Called before drawText(), so that what it paints lies under the digits.
    limitUpPrice(painter, ink, m_limitUp);
    painter.setPen(priceTextColour(m_limitUp));
    painter.drawText(priceBox, Qt::AlignRight | Qt::AlignVCenter, m_price);

    painter.setFont(changeFont());
    painter.setPen(m_colour);
    painter.drawText(changeBox, Qt::AlignRight | Qt::AlignVCenter, m_change);
}
