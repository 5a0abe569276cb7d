/*
 * Shows the store's groups as tabs, in a scrolling strip or a two-column grid, with buttons and
 * shortcuts to step and search. Tab clicks and steps write the id through m_selection; its change
 * signal brings follow(), which marks the selected tab and scrolls it to the middle. Changed
 * groups or favourites bring rebuild(), which replaces all tabs and ends in follow(). The event
 * filter handles what the layout settles later: it measures the row for the strip's width and
 * centres again after a resize.
 */
#include "views/groups/ui/GroupSwitcher.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/groups/GroupTabs.h"
#include "views/groups/ui/GroupSearchPanel.h"
#include "views/groups/ui/GroupTabButton.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/RetireWidget.h"
#include "views/theme/ui/ShortcutControlButton.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalButton.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int stripHeight = 32;

// The strip's scrolling area asks for its row's width, up to its maximum.
class TabArea final : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    // A row of 200 asks for 200 and one of 500 for the maximum, 320 when fitted. Without a row the
    // width is 0.
    QSize sizeHint() const override
    {
        const int row = widget() ? widget()->sizeHint().width() : 0;
        return {std::min(row, maximumWidth()), stripHeight};
    }
};

} // namespace

GroupSwitcher::GroupSwitcher(MarketStore &store, GroupSelection selection, bool compact, bool fitsContent,
                             std::function<void(const QString &)> openWindow, QWidget *parent)
    : QWidget(parent), m_store(store), m_selection(std::move(selection)), m_compact(compact), m_fitsContent(fitsContent)
{
    // First, because the layouts below take in these buttons and rebuild() enables or disables
    // them.
    makeControls();
    m_area = compact ? new QScrollArea : new TabArea;
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setWidgetResizable(true);
    m_area->viewport()->setAutoFillBackground(false);
    m_row = new QWidget;
    m_row->setAutoFillBackground(false);
    // The row's layout requests tell when tabs have come, gone or changed size, so measure() can
    // follow.
    m_row->installEventFilter(this);
    m_area->setWidget(m_row);

    if (compact) {
        m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_grid = new QGridLayout(m_row);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(0);
        m_grid->setColumnStretch(0, 1);
        m_grid->setColumnStretch(1, 1);
        m_grid->setColumnMinimumWidth(0, 10);
        m_grid->setColumnMinimumWidth(1, 10);
        m_grid->setAlignment(Qt::AlignTop);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(compactHeader(openWindow));
        column->addWidget(m_area);
    } else {
        m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_area->setFixedHeight(stripHeight);
        m_area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_strip = new QHBoxLayout(m_row);
        m_strip->setContentsMargins(0, 0, 0, 0);
        m_strip->setSpacing(0);
        m_strip->addStretch();
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(m_area, 1);
        row->addWidget(controls({m_previous, m_next, m_search}));
        setFixedHeight(stripHeight);
        // Starts at 160; measure() replaces it once the row's size hint is known.
        if (fitsContent)
            m_area->setMaximumWidth(GroupTabs::stripWidthLimit(std::nullopt));
    }
    m_area->viewport()->installEventFilter(this);
    m_panel = new GroupSearchPanel(store, m_selection, this);

    connect(&store, &MarketStore::groupsChanged, this, &GroupSwitcher::rebuild);
    connect(&store, &MarketStore::favoriteOrderChanged, this, &GroupSwitcher::rebuild);
    // Without a signal, the mark moves only at the next rebuild.
    if (m_selection.changed)
        connect(&store, m_selection.changed, this, &GroupSwitcher::follow);
    rebuild();
}

void GroupSwitcher::makeControls()
{
    m_previous = shortcutControlButton({std::nullopt, Symbol::chevronLeft, QStringLiteral("Ctrl+Alt+←"),
                                        QStringLiteral("上一分组 Ctrl+Alt+←"), QStringLiteral("上一分组"),
                                        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Left)},
                                       this);
    m_next = shortcutControlButton({std::nullopt, Symbol::chevronRight, QStringLiteral("Ctrl+Alt+→"),
                                    QStringLiteral("下一分组 Ctrl+Alt+→"), QStringLiteral("下一分组"),
                                    QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Right)},
                                   this);
    m_search = shortcutControlButton({std::nullopt, Symbol::magnifyingGlass, QStringLiteral("Ctrl+K"),
                                      QStringLiteral("搜索分组 Ctrl+K"), QStringLiteral("搜索分组"),
                                      QKeySequence(Qt::CTRL | Qt::Key_K)},
                                     this);
    connect(m_previous, &QAbstractButton::clicked, this, [this] { step(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { step(1); });
    // m_panel is read at the click, so it may be created after this connection, as the constructor
    // does.
    connect(m_search, &QAbstractButton::clicked, this, [this] { m_panel->open(); });
}

QWidget *GroupSwitcher::controls(const QList<TerminalButton *> &buttons)
{
    auto *controls = new QWidget;
    controls->setFont(TerminalTypography::system(11));
    auto *row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (TerminalButton *button : buttons)
        row->addWidget(button);
    // Fixed, so the tabs' area gives way in a tight row and the buttons keep their size.
    controls->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return controls;
}

QWidget *GroupSwitcher::compactHeader(const std::function<void(const QString &)> &openWindow)
{
    // Two rows: the key caps ("Ctrl+Alt+←" is three times as wide as a one-glyph cap) do not
    // fit the sidebar's width beside the title and the manage button.
    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(10, 0, 10, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(plainLabel(QStringLiteral("分组"), TerminalTypography::system(10), Palette::muted()));
    row->addStretch();
    row->addWidget(controls({m_search}));
    auto *gear = new SymbolView(Symbol::folderBadgeGearshape, QSize(28, 28), 14);
    gear->setColour(Palette::muted());
    m_manage = new TerminalButton(gear, header);
    m_manage->setFixedSize(28, 28);
    m_manage->setToolTip(QStringLiteral("管理分组"));
    m_manage->setAccessibleName(QStringLiteral("管理分组"));
    // openWindow is copied into the lambda, because the constructor's argument is gone by the time
    // of a click.
    connect(m_manage, &QAbstractButton::clicked, this, [this, openWindow] {
        const QString shown = m_selection.get();
        // The empty id stands for all favourites and is none of the user's groups, so the group
        // being edited stays as it was. A real id is set before the window opens.
        if (!shown.isEmpty())
            m_store.setEditingGroupID(shown);
        openWindow(QStringLiteral("groups"));
    });
    row->addWidget(m_manage);
    column->addLayout(row);
    column->addWidget(controls({m_previous, m_next}), 0, Qt::AlignRight);
    return header;
}

void GroupSwitcher::step(int delta)
{
    // Works from the store's groups, not the buttons; the tabs move their mark when the
    // selection's signal arrives.
    m_selection.set(GroupTabs::stepped(GroupTabs::of(m_store), m_selection.get(), delta));
}

void GroupSwitcher::rebuild()
{
    // A tab may be the widget whose click led here.
    for (GroupTabButton *tab : std::as_const(m_tabs))
        retireWidget(tab);
    // The count restarts at 0, as it gives each new tab its place below.
    m_tabs.clear();
    const QList<WatchlistGroup> tabs = GroupTabs::of(m_store);
    for (const WatchlistGroup &group : tabs) {
        auto *tab = new GroupTabButton(group, m_compact, m_row);
        connect(tab, &QAbstractButton::clicked, this, [this, id = group.id] { m_selection.set(id); });
        // The grid fills row by row: the fifth tab has index 4 and goes to row 2, column 0.
        if (m_compact)
            m_grid->addWidget(tab, int(m_tabs.size() / 2), int(m_tabs.size() % 2));
        else
            m_strip->insertWidget(int(m_tabs.size()), tab);
        m_tabs.append(tab);
    }
    if (m_compact)
        m_area->setFixedHeight(GroupTabs::compactGridHeight(m_tabs.size()));
    // With a single tab every step would lead to that same tab.
    const bool steps = m_tabs.size() >= 2;
    m_previous->setEnabled(steps);
    m_next->setEnabled(steps);
    follow();
}

void GroupSwitcher::follow()
{
    const QString selected = m_selection.get();
    // An id that names no tab leaves every tab unmarked, and centreSelected() then leaves the
    // scroll position alone.
    for (GroupTabButton *tab : std::as_const(m_tabs))
        tab->setSelected(tab->id() == selected);
    centreSelected();
}

bool GroupSwitcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_row && (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest))
        measure();
    // Both the row and the viewport come here: scrolling is limited to the range known at that
    // moment, so a later resize has to centre again.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        centreSelected();
    return QWidget::eventFilter(watched, event);
}

void GroupSwitcher::measure()
{
    if (m_compact)
        return;
    m_tabsWidth = m_row->sizeHint().width();
    if (m_fitsContent)
        m_area->setMaximumWidth(GroupTabs::stripWidthLimit(m_tabsWidth));
    // The strip's size hint follows the row's, so the layout around it must ask again.
    m_area->updateGeometry();
}

void GroupSwitcher::centreSelected()
{
    const QString selected = m_selection.get();
    const auto tab = std::find_if(m_tabs.cbegin(), m_tabs.cend(), [&](const GroupTabButton *t) { return t->id() == selected; });
    if (tab == m_tabs.cend())
        return;
    // Places newly added tabs now; until then their geometry would not be that of the finished
    // row.
    m_row->layout()->activate();
    const QPoint centre = (*tab)->geometry().center();
    const QSize view = m_area->viewport()->size();
    // Half the view before the tab's centre: a centre at 400 in a view 320 wide scrolls to 240.
    // The bar limits values outside its range, so tabs near an end are not centred.
    if (m_compact)
        m_area->verticalScrollBar()->setValue(centre.y() - view.height() / 2);
    else
        m_area->horizontalScrollBar()->setValue(centre.x() - view.width() / 2);
}
