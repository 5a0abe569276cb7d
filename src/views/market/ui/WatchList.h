#pragma once

#include <QHash>
#include <QScrollArea>
#include <QStringList>
#include <functional>

class MarketViewState;
class QVBoxLayout;
class WatchListEmptyState;
class WatchListRow;

// The scrolling list of watch-list rows, or the empty state. Every listed row is built, so
// every one can be a drop target; quotes and selection update the rows in place, and the rows
// are laid out anew only when the listed symbols change. Row frames go to the state in
// list-content coordinates.
class WatchList : public QScrollArea
{
    Q_OBJECT

public:
    WatchList(MarketViewState &state, std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);

    // The rows in list order.
    QList<WatchListRow *> rows() const;
    WatchListRow *row(const QString &symbol) const { return m_rows.value(symbol); }
    WatchListEmptyState *emptyState() const { return m_empty; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showList();
    void relayout(const QStringList &listed);
    void reportFrames();

    MarketViewState &m_state;
    std::function<void(const QString &)> m_openWindow;
    QWidget *m_content;
    QVBoxLayout *m_column;
    WatchListEmptyState *m_empty;
    QHash<QString, WatchListRow *> m_rows;
    QStringList m_listed;
};
