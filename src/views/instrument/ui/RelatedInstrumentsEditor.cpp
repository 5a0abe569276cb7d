/*
 * Builds the sheet that edits the links of one instrument and redraws its two columns whenever a
 * store reports a change. A click on a row only calls the market store; the store's signal then
 * runs showLinks and showResults, which rebuild their rows from the current links. updateResults
 * searches again and replaces m_results, while showResults draws the results already held. The
 * catalog feeds both the search and the failure row, and start runs the first search and load once
 * the sheet is shown.
 */
#include "views/instrument/ui/RelatedInstrumentsEditor.h"

#include "market/theme/Palette.h"
#include "stores/app/AppChannel.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "stores/market/MarketStore.h"
#include "views/instrument/RelatedSearch.h"
#include "views/instrument/ui/MainContractBadge.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/DarkSheet.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/ShortcutHint.h"
#include "views/theme/ui/ShrinkingLabel.h"
#include "views/theme/ui/StartOnFirstShow.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalActionButton.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalDivider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Name (with the main-contract mark) over the code. The name is cut rather than widen the
// row: an English company name would push the row's button out of view.
QWidget *instrumentLabel(const Instrument &instrument, bool isMain)
{
    auto *label = new QWidget;
    auto *lines = new QVBoxLayout(label);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    auto *name = new ShrinkingLabel(TerminalTypography::system(12, QFont::DemiBold), 1);
    name->setText(instrument.name);
    nameRow->addWidget(name);
    nameRow->addWidget(new MainContractBadge(isMain));
    nameRow->addStretch();
    lines->addLayout(nameRow);
    lines->addWidget(plainLabel(instrument.code(), TerminalTypography::monospaced(10), Palette::muted()));
    return label;
}

// A row with a rule along its bottom edge.
QWidget *ruledRow(QWidget *content)
{
    auto *row = new QWidget;
    auto *stack = new QVBoxLayout(row);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(content);
    stack->addWidget(new TerminalDivider);
    return row;
}

// A scrolling column of rows, top-aligned; `rows` receives them.
QScrollArea *scrollingList(QWidget *&list, QVBoxLayout *&rows)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // The list follows the viewport's width, and there is no horizontal bar to reach anything
    // wider, so the rows have to shrink to fit; instrumentLabel cuts the name for this reason.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list = new QWidget;
    rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // This stretch pushes the rows to the top and must stay the last item: clearRows leaves one
    // item behind on the strength of it, and new rows are inserted by index in front of it.
    rows->addStretch();
    area->setWidget(list);
    return area;
}

// The rows a click inside may be replacing: hidden now, deleted after the current event.
void clearRows(QVBoxLayout *rows)
{
    // Stops at the closing stretch. With three rows the count is 4, so three items are taken from
    // the front and the stretch remains.
    while (rows->count() > 1) {
        QLayoutItem *item = rows->takeAt(0);
        if (QWidget *widget = item->widget()) {
            // Until the deferred deletion the widget is still a child of the list, so without
            // hiding it would be painted together with the new rows.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands over the layout item, and deleting that leaves the widget itself alive.
        delete item;
    }
}

QLabel *mutedNote(const QString &text, int padding)
{
    QLabel *note = plainLabel(text, std::nullopt, Palette::muted());
    note->setContentsMargins(padding, padding, padding, padding);
    return note;
}

// Links are compared by symbol alone, so an instrument whose name differs between the catalog and
// the store still counts as the same one.
QSet<QString> symbolsOf(const QList<Instrument> &instruments)
{
    QSet<QString> symbols;
    for (const Instrument &instrument : instruments)
        symbols.insert(instrument.symbol);
    return symbols;
}

// Refreshes the catalog, then the sheet's results if it is still open.
QCoro::Task<void> retry(CatalogStore &catalog, QPointer<RelatedInstrumentsEditor> editor)
{
    // The sheet may be closed and deleted during this wait, which turns `editor` null and skips
    // the search. The catalog is held by reference and has to outlive the refresh.
    co_await catalog.refresh();
    if (editor)
        editor->updateResults();
}

} // namespace

// The widget pointers have no initial value, so the order matters: all widgets are made first,
// then the store signals are connected, and only then are the columns filled by the same methods
// the signals run.
RelatedInstrumentsEditor::RelatedInstrumentsEditor(MarketStore &store, CatalogStore &catalog,
                                                   MainContractsStore &mainContracts, const Instrument &source,
                                                   QWidget *parent)
    : QDialog(parent), m_store(store), m_catalog(catalog), m_mainContracts(mainContracts), m_source(source)
{
    // Blocks input to the parent window only, and show() still returns at once.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(AppChannel::windowTitle(QStringLiteral("关联标的")));
    setFixedSize(760, 520);
    setUpDarkSheet(*this, {.whiteFieldText = true});

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->setSpacing(10);
    header->addWidget(plainLabel(QStringLiteral("关联标的"), TerminalTypography::title()));
    auto *sourceName = new ShrinkingLabel(TerminalTypography::body(), 1);
    sourceName->setText(source.name);
    header->addWidget(sourceName);
    header->addWidget(plainLabel(source.code(), TerminalTypography::caption(), Palette::muted()));
    header->addStretch();
    m_done = new TerminalActionButton(QStringLiteral("完成"), std::nullopt, QStringLiteral("Esc"), true);
    // There is nothing to save on closing, as each change has already gone to the store; leaving
    // by Esc gives the same outcome.
    connect(m_done, &QAbstractButton::clicked, this, &QDialog::accept);
    header->addWidget(m_done);

    // Empty until showLinks writes the title with the number of links.
    m_linkedTitle = plainLabel({}, std::nullopt, Palette::muted());
    m_linkedTitle->setContentsMargins(12, 12, 12, 12);
    auto *linkedColumn = new QWidget;
    linkedColumn->setFixedWidth(238);
    auto *linkedStack = new QVBoxLayout(linkedColumn);
    linkedStack->setContentsMargins(0, 0, 0, 0);
    linkedStack->setSpacing(0);
    linkedStack->addWidget(m_linkedTitle);
    linkedStack->addWidget(scrollingList(m_linkedList, m_linkedRows));

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(12, 12, 12, 12);
    auto *glass = new SymbolView(Symbol::magnifyingGlass, QSize(14, 14), 12);
    glass->setColour(Palette::muted());
    searchRow->addWidget(glass);
    m_search = new QLineEdit;
    m_search->setFrame(false);
    m_search->setStyleSheet(QStringLiteral("background: transparent;"));
    m_search->setPlaceholderText(QStringLiteral("全市场搜索 · 名称 / 代码 / 拼音"));
    searchRow->addWidget(m_search);
    connect(m_search, &QLineEdit::textChanged, this, &RelatedInstrumentsEditor::updateResults);
    // Enter works on the results held at that moment, which textChanged has already brought in
    // line with the typed text.
    connect(m_search, &QLineEdit::returnPressed, this,
            [this] { RelatedSearch::submit(m_store, m_source, m_results); });

    m_failureRow = new QWidget;
    auto *failure = new QHBoxLayout(m_failureRow);
    failure->setContentsMargins(8, 8, 8, 8);
    failure->addWidget(plainLabel(QStringLiteral("部分目录加载失败"), TerminalTypography::caption(), Palette::orange()));
    m_retry = new TerminalButton(plainLabel(QStringLiteral("重试"), TerminalTypography::caption()));
    // The task is dropped and runs on by itself, so it gets a QPointer instead of a bare `this`. A
    // free function also keeps its arguments in the coroutine frame, where a lambda's captures
    // would go with the lambda.
    connect(m_retry, &QAbstractButton::clicked, this,
            [this] { static_cast<void>(retry(m_catalog, QPointer<RelatedInstrumentsEditor>(this))); });
    failure->addWidget(m_retry);
    failure->addStretch();

    auto *searchSide = new QVBoxLayout;
    searchSide->setSpacing(0);
    searchSide->addLayout(searchRow);
    searchSide->addWidget(new TerminalDivider);
    searchSide->addWidget(scrollingList(m_resultList, m_resultRows), 1);
    // Below the scrolling results, and taking no height while hidden, so the list then fills the
    // whole side.
    searchSide->addWidget(m_failureRow);

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(linkedColumn);
    body->addWidget(new TerminalDivider(true));
    body->addLayout(searchSide, 1);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(12, 12, 12, 12);
    footer->addWidget(plainLabel(QStringLiteral("自动保存在本机"), TerminalTypography::caption(), Palette::muted()));
    footer->addStretch();
    footer->addWidget(new ShortcutHint(QStringLiteral("↩")));
    footer->addWidget(plainLabel(QStringLiteral("添加首个未关联结果"), TerminalTypography::caption(), Palette::muted()));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(header);
    column->addWidget(new TerminalDivider);
    column->addLayout(body, 1);
    column->addWidget(new TerminalDivider);
    column->addLayout(footer);

    // The results are redrawn but not searched again, so one that was just added keeps its place
    // and merely turns to its linked look.
    connect(&m_store, &MarketStore::instrumentLinksChanged, this, [this] {
        showLinks();
        showResults();
    });
    // The handler runs after the publication, so the search sees the entries just published.
    connect(&m_catalog, &CatalogStore::entriesChanged, this, &RelatedInstrumentsEditor::updateResults,
            Qt::QueuedConnection);
    // Result rows do not depend on the loading state, but the note shown in their absence does, so
    // a redraw is needed only when there are no results.
    connect(&m_catalog, &CatalogStore::loadingChanged, this, [this] {
        showCatalogState();
        if (m_results.isEmpty())
            showResults();
    });
    connect(&m_catalog, &CatalogStore::errorsChanged, this, &RelatedInstrumentsEditor::showCatalogState);
    // Both columns carry the main-contract badge, so both are rebuilt.
    connect(&m_mainContracts, &MainContractsStore::entriesChanged, this, [this] {
        showLinks();
        showResults();
    });
    // No signal has come yet, so the first fill is done by hand. m_results is still empty here and
    // the right column shows its note until start runs.
    showLinks();
    showResults();
    showCatalogState();
    startOnFirstShow(*this, [this](CancelToken token) { return start(std::move(token)); });
}

RelatedInstrumentsEditor::~RelatedInstrumentsEditor() = default;

// Searches twice: at once over whatever the catalog already holds, so that the sheet need not
// wait, and again when the load is over.
QCoro::Task<void> RelatedInstrumentsEditor::start(CancelToken token)
{
    m_search->setFocus();
    updateResults();
    co_await m_catalog.loadIfNeeded(token);
    // After the wait the members may be touched only if the token is not cancelled. The token is a
    // by-value parameter and lives in the coroutine frame, so it can be asked even when the sheet
    // is gone.
    if (!token.isCancelled())
        updateResults();
}

// Runs the search on the current text of the field and takes no argument, so that typing, catalog
// changes, start and retry can all share it.
void RelatedInstrumentsEditor::updateResults()
{
    m_results = RelatedSearch::updateResults(m_catalog, m_store, m_source, m_search->text());
    showResults();
}

void RelatedInstrumentsEditor::showLinks()
{
    const QList<Instrument> links = m_store.related(m_source);
    const QSet<QString> mainSymbols = m_mainContracts.mainContractSymbols();
    m_linkedTitle->setText(RelatedSearch::linkedTitle(int(links.size())));
    clearRows(m_linkedRows);
    if (links.isEmpty()) {
        m_linkedRows->insertWidget(0, mutedNote(QStringLiteral("暂无关联标的"), 20));
        return;
    }
    // Inserting at i keeps the store's order and stays ahead of the stretch: links A and B land at
    // 0 and 1, and the stretch moves to 2. Appending would put the rows below it.
    for (int i = 0; i < links.size(); ++i)
        m_linkedRows->insertWidget(i, linkedRow(links[i], mainSymbols.contains(links[i].symbol)));
}

void RelatedInstrumentsEditor::showResults()
{
    // Read from the store on each pass, since m_results says nothing about what is linked.
    const QSet<QString> linked = symbolsOf(m_store.related(m_source));
    const QSet<QString> mainSymbols = m_mainContracts.mainContractSymbols();
    clearRows(m_resultRows);
    if (m_results.isEmpty()) {
        // The note depends on whether the catalog is loading, which is why loadingChanged comes
        // back here when there are no results.
        m_resultRows->insertWidget(0, mutedNote(RelatedSearch::emptyResultsText(m_catalog.loading()), 24));
        return;
    }
    for (int i = 0; i < m_results.size(); ++i) {
        const QString &symbol = m_results[i].instrument.symbol;
        m_resultRows->insertWidget(i, resultRow(m_results[i], linked.contains(symbol), mainSymbols.contains(symbol)));
    }
}

void RelatedInstrumentsEditor::showCatalogState()
{
    m_failureRow->setVisible(!m_catalog.errors().isEmpty());
    // Disabled during a load, so that a second refresh cannot be started from here on top of it.
    m_retry->setEnabled(!m_catalog.loading());
}

QWidget *RelatedInstrumentsEditor::linkedRow(const Instrument &linked, bool isMain)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(12, 7, 12, 7);
    row->setSpacing(6);
    row->addWidget(instrumentLabel(linked, isMain));
    row->addSpacing(2);
    row->addStretch();
    auto *minus = new SymbolView(Symbol::minusCircle, QSize(28, 36), 13);
    minus->setColour(Palette::muted());
    auto *remove = new TerminalButton(minus);
    remove->setToolTip(literalToolTip(RelatedSearch::removeToolTip(linked)));
    remove->setAccessibleName(RelatedSearch::removeAccessibleName(linked));
    // `linked` is captured by value because the parameter refers to an element of showLinks' local
    // list. The removal makes the store signal a rebuild that replaces this very row, which
    // clearRows allows for by deleting late.
    connect(remove, &QAbstractButton::clicked, this, [this, linked] { m_store.removeRelated(linked, m_source); });
    row->addWidget(remove);
    return ruledRow(content);
}

// The whole row is one button, which is disabled once the instrument is linked; removal is offered
// in the left column only.
QWidget *RelatedInstrumentsEditor::resultRow(const CatalogEntry &entry, bool linked, bool isMain)
{
    auto *face = new QWidget;
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(instrumentLabel(entry.instrument, isMain), 1);
    row->addWidget(plainLabel(entry.market, TerminalTypography::caption(), Palette::muted()));
    auto *state = new QWidget;
    // A fixed width keeps the market labels aligned from row to row, although the two state texts
    // have two and three characters.
    state->setFixedWidth(62);
    auto *stateRow = new QHBoxLayout(state);
    stateRow->setContentsMargins(0, 0, 0, 0);
    stateRow->setSpacing(4);
    stateRow->addStretch();
    const QColor colour = linked ? Palette::muted() : Palette::accent();
    auto *icon = new SymbolView(linked ? Symbol::checkmark : Symbol::plus, QSize(10, 10), 9);
    icon->setColour(colour);
    stateRow->addWidget(icon);
    stateRow->addWidget(plainLabel(linked ? QStringLiteral("已关联") : QStringLiteral("添加"),
                                   TerminalTypography::caption(), colour));
    row->addWidget(state);

    auto *button = new TerminalButton(face);
    button->setEnabled(!linked);
    button->setAccessibleName(RelatedSearch::resultAccessibleName(entry.instrument, linked));
    // A copy, because `entry` refers into m_results and the next search replaces that list while
    // the button may still exist.
    const Instrument target = entry.instrument;
    connect(button, &QAbstractButton::clicked, this, [this, target] {
        // The links are asked again at the click, as `linked` holds only for the moment the row
        // was built. An instrument linked since then is not added twice.
        if (!symbolsOf(m_store.related(m_source)).contains(target.symbol))
            m_store.addRelated(target, m_source);
    });
    return ruledRow(button);
}
