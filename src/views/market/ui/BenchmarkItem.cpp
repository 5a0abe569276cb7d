/*
 * Shows one benchmark slot and lets the user select, switch or pin what is in it. The item holds
 * only its index and looks the benchmark up again on each refresh, click and paint, so it follows
 * when the slot gets another one. The main button fills the layout, while the cycle button is
 * placed by hand on top of it. showState copies the store's values into the labels and asks for a
 * repaint, in which marked decides whether the accent bar is drawn.
 */
#include "views/market/ui/BenchmarkItem.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/groups/ui/GroupMembershipMenu.h"
#include "views/market/BenchmarkTexts.h"
#include "views/market/MarketViewState.h"
#include "views/market/MenuBarPin.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/QuoteSummary.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalButton.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

BenchmarkItem::BenchmarkItem(MarketViewState &state, int index, std::function<void(const QString &)> openWindow,
                             QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_index(index),
      m_openWindow(std::move(openWindow)),
      m_name(plainLabel(QString(), TerminalTypography::system(11, QFont::Medium), Qt::white)),
      m_unit(plainLabel(QString(), TerminalTypography::system(9), Palette::muted())),
      m_summary(new QuoteSummary({})),
      m_failed(plainLabel(QStringLiteral("更新失败 · 上次报价"), TerminalTypography::system(10), Palette::orange()))
{
    auto *face = new QWidget;
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    auto *title = new QHBoxLayout;
    title->setSpacing(2);
    title->addWidget(m_name);
    title->addStretch();
    // The extra 24 pixels on the right leave the corner to the cycle button, which lies over the
    // face and would otherwise cover the unit.
    m_unit->setContentsMargins(0, 0, 24, 0);
    title->addWidget(m_unit);
    column->addLayout(title);
    column->addWidget(m_summary, 0, Qt::AlignLeft);
    column->addWidget(m_failed, 0, Qt::AlignLeft);
    face->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_button = new TerminalButton(face, this);

    auto *chevron = new SymbolView(Symbol::chevronRight, QSize(24, 24), 10);
    m_cycle = new TerminalButton(chevron, this);
    // No layout sizes this button, so it takes its preferred size here; resizeEvent needs that
    // width to place it.
    m_cycle->adjustSize();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);

    MarketStore &store = state.store();
    connect(m_button, &QAbstractButton::clicked, this, [this, &store] {
        const QList<Benchmark> chosen = store.benchmarks();
        // The index is checked at click time because the list is read afresh and may be shorter
        // than when the item was built.
        if (m_index < chosen.size())
            store.select(chosen[m_index].symbol);
    });
    connect(m_cycle, &QAbstractButton::clicked, this, [this, &store] { store.cycleBenchmark(m_index); });
    // Fills the labels at once, so whoever builds the item need not call showState first.
    showState();
}

void BenchmarkItem::showState()
{
    const MarketStore &store = m_state.store();
    const QList<Benchmark> chosen = store.benchmarks();
    // Without an entry for this slot the item keeps the texts it last showed.
    if (m_index >= chosen.size())
        return;
    const Benchmark &benchmark = chosen[m_index];
    const auto quote = store.quoteOf(benchmark.symbol);

    m_name->setText(benchmark.name);
    m_unit->setText(BenchmarkTexts::unit(benchmark));
    QuoteSummary::Fields fields;
    fields.change = store.changeText(quote);
    // An empty optional tells the summary that there is no price, where 0 would read as one.
    fields.last = quote ? std::optional(quote->last) : std::nullopt;
    fields.colour = Palette::move(store.change(quote).value_or(0));
    fields.limitUp = store.isLimitUp(quote);
    fields.priceDecimals = 2;
    fields.changeSize = 19;
    fields.priceSize = 11;
    fields.stacked = false;
    fields.alignment = Qt::AlignLeft;
    m_summary->setFields(fields);
    m_summary->setToolTip(literalToolTip(QStringLiteral("较") + store.referenceLabel(quote)));
    // The failure line joins the last quote and does not replace it, so the figures above stay
    // filled.
    m_failed->setVisible(store.failedSymbols().contains(benchmark.symbol));

    m_button->setToolTip(literalToolTip(BenchmarkTexts::toolTip(benchmark, quote)));
    m_button->setAccessibleName(BenchmarkTexts::accessibleName(benchmark));
    const auto next = store.nextBenchmark(m_index);
    m_cycle->setToolTip(literalToolTip(BenchmarkTexts::cycleToolTip(next)));
    m_cycle->setAccessibleName(BenchmarkTexts::cycleAccessibleName(m_index, next));
    // The accent bar belongs to this widget and not to a label, so a changed selection needs its
    // own repaint.
    update();
}

bool BenchmarkItem::marked() const
{
    const QList<Benchmark> chosen = m_state.store().benchmarks();
    // The size test has to come first, as indexing past the end of the list is not allowed.
    return m_index < chosen.size() && chosen[m_index].symbol == m_state.store().selected();
}

void BenchmarkItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // In an item 200 pixels wide, a button 24 wide goes to x = 200 - 6 - 24 = 170. Raising it
    // keeps it above the main button, so clicks in the corner reach it.
    m_cycle->move(width() - 6 - m_cycle->width(), 3);
    m_cycle->raise();
}

void BenchmarkItem::paintEvent(QPaintEvent *)
{
    if (!marked())
        return;
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 2, width(), 2), Palette::accent());
}

QMenu *BenchmarkItem::buildMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setPalette(terminalPalette());
    const QList<Benchmark> chosen = m_state.store().benchmarks();
    // The caller still gets a valid menu, only without entries.
    if (m_index >= chosen.size())
        return menu;
    MarketStore &store = m_state.store();
    const Benchmark benchmark = chosen[m_index];
    menu->addMenu(new GroupMembershipMenu(store, Instrument{benchmark.symbol, benchmark.name}, m_openWindow, menu));
    // The symbol is captured by value because the local benchmark is gone by the time the action
    // is triggered.
    menu->addAction(QStringLiteral("菜单栏固定显示"), menu,
                    [&store, symbol = benchmark.symbol] { pinToMenuBar(store, symbol); });
    return menu;
}

void BenchmarkItem::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = buildMenu(this);
    // popup returns at once, so the menu must live on the heap; deleting it on close keeps old
    // menus from piling up under this item.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
