#include "views/contracts/ui/MainContractsList.h"

#include "market/theme/Palette.h"
#include "stores/contracts/MainContractsStore.h"
#include "views/contracts/MainContractRowLayout.h"
#include "views/contracts/MainContractsState.h"
#include "views/contracts/ui/MainContractRow.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"

#include <QLabel>
#include <QScrollBar>
#include <cmath>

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
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    m_empty->move(20, 20);
    m_empty->adjustSize();
    setWidget(m_content);

    connect(&state, &MainContractsState::matchesChanged, this, &MainContractsList::showList);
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
    return m_listed;
}

MainContractRow *MainContractsList::row(const QString &symbol) const
{
    MainContractRow *row = m_rows.value(symbol);
    return m_listed.contains(row) ? row : nullptr;
}

void MainContractsList::showList()
{
    const QList<CatalogEntry> &matches = m_state.matches();
    QList<MainContractRow *> listed;
    listed.reserve(matches.size());
    for (const CatalogEntry &entry : matches) {
        MainContractRow *&row = m_rows[entry.instrument.symbol];
        if (row && !(row->entry() == entry)) {
            // The directory renamed or refiled the contract: a row of its own.
            row->hide();
            row->deleteLater();
            row = nullptr;
        }
        if (!row)
            row = new MainContractRow(m_state, m_favorites, entry, m_content, m_openWindow, m_content);
        listed.append(row);
    }
    // Rows of contracts the directory no longer holds go; the others wait hidden.
    QSet<QString> held;
    for (const CatalogEntry &entry : m_state.directory().entries())
        held.insert(entry.instrument.symbol);
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        MainContractRow *row = it.value();
        if (listed.contains(row)) {
            ++it;
            continue;
        }
        row->hide();
        if (held.contains(it.key())) {
            ++it;
            continue;
        }
        row->deleteLater();
        it = m_rows.erase(it);
    }
    m_listed = std::move(listed);
    place();
    for (MainContractRow *row : std::as_const(m_listed)) {
        row->showState();
        row->show();
    }
    m_empty->setVisible(m_listed.isEmpty());
}

void MainContractsList::place()
{
    const int width = viewport()->width();
    const int height = int(MainContractRowLayout::height);
    m_content->resize(width, m_listed.isEmpty() ? m_empty->height() + 40 : int(m_listed.size()) * height);
    for (qsizetype i = 0; i < m_listed.size(); ++i)
        m_listed[i]->setGeometry(0, int(i) * height, width, height);
}

void MainContractsList::showStates()
{
    for (MainContractRow *row : std::as_const(m_listed))
        row->showState();
}

void MainContractsList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    place();
}

void MainContractsList::scrollToSelection()
{
    const qsizetype index = m_listed.indexOf(m_rows.value(m_state.selected()));
    if (index < 0)
        return;
    const double middle = (double(index) + 0.5) * MainContractRowLayout::height;
    verticalScrollBar()->setValue(int(std::lround(middle - viewport()->height() / 2.0)));
}
