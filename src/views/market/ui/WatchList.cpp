/*
 * Lists the filtered instruments and turns mouse input on their rows into selecting, removing or
 * moving them. showList feeds the model from the view state, the delegate draws and measures the
 * rows, and reportFrames hands the places of the rows in view to the state for drags. A left press
 * is held in `m_press` until endPress takes it: a release acts on it, cancelPress drops it.
 * Frames, press points and drag positions use content coordinates, viewport y plus
 * verticalOffset(), so they stay comparable while the list scrolls.
 */
#include "views/market/ui/WatchList.h"

#include "stores/market/MarketStore.h"
#include "views/instrument/InstrumentRowsModel.h"
#include "views/market/MarketViewState.h"
#include "views/market/ui/WatchListDelegate.h"
#include "views/market/ui/WatchListEmptyState.h"
#include "views/market/ui/WatchListRowMenu.h"
#include "views/theme/ui/EdgeAutoScroll.h"
#include "views/theme/ui/HandleDrag.h"
#include "views/theme/ui/ListRowDelegate.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>
#include <utility>

// `m_empty` sits on the viewport and gets its callback from `m_openWindow`, which therefore has to
// be initialised before it.
WatchList::WatchList(MarketViewState &state, std::function<void(const QString &)> openWindow, QWidget *parent)
    : QListView(parent),
      m_state(state),
      m_openWindow(std::move(openWindow)),
      m_rows(new InstrumentRowsModel(this)),
      m_delegate(new WatchListDelegate(state, this)),
      m_empty(new WatchListEmptyState(state, m_openWindow, viewport())),
      m_autoScroll(new EdgeAutoScroll(*this)),
      m_hold(*this, [this] { cancelPress(); }),
      m_scrolling(*this, [this] { dragTo(m_pointer); })
{
    ListRowDelegate::showIn(*this, m_rows, m_delegate);
    // As the row buttons were: the Page Up / Page Down shortcuts stay the window's.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    // Qt calls slots in the order they were connected, so this one runs before any that a drag
    // attaches to the scroll bar later.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &WatchList::reportFrames);

    MarketStore &store = state.store();
    connect(&state, &MarketViewState::filteredInputsChanged, this, &WatchList::showList);
    // The delegate draws the drop bar as part of its row, so a moved drop needs only a repaint.
    connect(&state, &MarketViewState::dropChanged, viewport(), qOverload<>(&QWidget::update));
    connect(&store, &MarketStore::selectedChanged, this, &WatchList::scrollToSelection);
    for (const auto changed : {&MarketStore::failedSymbolsChanged, &MarketStore::supplementalLimitsChanged})
        connect(&store, changed, this, &WatchList::showList);
    showList();
}

void WatchList::showList()
{
    // The model is left alone when the rows are equal, so a signal that changes only what the rows
    // say does not disturb the scroll place.
    if (m_rows->rows() != m_state.filtered())
        ListRowDelegate::keepScrollPlace(*this, [this] { m_rows->setRows(m_state.filtered()); });
    showEmptyState();
    // Equal rows may still have new texts or colours, which the delegate reads from the store as
    // it paints.
    viewport()->update();
}

void WatchList::showEmptyState()
{
    m_empty->setVisible(m_rows->rowCount() == 0);
    m_empty->showState();
    // Comes last: showState may change the message and the buttons shown, and with them the size
    // hint used here.
    placeEmptyState();
}

void WatchList::placeEmptyState()
{
    // No layout manages the viewport, so the full width is set by hand, again on each resize.
    m_empty->setGeometry(0, 0, viewport()->width(), m_empty->sizeHint().height());
}

std::pair<int, int> WatchList::rowsInView() const
{
    // The range is half-open, and an empty list gives {0, 0}. With rows 50 high, a viewport of 120
    // and 20 of the first row scrolled off, the tops lie at -20, 30, 80 and 130: the loop stops at
    // the fourth, so three rows count, cut ones included.
    const QModelIndex first = indexAt(QPoint(0, 0));
    if (!first.isValid())
        return {0, 0};
    const int bottom = viewport()->height();
    int end = first.row();
    while (end < m_rows->rowCount() && visualRect(m_rows->index(end)).top() < bottom)
        ++end;
    return {first.row(), end};
}

QStringList WatchList::symbolsInView() const
{
    QStringList symbols;
    const auto [first, end] = rowsInView();
    for (int row = first; row < end; ++row)
        symbols.append(m_rows->instrument(row).symbol);
    return symbols;
}

std::optional<WatchListRowLayout> WatchList::rowLayout(const QString &symbol) const
{
    const int row = m_rows->row(symbol);
    if (row < 0)
        return std::nullopt;
    const QRect frame = visualRect(m_rows->index(row));
    if (!frame.intersects(viewport()->rect()))
        return std::nullopt;
    return m_delegate->layoutOf(frame, m_rows->instrument(row));
}

void WatchList::reportFrames()
{
    QHash<QString, QRectF> frames;
    // A row drawn at y 30 with 200 scrolled off is reported at 230, the same scale dragTo uses for
    // the pointer.
    const int offset = verticalOffset();
    const auto [first, end] = rowsInView();
    for (int row = first; row < end; ++row)
        frames.insert(m_rows->instrument(row).symbol, QRectF(visualRect(m_rows->index(row)).translated(0, offset)));
    m_state.setRowFrames(std::move(frames));
}

void WatchList::updateGeometries()
{
    QListView::updateGeometries();
    reportFrames();
}

void WatchList::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    placeEmptyState();
}

void WatchList::scrollToSelection()
{
    const int row = m_rows->row(m_state.store().selected());
    if (row >= 0) {
        // Rows may have just changed with their layout still pending; without this scrollTo would
        // work from old positions.
        executeDelayedItemsLayout();
        scrollTo(m_rows->index(row), QAbstractItemView::EnsureVisible);
    }
    // Also needed when the selected symbol is not listed: the row that lost the selection must
    // lose its tint.
    viewport()->update();
}

std::optional<std::pair<QString, WatchListRowLayout>> WatchList::layoutAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return std::nullopt;
    const Instrument &instrument = m_rows->instrument(index.row());
    return std::pair(instrument.symbol, m_delegate->layoutOf(visualRect(index), instrument));
}

// The first match wins, so the handle goes before the star and the star before the body should
// they overlap. A point in the row but outside all three gives none.
std::optional<WatchList::Part> WatchList::partIn(const WatchListRowLayout &layout, const QPoint &point)
{
    if (layout.handle.contains(point))
        return Part::handle;
    if (layout.star.contains(point))
        return Part::star;
    if (layout.body.contains(point))
        return Part::body;
    return std::nullopt;
}

std::optional<std::pair<QString, WatchList::Part>> WatchList::partAt(const QPoint &point) const
{
    const auto row = layoutAt(point);
    const auto part = row ? partIn(row->second, point) : std::nullopt;
    if (!part)
        return std::nullopt;
    return std::pair(row->first, *part);
}

// The base class is not called, so the view's own selection and item dragging never start from a
// press here.
void WatchList::mousePressEvent(QMouseEvent *event)
{
    // Another button while the left one is held ends the drag.
    cancelPress();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const auto part = partAt(point);
    // While sorted by change the handle takes no pointer input.
    if (part && !(part->second == Part::handle && m_state.sortByChange()))
        m_press = Press{part->first, part->second, point + QPoint(0, verticalOffset())};
}

void WatchList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press like the first, except on the star: the
    // first click took that row away, and another one lies under the pointer now.
    const auto part = partAt(event->position().toPoint());
    if (part && part->second != Part::star)
        mousePressEvent(event);
}

void WatchList::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_press || m_press->part != Part::handle)
        return;
    // Remembered for `m_scrolling`, whose callback repeats dragTo when the list moves under a
    // pointer that is still.
    m_pointer = event->position().toPoint();
    // Scrolling counts as travel: a press at y 40 with offset 100 is stored as 140, and after 30
    // more of scrolling the unmoved pointer stands at 170.
    const QPointF travel = QPointF(m_pointer + QPoint(0, verticalOffset()) - m_press->at);
    if (!m_press->dragging) {
        // Once set this stays set, so moving back towards the press point does not turn the drag
        // into a click.
        m_press->dragging = std::hypot(travel.x(), travel.y()) >= HandleDrag::threshold;
        if (!m_press->dragging)
            return;
        m_hold.start();
        // After the frames a scroll reports: the drop is found among them.
        m_scrolling.follow();
    }
    dragTo(m_pointer);
    m_autoScroll->follow(m_pointer);
}

void WatchList::dragTo(const QPoint &point)
{
    if (m_press && m_press->dragging)
        m_state.dragMoved(m_press->symbol, point.y() + verticalOffset());
}

void WatchList::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_press)
        return;
    // The press is taken out before the state or store is called, so a cancelPress set off by
    // those calls finds nothing to cancel.
    const Press press = *endPress();
    const QPoint point = event->position().toPoint();
    if (press.dragging) {
        m_state.dragEnded(press.symbol, point.y() + verticalOffset());
        return;
    }
    // A click is a press and a release on the same part of the same row.
    const auto part = partAt(point);
    if (!part || part->first != press.symbol || part->second != press.part)
        return;
    MarketStore &store = m_state.store();
    // A click on the handle that never became a drag matches neither branch and does nothing.
    if (press.part == Part::star)
        store.toggle(press.symbol, false);
    else if (press.part == Part::body)
        store.select(press.symbol);
}

// May be called with no press, and then returns none. It leaves the drop bar alone: the caller has
// to finish a drag through dragEnded or setDrop.
std::optional<WatchList::Press> WatchList::endPress()
{
    m_autoScroll->stop();
    m_hold.stop();
    m_scrolling.stop();
    return std::exchange(m_press, std::nullopt);
}

void WatchList::cancelPress()
{
    const auto press = endPress();
    if (press && press->dragging)
        m_state.setDrop(std::nullopt, false);
}

void WatchList::keyPressEvent(QKeyEvent *event)
{
    // Only a drag's hold on the keyboard brings keys here, and the hold takes Escape: none is
    // the list's.
    event->ignore();
}

void WatchList::hideEvent(QHideEvent *event)
{
    cancelPress();
    QListView::hideEvent(event);
}

bool WatchList::event(QEvent *event)
{
    // The window passes its deactivation down to its shown widgets.
    if (event->type() == QEvent::WindowDeactivate)
        cancelPress();
    return QListView::event(event);
}

void WatchList::contextMenuEvent(QContextMenuEvent *event)
{
    cancelPress();
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        return;
    // Not exec(): an item may take this row out of the list while the menu is open.
    auto *menu = new WatchListRowMenu(m_state, m_rows->instrument(index.row()), m_openWindow, this);
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool WatchList::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QListView::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const auto row = layoutAt(help->pos());
    // partAt would drop the layout, which is needed below to tell whether the pointer is on the
    // name and whether that name was shortened.
    const auto part = row ? partIn(row->second, help->pos()) : std::nullopt;
    QString text;
    if (part == Part::handle)
        text = m_state.sortByChange() ? QStringLiteral("切换到自定义排序后可拖动") : QStringLiteral("拖动调整自选顺序");
    else if (part == Part::star)
        text = QStringLiteral("移出自选");
    else if (part && row->second.name.contains(help->pos()) && row->second.shownName != row->second.wholeName)
        text = row->second.wholeName;
    ListRowDelegate::showToolTip(*this, *help, text);
    return true;
}
