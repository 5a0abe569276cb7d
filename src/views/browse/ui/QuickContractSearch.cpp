/*
 * Runs the search dialog from typed text to chosen instrument. Text and catalogue changes go
 * through m_search, and showRows() copies its results into the row model; arrow keys move the
 * selection inside m_search, and showSelection() mirrors it. Favourites and main contracts come
 * from their own stores and change how the rows look without a new search. Return and row clicks
 * meet in choose(), which tells the market store, closes the dialog and calls the window callback.
 */
#include "views/browse/ui/QuickContractSearch.h"

#include "market/theme/Palette.h"
#include "stores/app/AppChannel.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "stores/market/MarketStore.h"
#include "views/browse/QuickSearchInput.h"
#include "views/browse/ui/QuickSearchRows.h"
#include "views/browse/ui/SearchOutsideClickDismiss.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/DarkSheet.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/ShortcutHint.h"
#include "views/theme/ui/StartOnFirstShow.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalActionButton.h"
#include "views/theme/ui/TerminalDivider.h"
#include "views/window/ui/WindowKeyMonitor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Key caps and their words, 6 apart.
QHBoxLayout *hints(const QList<std::pair<QString, QString>> &items)
{
    // The row has no parent yet; the layout it is added to takes it over, and its widgets get the
    // dialog as parent.
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    for (const auto &[keys, word] : items) {
        row->addWidget(new ShortcutHint(keys));
        row->addWidget(plainLabel(word, TerminalTypography::system(11), Palette::muted()));
    }
    return row;
}

} // namespace

QuickContractSearch::QuickContractSearch(CatalogStore &catalog, MarketStore &store, MainContractsStore &mainContracts,
                                         std::function<void(const QString &)> openWindow,
                                         const QString &initialQuery, QWidget *parent)
    : QDialog(parent), m_catalog(catalog), m_store(store), m_mainContracts(mainContracts),
      m_openWindow(std::move(openWindow)), m_search(catalog, initialQuery)
{
    // close() also schedules deletion, so the dialog has to be created with new, and holders need
    // a pointer that notices its end.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(AppChannel::windowTitle(QStringLiteral("快速搜索")));
    setFixedSize(640, 460);
    setUpDarkSheet(*this, {.whiteFieldText = true, .fieldsOnBackground = true});

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->setSpacing(10);
    auto *glass = new SymbolView(Symbol::magnifyingGlass, QSize(16, 16), 14);
    glass->setColour(Palette::accent());
    header->addWidget(glass);
    // The seed is set before textChanged is connected, so it starts no search here. m_search
    // received the same seed in its constructor, and refresh() below produces the first results.
    m_field = new QLineEdit(initialQuery);
    m_field->setFrame(false);
    m_field->setStyleSheet(QStringLiteral("background: transparent;"));
    m_field->setPlaceholderText(QStringLiteral("搜索全部市场 · 代码 / 名称 / 拼音"));
    m_field->installEventFilter(this);
    header->addWidget(m_field, 1);
    m_close = new TerminalActionButton(QStringLiteral("关闭"), std::nullopt, QStringLiteral("Esc"), false);
    header->addWidget(m_close);

    // A view does not own its model or delegate, so both get the dialog as parent.
    m_rows = new QuickSearchRowModel(this);
    m_delegate = new QuickSearchRowDelegate(this);
    m_list = new QListView;
    ListRowDelegate::showIn(*m_list, m_rows, m_delegate);
    // The keys stay with the field, which passes the arrows on.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_empty = plainLabel(QString(), std::nullopt, Palette::muted());
    m_empty->setContentsMargins(30, 30, 30, 30);
    m_empty->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *results = new QVBoxLayout;
    results->setSpacing(0);
    // The list and the empty line have the same stretch and take turns: showRows() hides one of
    // them, and the other fills the space.
    results->addWidget(m_list, 1);
    results->addWidget(m_empty, 1);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(12, 12, 12, 12);
    footer->addLayout(hints({{QStringLiteral("↑↓"), QStringLiteral("选择")},
                             {QStringLiteral("↩"), QStringLiteral("查看")},
                             {QStringLiteral("Esc"), QStringLiteral("关闭")}}));
    footer->addStretch();
    auto *everywhere = new QHBoxLayout;
    everywhere->setSpacing(6);
    everywhere->addWidget(plainLabel(QStringLiteral("全市场"), TerminalTypography::system(11), Palette::muted()));
    everywhere->addWidget(new ShortcutHint(QStringLiteral("Ctrl+J")));
    footer->addLayout(everywhere);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(header);
    column->addWidget(new TerminalDivider);
    column->addLayout(results, 1);
    column->addWidget(new TerminalDivider);
    column->addLayout(footer);

    new WindowKeyMonitor(
        [this](const WindowKey &key, QWidget *) {
            // Keys that act on the sheet return true and the others false. Up and Down change
            // m_search first, since showSelection() reads the new position from there.
            switch (QuickSearchInput::sheetKey(key.key, key.modifiers)) {
            case QuickSearchInput::SheetKey::close:
                close();
                return true;
            case QuickSearchInput::SheetKey::up:
                m_search.moveUp();
                showSelection();
                return true;
            case QuickSearchInput::SheetKey::down:
                m_search.moveDown();
                showSelection();
                return true;
            case QuickSearchInput::SheetKey::none:
                return false;
            }
            return false;
        },
        false, this);
    m_outside = new SearchOutsideClickDismiss(this);

    connect(m_close, &QAbstractButton::clicked, this, &QWidget::close);
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_search.setQuery(text, m_store.favorites());
        showRows();
    });
    // Return names no entry, so choose() falls back on the search's own choice. A click passes the
    // entry of the clicked row, whatever row is highlighted.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { choose(std::nullopt); });
    connect(m_delegate, &QuickSearchRowDelegate::rowClicked, this, [this](int row) { choose(m_rows->entry(row)); });
    connect(m_delegate, &QuickSearchRowDelegate::starClicked, this, &QuickContractSearch::toggleFavorite);
    // Queued: the search then sees the rows just published.
    connect(&m_catalog, &CatalogStore::entriesChanged, this, &QuickContractSearch::refresh, Qt::QueuedConnection);
    // Loading changes just the wording. Which of the list and the empty line is visible depends on
    // the results, so it stays as it is.
    connect(&m_catalog, &CatalogStore::loadingChanged, this, [this] { m_empty->setText(QuickSearch::emptyText(m_catalog.loading())); });
    // Starring repaints the rows without running the search again, so no row moves away from under
    // the pointer.
    connect(&m_store, &MarketStore::favoritesChanged, this, [this] { m_rows->setFavorites(m_store.favorites()); });
    // The marks are part of the row data, so new main contracts need showRows(), but the results
    // themselves still hold.
    connect(&m_mainContracts, &MainContractsStore::entriesChanged, this, &QuickContractSearch::showRows);
    // Fills the rows from what the catalogue already holds; the load begun on first show brings
    // later ones through entriesChanged.
    refresh();
    startOnFirstShow(*this, [this](CancelToken token) { return start(std::move(token)); });
}

QuickContractSearch::~QuickContractSearch() = default;

QCoro::Task<void> QuickContractSearch::start(CancelToken token)
{
    // This focus change is what sets off the caret handling in eventFilter().
    m_field->setFocus();
    co_await m_catalog.loadIfNeeded(token);
}

// Focusing a field selects its text once the window is active: the seed is then put back
// unselected with the caret after it, so the next key types after it.
bool QuickContractSearch::eventFilter(QObject *watched, QEvent *event)
{
    // The flag limits this to the first focus, so a selection the user makes later survives. The
    // filter runs before the field handles the event, hence the zero timer: its work waits until
    // the event loop comes round again. With the field as context, the timer does nothing once the
    // field is gone.
    if (watched == m_field && event->type() == QEvent::FocusIn && !m_caretPlaced) {
        m_caretPlaced = true;
        QTimer::singleShot(0, m_field, [field = m_field] {
            field->deselect();
            field->end(false);
        });
    }
    return QDialog::eventFilter(watched, event);
}

void QuickContractSearch::refresh()
{
    // Runs the current query again over the catalogue; the field's text is not read, since
    // setQuery() already passed it on.
    m_search.refresh(m_store.favorites());
    showRows();
}

void QuickContractSearch::showRows()
{
    const QList<CatalogEntry> &results = m_search.results();
    // Rows, stars, marks and selection are replaced in one reset, so no paint sees new rows with
    // an old selection.
    m_rows->setRows(results, m_store.favorites(), m_mainContracts.mainContractSymbols(), m_search.selected());
    m_empty->setText(QuickSearch::emptyText(m_catalog.loading()));
    m_list->setVisible(!results.isEmpty());
    m_empty->setVisible(results.isEmpty());
    showSelection();
}

void QuickContractSearch::showSelection()
{
    const int selected = m_search.selected();
    m_rows->setSelected(selected);
    // Guards against an empty list: a selection of 0 with 0 rows fails 0 < 0, and no scrolling is
    // asked for.
    if (selected < m_rows->rowCount())
        m_list->scrollTo(m_rows->index(selected), QAbstractItemView::EnsureVisible);
}

void QuickContractSearch::choose(std::optional<CatalogEntry> entry)
{
    // The entry is a copy taken by value, so it outlives a change of the rows while the calls
    // below run. With neither a clicked nor a chosen entry, the dialog stays open.
    if (!entry)
        entry = m_search.chosen();
    if (!entry)
        return;
    // Closing deletes the sheet later; what follows uses no member.
    const auto openWindow = m_openWindow;
    // The store hears of the instrument before the callback asks for the window "market".
    m_store.browse(entry->instrument);
    close();
    if (openWindow)
        openWindow(QStringLiteral("market"));
}

void QuickContractSearch::toggleFavorite(int row)
{
    // The star is not touched here; it follows when the store emits favoritesChanged.
    m_store.toggle(m_rows->entry(row).instrument, false);
}
