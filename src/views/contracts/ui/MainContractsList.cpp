/*
 * Lists the matching contracts while making widgets only for the rows scrolled into view.
 * showList() takes the matches from the state, drops rows whose entry is outdated, sizes the
 * content and ends in showRowsInView(), which scrolling and resizing also call. Three members must
 * agree: m_listed holds the symbols in list order, m_rows owns the lookup of the rows made so far,
 * and m_inView is the part of them now shown. Changes of selection, drop target, session clock or
 * checks leave the rows in place and go through showStates().
 */
#include "views/contracts/ui/MainContractsList.h"

#include "market/theme/Palette.h"
#include "stores/contracts/MainContractsStore.h"
#include "views/contracts/MainContractRowLayout.h"
#include "views/contracts/MainContractsState.h"
#include "views/contracts/ui/MainContractRow.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/BandedScrollBars.h"
#include "views/theme/ui/PlainLabel.h"

#include <QLabel>
#include <QScrollBar>
#include <QSet>
#include <cmath>

namespace {

constexpr int rowHeight = int(MainContractRowLayout::height);

} // namespace

MainContractsList::MainContractsList(MainContractsState &state, Favorites &favorites,
                                     std::function<void(const QString &)> openWindow, QWidget *parent)
    : QScrollArea(parent),
      m_state(state),
      m_favorites(favorites),
      m_openWindow(std::move(openWindow)),
      m_content(new QWidget),
      m_empty(plainLabel(QStringLiteral("没有匹配的主力合约"), TerminalTypography::caption(), Palette::muted(),
                         m_content))
{
    setFrameShape(QFrame::NoFrame);
    // The content's size is set by hand in showList() and resizeEvent(), since its height stands
    // for rows that may not exist as widgets.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    drawInBands(*verticalScrollBar());
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    m_empty->move(20, 20);
    m_empty->adjustSize();
    setWidget(m_content);

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MainContractsList::showRowsInView);
    connect(&state, &MainContractsState::matchesChanged, this, &MainContractsList::showList);
    // Rows now in view are refreshed first; those the scroll brings in are refreshed by
    // showRowsInView() as it shows them.
    connect(&state, &MainContractsState::selectedChanged, this, [this] {
        showStates();
        scrollToSelection();
    });
    connect(&state, &MainContractsState::dropChanged, this, &MainContractsList::showStates);
    connect(&state, &MainContractsState::sessionClockChanged, this, &MainContractsList::showStates);
    connect(&state.directory(), &MainContractsStore::unverifiedSymbolsChanged, this, &MainContractsList::showStates);
    showList();
}

QList<MainContractRow *> MainContractsList::rows() const
{
    return m_inView;
}

// An unknown symbol looks up as null, which m_inView does not hold, so it gives null just as a row
// out of view does.
MainContractRow *MainContractsList::row(const QString &symbol) const
{
    MainContractRow *row = m_rows.value(symbol);
    return m_inView.contains(row) ? row : nullptr;
}

void MainContractsList::showList()
{
    const QList<CatalogEntry> &matches = m_state.matches();
    m_listed.clear();
    m_listed.reserve(matches.size());
    for (const CatalogEntry &entry : matches)
        m_listed.append(entry.instrument.symbol);
    // Rows of contracts the directory no longer holds, or holds renamed or refiled, go.
    QHash<QString, const CatalogEntry *> held;
    // Compared with the whole directory and not with the matches, so a row that a search filters
    // out is kept for when it matches again.
    for (const CatalogEntry &entry : m_state.directory().entries())
        held.insert(entry.instrument.symbol, &entry);
    bool retired = false;
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        const CatalogEntry *entry = held.value(it.key());
        if (entry && *entry == it.value()->entry()) {
            ++it;
            continue;
        }
        // The row must leave m_inView before dragDropped() below, which can lead to showStates()
        // running over that list.
        m_inView.removeOne(it.value());
        it.value()->hide();
        // Deferred because an event of this very row may have led here. Erasing it from m_rows
        // lets a new row be made for the same symbol at once.
        it.value()->deleteLater();
        it = m_rows.erase(it);
        retired = true;
    }
    // The row dragged may be one of them: its drop bar goes with it, and a drag that goes on
    // shows it again at its next move.
    if (retired)
        m_state.dragDropped();
    m_empty->setVisible(m_listed.isEmpty());
    // m_listed has to be complete by now: shorter content can move the scroll bar, and
    // valueChanged then runs showRowsInView() during this call. Twenty entries give a height of 20
    // × 32 = 640; the empty text gets 20 above and 20 below.
    m_content->resize(viewport()->width(),
                      m_listed.isEmpty() ? m_empty->height() + 40 : int(m_listed.size()) * rowHeight);
    showRowsInView();
}

void MainContractsList::showRowsInView()
{
    const int top = verticalScrollBar()->value();
    const qsizetype first = std::clamp<qsizetype>(top / rowHeight, 0, m_listed.size());
    // Rounded up so that a row cut by the lower edge counts. With top 40 and a viewport 100 high,
    // first is 40 / 32 = 1 and end is 171 / 32 = 5, giving rows 1 to 4. The clamps yield an empty
    // range when the scroll position lies past a shortened list.
    const qsizetype end =
        std::clamp<qsizetype>((top + viewport()->height() + rowHeight - 1) / rowHeight, first, m_listed.size());
    const QList<CatalogEntry> &matches = m_state.matches();
    QList<MainContractRow *> inView;
    inView.reserve(end - first);
    for (qsizetype i = first; i < end; ++i) {
        // A reference into the hash, null for a new symbol and filled in below; nothing may insert
        // into m_rows between the two. matches[i] belongs to m_listed[i] because showList() builds
        // one from the other.
        MainContractRow *&row = m_rows[m_listed[i]];
        if (!row)
            row = new MainContractRow(m_state, m_favorites, matches[i], *this, m_openWindow, m_content);
        // Kept rows are placed again too, since a search or a move changes their index and a
        // resize their width.
        row->setGeometry(0, int(i) * rowHeight, m_content->width(), rowHeight);
        inView.append(row);
    }
    for (MainContractRow *row : std::as_const(m_inView))
        if (!inView.contains(row))
            row->hide();
    for (MainContractRow *row : std::as_const(inView)) {
        if (!row->isVisible()) {
            // A hidden row missed the changes of the night clock and the directory's checks.
            row->showState();
            row->show();
        }
    }
    m_inView = std::move(inView);
}

void MainContractsList::showStates()
{
    for (MainContractRow *row : std::as_const(m_inView))
        row->showState();
}

void MainContractsList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // With automatic resizing off, the width has to be carried over by hand; the height depends
    // only on the number of rows.
    m_content->resize(viewport()->width(), m_content->height());
    showRowsInView();
}

void MainContractsList::scrollToSelection()
{
    const qsizetype index = m_listed.indexOf(m_state.selected());
    // A selection that the search or the exchange filter leaves out does not move the list.
    if (index < 0)
        return;
    const double middle = (double(index) + 0.5) * rowHeight;
    // Row 10 has its middle at 10.5 × 32 = 336; in a viewport 400 high that scrolls to 136. The
    // scroll bar limits the value to its range, so rows near either end stay off centre.
    verticalScrollBar()->setValue(int(std::lround(middle - viewport()->height() / 2.0)));
}
