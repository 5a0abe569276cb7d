#pragma once

#include "views/market/ui/WatchListRowLayout.h"
#include "views/theme/ui/DragHold.h"
#include "views/theme/ui/ScrollUnderDrag.h"

#include <QListView>
#include <functional>
#include <optional>

class EdgeAutoScroll;
class MarketViewState;
class WatchListDelegate;
class WatchListEmptyState;
class InstrumentRowsModel;

// The scrolling list of watch-list rows, or the empty state. Rows are painted only in view:
// a quote repaints what is shown, and the frames of the rows in view go to the state once per
// layout pass or scroll, in list-content coordinates, so only those rows are drop targets; a
// drag held near an edge scrolls the list, and however the list scrolls, the drop bar follows
// the rows under the pointer. A drag ends on the left button's release, which moves the row, or
// with no move on Escape, the row menu, the list hidden or whatever takes the left button away
// (`DragHold`); its drop bar, scrolling and hold on the keyboard end with it. A click on the
// body selects the row, on the star removes the favourite; the context menu offers groups, the
// menu bar and moves. The selection is scrolled into view whenever it changes.
class WatchList : public QListView
{
    Q_OBJECT

public:
    WatchList(MarketViewState &state, std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);

    WatchListEmptyState *emptyState() const { return m_empty; }
    // The listed symbols whose rows are in view, in list order.
    QStringList symbolsInView() const;
    // Where the parts of a listed row lie in the viewport while it is in view; none otherwise.
    std::optional<WatchListRowLayout> rowLayout(const QString &symbol) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;

private:
    enum class Part { handle, star, body };
    // A left press on a row, until its release.
    struct Press
    {
        QString symbol;
        Part part;
        QPoint at;
        bool dragging = false;
    };

    void showList();
    void showEmptyState();
    void placeEmptyState();
    // The first row in view and the one after the last.
    std::pair<int, int> rowsInView() const;
    void reportFrames();
    void scrollToSelection();
    // The symbol and the layout of the row under `point` of the viewport.
    std::optional<std::pair<QString, WatchListRowLayout>> layoutAt(const QPoint &point) const;
    static std::optional<Part> partIn(const WatchListRowLayout &layout, const QPoint &point);
    // The row and part under `point` of the viewport.
    std::optional<std::pair<QString, Part>> partAt(const QPoint &point) const;
    void dragTo(const QPoint &point);
    // The press ends with its scrolling and its hold on the keyboard.
    std::optional<Press> endPress();
    // The press ends without its release: a drag moves nothing.
    void cancelPress();

    MarketViewState &m_state;
    std::function<void(const QString &)> m_openWindow;
    InstrumentRowsModel *m_rows;
    WatchListDelegate *m_delegate;
    WatchListEmptyState *m_empty;
    EdgeAutoScroll *m_autoScroll;
    DragHold m_hold;
    ScrollUnderDrag m_scrolling;
    std::optional<Press> m_press;
    QPoint m_pointer;
};
