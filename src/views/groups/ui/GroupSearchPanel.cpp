/*
 * Filters the group tabs by a typed name and hands the chosen id to the GroupSelection. The text
 * field, the store's signals and open() all lead to showMatches, which rebuilds the rows from the
 * store's current tabs; a row's click and Return both end in choose(). The panel is built once and
 * reused: open() clears, measures, places and shows it in that order, since the place depends on
 * the size and the size on the rows.
 */
#include "views/groups/ui/GroupSearchPanel.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/groups/GroupTabs.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/DarkSheet.h"
#include "views/theme/ui/PlainButton.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/PopupOnScreen.h"
#include "views/theme/ui/RetireWidget.h"
#include "views/theme/ui/ShortcutActionLabel.h"
#include "views/theme/ui/ShortcutHint.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalDivider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QShortcut>
#include <algorithm>

namespace {

constexpr int panelWidth = 300;
constexpr int listHeight = 280;

// The tick replaces the folder icon on the group the view shows now; the stretch pushes the count
// to the right edge.
QWidget *searchRowFace(const WatchlistGroup &group, bool current)
{
    auto *face = new QWidget;
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    auto *mark = new SymbolView(current ? Symbol::checkmark : Symbol::folder, QSize(16, 16), 12);
    mark->setColour(Palette::accent());
    row->addWidget(mark);
    row->addWidget(plainLabel(group.name, std::nullopt));
    row->addStretch();
    row->addWidget(plainLabel(GroupTabs::countText(group.symbols.size()), TerminalTypography::caption(), Palette::muted()));
    return face;
}

QWidget *footer()
{
    auto *footer = new QWidget;
    footer->setFont(TerminalTypography::system(10));
    setTextColour(*footer, Palette::muted());
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(6);
    row->addWidget(new ShortcutHint(QStringLiteral("↩")));
    row->addWidget(plainLabel(QStringLiteral("切换首个结果"), std::nullopt));
    row->addStretch();
    row->addWidget(new ShortcutHint(QStringLiteral("Esc")));
    row->addWidget(plainLabel(QStringLiteral("关闭"), std::nullopt));
    return footer;
}

} // namespace

// The Popup flag makes a press outside close the panel; the anchor is both its parent and the
// reference for its position in open().
GroupSearchPanel::GroupSearchPanel(MarketStore &store, GroupSelection selection, QWidget *anchor)
    : QWidget(anchor, Qt::Popup), m_store(store), m_selection(std::move(selection)), m_anchor(anchor)
{
    setFixedWidth(panelWidth);
    setUpDarkSheet(*this, {.font = std::nullopt, .whiteFieldText = true});

    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 12, 12, 12);
    auto *magnifier = new SymbolView(Symbol::magnifyingGlass, QSize(14, 14), 12);
    magnifier->setColour(Palette::muted());
    headerRow->addWidget(magnifier);
    m_field = new QLineEdit;
    m_field->setFrame(false);
    m_field->setPlaceholderText(QStringLiteral("输入分组名称，回车切换"));
    m_field->setToolTip(QStringLiteral("输入分组名称，按 ↩ 切换到首个结果"));
    headerRow->addWidget(m_field, 1);
    auto *closeFace = new ShortcutActionLabel(std::nullopt, Symbol::xmark, QStringLiteral("Esc"));
    closeFace->setContentsMargins(5, 5, 5, 5);
    m_close = new PlainButton(closeFace);
    m_close->setToolTip(QStringLiteral("关闭分组搜索 · Esc"));
    m_close->setAccessibleName(QStringLiteral("关闭分组搜索，Esc"));
    connect(m_close, &QAbstractButton::clicked, this, &QWidget::hide);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc goes through the button, so key and click close in one way.
    connect(escape, &QShortcut::activated, m_close, &QAbstractButton::click);
    headerRow->addWidget(m_close);

    m_list = new QWidget;
    m_listRows = new QVBoxLayout(m_list);
    m_listRows->setContentsMargins(0, 0, 0, 0);
    m_listRows->setSpacing(0);
    m_empty = plainLabel(QStringLiteral("没有匹配的分组"), std::nullopt, Palette::muted());
    m_empty->setContentsMargins(20, 20, 20, 20);
    // The notice and the stretch stay at the end of this layout; rows are inserted ahead of them,
    // and the stretch keeps a short list at the top.
    m_listRows->addWidget(m_empty);
    m_listRows->addStretch();
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_list);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(new TerminalDivider);
    column->addWidget(m_scroll);
    column->addWidget(new TerminalDivider);
    column->addWidget(footer());

    connect(m_field, &QLineEdit::textChanged, this, &GroupSearchPanel::showMatches);
    connect(m_field, &QLineEdit::returnPressed, this, &GroupSearchPanel::submit);
    // The selection's signal may be null, and connect needs a real one, so it is skipped then.
    for (auto signal : {&MarketStore::groupsChanged, &MarketStore::favoriteOrderChanged, m_selection.changed})
        if (signal)
            connect(&store, signal, this, &GroupSearchPanel::showMatches);
    showMatches();
}

void GroupSearchPanel::open()
{
    m_field->clear();
    // Clearing a field that is already empty emits no textChanged, so the rows are rebuilt here as
    // well; this also moves the tick when the selection has no signal.
    showMatches();
    // The list is as tall as its rows, up to a limit, and never too short for the notice that
    // stands for no match. Set here: the scroll area keeps the size hint of its first content,
    // so groups added since would open behind a scroll bar.
    const int rows = std::max(m_list->sizeHint().height(), m_empty->sizeHint().height());
    m_scroll->setFixedHeight(std::min(listHeight, rows));
    // The height an earlier opening cut to fit the screen is given back first.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    // Must come before the span below, which uses the panel's width and size.
    adjustSize();
    // Cut to fit the screen, the panel takes the height from the list, which scrolls, and keeps
    // its field and footer whole.
    m_scroll->setMinimumHeight(0);
    // Centred under the switcher, or above it near the bottom of the screen.
    const QPoint switcher = m_anchor->mapToGlobal(QPoint(0, 0));
    // As wide as the panel and centred on the anchor: an anchor at x 100 and 200 wide gives 100 +
    // 100 - 150 = 50, so the span runs from 50 to 350.
    const QRect span(switcher.x() + m_anchor->width() / 2 - width() / 2, switcher.y(), width(), m_anchor->height());
    placeBeside(*this, span, size());
    show();
    m_field->setFocus(Qt::PopupFocusReason);
}

void GroupSearchPanel::showMatches()
{
    // A row's click closes the panel before any rebuild; rows still go after the event.
    for (PlainButton *row : std::as_const(m_rows))
        retireWidget(row);
    m_rows.clear();
    const QString current = m_selection.get();
    const QList<WatchlistGroup> found = GroupTabs::matches(GroupTabs::of(m_store), m_field->text());
    for (const WatchlistGroup &group : found) {
        auto *row = new PlainButton(searchRowFace(group, group.id == current));
        row->setAccessibleName(group.name);
        connect(row, &QAbstractButton::clicked, this, [this, id = group.id] { choose(id); });
        // The number of rows added so far is the next position, which keeps tab order and leaves
        // the notice after the rows.
        m_listRows->insertWidget(int(m_rows.size()), row);
        m_rows.append(row);
    }
    m_empty->setVisible(found.isEmpty());
}

void GroupSearchPanel::submit()
{
    // With an empty query the first match is the all-favourites tab; without a match Return does
    // nothing and the panel stays open.
    const QList<WatchlistGroup> found = GroupTabs::matches(GroupTabs::of(m_store), m_field->text());
    if (!found.isEmpty())
        choose(found.first().id);
}

void GroupSearchPanel::choose(const QString &id)
{
    // Hidden first, because setting the id can emit the signal that rebuilds the rows, among them
    // the one clicked.
    hide();
    m_selection.set(id);
}
