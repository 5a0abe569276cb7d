#include "views/browse/ui/GroupChecklist.h"

#include "market/theme/Palette.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/StockMarketTag.h"

#include <QPainter>

namespace {

constexpr int sidePadding = 4;
constexpr int verticalPadding = 10;
constexpr int spacing = 6;

const QFont &codeFont()
{
    static const QFont font = TerminalTypography::monospaced(12);
    return font;
}

// Where the parts of one row go; the name cut to the room left beside its tag and the code.
struct RowLayout
{
    QRect box;
    QRect name;
    QString shownName;
    QRect tag;
    QString tagText;
    QRect code;
};

RowLayout layOut(const QRect &row, const QStyle &style, const QFont &font, const Instrument &instrument)
{
    RowLayout layout;
    layout.box = GroupChecklistDelegate::boxFrame(row, style);
    const QRect content = row.adjusted(sidePadding, verticalPadding, -sidePadding, -verticalPadding - 1);
    const QString code = instrument.code();
    const int codeWidth = QFontMetrics(codeFont()).horizontalAdvance(code);
    layout.code = QRect(content.right() + 1 - codeWidth, content.top(), codeWidth, content.height());

    layout.tagText = instrument.stockMarketTag().value_or(QString());
    const QSize tag = StockMarketTag::sizeFor(layout.tagText);
    const int tagRoom = tag.isEmpty() ? 0 : tag.width() + spacing;
    const QRect name = GroupChecklistDelegate::nameFrame(row, style);
    const int nameRoom = std::max(0, layout.code.left() - spacing - tagRoom - name.left());
    const QFontMetrics metrics(font);
    layout.shownName = metrics.elidedText(instrument.name, Qt::ElideRight, nameRoom);
    const int nameWidth = std::min(nameRoom, metrics.horizontalAdvance(layout.shownName));
    layout.name = QRect(name.left(), name.top(), nameWidth, name.height());
    if (!tag.isEmpty())
        layout.tag = QRect(QPoint(layout.name.right() + 1 + spacing, content.center().y() - tag.height() / 2), tag);
    return layout;
}

} // namespace

QRect GroupChecklistDelegate::boxFrame(const QRect &row, const QStyle &style)
{
    const QSize size = checkBoxSize(style);
    const int centre = row.top() + (row.height() - 1) / 2;
    return QRect(QPoint(row.left() + sidePadding, centre - size.height() / 2), size);
}

QRect GroupChecklistDelegate::nameFrame(const QRect &row, const QStyle &style)
{
    const QRect box = boxFrame(row, style);
    const int left = box.right() + 1 + spacing;
    return QRect(left, row.top() + verticalPadding, row.right() - sidePadding - left + 1,
                 row.height() - 2 * verticalPadding - 1);
}

QSize GroupChecklistDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const int line = std::max({QFontMetrics(option.font).height(), QFontMetrics(codeFont()).height(),
                               checkBoxSize(styleOf(option)).height()});
    // The rule along the bottom takes one more.
    return QSize(0, verticalPadding * 2 + line + 1);
}

void GroupChecklistDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const auto *model = static_cast<const CheckableInstrumentRowsModel *>(index.model());
    const int row = index.row();
    const Instrument &instrument = model->instrument(row);
    const QStyle &style = styleOf(option);
    const QRect frame = option.rect;
    const bool focused = option.state & QStyle::State_HasFocus;
    const RowLayout layout = layOut(frame, style, option.font, instrument);

    painter->save();
    paintBackdrop(*painter, frame, focused);

    paintCheckBox(*painter, option, layout.box, model->isChecked(row));

    painter->setFont(option.font);
    painter->setPen(Qt::white);
    painter->drawText(layout.name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, layout.shownName);
    StockMarketTag::paint(*painter, layout.tag, layout.tagText, false);
    painter->setFont(codeFont());
    painter->setPen(Palette::muted());
    painter->drawText(layout.code, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, instrument.code());
    painter->restore();
}

QString GroupChecklistDelegate::toolTipAt(const QStyleOptionViewItem &option, const QModelIndex &index,
                                          const QPoint &pos) const
{
    const auto *model = static_cast<const CheckableInstrumentRowsModel *>(index.model());
    const Instrument &instrument = model->instrument(index.row());
    const RowLayout layout = layOut(option.rect, styleOf(option), option.font, instrument);
    return layout.shownName != instrument.name && layout.name.contains(pos) ? instrument.name : QString();
}

GroupChecklist::GroupChecklist(QWidget *parent)
    : QListView(parent), m_rows(new CheckableInstrumentRowsModel(CheckableInstrumentRowsModel::Listed::checked, this))
{
    ListRowDelegate::showIn(*this, m_rows, new GroupChecklistDelegate(this));
    connect(m_rows, &CheckableInstrumentRowsModel::toggled, this, &GroupChecklist::toggled);
}

void GroupChecklist::setRows(const QList<Instrument> &rows, const QStringList &members, bool keepPlace)
{
    if (!keepPlace) {
        m_rows->setRows(rows, members);
        selectionModel()->clearCurrentIndex();
        scrollToTop();
        return;
    }
    ListRowDelegate::keepScrollPlace(*this, [&] { m_rows->setRows(rows, members); });
}
