/*
 * Holds the search rows and paints them, and turns clicks and hovering into actions on a row's
 * parts. The model keeps entries, favourites, main symbols and the selected row; the delegate
 * reads these directly instead of through data(). Painting, clicks and tooltips share starFrame(),
 * markFrame() and shownName(), so a part reacts where it is drawn. A change to the layout belongs
 * in those helpers.
 */
#include "views/browse/ui/QuickSearchRows.h"

#include "market/theme/Palette.h"
#include "views/browse/ui/FavoriteStar.h"
#include "views/instrument/ui/MainContractBadge.h"
#include "views/theme/TerminalTypography.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int sidePadding = 16;
constexpr int verticalPadding = 12;
constexpr int lineGap = 4;
constexpr int spacing = 12;

const QFont &nameFont()
{
    // Built on first use, not during static initialisation, when the application object does not
    // exist yet.
    static const QFont font = TerminalTypography::system(12, QFont::DemiBold);
    return font;
}

const QFont &codeFont()
{
    static const QFont font = TerminalTypography::monospaced(11);
    return font;
}

int nameHeight()
{
    return QFontMetrics(nameFont()).height();
}

} // namespace

void QuickSearchRowModel::setRows(const QList<CatalogEntry> &rows, const QSet<QString> &favorites,
                                  const QSet<QString> &mainSymbols, int selected)
{
    beginResetModel();
    m_rows = rows;
    m_favorites = favorites;
    m_mainSymbols = mainSymbols;
    m_selected = selected;
    endResetModel();
}

void QuickSearchRowModel::setFavorites(const QSet<QString> &favorites)
{
    m_favorites = favorites;
    // An empty model has no last row: the range would end at index(-1). Otherwise the whole range
    // is announced, without working out which stars changed.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

void QuickSearchRowModel::setSelected(int selected)
{
    const int before = m_selected;
    m_selected = selected;
    // Repaints just the row losing the tint and the row gaining it: from 3 to 4, rows 3 and 4. The
    // range check drops positions that have no row, such as those of an empty list.
    for (const int row : {before, selected})
        if (row >= 0 && row < m_rows.size())
            emit dataChanged(index(row), index(row));
}

int QuickSearchRowModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant QuickSearchRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Instrument &instrument = m_rows[index.row()].instrument;
    switch (role) {
    case Qt::DisplayRole:
        return instrument.name;
    case Qt::AccessibleTextRole:
        return instrument.name + u' ' + instrument.code();
    default:
        return {};
    }
}

QRect QuickSearchRowDelegate::starFrame(const QRect &row)
{
    // QRect::right() is the last pixel inside, hence the + 1. For a 640 by 60 row at 0,0 the star
    // starts at 639 - 16 - 32 + 1 = 592 and ends at 623, leaving 16 pixels. Vertically, 29 - 17 +
    // 1 = 13 leaves 13 above and below.
    return QRect(row.right() - sidePadding - 32 + 1, row.center().y() - 17 + 1, 32, 34);
}

QRect QuickSearchRowDelegate::markFrame(const QRect &row, const QString &name)
{
    // `name` has to be the text as drawn, after shortening, or the mark would sit away from its
    // end. A drawn name 100 wide in a row at 0 puts the mark at 16 + 100 + 6 = 122.
    const int left = row.left() + sidePadding + QFontMetrics(nameFont()).horizontalAdvance(name) + 6;
    const QSize size = MainContractBadge::markSize();
    const int centre = row.top() + verticalPadding + nameHeight() / 2;
    return QRect(QPoint(left, centre - size.height() / 2), size);
}

QString QuickSearchRowDelegate::shownName(const QRect &row, const CatalogEntry &entry, bool isMain)
{
    const int marketWidth = QFontMetrics(TerminalTypography::caption()).horizontalAdvance(entry.market);
    // What the star and market leave for the name: with the star at 592 and a market 40 wide, 592
    // - 12 - 40 - 12 - 16 = 512. A mark 30 wide takes another 36, leaving 476.
    int room = starFrame(row).left() - spacing - marketWidth - spacing - (row.left() + sidePadding);
    if (isMain)
        room -= MainContractBadge::markSize().width() + 6;
    return QFontMetrics(nameFont()).elidedText(entry.instrument.name, Qt::ElideRight, room);
}

QSize QuickSearchRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The width is left to the list. With a name line of 16 and a code line of 14, the height is
    // 24 + 16 + 4 + 14 = 58.
    return QSize(0, verticalPadding * 2 + nameHeight() + lineGap + QFontMetrics(codeFont()).height());
}

void QuickSearchRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    // The cast is unchecked, so this delegate must sit directly on a QuickSearchRowModel; a proxy
    // model in between would break it.
    const auto *model = static_cast<const QuickSearchRowModel *>(index.model());
    const int row = index.row();
    const CatalogEntry &entry = model->entry(row);
    const QRect frame = option.rect;
    painter->save();
    paintBackdrop(*painter, frame, row == model->selected());

    const QRect star = starFrame(frame);
    // Laid out from the right: star, market, then the name in what remains.
    const int textRight = star.left() - spacing;
    const QString market = entry.market;
    painter->setFont(TerminalTypography::caption());
    const int marketWidth = QFontMetrics(TerminalTypography::caption()).horizontalAdvance(market);
    painter->setPen(Palette::muted());
    painter->drawText(QRect(textRight - marketWidth, frame.top(), marketWidth, frame.height()),
                      Qt::AlignVCenter | Qt::AlignRight | Qt::TextSingleLine, market);

    const int left = frame.left() + sidePadding;
    const int nameWidth = textRight - marketWidth - spacing - left;
    const QRect nameLine(left, frame.top() + verticalPadding, nameWidth, nameHeight());
    painter->setFont(nameFont());
    painter->setPen(Qt::white);
    // The name is shortened beforehand to leave room for the mark, which is why nameWidth does not
    // subtract it.
    const QString name = shownName(frame, entry, model->isMain(row));
    painter->drawText(nameLine, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    if (model->isMain(row))
        MainContractBadge::paintMark(*painter, markFrame(frame, name));
    painter->setFont(codeFont());
    painter->setPen(Palette::muted());
    // bottom() + 1 is the first pixel below the name: 12 + 16 + 4 puts the code line at 32.
    painter->drawText(QRect(left, nameLine.bottom() + 1 + lineGap, nameWidth, QFontMetrics(codeFont()).height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, entry.instrument.code());
    paintFavoriteStar(*painter, star, model->isFavorite(row));
    painter->restore();
}

bool QuickSearchRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                         const QModelIndex &index)
{
    // Acting on the release gives one signal per click; a press returns false and is left to the
    // view.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    // The whole star frame counts, not just the drawn shape; the rest of the row chooses the
    // entry.
    if (starFrame(option.rect).contains(mouse->position().toPoint()))
        emit starClicked(index.row());
    else
        emit rowClicked(index.row());
    return true;
}

QString QuickSearchRowDelegate::toolTipAt(const QStyleOptionViewItem &option, const QModelIndex &index,
                                          const QPoint &pos) const
{
    const auto *model = static_cast<const QuickSearchRowModel *>(index.model());
    const int row = index.row();
    if (starFrame(option.rect).contains(pos))
        return model->isFavorite(row) ? QStringLiteral("移出自选") : QStringLiteral("加入自选");
    // The name is shortened again exactly as in paint(), so the hover area lies on the painted
    // mark.
    if (model->isMain(row) && markFrame(option.rect, shownName(option.rect, model->entry(row), true)).contains(pos))
        return MainContractBadge::toolTipText();
    return {};
}
