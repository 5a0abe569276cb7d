#include "views/market/ui/WatchList.h"

#include "stores/market/MarketStore.h"
#include "views/market/MarketViewState.h"
#include "views/market/ui/WatchListEmptyState.h"
#include "views/market/ui/WatchListRow.h"

#include <QEvent>
#include <QVBoxLayout>

WatchList::WatchList(MarketViewState &state, std::function<void(const QString &)> openWindow, QWidget *parent)
    : QScrollArea(parent),
      m_state(state),
      m_openWindow(std::move(openWindow)),
      m_content(new QWidget),
      m_column(new QVBoxLayout(m_content)),
      m_empty(new WatchListEmptyState(state, m_openWindow, m_content))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(m_empty);
    m_column->addStretch();
    setWidget(m_content);

    MarketStore &store = state.store();
    connect(&state, &MarketViewState::filteredInputsChanged, this, &WatchList::showList);
    connect(&state, &MarketViewState::dropChanged, this, &WatchList::showList);
    for (const auto changed : {&MarketStore::selectedChanged, &MarketStore::failedSymbolsChanged,
                               &MarketStore::supplementalLimitsChanged})
        connect(&store, changed, this, &WatchList::showList);
    showList();
}

QList<WatchListRow *> WatchList::rows() const
{
    QList<WatchListRow *> rows;
    for (const QString &symbol : m_listed)
        rows.append(m_rows.value(symbol));
    return rows;
}

void WatchList::showList()
{
    const QList<Instrument> filtered = m_state.filtered();
    QStringList listed;
    for (const Instrument &instrument : filtered)
        listed.append(instrument.symbol);
    if (listed != m_listed) {
        for (const Instrument &instrument : filtered) {
            if (m_rows.contains(instrument.symbol))
                continue;
            auto *row = new WatchListRow(m_state, instrument, m_content, m_openWindow, m_content);
            row->installEventFilter(this);
            m_rows.insert(instrument.symbol, row);
        }
        relayout(listed);
    }
    for (WatchListRow *row : std::as_const(m_rows))
        row->showState();
    m_empty->setVisible(m_listed.isEmpty());
    m_empty->showState();
}

void WatchList::relayout(const QStringList &listed)
{
    // Rows that stay are only moved, so a drag under way keeps its handle.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (listed.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->removeEventFilter(this);
        it.value()->hide();
        it.value()->deleteLater();
        it = m_rows.erase(it);
    }
    for (WatchListRow *row : std::as_const(m_rows))
        m_column->removeWidget(row);
    for (qsizetype i = 0; i < listed.size(); ++i) {
        WatchListRow *row = m_rows.value(listed[i]);
        m_column->insertWidget(int(i), row);
        row->show();
    }
    m_listed = listed;
    m_column->activate();
    reportFrames();
}

bool WatchList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        reportFrames();
    return QScrollArea::eventFilter(watched, event);
}

void WatchList::reportFrames()
{
    QHash<QString, QRectF> frames;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        frames.insert(it.key(), QRectF(it.value()->geometry()));
    m_state.setRowFrames(std::move(frames));
}
