#include "views/contracts/ui/ProductQuoteTable.h"

#include "market/theme/Palette.h"
#include "views/browse/ui/GroupMembershipMenu.h"
#include "views/contracts/ProductComparisonState.h"
#include "views/contracts/ui/ProductQuoteDelegate.h"
#include "views/contracts/ui/ProductQuoteModel.h"
#include "views/instrument/ui/InstrumentFavoriteButton.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"

#include <QHeaderView>

namespace {

constexpr int rowPitch = 46;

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
    columns->setMinimumSectionSize(28);
    // Ideal widths; the name column takes what is left.
    const QList<std::pair<int, QHeaderView::ResizeMode>> widths{
        {28, QHeaderView::Fixed},       {110, QHeaderView::Stretch},     {90, QHeaderView::Interactive},
        {80, QHeaderView::Interactive}, {75, QHeaderView::Interactive}, {48, QHeaderView::Fixed}};
    for (int i = 0; i < widths.size(); ++i) {
        setColumnWidth(i, widths[i].first);
        columns->setSectionResizeMode(i, widths[i].second);
    }

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ProductQuoteTable::selectionWritten);
    connect(&state, &ProductComparisonState::rowsChanged, this, &ProductQuoteTable::showRows);
    connect(&state, &ProductComparisonState::productChanged, this, &ProductQuoteTable::showRows);
    connect(&state, &ProductComparisonState::selectedChanged, this, &ProductQuoteTable::showSelection);
    showRows();
}

void ProductQuoteTable::showRows()
{
    const auto product = m_state.product();
    const ProductQuoteRows content{m_state.rows(), product ? std::optional(product->symbol) : std::nullopt};
    if (content == m_model->content())
        return;
    m_showing = true;
    m_model->setContent(content);
    m_showing = false;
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
    if (!rows.isEmpty())
        m_state.choose(m_model->content().rows.value(rows.first().row()).instrument.symbol);
    // Cleared, or a row the window did not take: the window's own selection comes back.
    showSelection();
}
