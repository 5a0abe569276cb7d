/*
 * Shows how many favourites rotate and, when expanded, lets the user tick them. A tick or one of
 * the two buttons changes the store through MenuBarPopover, and the store's signals lead back to
 * refresh, which updates the count, the list and the hints. The expanded state lives in this block
 * alone. refresh runs while collapsed too, so the list is current when it opens.
 */
#include "views/menubar/ui/MenuBarRotationBlock.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/menubar/MenuBarPopover.h"
#include "views/menubar/ui/MenuBarRotationList.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalActionButton.h"
#include "views/theme/ui/TerminalButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

MenuBarRotationBlock::MenuBarRotationBlock(MarketStore &store, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_chevron(new SymbolView(Symbol::chevronRight, QSize(12, 12), 11)),
      m_count(plainLabel({}, std::nullopt)),
      m_details(new QWidget),
      m_list(new MenuBarRotationList),
      m_noFavorites(plainLabel(QStringLiteral("暂无自选标的，请先添加自选"), TerminalTypography::caption(),
                               Palette::muted())),
      m_noneRotating(plainLabel(QStringLiteral("未选择标的，暂时跟随固定品种"), TerminalTypography::caption(),
                                Palette::muted()))
{
    // The chevron and the count are the content of one button, which makes the whole row
    // clickable.
    auto *face = new QWidget;
    face->setMinimumHeight(32);
    auto *faceRow = new QHBoxLayout(face);
    faceRow->setContentsMargins(0, 0, 0, 0);
    faceRow->setSpacing(8);
    faceRow->addWidget(m_chevron);
    faceRow->addWidget(m_count);
    faceRow->addStretch();
    m_row = new TerminalButton(face);
    m_row->setToolTip(QStringLiteral("点击整行展开或收起轮播标的"));
    connect(m_row, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });

    auto *all = new TerminalActionButton(QStringLiteral("全选"));
    auto *none = new TerminalActionButton(QStringLiteral("全不选"));
    // The members are plain QWidget pointers, so the connections below use the typed locals.
    m_selectAll = all;
    m_selectNone = none;
    connect(all, &QAbstractButton::clicked, this, [this] { MenuBarPopover::includeAll(m_store); });
    connect(none, &QAbstractButton::clicked, this, [this] { MenuBarPopover::excludeAll(m_store); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch();

    connect(m_list, &MenuBarRotationList::toggled, this,
            [this](const QString &symbol, bool rotates) { MenuBarPopover::setRotates(m_store, symbol, rotates); });

    auto *details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(6);
    details->addLayout(buttons);
    details->addWidget(m_list);
    details->addWidget(m_noFavorites);
    details->addWidget(m_noneRotating);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_row);
    column->addWidget(m_details);

    for (const auto signal : {&MarketStore::favoritesChanged, &MarketStore::favoriteOrderChanged,
                              &MarketStore::instrumentsChanged, &MarketStore::menuBarExcludedChanged})
        connect(&store, signal, this, &MenuBarRotationBlock::refresh);
    // m_expanded is already false, but the call also hides the details and sets the accessible
    // description to match.
    setExpanded(false);
    refresh();
}

// Sets all the signs of the state together, so that the chevron, the description and the details
// cannot disagree.
void MenuBarRotationBlock::setExpanded(bool expanded)
{
    m_expanded = expanded;
    // The cast holds because the constructor makes m_chevron a SymbolView; the member is declared
    // as a plain QWidget.
    static_cast<SymbolView *>(m_chevron)->setSymbol(expanded ? Symbol::chevronDown : Symbol::chevronRight);
    // The chevron shows the state only to the eye; this puts it in words for assistive tools.
    m_row->setAccessibleDescription(expanded ? QStringLiteral("已展开") : QStringLiteral("已收起"));
    m_details->setVisible(expanded);
}

void MenuBarRotationBlock::refresh()
{
    const QList<Instrument> favorites = m_store.orderedFavorites();
    const qsizetype rotating = m_store.menuBarRotationItems().size();
    m_count->setText(MenuBarPopover::rotationCountText(rotating, favorites.size()));
    // Visibility set here while the details are collapsed is remembered by Qt and takes effect
    // when their parent is shown.
    m_noFavorites->setVisible(favorites.isEmpty());
    m_noneRotating->setVisible(rotating == 0);
    // A tick changes only the exclusions, so the rows are left alone then and are replaced only
    // when the favourites or their order differ.
    if (favorites != m_list->rows().rows())
        m_list->setFavorites(favorites);
    // Passed on every refresh, whether or not the rows were replaced, so the ticks match the
    // store's exclusions.
    m_list->setExcluded(m_store.menuBarExcluded());
    // The height depends on the number of favourites, so it is set again each time; the list
    // scrolls within it.
    m_list->setFixedHeight(MenuBarPopover::rotationListHeight(favorites.size()));
}
