/*
 * Assembles the sidebar column and links its controls to the shared view state and the store.
 * Controls only write to these two; the count, the sort title and the step buttons are refreshed
 * by `showState` when the state reports changed filter inputs. `header` and `sortBar` create the
 * widgets `showState` uses, so both must run before its first call.
 */
#include "views/market/ui/WatchListSidebar.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/groups/ui/GroupSwitcher.h"
#include "views/market/MarketViewState.h"
#include "views/market/WatchListTexts.h"
#include "views/market/ui/MarketTabBar.h"
#include "views/market/ui/WatchList.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/ClickOnKeys.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/ShortcutHint.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"
#include "views/theme/ui/TerminalDivider.h"
#include "views/theme/ui/TerminalMenuButton.h"
#include "views/theme/ui/TerminalSearchField.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// A button whose face is the key hint itself. The key is bound to the button, so pressing it and
// clicking share one handler.
TerminalButton *stepButton(const QString &keys, Qt::Key key, const QString &toolTip, const QString &accessibleName)
{
    auto *button = new TerminalButton(new ShortcutHint(keys));
    clickOnKeys(*button, QKeySequence(key));
    button->setToolTip(literalToolTip(toolTip));
    button->setAccessibleName(accessibleName);
    return button;
}

// `widget` with a divider laid over its bottom edge.
QWidget *withBottomRule(QWidget *widget)
{
    auto *holder = new QWidget;
    auto *grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    // Both widgets go into the same grid cell, which makes them overlap: the rule adds no height
    // of its own, unlike a second row would.
    grid->addWidget(widget, 0, 0);
    auto *rule = new TerminalDivider;
    // The rule lies on top, so without this it would catch clicks meant for the widget's bottom
    // edge.
    rule->setAttribute(Qt::WA_TransparentForMouseEvents);
    grid->addWidget(rule, 0, 0, Qt::AlignBottom);
    return holder;
}

} // namespace

WatchListSidebar::WatchListSidebar(MarketViewState &state, std::function<void(const QString &)> openWindow,
                                   QWidget *parent)
    : QWidget(parent), m_state(state)
{
    setFixedWidth(280);
    MarketStore &store = state.store();

    // The switcher gets a getter, a setter and a change signal for the group ID, which ties this
    // one to the sidebar's group in the store.
    m_groups = new GroupSwitcher(store,
                                 {[&store] { return store.sidebarGroupID(); },
                                  [&store](const QString &id) { store.setSidebarGroupID(id); },
                                  &MarketStore::sidebarGroupIDChanged},
                                 true, false, openWindow);

    m_search = new TerminalSearchField(QStringLiteral("筛选自选 · 名称 / 代码"));
    // Field and state follow each other: typing writes the search into the state, and a search
    // changed elsewhere, such as by a reset, comes back into the field.
    connect(m_search, &TerminalSearchField::textEdited, &state, &MarketViewState::setSearch);
    connect(&state, &MarketViewState::searchChanged, m_search, [this] { m_search->setText(m_state.search()); });

    m_tabs = new MarketTabBar(state);
    m_list = new WatchList(state, openWindow);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header(openWindow));
    column->addWidget(withBottomRule(m_groups));
    column->addWidget(m_search);
    column->addWidget(m_tabs);
    column->addWidget(sortBar());
    // Only the list has a stretch factor, so it takes the height the other parts leave.
    column->addWidget(m_list, 1);

    connect(&state, &MarketViewState::filteredInputsChanged, this, &WatchListSidebar::showState);
    // The signal reports changes only, so the first count, title and button states are set by
    // hand.
    showState();
}

// Creates `m_count` and `m_add` as a side effect. The count stays empty until `showState` fills
// it.
QWidget *WatchListSidebar::header(const std::function<void(const QString &)> &openWindow)
{
    auto *header = new QWidget;
    header->setFixedHeight(44);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    row->addWidget(plainLabel(QStringLiteral("自选合约"), TerminalTypography::title(), Qt::white));
    m_count = plainLabel(QString(), TerminalTypography::system(11), Palette::muted());
    row->addWidget(m_count);
    row->addStretch();

    auto *face = new TerminalControlLabel;
    face->setTitle(QStringLiteral("添加品种"));
    face->setIcon(Symbol::plus);
    face->setActive(true);
    m_add = new TerminalButton(face);
    m_add->setToolTip(literalToolTip(QStringLiteral("发现品种并收藏到自选")));
    m_add->setAccessibleName(QStringLiteral("添加品种"));
    // `openWindow` is captured by copy because the reference is only good for the constructor's
    // run, while the button can be clicked long after.
    connect(m_add, &QAbstractButton::clicked, this, [openWindow] { openWindow(QStringLiteral("catalog")); });
    row->addWidget(m_add);
    return header;
}

// Creates `m_sort`, `m_previous` and `m_next` as a side effect; the sort button has no title until
// `showState` sets it.
QWidget *WatchListSidebar::sortBar()
{
    auto *bar = new QWidget;
    bar->setFixedHeight(28);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(6);
    row->addWidget(plainLabel(QStringLiteral("名称 / 代码"), TerminalTypography::system(10), Palette::muted()));
    row->addStretch();

    m_sort = new TerminalMenuButton;
    m_sort->face()->setFont(TerminalTypography::system(10));
    // The entries only set the mode in the state; the button's title changes when `showState`
    // runs, not here.
    m_sort->menu()->addAction(QStringLiteral("自定义排序"), this, [this] { m_state.setSortByChange(false); });
    m_sort->menu()->addAction(QStringLiteral("涨跌幅从高到低"), this, [this] { m_state.setSortByChange(true); });
    row->addWidget(m_sort);

    m_previous = stepButton(QStringLiteral("PgUp"), Qt::Key_PageUp, QStringLiteral("上一个合约 · Page Up（Fn↑）"),
                            QStringLiteral("上一个合约，Page Up"));
    m_next = stepButton(QStringLiteral("PgDn"), Qt::Key_PageDown, QStringLiteral("下一个合约 · Page Down（Fn↓）"),
                        QStringLiteral("下一个合约，Page Down"));
    // Stepping is left to the state: -1 goes to the previous contract, 1 to the next.
    connect(m_previous, &QAbstractButton::clicked, this, [this] { m_state.stepContract(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_state.stepContract(1); });
    row->addWidget(m_previous);
    row->addWidget(m_next);
    return bar;
}

void WatchListSidebar::showState()
{
    // Counts the rows left after filtering, not all favourites. With 0 rows there is nothing to
    // step to, so both buttons are disabled, and with one row they stay enabled.
    const qsizetype listed = m_state.filtered().size();
    m_count->setText(QString::number(listed));
    m_sort->face()->setTitle(WatchListTexts::sortMenuTitle(m_state.sortByChange()));
    m_previous->setEnabled(listed > 0);
    m_next->setEnabled(listed > 0);
}
