/*
 * Shows the contracts of a ProductComparisonState as a table and keeps its one selected row in
 * step with the state's selection, in both directions. State signals lead to showRows, which
 * resets the model, rebuilds the row buttons and restores the selection, or to showSelection
 * alone. A user's selection goes through selectionWritten to the state and is then checked against
 * it. m_showing marks selection changes the table makes itself, so they are not sent back as
 * choices; m_fitting does the same for the column resizes in keepLeastWidths.
 */
#include "views/contracts/ui/ProductQuoteTable.h"

#include "market/theme/Palette.h"
#include "views/contracts/ProductComparisonState.h"
#include "views/contracts/ui/ProductQuoteDelegate.h"
#include "views/contracts/ui/ProductQuoteModel.h"
#include "views/groups/ui/GroupMembershipMenu.h"
#include "views/instrument/ui/InstrumentFavoriteButton.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"

#include <QHeaderView>
#include <algorithm>
#include <array>

namespace {

constexpr int rowPitch = 46;

// Width rule of one column: `ideal` is the starting width and `least` the floor. keepLeastWidths
// raises Interactive columns to their floor; the Stretch column's floor is kept by narrowing the
// others.
struct ColumnWidth
{
    int ideal;
    int least;
    QHeaderView::ResizeMode mode;
};

// By column; the name column takes what is left.
constexpr std::array<ColumnWidth, ProductQuoteModel::columns> columnWidths{{
    {28, 28, QHeaderView::Fixed},
    {110, 90, QHeaderView::Stretch},
    {90, 85, QHeaderView::Interactive},
    {80, 75, QHeaderView::Interactive},
    {75, 65, QHeaderView::Interactive},
    {48, 48, QHeaderView::Fixed},
}};

} // namespace

ProductQuoteTable::ProductQuoteTable(ProductComparisonState &state, Favorites &favorites,
                                     std::function<void(const QString &)> openWindow, QWidget *parent)
    : QTableView(parent),
      m_state(state),
      m_favorites(favorites),
      m_openWindow(std::move(openWindow)),
      m_model(new ProductQuoteModel(state.store(), this))
{
    setFont(TerminalTypography::system(11));
    setModel(m_model);
    setItemDelegate(new ProductQuoteDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // selectedRows() reports a row when all its columns are selected, so showSelection and
    // selectionWritten depend on whole-row selection.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setWordWrap(false);
    setAlternatingRowColors(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Palette::bg());
    colours.setColor(QPalette::Highlight, faded(Palette::accent(), 0.22));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(colours);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowPitch);

    QHeaderView *columns = horizontalHeader();
    columns->setHighlightSections(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The header has one minimum for all sections, so it takes the smallest, 28; the wider floors
    // are left to keepLeastWidths.
    columns->setMinimumSectionSize(columnWidths[ProductQuoteModel::star].least);
    for (int i = 0; i < int(columnWidths.size()); ++i) {
        setColumnWidth(i, columnWidths[i].ideal);
        columns->setSectionResizeMode(i, columnWidths[i].mode);
    }
    // Connected after the loop, so setting the starting widths does not run the fitting.
    connect(columns, &QHeaderView::sectionResized, this, &ProductQuoteTable::keepLeastWidths);

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ProductQuoteTable::selectionWritten);
    connect(&state, &ProductComparisonState::rowsChanged, this, &ProductQuoteTable::showRows);
    connect(&state, &ProductComparisonState::productChanged, this, &ProductQuoteTable::showRows);
    connect(&state, &ProductComparisonState::selectedChanged, this, &ProductQuoteTable::showSelection);
    showRows();
}

void ProductQuoteTable::keepLeastWidths()
{
    // resizeSection emits sectionResized again, which would call this method from within its own
    // loops.
    if (m_fitting)
        return;
    m_fitting = true;
    QHeaderView *columns = horizontalHeader();
    for (int i = 0; i < int(columnWidths.size()); ++i)
        if (columnWidths[i].mode == QHeaderView::Interactive && columns->sectionSize(i) < columnWidths[i].least)
            columns->resizeSection(i, columnWidths[i].least);
    // The name column takes what the others leave (once the table has its size); quote columns
    // widened into it give it back, the last first.
    int missing = 0;
    if (isVisible()) {
        // The other columns plus 90 for the name, less the viewport, is what must be given back.
        // At the ideal widths the others take 321, so a viewport of 400 misses 11: spread gives 10
        // and stops at 65, activity gives 1 and ends at 79. Below 391 the floors alone do not fit
        // and the name column gets less than 90.
        missing = columnWidths[ProductQuoteModel::name].least - viewport()->width();
        for (int i = 0; i < int(columnWidths.size()); ++i)
            if (i != ProductQuoteModel::name)
                missing += columns->sectionSize(i);
    }
    for (int i = ProductQuoteModel::spread; i >= ProductQuoteModel::price && missing > 0; --i) {
        const int spare = std::min(missing, columns->sectionSize(i) - columnWidths[i].least);
        if (spare > 0) {
            columns->resizeSection(i, columns->sectionSize(i) - spare);
            missing -= spare;
        }
    }
    m_fitting = false;
}

void ProductQuoteTable::showRows()
{
    const auto product = m_state.product();
    const ProductQuoteRows content{m_state.rows(), product ? std::optional(product->symbol) : std::nullopt};
    // Equal content ends here, which keeps the row buttons, the selection and the scroll position.
    if (content == m_model->content())
        return;
    m_showing = true;
    m_model->setContent(content);
    m_showing = false;
    // The reset discards the index widgets along with the selection, so both are set again once
    // the model has its new rows.
    addRowControls();
    showSelection();
}

void ProductQuoteTable::addRowControls()
{
    const QList<CatalogEntry> &rows = m_model->content().rows;
    for (int row = 0; row < rows.size(); ++row) {
        const Instrument &instrument = rows[row].instrument;
        setIndexWidget(m_model->index(row, ProductQuoteModel::star),
                       new InstrumentFavoriteButton(m_favorites, instrument, true));
        auto *face = new TerminalControlLabel;
        face->setTitle(QStringLiteral("分组"));
        auto *group = new TerminalButton(face);
        group->setAccessibleName(QStringLiteral("分组 ") + instrument.code());
        // The instrument is captured by value because the content it refers to is replaced with
        // the next rows. The menu belongs to the table, so it outlives the button.
        connect(group, &QAbstractButton::clicked, this, [this, group, instrument] {
            // Opened without blocking: the row may go while the menu is open.
            auto *menu = new GroupMembershipMenu(m_state.store(), instrument, m_openWindow, this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(group->mapToGlobal(QPoint(0, group->height())));
        });
        setIndexWidget(m_model->index(row, ProductQuoteModel::group), group);
    }
}

void ProductQuoteTable::showSelection()
{
    const int row = m_model->content().rowOf(m_state.selected());
    const QModelIndex current = selectionModel()->selectedRows().value(0);
    // Already in step: nothing selected for a selection that is not among the rows, or the same
    // row. This also ends the round trip after a click.
    if (row < 0 ? !current.isValid() : current.isValid() && current.row() == row)
        return;
    m_showing = true;
    if (row < 0) {
        selectionModel()->clearSelection();
        m_showing = false;
        return;
    }
    selectionModel()->select(m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
    m_showing = false;
    scrollTo(m_model->index(row, 0));
}

void ProductQuoteTable::selectionWritten()
{
    if (m_showing)
        return;
    const QModelIndexList rows = selectionModel()->selectedRows();
    // A cleared selection has no row to choose and goes straight to the restore below.
    if (!rows.isEmpty())
        m_state.choose(m_model->content().rows.value(rows.first().row()).instrument.symbol);
    // Cleared, or a row the window did not take: the window's own selection comes back.
    showSelection();
}
