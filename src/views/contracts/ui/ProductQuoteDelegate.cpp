#include "views/contracts/ui/ProductQuoteDelegate.h"

#include "market/theme/Palette.h"
#include "views/contracts/ui/ProductQuoteModel.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/QuoteSummary.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int padding = 6;
constexpr int lineGap = 4;

// Two lines centred as a pair in `cell`, the upper in white.
void paintLines(QPainter &painter, const QRect &cell, Qt::Alignment alignment, const QFont &upperFont,
                const QString &upper, const QFont &lowerFont, const QColor &lowerColour, const QString &lower)
{
    const int upperHeight = QFontMetrics(upperFont).height();
    const int lowerHeight = QFontMetrics(lowerFont).height();
    const QRect box = cell.adjusted(padding, 0, -padding, 0);
    const int top = cell.center().y() - (upperHeight + lineGap + lowerHeight) / 2;
    const int flags = int(alignment | Qt::AlignVCenter | Qt::TextSingleLine);
    painter.setFont(upperFont);
    painter.setPen(Qt::white);
    const QRect upperBox(box.left(), top, box.width(), upperHeight);
    painter.drawText(upperBox, flags, painter.fontMetrics().elidedText(upper, Qt::ElideRight, box.width()));
    painter.setFont(lowerFont);
    painter.setPen(lowerColour);
    const QRect lowerBox(box.left(), top + upperHeight + lineGap, box.width(), lowerHeight);
    painter.drawText(lowerBox, flags, painter.fontMetrics().elidedText(lower, Qt::ElideRight, box.width()));
}

} // namespace

ProductQuoteDelegate::ProductQuoteDelegate(QObject *parent)
    : QStyledItemDelegate(parent), m_summary(std::make_unique<QuoteSummary>(QuoteSummary::Fields{}))
{
    m_summary->setAttribute(Qt::WA_DontShowOnScreen);
}

ProductQuoteDelegate::~ProductQuoteDelegate() = default;

void ProductQuoteDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The selection and hover background as the style draws it, without text.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const QRect cell = option.rect;
    painter->save();
    switch (index.column()) {
    case ProductQuoteModel::name:
        paintLines(*painter, cell, Qt::AlignLeft, TerminalTypography::system(11, QFont::DemiBold),
                   index.data().toString(), TerminalTypography::monospaced(10), Palette::muted(),
                   index.data(ProductQuoteModel::secondLineRole).toString());
        break;
    case ProductQuoteModel::price: {
        QuoteSummary::Fields fields;
        fields.change = index.data().toString();
        const QVariant last = index.data(ProductQuoteModel::secondLineRole);
        fields.last = last.isValid() ? std::optional(last.toDouble()) : std::nullopt;
        fields.colour = index.data(Qt::ForegroundRole).value<QColor>();
        fields.limitUp = index.data(ProductQuoteModel::limitUpRole).toBool();
        fields.changeSize = 13;
        fields.priceSize = 10;
        fields.alignment = Qt::AlignRight;
        m_summary->setFields(fields);
        const QSize size(cell.width() - 2 * padding, m_summary->sizeHint().height());
        m_summary->resize(size);
        m_summary->render(painter, QPoint(cell.left() + padding, cell.center().y() - size.height() / 2), QRegion(),
                          QWidget::DrawChildren);
        break;
    }
    case ProductQuoteModel::activity:
        paintLines(*painter, cell, Qt::AlignRight, TerminalTypography::monospaced(11), index.data().toString(),
                   TerminalTypography::monospaced(11), Palette::muted(),
                   index.data(ProductQuoteModel::secondLineRole).toString());
        break;
    case ProductQuoteModel::spread:
        painter->setFont(TerminalTypography::monospaced(11));
        painter->setPen(Qt::white);
        painter->drawText(cell.adjusted(padding, 0, -padding, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data().toString());
        break;
    default:
        break;
    }
    painter->restore();
}
