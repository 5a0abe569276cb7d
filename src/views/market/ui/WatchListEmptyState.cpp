/*
 * Fills the list's place when no row is left, with a message and up to two buttons. It listens to
 * no state signals: WatchList calls showState with each update of its rows, and the constructor
 * calls it once for the first texts. The buttons act through the view state and the window
 * callback.
 */
#include "views/market/ui/WatchListEmptyState.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/market/MarketViewState.h"
#include "views/market/WatchListTexts.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/TerminalButton.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

TerminalButton *accentButton(const QString &title)
{
    auto *face = plainLabel(title, TerminalTypography::system(12), Palette::accent());
    face->setContentsMargins(4, 2, 4, 2);
    auto *button = new TerminalButton(face);
    // The title is drawn by a child label, so the button needs it set as its accessible name.
    button->setAccessibleName(title);
    return button;
}

} // namespace

WatchListEmptyState::WatchListEmptyState(MarketViewState &state, std::function<void(const QString &)> openWindow,
                                         QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_message(plainLabel(QString(), TerminalTypography::system(12), Palette::muted())),
      m_clearFilter(accentButton(QStringLiteral("清除筛选"))),
      m_browse(accentButton(QStringLiteral("浏览全市场，添加自选")))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(m_message, 0, Qt::AlignHCenter);
    column->addWidget(m_clearFilter, 0, Qt::AlignHCenter);
    column->addWidget(m_browse, 0, Qt::AlignHCenter);

    connect(m_clearFilter, &QAbstractButton::clicked, this, [&state] { state.clearFilter(); });
    connect(m_browse, &QAbstractButton::clicked, this,
            [openWindow = std::move(openWindow)] { openWindow(QStringLiteral("catalog")); });
    showState();
}

void WatchListEmptyState::showState()
{
    // The flag is true when favourites exist, which separates a list emptied by search or market
    // from one with nothing in it.
    m_message->setText(WatchListTexts::emptyMessage(!m_state.store().favorites().isEmpty()));
    m_clearFilter->setVisible(WatchListTexts::offersClearFilter(m_state.search(), m_state.market()));
}
