/*
 * Lays out one row of controls whose clicks write to the window state or the market store and
 * whose looks are read back from them. A click calls a setter; the change signals of both objects
 * lead to refresh(), which sets the faces from the current values, so a change made elsewhere
 * shows in the same way. No button keeps a state of its own. The group menu's entries are made
 * when the menu is about to open, not when the groups change.
 */
#include "views/monitor/ui/CompactMonitorToolbar.h"

#include "stores/market/MarketStore.h"
#include "views/monitor/CompactMonitorTexts.h"
#include "views/monitor/MonitorWindowState.h"
#include "views/monitor/ui/CompactTinyControl.h"
#include "views/theme/LiteralText.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/ClickOnKeys.h"
#include "views/theme/ui/CompactMonitorButton.h"
#include "views/theme/ui/ShrinkingLabel.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalMenuButton.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>

namespace {

// Takes the common button base, so a control from control() can be passed without a cast.
void onKeys(QAbstractButton *button, const char *keys)
{
    clickOnKeys(*button, QKeySequence(QLatin1String(keys)));
}

} // namespace

// The five faces kept as members are the ones refresh() changes later. The expand control looks
// the same at all times, so its face is made in place and not kept.
CompactMonitorToolbar::CompactMonitorToolbar(MarketStore &store, MonitorWindowState &state, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_state(state),
      m_groupLabel(new ShrinkingLabel(TerminalTypography::system(9), 0.8, white(0.7))),
      m_intradayFace(new CompactTinyControl(std::nullopt, QStringLiteral("分时"))),
      m_dailyFace(new CompactTinyControl(std::nullopt, QStringLiteral("20K"))),
      m_chartsFace(new CompactTinyControl(Symbol::chartXyaxisLine, {})),
      m_filterFace(new CompactTinyControl(Symbol::moon, {})),
      m_pinFace(new CompactTinyControl(Symbol::pinFill, {}))
{
    setFixedHeight(30);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 8, 0);
    row->setSpacing(3);

    // The group's name and a chevron; the whole width the row leaves is the menu's.
    auto *face = new QWidget;
    auto *faceRow = new QHBoxLayout(face);
    faceRow->setContentsMargins(0, 0, 0, 0);
    faceRow->setSpacing(2);
    faceRow->addWidget(m_groupLabel, 0);
    auto *chevron = new SymbolView(Symbol::chevronDown, QSize(8, 24), 8);
    chevron->setColour(white(0.7));
    faceRow->addWidget(chevron);
    // Takes the spare width behind the chevron, so the chevron stays next to the name however wide
    // the menu button grows.
    faceRow->addStretch(1);
    face->setFixedHeight(24);
    m_groupMenu = new TerminalMenuButton(face, this);
    m_groupMenu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_groupMenu->setToolTip(QStringLiteral("切换看盘分组"));
    m_groupMenu->setAccessibleName(QStringLiteral("分组"));
    m_menu = m_groupMenu->menu();
    m_menu->setFont(TerminalTypography::system(9));
    // Filling on opening means the entries and the check mark are those of that moment, with no
    // need to rebuild the menu on each group change.
    connect(m_menu, &QMenu::aboutToShow, this, &CompactMonitorToolbar::fillGroupMenu);
    row->addWidget(m_groupMenu, 1);

    // The controls join the row from left to right in the order they are added; the two chart
    // kinds share an inner layout with a spacing of 1 instead of the row's 3.
    m_intraday = control(m_intradayFace, QStringLiteral("当日分时 · 常规交易时段"));
    m_daily = control(m_dailyFace, QStringLiteral("最近 20 根日 K"));
    auto *kinds = new QHBoxLayout;
    kinds->setSpacing(1);
    kinds->addWidget(m_intraday);
    kinds->addWidget(m_daily);
    row->addLayout(kinds);
    // No tooltip yet: this one and the pin's depend on the state, so refresh() sets them.
    m_charts = control(m_chartsFace, {});
    m_filter = control(m_filterFace, QStringLiteral("夜盘筛选 · Ctrl+Alt+N"));
    m_filter->setAccessibleName(QStringLiteral("夜盘筛选，Ctrl+Alt+N"));
    m_pin = control(m_pinFace, {});
    m_pin->setAccessibleName(QStringLiteral("窗口置顶"));
    m_expand = control(new CompactTinyControl(Symbol::arrowsOutward, {}), QStringLiteral("展开完整看盘 · Ctrl+Alt+M"));
    m_expand->setAccessibleName(QStringLiteral("展开完整看盘，Ctrl+Alt+M"));
    for (QAbstractButton *button : {m_charts, m_filter, m_pin, m_expand})
        row->addWidget(button);
    onKeys(m_charts, "Ctrl+Alt+H");
    onKeys(m_filter, "Ctrl+Alt+N");
    onKeys(m_expand, "Ctrl+Alt+M");

    // These two set a fixed value instead of toggling, so a click on the kind already active asks
    // for the same kind again.
    connect(m_intraday, &QAbstractButton::clicked, this, [this] { m_state.setIntraday(true); });
    connect(m_daily, &QAbstractButton::clicked, this, [this] { m_state.setIntraday(false); });
    // The toggles read the state at the time of the click, so they invert the current value even
    // if something else changed it in between.
    connect(m_charts, &QAbstractButton::clicked, this, [this] { m_state.setShowsCharts(!m_state.showsCharts()); });
    connect(m_filter, &QAbstractButton::clicked, this, [this] { m_state.setOnlyOpen(!m_state.onlyOpen()); });
    connect(m_pin, &QAbstractButton::clicked, this, [this] { m_state.setPinned(!m_state.pinned()); });
    connect(m_expand, &QAbstractButton::clicked, this, [this] { m_state.setCompact(false); });

    // A braced list in a range loop needs elements of one type, so the signals of the two classes
    // go through separate loops.
    for (const auto signal : {&MonitorWindowState::intradayChanged, &MonitorWindowState::showsChartsChanged,
                              &MonitorWindowState::onlyOpenChanged, &MonitorWindowState::pinnedChanged})
        connect(&state, signal, this, &CompactMonitorToolbar::refresh);
    for (const auto signal : {&MarketStore::monitorGroupIDChanged, &MarketStore::groupsChanged})
        connect(&store, signal, this, &CompactMonitorToolbar::refresh);
    // No signal has arrived yet; this first call supplies the group's name, the state-dependent
    // tooltips and the active faces.
    refresh();
}

QAbstractButton *CompactMonitorToolbar::control(CompactTinyControl *face, const QString &toolTip)
{
    auto *button = new CompactMonitorButton(face, this);
    button->setToolTip(toolTip);
    return button;
}

// Runs before each opening and starts from an empty menu, so the entries don't pile up.
void CompactMonitorToolbar::fillGroupMenu()
{
    m_menu->clear();
    auto *choices = new QActionGroup(m_menu);
    // The id is captured by value, because the action fires long after the loop's group reference
    // has ended. A menu reads "&" as a mnemonic mark, which is why the name passes through
    // literalMenuText().
    const auto add = [this, choices](const QString &name, const QString &id) {
        QAction *action = m_menu->addAction(literalMenuText(name));
        action->setCheckable(true);
        action->setChecked(id == m_store.monitorGroupID());
        choices->addAction(action);
        connect(action, &QAction::triggered, this, [this, id] { m_store.setMonitorGroupID(id); });
    };
    // The entry for the whole watchlist has an empty id and comes before the store's groups, which
    // keep the store's order.
    add(QStringLiteral("全部自选"), QString());
    for (const auto &group : m_store.groups())
        add(group.name, group.id);
}

// Sets everything from scratch whichever signal came, so it may be called at any time and repeated
// without harm.
void CompactMonitorToolbar::refresh()
{
    const QString name = m_store.groupName(m_store.monitorGroupID());
    m_groupLabel->setText(name);
    // The button's accessible name stays "分组"; the description carries the group that is chosen.
    m_groupMenu->setAccessibleDescription(name);

    const bool charts = m_state.showsCharts();
    // The kind buttons are hidden without charts, yet their faces are still set below, so they are
    // right when they come back.
    m_intraday->setVisible(charts);
    m_daily->setVisible(charts);
    m_intradayFace->setActive(m_state.intraday());
    m_dailyFace->setActive(!m_state.intraday());
    m_chartsFace->setActive(charts);
    m_charts->setAccessibleName(CompactMonitorTexts::chartsAccessibleName(charts));
    m_charts->setToolTip(CompactMonitorTexts::chartsToolTip(charts));
    m_filterFace->setActive(m_state.onlyOpen());
    const bool pinned = m_state.pinned();
    // The pin shows its state twice, by a filled or outlined icon and by the accent; the icon
    // given in the constructor is replaced here.
    m_pinFace->setIcon(pinned ? Symbol::pinFill : Symbol::pin);
    m_pinFace->setActive(pinned);
    m_pin->setToolTip(CompactMonitorTexts::pinToolTip(pinned));
}
