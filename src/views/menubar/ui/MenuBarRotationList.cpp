/*
 * Paints the favourites as check box rows and reports a changed tick as toggled() with the symbol.
 * The model holds the instruments and the excluded symbols, and the delegate reads both through a
 * static cast, so the view must show that model directly. Painting and tool tips share layOut, so
 * a tip appears just where a name was drawn cut.
 */
#include "views/menubar/ui/MenuBarRotationList.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace {

// The box, then the name, as a check box lays out its label.
struct RowLayout
{
    QRect box;
    QRect name;
    QString shownName;
};

// Centres the box vertically at the row's left edge and gives the name what remains. For a row 200
// by 28 at the origin, a box 16 square and a label spacing of 6, the box starts at y 6 and the
// name at x 22 with a width of 178. In a row too narrow for a name the width stops at 0.
RowLayout layOut(const QRect &row, const QStyle &style, QSize box, const QFont &font, const QString &name)
{
    RowLayout layout;
    layout.box = QRect(QPoint(row.left(), row.top() + (row.height() - box.height()) / 2), box);
    const int left = layout.box.right() + 1 + style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    layout.name = QRect(left, row.top(), std::max(0, row.right() + 1 - left), row.height());
    layout.shownName = QFontMetrics(font).elidedText(name, Qt::ElideRight, layout.name.width());
    return layout;
}

} // namespace

QSize MenuBarRotationDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The row must hold the taller of the text and the style's box, and is never lower than
    // rowHeight.
    const int line = std::max(QFontMetrics(option.font).height(), checkBoxSize(styleOf(option)).height());
    return QSize(0, std::max(rowHeight, line));
}

void MenuBarRotationDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const auto *rows = static_cast<const CheckableInstrumentRowsModel *>(index.model());
    const QStyle &style = styleOf(option);
    const RowLayout layout =
        layOut(option.rect, style, checkBoxSize(style), option.font, rows->instrument(index.row()).name);
    painter->save();
    paintCheckBox(*painter, option, layout.box, rows->isChecked(index.row()));
    painter->setFont(option.font);
    painter->setPen(Qt::white);
    painter->drawText(layout.name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, layout.shownName);
    painter->restore();
}

// Gives the full name only where it was cut and the pointer is over it; over the box, or for a
// name that fits, the tip is empty.
QString MenuBarRotationDelegate::toolTipAt(const QStyleOptionViewItem &option, const QModelIndex &index,
                                           const QPoint &pos) const
{
    const QString &name =
        static_cast<const CheckableInstrumentRowsModel *>(index.model())->instrument(index.row()).name;
    const QStyle &style = styleOf(option);
    const RowLayout layout = layOut(option.rect, style, checkBoxSize(style), option.font, name);
    return layout.shownName != name && layout.name.contains(pos) ? name : QString();
}

// With Listed::unchecked the symbols passed to the model are the ones without a tick, so the
// store's exclusions can be handed over as they are.
MenuBarRotationList::MenuBarRotationList(QWidget *parent)
    : QListView(parent),
      m_rows(new CheckableInstrumentRowsModel(CheckableInstrumentRowsModel::Listed::unchecked, this))
{
    ListRowDelegate::showIn(*this, m_rows, new MenuBarRotationDelegate(this));
    // A bar that is always there keeps the names' width the same whether or not the rows overflow.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The rows lie on the popup's background.
    viewport()->setAutoFillBackground(false);
    connect(m_rows, &CheckableInstrumentRowsModel::toggled, this,
            [this](const Instrument &instrument, bool rotates) { emit toggled(instrument.symbol, rotates); });
}

void MenuBarRotationList::setFavorites(const QList<Instrument> &favorites)
{
    // The callback captures by reference, so it must run before this call returns.
    ListRowDelegate::keepScrollPlace(*this, [&] { m_rows->setRows(favorites); });
}
