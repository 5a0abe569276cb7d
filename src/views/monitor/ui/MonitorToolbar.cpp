/*
 * Arranges three sections, for the group, the chart and the window, without a layout of its own:
 * MonitorToolbarLayout works out their positions from their size hints and the width at hand.
 * place() applies these positions, while sizeHint(), minimumSizeHint() and heightForWidth() report
 * matching sizes to the parent's layout. A column choice from the menu or the keyboard is written
 * to the store, and followColumns() shows it once the store signals the change.
 */
#include "views/monitor/ui/MonitorToolbar.h"

#include "stores/market/MarketStore.h"
#include "views/charts/ui/AllChartPeriodsButtons.h"
#include "views/groups/ui/GroupSwitcher.h"
#include "views/monitor/MonitorColumnChoice.h"
#include "views/monitor/MonitorToolbarLayout.h"
#include "views/monitor/ui/NightSessionFilterButton.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/ShortcutControlButton.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"
#include "views/theme/ui/TerminalMenuButton.h"
#include "views/updates/ui/NewVersionButton.h"
#include "views/window/ui/WindowKeyMonitor.h"
#include "views/window/ui/WindowSheet.h"

#include <QActionGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

namespace {

constexpr int sidePadding = 10;
constexpr int sectionLead = 12;

// The lead is a margin inside the section, so the section's size hint already contains it and
// place() need not add it.
QHBoxLayout *sectionRow(QWidget *section, int spacing, int lead)
{
    auto *row = new QHBoxLayout(section);
    row->setContentsMargins(lead, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

} // namespace

MonitorToolbar::MonitorToolbar(MarketStore &store, ChartPeriodCommand &command, QProperty<bool> &compact,
                               QProperty<bool> &onlyOpen, std::function<void(const QString &)> openWindow,
                               AppUpdates &updates, MonitorPeriods &periods, QWidget *parent)
    : QWidget(parent), m_store(store)
{
    // The height follows from the width, so a layout asks heightForWidth() instead of stretching
    // the bar.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_group = groupSectionOf(openWindow);
    m_chart = chartSectionOf(command, onlyOpen, periods);
    m_window = windowSectionOf(compact, updates);

    // Ctrl+Alt+1 … 4 anywhere in the window, the layout menu closed; not while a sheet shows.
    new WindowKeyMonitor(
        [this](const WindowKey &key, QWidget *window) {
            if (showsSheet(window))
                return false;
            const std::optional<int> columns = MonitorColumnChoice::fromKey(key.key, key.modifiers);
            if (!columns)
                return false;
            // Goes through the store as the menu items do, so that title and check marks follow by
            // the same signal.
            m_store.setMonitorColumns(*columns);
            return true;
        },
        false, this);

    connect(&store, &MarketStore::monitorColumnsChanged, this, &MonitorToolbar::followColumns);
    // The signal reports later changes only, hence this first call. It needs the menu button and
    // its items, which windowSectionOf() has made by now.
    followColumns();
}

QWidget *MonitorToolbar::groupSectionOf(const std::function<void(const QString &)> &openWindow)
{
    auto *section = new QWidget(this);
    QHBoxLayout *row = sectionRow(section, 6, 0);
    m_title = plainLabel(QStringLiteral("多品种看盘"), TerminalTypography::system(14, QFont::DemiBold));
    // Never cut: the switcher's tabs give way first.
    m_title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    // A local reference lets the switcher's functions capture the store itself and not the
    // toolbar.
    MarketStore &store = m_store;
    m_switcher = new GroupSwitcher(store,
                                   {[&store] { return store.monitorGroupID(); },
                                    [&store](const QString &id) { store.setMonitorGroupID(id); },
                                    &MarketStore::monitorGroupIDChanged},
                                   false, true, openWindow);
    row->addWidget(m_switcher, 0, Qt::AlignVCenter);
    m_manage = shortcutControlButton({std::nullopt, Symbol::folderBadgeGearshape, QStringLiteral("Ctrl+Shift+G"),
                                      QStringLiteral("管理当前分组 · Ctrl+Shift+G"),
                                      QStringLiteral("管理分组，Ctrl+Shift+G"),
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)},
                                     this);
    // openWindow is copied into the lambda: the reference leads to a parameter of the constructor,
    // which is gone by the time of a click.
    connect(m_manage, &QAbstractButton::clicked, this, [this, openWindow] {
        const QString shown = m_store.monitorGroupID();
        // With no group shown the editing group is left alone, and the window is still opened.
        if (!shown.isEmpty())
            m_store.setEditingGroupID(shown);
        openWindow(QStringLiteral("groups"));
    });
    row->addWidget(m_manage, 0, Qt::AlignVCenter);
    // Takes up the spare width, so the controls stay together at the left when the section is
    // wider than they need.
    row->addStretch();
    return section;
}

QWidget *MonitorToolbar::chartSectionOf(ChartPeriodCommand &command, QProperty<bool> &onlyOpen,
                                        MonitorPeriods &periods)
{
    auto *section = new QWidget(this);
    QHBoxLayout *row = sectionRow(section, 4, sectionLead);
    // Both buttons get the section as their parent when they are added to its row.
    m_periods = new AllChartPeriodsButtons(periods, command);
    m_filter = new NightSessionFilterButton(onlyOpen);
    row->addWidget(m_periods, 0, Qt::AlignVCenter);
    row->addWidget(m_filter, 0, Qt::AlignVCenter);
    return section;
}

QWidget *MonitorToolbar::windowSectionOf(QProperty<bool> &compact, AppUpdates &updates)
{
    auto *section = new QWidget(this);
    QHBoxLayout *row = sectionRow(section, 4, sectionLead);
    m_newVersion = new NewVersionButton(updates, section);
    row->addWidget(m_newVersion, 0, Qt::AlignVCenter);

    m_layout = new TerminalMenuButton(section);
    m_layout->face()->setIcon(Symbol::rectangleSplit3x1);
    m_layout->setToolTip(MonitorColumnChoice::toolTip());
    auto *choices = new QActionGroup(m_layout);
    // Exclusive, so picking the checked item again does not uncheck it.
    choices->setExclusive(true);
    for (int columns = 1; columns <= MonitorColumnChoice::most; ++columns) {
        QAction *item = m_layout->menu()->addAction(MonitorColumnChoice::itemText(columns));
        item->setCheckable(true);
        choices->addAction(item);
        // triggered() comes from a user's choice and not from setChecked(), so the check marks set
        // in followColumns() don't write back to the store.
        connect(item, &QAction::triggered, this, [this, columns] { m_store.setMonitorColumns(columns); });
        m_layoutItems.append(item);
    }
    row->addWidget(m_layout, 0, Qt::AlignVCenter);

    m_compact = shortcutControlButton({QStringLiteral("简约"), Symbol::rectangleCompressVertical,
                                       QStringLiteral("Ctrl+Alt+M"), QStringLiteral("收起为简约看盘 · Ctrl+Alt+M"),
                                       QStringLiteral("简约模式，Ctrl+Alt+M"),
                                       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M)},
                                      this);
    // The property is held by reference and must live as long as the button can be clicked.
    connect(m_compact, &QAbstractButton::clicked, this, [&compact] { compact = true; });
    row->addWidget(m_compact, 0, Qt::AlignVCenter);
    return section;
}

void MonitorToolbar::followColumns()
{
    // Shown as stored: views only ever write 1 … 4.
    const int columns = m_store.monitorColumns();
    m_layout->face()->setTitle(MonitorColumnChoice::title(columns));
    m_layout->setAccessibleName(MonitorColumnChoice::accessibleName(columns));
    // Item i stands for i + 1 columns: a stored 3 checks the item at index 2.
    for (int i = 0; i < m_layoutItems.size(); ++i)
        m_layoutItems[i]->setChecked(i + 1 == columns);
    // A new title can change the button's width. The news travels up through the section and
    // arrives in event() as a LayoutRequest.
    m_layout->updateGeometry();
}

QSize MonitorToolbar::sizeHint() const
{
    // The padding added here is taken off again in heightForWidth(): an ideal width of 900 gives a
    // hint of 920, and the sections are placed in 900.
    const int ideal = MonitorToolbarLayout::idealWidth(m_group->sizeHint(), m_chart->sizeHint(), m_window->sizeHint());
    return {ideal + 2 * sidePadding, heightForWidth(ideal + 2 * sidePadding)};
}

QSize MonitorToolbar::minimumSizeHint() const
{
    // The group section counts with its title alone, since its tabs can give way. Pieces 90, 300
    // and 260 wide make a minimum of 300 + 20 = 320.
    const int widest = std::max({m_title->sizeHint().width(), m_chart->sizeHint().width(), m_window->sizeHint().width()});
    return {widest + 2 * sidePadding, heightForWidth(widest + 2 * sidePadding)};
}

bool MonitorToolbar::hasHeightForWidth() const
{
    return true;
}

int MonitorToolbar::heightForWidth(int width) const
{
    // Uses the same hints and inner width as place(), so the height reported fits the rows that
    // place() then makes.
    return MonitorToolbarLayout::place(m_group->sizeHint(), m_chart->sizeHint(), m_window->sizeHint(),
                                       width - 2 * sidePadding)
        .height;
}

bool MonitorToolbar::event(QEvent *event)
{
    // A section's content changed its size (the new-version badge, the column title).
    if (event->type() == QEvent::LayoutRequest) {
        // The parent's layout must learn of the new hints, but it may leave the toolbar's size as
        // it is, and then no resizeEvent() comes. So the sections are also placed here.
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void MonitorToolbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void MonitorToolbar::place()
{
    // Read afresh at each call, since the hints change with the sections' content.
    const QSize group = m_group->sizeHint();
    const QSize chart = m_chart->sizeHint();
    const QSize window = m_window->sizeHint();
    const MonitorToolbarLayout::Placement at =
        MonitorToolbarLayout::place(group, chart, window, width() - 2 * sidePadding);
    // The placement is relative to the area inside the padding: a chart section at x 400 there
    // lands at x 410 in the toolbar.
    const QPoint origin(sidePadding, 0);
    // Only the group section gets a width from the placement, which may differ from its hint; the
    // other two keep their full size.
    m_group->setGeometry(QRect(origin + at.group, QSize(at.groupWidth, group.height())));
    m_chart->setGeometry(QRect(origin + at.chart, chart));
    m_window->setGeometry(QRect(origin + at.window, window));
}
