/*
 * Supplies the catalog browser's table with its cells and paints those that plain text cannot
 * show. The view hands over rows, favourites and main contracts together through setRows(); data()
 * answers from these, and the delegate reads them back through the index, the star and the
 * main-contract mark both by markRole. Painting and tooltip share nameCell(), so the mark reacts
 * exactly where it is drawn.
 */
#include "views/browse/ui/CatalogResultsModel.h"

#include "market/theme/Palette.h"
#include "views/browse/CatalogBrowserFilter.h"
#include "views/browse/ui/FavoriteStar.h"
#include "views/instrument/ui/MainContractBadge.h"
#include "views/theme/LiteralText.h"
#include "views/theme/Symbol.h"
#include "views/theme/TerminalTypography.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// One font for the model, the painter and the measuring in nameCell(): were they to differ, names
// would be cut at the wrong width and the mark misplaced.
const QFont &nameFont()
{
    static const QFont font = TerminalTypography::system(12, QFont::Medium);
    return font;
}

// A name cell: the name, cut to leave room for the mark, and the mark's place (empty when
// the row is no main contract).
struct NameCell
{
    QString name;
    QRect text;
    QRect mark;
};

NameCell nameCell(const QRect &cell, const QModelIndex &index)
{
    const QFontMetrics metrics(nameFont());
    const bool isMain = index.data(CatalogResultsModel::markRole).toBool();
    const QSize mark = MainContractBadge::markSize();
    // A cell 190 wide leaves 182 for the name; with a mark 30 wide, say, it leaves 182 - 36 = 146.
    const int room = cell.width() - 8 - (isMain ? mark.width() + 6 : 0);
    NameCell shown;
    shown.name = metrics.elidedText(index.data().toString(), Qt::ElideRight, room);
    // The rectangle is as wide as the name after cutting, not as the cell, so the mark follows a
    // short name closely.
    shown.text = QRect(cell.left() + 4, cell.top(), metrics.horizontalAdvance(shown.name), cell.height());
    if (isMain)
        shown.mark = QRect(QPoint(shown.text.left() + shown.text.width() + 6, cell.center().y() - mark.height() / 2),
                           mark);
    return shown;
}

} // namespace

void CatalogResultsModel::setRows(const QList<CatalogEntry> &rows, const QSet<QString> &favorites,
                                  const QSet<QString> &mainSymbols)
{
    // Rows and both sets change within one reset, so an attached view never pairs new rows with
    // old marks.
    beginResetModel();
    m_rows = rows;
    m_favorites = favorites;
    m_mainSymbols = mainSymbols;
    endResetModel();
}

int CatalogResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CatalogResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Column::columns;
}

QVariant CatalogResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const CatalogEntry &entry = m_rows[index.row()];
    const Instrument &instrument = entry.instrument;
    switch (index.column()) {
    case Column::star: {
        const bool favorite = m_favorites.contains(instrument.symbol);
        // The role's meaning depends on the column: here a favourite, in the name column a main
        // contract.
        if (role == markRole)
            return favorite;
        if (role == Qt::ToolTipRole)
            return literalToolTip(CatalogBrowserTexts::starToolTip(favorite, instrument.name));
        if (role == Qt::AccessibleTextRole)
            return CatalogBrowserTexts::starAccessibleName(favorite, instrument.name);
        return {};
    }
    case Column::group:
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole ? QStringLiteral("分组") : QVariant();
    case Column::name:
        if (role == markRole)
            return m_mainSymbols.contains(instrument.symbol);
        if (role == Qt::DisplayRole)
            return instrument.name;
        if (role == Qt::FontRole)
            return nameFont();
        return {};
    case Column::code:
        if (role == Qt::DisplayRole)
            return instrument.code();
        if (role == Qt::FontRole)
            return TerminalTypography::monospaced(12);
        if (role == Qt::ForegroundRole)
            return Palette::muted();
        return {};
    case Column::market:
        return role == Qt::DisplayRole ? entry.market : QVariant();
    case Column::kind:
        return role == Qt::DisplayRole ? entry.kind : QVariant();
    default:
        return {};
    }
}

QVariant CatalogResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList titles{QStringLiteral("自选"), QStringLiteral("分组"), QStringLiteral("名称"),
                                    QStringLiteral("代码"), QStringLiteral("市场"), QStringLiteral("类型")};
    // Other roles and the vertical header get an empty answer, and the range check guards the list
    // access below.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= titles.size())
        return {};
    return titles[section];
}

void CatalogResultsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const QRect cell = option.rect;
    switch (index.column()) {
    case CatalogResultsModel::star:
        // QRect::center() rounds down: in a 48 by 32 cell at the origin it is (23, 15), so the
        // star's area starts at (8, 1) and leaves 8 pixels on either side and 1 above and below.
        paintFavoriteStar(*painter, QRect(cell.center() - QPoint(15, 14), QSize(32, 30)),
                          index.data(CatalogResultsModel::markRole).toBool());
        return;
    case CatalogResultsModel::group: {
        // The painter is shared by all cells, so the font and pen set here are put back before the
        // next one.
        painter->save();
        painter->setFont(TerminalTypography::control());
        painter->setPen(Qt::white);
        const QString title = index.data().toString();
        const int width = painter->fontMetrics().horizontalAdvance(title);
        const QRect text(cell.left() + 6, cell.top(), width, cell.height());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
        // QRect::right() is the last pixel inside, so 5 more leaves a gap of 4 between the title
        // and the chevron.
        paintSymbol(*painter, Symbol::chevronDown, QRectF(text.right() + 5, cell.center().y() - 3.5, 7, 7),
                    Palette::muted());
        painter->restore();
        return;
    }
    case CatalogResultsModel::name: {
        painter->save();
        painter->setFont(nameFont());
        painter->setPen(Qt::white);
        const NameCell shown = nameCell(cell, index);
        painter->drawText(shown.text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown.name);
        // Rows without a main contract keep the default rectangle, which is empty.
        if (!shown.mark.isEmpty())
            MainContractBadge::paintMark(*painter, shown.mark);
        painter->restore();
        return;
    }
    default:
        // Code, market and kind are drawn by Qt from the display, font and foreground roles that
        // data() gives.
        QStyledItemDelegate::paint(painter, option, index);
    }
}

bool CatalogResultsDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                       const QModelIndex &index)
{
    // The mark is painted, not a widget: its tooltip is given where it is drawn.
    if (event->type() == QEvent::ToolTip && index.column() == CatalogResultsModel::name) {
        // The geometry is worked out again from the same cell and index as in paint(). Cell and
        // event position are both in viewport coordinates, so they compare directly.
        const QRect mark = nameCell(option.rect, index).mark;
        if (mark.contains(event->pos())) {
            // Given the mark's rectangle, Qt hides the tooltip once the mouse leaves the mark,
            // even within the same cell.
            QToolTip::showText(event->globalPos(), MainContractBadge::toolTipText(), view->viewport(), mark);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
