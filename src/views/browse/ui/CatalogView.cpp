/*
 * Builds the catalog browser and keeps it in step with the catalog, the favourites and the main
 * contracts. The filter controls write to m_filter and then call showFilter(), which restyles
 * sidebar and header and ends in showResults(); that asks the catalog for the matching rows and
 * passes them to the table's model. Store signals enter further down: new entries refresh counts,
 * rows and footer, while changed favourites or main contracts refresh the rows alone. The builder
 * methods must have run before any of the show methods, which use the widgets they create.
 */
#include "views/browse/ui/CatalogView.h"

#include "market/theme/Palette.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "stores/market/MarketStore.h"
#include "views/browse/ui/CatalogResultsModel.h"
#include "views/groups/ui/GroupMembershipMenu.h"
#include "views/theme/LiteralText.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/BusySpinner.h"
#include "views/theme/ui/DarkSheet.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/StartOnFirstShow.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalCheckBox.h"
#include "views/theme/ui/TerminalDivider.h"
#include "views/theme/ui/TerminalSelectionMenu.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>
#include <array>

namespace {

// Colours a plain widget through its palette. Without the auto-fill flag Qt would not paint the
// Window colour; the palette is copied first, so its other roles stay as they were.
void fill(QWidget &widget, const QColor &colour)
{
    widget.setAutoFillBackground(true);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
}

TerminalButton *textButton(const QString &title, const QColor &colour, int pixelSize)
{
    return new TerminalButton(plainLabel(title, TerminalTypography::system(pixelSize), colour));
}

} // namespace

CatalogView::CatalogView(CatalogStore &catalog, MarketStore &store, MainContractsStore &mainContracts,
                         std::function<void(const QString &)> openWindow, QWidget *parent)
    : QWidget(parent), m_catalog(catalog), m_store(store), m_mainContracts(mainContracts),
      m_openWindow(std::move(openWindow)), m_favorites(store.favorites())
{
    setUpDarkSheet(*this, {.whiteFieldText = true, .fieldsOnBackground = true, .buttonsOnBackground = true});

    auto *title = new QWidget;
    title->setFixedHeight(44);
    auto *titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(12, 0, 12, 0);
    titleRow->addWidget(plainLabel(QStringLiteral("发现品种"), TerminalTypography::title()));
    titleRow->addStretch();

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(sidebar());
    body->addWidget(new TerminalDivider(true));
    body->addWidget(mainColumn(), 1);

    // The parts are made without a parent; this layout, installed on the view, makes the view
    // their parent, those inside `body` included.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(title);
    column->addWidget(searchBar());
    column->addLayout(body, 1);
    column->addWidget(footer());

    // The footer is refreshed too, because its idle text is the number of entries.
    connect(&m_catalog, &CatalogStore::entriesChanged, this, [this] {
        showCounts();
        showResults();
        showFooter();
    });
    for (const auto changed : {&CatalogStore::loadingChanged, &CatalogStore::completedChanged,
                               &CatalogStore::totalChanged, &CatalogStore::errorsChanged,
                               &CatalogStore::usProgressChanged, &CatalogStore::updatedChanged})
        connect(&m_catalog, changed, this, &CatalogView::showFooter);
    // Besides the footer, loading changes the overlay on an empty table: its spinner and its text.
    connect(&m_catalog, &CatalogStore::loadingChanged, this, &CatalogView::showResults);
    connect(&m_store, &MarketStore::favoritesChanged, this, [this] {
        // A signal that leaves the set equal to the copy kept here ends at once, sparing a query
        // and a model reset.
        if (m_store.favorites() == m_favorites)
            return;
        m_favorites = m_store.favorites();
        showResults();
    });
    connect(&m_mainContracts, &MainContractsStore::entriesChanged, this, &CatalogView::showResults);
    // First fill of the widgets built above. showFilter() also puts in the rows the catalog
    // already holds, before start() asks for a load.
    showCounts();
    showFilter();
    showFooter();
    startOnFirstShow(*this, [this](CancelToken token) { return start(std::move(token)); });
}

CatalogView::~CatalogView() = default;

// Stacks a divider, the 38-pixel bar with the field, and a one-pixel line whose colour shows the
// focus.
QWidget *CatalogView::searchBar()
{
    m_searchBar = new QWidget;
    auto *stack = new QVBoxLayout(m_searchBar);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(new TerminalDivider);
    auto *bar = new QWidget;
    bar->setFixedHeight(38);
    fill(*bar, faded(Palette::panel(), 0.55));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(12);
    auto *glass = new SymbolView(Symbol::magnifyingGlass, QSize(16, 16), 14);
    glass->setColour(Palette::accent());
    row->addWidget(glass);
    m_field = new QLineEdit;
    m_field->setFrame(false);
    // Lets the tint of the bar behind the field show through.
    m_field->setStyleSheet(QStringLiteral("background: transparent;"));
    m_field->setPlaceholderText(QStringLiteral("搜索全部市场 · 合约代码 / 名称 / 拼音，例如 MA2701"));
    m_field->installEventFilter(this);
    row->addWidget(m_field, 1);
    auto *clearIcon = new SymbolView(Symbol::xmarkCircle, QSize(20, 20), 14);
    clearIcon->setColour(Palette::muted());
    m_clearSearch = new TerminalButton(clearIcon);
    m_clearSearch->setToolTip(QStringLiteral("清空搜索，返回分类浏览"));
    m_clearSearch->setAccessibleName(QStringLiteral("清空搜索"));
    row->addWidget(m_clearSearch);
    stack->addWidget(bar);
    auto *underline = new QWidget;
    // eventFilter() finds the line by this object name, so the two strings must stay the same.
    underline->setObjectName(QStringLiteral("underline"));
    underline->setFixedHeight(1);
    fill(*underline, Palette::line());
    stack->addWidget(underline);

    // textEdited comes only from the user's typing, not from setText(). The methods that set the
    // field themselves therefore do not run this handler, and have to update the filter on their
    // own.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_filter.query = text;
        showFilter();
    });
    connect(m_clearSearch, &QAbstractButton::clicked, this, [this] { setQuery(QString()); });
    return m_searchBar;
}

// Makes one button per market option and appends its button, name, bar and count to four parallel
// lists. Their index is the option's place in marketOptions(); showFilter() and showCounts() rely
// on that, so an option must add to all four.
QWidget *CatalogView::sidebar()
{
    auto *area = new QScrollArea;
    area->setFixedWidth(180);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 4, 0, 4);
    stack->setSpacing(0);
    QLabel *heading = plainLabel(QStringLiteral("市场分类"), TerminalTypography::system(11), Palette::muted());
    heading->setContentsMargins(10, 10, 10, 10);
    stack->addWidget(heading);
    for (const QString &label : CatalogBrowserFilter::marketOptions()) {
        auto *face = new QWidget;
        face->setFixedHeight(34);
        auto *row = new QHBoxLayout(face);
        row->setContentsMargins(0, 0, 12, 0);
        row->setSpacing(0);
        auto *bar = new QWidget;
        // The 2-pixel bar and the 10 pixels after it start each label at 12, in line with the
        // search bar's margin.
        bar->setFixedWidth(2);
        fill(*bar, Palette::accent());
        row->addWidget(bar);
        row->addSpacing(10);
        QLabel *name = plainLabel(label, TerminalTypography::system(12));
        row->addWidget(name);
        row->addStretch();
        QLabel *count = plainLabel(QString(), TerminalTypography::monospaced(10), Palette::muted());
        row->addWidget(count);
        auto *button = new TerminalButton(face);
        button->setAccessibleName(label);
        // The label is captured by value, so the handler holds its own copy for as long as the
        // button lives.
        connect(button, &QAbstractButton::clicked, this, [this, label] { chooseMarket(label); });
        stack->addWidget(button);
        m_marketButtons.append(button);
        m_marketNames.append(name);
        m_marketBars.append(bar);
        m_marketCounts.append(count);
    }
    // Takes up the spare height, so the buttons stay together at the top.
    stack->addStretch();
    area->setWidget(content);
    return area;
}

// Builds the header controls above the table and lays the overlay for an empty result over the
// table. Texts and visibility are left to showFilter() and showResults().
QWidget *CatalogView::mainColumn()
{
    auto *column = new QWidget;
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(10);

    auto *header = new QHBoxLayout;
    m_header = plainLabel(QString(), TerminalTypography::system(12), Palette::muted());
    header->addWidget(m_header);
    header->addStretch();
    m_back = textButton(QStringLiteral("返回分类浏览"), Palette::accent(), 12);
    header->addWidget(m_back);
    m_onlyFavorites = terminalCheckBox(QStringLiteral("仅看自选"), TerminalTypography::system(12));
    header->addWidget(m_onlyFavorites);
    QList<TerminalSelectionMenu::Option> kinds;
    // Value and title are the same label, so the value a selection reports can go straight into
    // the filter's kind.
    for (const QString &kind : CatalogBrowserFilter::kindOptions())
        kinds.append({kind, kind});
    m_kindMenu = new TerminalSelectionMenu(QStringLiteral("类型"), kinds);
    m_kindMenu->setFixedWidth(170);
    header->addWidget(m_kindMenu);
    stack->addLayout(header);

    // A table view owns neither its model nor its delegate, so each gets a parent that deletes it:
    // the model this view, the delegate the table.
    m_rows = new CatalogResultsModel(this);
    m_table = new QTableView;
    m_table->setModel(m_rows);
    m_table->setItemDelegate(new CatalogResultsDelegate(m_table));
    // Cells are only clicked: with no selection and no focus on the table, a click leaves no
    // highlight and the keyboard stays with the search field.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setShowGrid(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setWordWrap(false);
    m_table->setMouseTracking(true);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows of 32 pixels hold the 30-pixel star area with one pixel to spare above and below.
    m_table->verticalHeader()->setDefaultSectionSize(32);
    QHeaderView *columns = m_table->horizontalHeader();
    columns->setHighlightSections(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The header has one minimum for all columns: each column's own is kept here.
    struct Width
    {
        int ideal;
        int minimum;
    };
    // One pair of ideal and minimum width per column, in the order of the model's Column values; a
    // new column needs its pair at the same place.
    static constexpr std::array<Width, CatalogResultsModel::columns> widths{
        {{48, 48}, {64, 64}, {190, 140}, {110, 90}, {100, 85}, {85, 75}}};
    // The header-wide minimum is the smallest in the table, 48, so that it never overrides a
    // column's own.
    columns->setMinimumSectionSize(widths[CatalogResultsModel::star].minimum);
    // Dragging the name column to 120 sets it back to 140. That resize signals again, but 140 is
    // not below the minimum, so the handler stops there.
    connect(columns, &QHeaderView::sectionResized, this, [columns](int section, int, int size) {
        if (section < int(widths.size()) && size < widths[section].minimum)
            columns->resizeSection(section, widths[section].minimum);
    });
    for (int i = 0; i < int(widths.size()); ++i) {
        // The star and group columns hold fixed controls and keep their width; the columns after
        // them can be dragged.
        const bool fixed = i <= CatalogResultsModel::group;
        columns->setSectionResizeMode(i, fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
        m_table->setColumnWidth(i, widths[i].ideal);
    }
    // The last column takes the room left; below its minimum the table scrolls.
    columns->setStretchLastSection(true);

    m_overlay = new QWidget;
    fill(*m_overlay, faded(Palette::bg(), 0.95));
    auto *overlayStack = new QVBoxLayout(m_overlay);
    overlayStack->setContentsMargins(24, 24, 24, 24);
    overlayStack->setSpacing(12);
    m_overlaySpinner = busySpinner(60);
    overlayStack->addWidget(m_overlaySpinner, 0, Qt::AlignHCenter);
    m_overlayText = plainLabel(QString(), std::nullopt, Palette::muted());
    overlayStack->addWidget(m_overlayText, 0, Qt::AlignHCenter);
    m_clearFilters = textButton(QStringLiteral("清除筛选"), Palette::accent(), 12);
    overlayStack->addWidget(m_clearFilters, 0, Qt::AlignHCenter);

    auto *tableArea = new QGridLayout;
    tableArea->setContentsMargins(0, 0, 0, 0);
    tableArea->addWidget(m_table, 0, 0);
    // Shares the table's grid cell and is added after it, so it lies on top. The centre alignment
    // keeps it at its own size instead of spreading it over the whole table.
    tableArea->addWidget(m_overlay, 0, 0, Qt::AlignCenter);
    stack->addLayout(tableArea, 1);

    connect(m_back, &QAbstractButton::clicked, this, [this] { setQuery(QString()); });
    // Also runs when showFilter() sets the box; the filter then already holds the same value.
    connect(m_onlyFavorites, &QCheckBox::toggled, this, [this](bool only) {
        m_filter.onlyFavorites = only;
        showFilter();
    });
    connect(m_kindMenu, &TerminalSelectionMenu::selectionChanged, this, [this](const QVariant &kind) {
        m_filter.kind = kind.toString();
        showFilter();
    });
    // Filter and field are emptied separately, as setText() does not report to the filter.
    connect(m_clearFilters, &QAbstractButton::clicked, this, [this] {
        m_filter.clear();
        m_field->setText(QString());
        showFilter();
    });
    connect(m_table, &QAbstractItemView::clicked, this, &CatalogView::cellClicked);
    return column;
}

// Builds the status line and, below it, the button that folds the error list out and in. What they
// show is set by showFooter().
QWidget *CatalogView::footer()
{
    // The font is set on the container as well as on the labels, so children without a font of
    // their own inherit it.
    auto *footer = new QWidget;
    footer->setToolTip(CatalogBrowserTexts::footerToolTip());
    footer->setFont(TerminalTypography::system(10));
    auto *outer = new QVBoxLayout(footer);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new TerminalDivider);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(8);

    auto *status = new QHBoxLayout;
    status->setSpacing(6);
    m_statusSpinner = busySpinner(40);
    status->addWidget(m_statusSpinner);
    m_warning = new SymbolView(Symbol::exclamationmarkTriangle, QSize(12, 12), 10);
    m_warning->setColour(Palette::orange());
    status->addWidget(m_warning);
    m_status = plainLabel(QString(), TerminalTypography::system(10), Palette::muted());
    status->addWidget(m_status);
    m_usProgress = plainLabel(QString(), TerminalTypography::system(10), Palette::muted());
    status->addWidget(m_usProgress);
    status->addStretch();
    m_time = plainLabel(QString(), TerminalTypography::system(10), Palette::muted());
    status->addWidget(m_time);
    column->addLayout(status);

    auto *errorsFace = new QWidget;
    auto *errorsRow = new QHBoxLayout(errorsFace);
    errorsRow->setContentsMargins(0, 0, 0, 0);
    errorsRow->setSpacing(4);
    m_errorsChevron = new SymbolView(Symbol::chevronRight, QSize(10, 10), 9);
    m_errorsChevron->setColour(Palette::orange());
    errorsRow->addWidget(m_errorsChevron);
    m_errorsTitle = plainLabel(QString(), TerminalTypography::system(10), Palette::orange());
    errorsRow->addWidget(m_errorsTitle);
    m_errorsButton = new TerminalButton(errorsFace);
    column->addWidget(m_errorsButton, 0, Qt::AlignLeft);
    m_errorsText = new QPlainTextEdit;
    m_errorsText->setReadOnly(true);
    m_errorsText->setFrameShape(QFrame::NoFrame);
    m_errorsText->setMaximumHeight(70);
    m_errorsText->setFont(TerminalTypography::system(10));
    column->addWidget(m_errorsText);
    // Starts folded. The call needs the text, the chevron and the button, so it follows their
    // creation.
    showErrorsOpen(false);
    outer->addLayout(column);

    // The text's own hidden flag serves as the state, so no separate open flag has to be kept in
    // step.
    connect(m_errorsButton, &QAbstractButton::clicked, this, [this] { showErrorsOpen(m_errorsText->isHidden()); });
    return footer;
}

// Takes the focus before the load suspends the coroutine, so the user can type while the catalog
// is still loading. The token goes on to the load, which lets a cancellation reach it.
QCoro::Task<void> CatalogView::start(CancelToken token)
{
    m_field->setFocus();
    co_await m_catalog.loadIfNeeded(token);
}

// The search bar's bottom line is the accent while the field has the focus.
bool CatalogView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        auto *underline = m_searchBar->findChild<QWidget *>(QStringLiteral("underline"));
        fill(*underline, event->type() == QEvent::FocusIn ? faded(Palette::accent(), 0.6) : Palette::line());
    }
    // The event is only watched: it goes on to the field, which still handles its focus change.
    return QWidget::eventFilter(watched, event);
}

// Sets field and filter together, since setText() does not trigger the typing handler. Market,
// kind and favourites are untouched, so emptying the query returns to the market that was browsed
// before the search.
void CatalogView::setQuery(const QString &query)
{
    m_field->setText(query);
    m_filter.query = query;
    showFilter();
}

void CatalogView::chooseMarket(const QString &label)
{
    m_filter.chooseMarket(label);
    // The filter has no access to the field, so the text is emptied here.
    m_field->setText(QString());
    showFilter();
}

// Everything that follows the filter: sidebar, header controls, then the rows.
void CatalogView::showFilter()
{
    const bool searching = m_filter.searching();
    const QStringList &options = CatalogBrowserFilter::marketOptions();
    // The index runs through the options and the sidebar's parallel lists alike. While searching
    // no option is active, so every bar is clear and every name white.
    for (int i = 0; i < options.size(); ++i) {
        const bool active = m_filter.marketActive(options[i]);
        QWidget *face = m_marketButtons[i]->face();
        fill(*face, active ? faded(Palette::accent(), 0.06) : QColor(Qt::transparent));
        // A clear bar keeps its place: the label never moves.
        fill(*m_marketBars[i], active ? Palette::accent() : QColor(Qt::transparent));
        setTextColour(*m_marketNames[i], active ? Palette::accent() : QColor(Qt::white));
    }
    // The two tests differ for a query of blanks: the field has text to clear, so this button
    // shows, but it is no search, so the way back stays hidden.
    m_clearSearch->setVisible(!m_filter.query.isEmpty());
    m_back->setVisible(searching);
    // Hidden during a search, but their values stay in the filter and are shown again afterwards.
    m_onlyFavorites->setVisible(!searching);
    m_kindMenu->setVisible(!searching);
    // setChecked() emits toggled, whose handler calls this method again. In that inner call box
    // and filter agree, so it goes no deeper; the comparison also spares the detour when nothing
    // changed.
    if (m_onlyFavorites->isChecked() != m_filter.onlyFavorites)
        m_onlyFavorites->setChecked(m_filter.onlyFavorites);
    m_kindMenu->setSelection(m_filter.kind);
    m_kindMenu->setValueText(m_filter.kind);
    showResults();
}

// Runs the query and refreshes what depends on its result: rows, header count and overlay. The
// same m_favorites copy filters the rows and fills their stars, so the two cannot disagree within
// one pass.
void CatalogView::showResults()
{
    const QList<CatalogEntry> results =
        m_catalog.results(m_filter.query, m_filter.market, m_filter.kind, m_filter.onlyFavorites, m_favorites);
    m_rows->setRows(results, m_favorites, m_mainContracts.mainContractSymbols());
    m_header->setText(m_filter.header(results.size()));
    const bool loading = m_catalog.loading();
    // Only an empty result is covered, so rows found so far stay readable during a load. The
    // spinner and the text then tell a running load from a search without matches.
    m_overlay->setVisible(results.isEmpty());
    m_overlaySpinner->setVisible(loading);
    m_overlayText->setText(CatalogBrowserFilter::emptyText(loading));
    // Offered only when something is set; with an untouched filter there is nothing to take back.
    m_clearFilters->setVisible(m_filter.filtered());
}

// Counts over all entries of the catalog, whatever the filter holds, so the numbers change with
// the entries and not while typing. The counts come in option order, the same as the labels'.
void CatalogView::showCounts()
{
    const QList<qsizetype> counts = CatalogBrowserTexts::marketCounts(m_catalog.entries());
    for (int i = 0; i < counts.size(); ++i)
        m_marketCounts[i]->setText(QString::number(counts[i]));
}

void CatalogView::showFooter()
{
    const bool loading = m_catalog.loading();
    const QStringList &errors = m_catalog.errors();
    // Errors do not count as a failure until loading ends: the line reports progress first, then
    // the failure, and the number of entries only when there were no errors. The error button
    // below does not wait and appears with the first error.
    const bool failed = !loading && !errors.isEmpty();
    m_statusSpinner->setVisible(loading);
    m_warning->setVisible(failed);
    if (loading)
        m_status->setText(CatalogBrowserTexts::loadingStatus(m_catalog.completed(), m_catalog.total()));
    else if (failed)
        m_status->setText(CatalogBrowserTexts::failureStatus());
    else
        m_status->setText(CatalogBrowserTexts::countStatus(m_catalog.entries().size()));
    setTextColour(*m_status, failed ? Palette::orange() : Palette::muted());
    m_usProgress->setText(m_catalog.usProgress());
    // Shown only during a load, even if the catalog still holds a text afterwards.
    m_usProgress->setVisible(loading && !m_catalog.usProgress().isEmpty());
    const QString time = CatalogBrowserTexts::catalogTime(m_catalog.updated());
    m_time->setText(time);
    m_time->setVisible(!time.isEmpty());
    m_errorsButton->setVisible(!errors.isEmpty());
    m_errorsTitle->setText(CatalogBrowserTexts::errorsTitle(errors.size()));
    m_errorsText->setPlainText(errors.join(u'\n'));
    // The button is hidden without errors, so an open list could not be folded by hand; this also
    // makes the next errors start folded. While errors remain, a refresh leaves the list as the
    // user set it.
    if (errors.isEmpty())
        showErrorsOpen(false);
}

// Changes the text, the chevron and the spoken state together; other code should fold the list
// only through here.
void CatalogView::showErrorsOpen(bool open)
{
    m_errorsText->setVisible(open);
    m_errorsChevron->setSymbol(open ? Symbol::chevronDown : Symbol::chevronRight);
    m_errorsButton->setAccessibleDescription(open ? QStringLiteral("已展开") : QStringLiteral("已收起"));
}

void CatalogView::cellClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // A copy, not a reference: toggle() can change the favourites, whose signal leads to
    // showResults() and replaces the model's rows while the call is still running.
    const Instrument instrument = m_rows->entry(index.row()).instrument;
    if (index.column() == CatalogResultsModel::star) {
        m_store.toggle(instrument, false);
        return;
    }
    if (index.column() == CatalogResultsModel::group) {
        auto *menu = new GroupMembershipMenu(m_store, instrument, m_openWindow, this);
        // popup() returns at once, so the menu must outlive this method: it deletes itself when
        // closed, or goes with the view, its parent, if that ends first.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const QRect cell = m_table->visualRect(index);
        // visualRect() is in viewport coordinates, so the viewport does the mapping; mapping from
        // the table would be off by the header's height. The menu opens at the cell's lower left
        // corner.
        menu->popup(m_table->viewport()->mapToGlobal(cell.bottomLeft()));
    }
}
