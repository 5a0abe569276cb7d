/*
 * Lays out a row of period tabs with an optional widget beside or below it. ChartToolbarTabs
 * decides which tabs exist and their state, ChartToolbarLayout computes sizes and positions, and
 * the ToolbarRows layout connects that arithmetic to Qt, whose height-for-width mechanism gives
 * the toolbar a second row when it is narrow. A click on a tab only calls the select callback; the
 * tabs here are not changed.
 */
#include "views/charts/ui/TerminalChartToolbar.h"

#include "market/theme/Palette.h"
#include "views/charts/ChartToolbarLayout.h"
#include "views/charts/ChartToolbarTabs.h"
#include "views/theme/DividerThickness.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/TerminalButton.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <cmath>

namespace {

constexpr int trailingPadding = 4;

// A tab's face: its title 8 in from both sides, 32 high, with the accent bar under an active one.
class TabFace : public QWidget
{
public:
    TabFace(const QString &title, bool active)
        : m_title(title)
        , m_active(active)
    {
        // The weight depends on the active state and affects the measured width, so the font has
        // to be set before sizeHint() is used.
        setFont(TerminalTypography::system(11, active ? QFont::DemiBold : QFont::Normal));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // A title 24 wide gives a face 40 wide: 8 on either side.
        return {fontMetrics().horizontalAdvance(m_title) + 16, int(ChartToolbarLayout::rowHeight)};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(m_active ? Palette::accent() : Palette::muted());
        painter.drawText(rect(), Qt::AlignCenter, m_title);
        if (m_active)
            painter.fillRect(QRect(0, height() - 2, width(), 2), Palette::accent());
    }

private:
    QString m_title;
    bool m_active;
};

// Places the tabs row and the options by ChartToolbarLayout, within the trailing padding.
class ToolbarRows : public QLayout
{
public:
    explicit ToolbarRows(QWidget *parent)
        : QLayout(parent)
    {
        setContentsMargins(0, 0, trailingPadding, 0);
    }
    // A QLayout owns its items, so they are deleted here. This frees the layout items, not the
    // widgets they wrap, which belong to their parent widget.
    ~ToolbarRows() override { qDeleteAll(m_items); }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    // value() yields null for an index out of range, which is how Qt's layout code detects the end
    // when it walks the items.
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        // QList::takeAt() requires a valid index, hence the check. The caller owns the returned
        // item.
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // The padding comes off before measuring: a toolbar 600 wide has 596 for tabs and options.
        return int(ChartToolbarLayout::measure(sizes(), width - trailingPadding).height());
    }
    QSize sizeHint() const override
    {
        // No width limit is given, so this is the size with everything on one row.
        const QSizeF size = ChartToolbarLayout::measure(sizes(), std::nullopt);
        // Rounded up so that a fraction isn't cut off: 300.2 becomes 301, and 305 with the
        // padding.
        return {int(std::ceil(size.width())) + trailingPadding, int(size.height())};
    }
    QSize minimumSize() const override
    {
        // The minimum asks for the first visible item and one row only. Including the options
        // would stop the toolbar from getting narrow enough to wrap them.
        const QList<QSizeF> all = sizes();
        return {all.isEmpty() ? 0 : int(std::ceil(all.first().width())), int(ChartToolbarLayout::rowHeight)};
    }
    void setGeometry(const QRect &rect) override
    {
        // The base call stores the new rectangle, from which contentsRect() is computed on the
        // next line.
        QLayout::setGeometry(rect);
        // sizes() is built from visible(), so frame i belongs to visible item i. Indexing m_items
        // instead would shift the frames as soon as an item is hidden.
        const QList<QRectF> frames = ChartToolbarLayout::place(QRectF(contentsRect()), sizes());
        for (qsizetype i = 0; i < frames.size(); ++i)
            visible()[i]->setGeometry(frames[i].toRect());
    }

private:
    QList<QLayoutItem *> visible() const
    {
        QList<QLayoutItem *> shown;
        // An item whose widget is explicitly hidden counts as empty, so options hidden in intraday
        // mode take up no room.
        for (QLayoutItem *item : m_items)
            if (!item->isEmpty())
                shown.append(item);
        return shown;
    }
    QList<QSizeF> sizes() const
    {
        QList<QSizeF> result;
        for (const QLayoutItem *item : visible())
            result.append(QSizeF(item->sizeHint()));
        return result;
    }

    QList<QLayoutItem *> m_items;
};

} // namespace

TerminalChartToolbar::TerminalChartToolbar(Period period, bool intraday, bool supportsMinutes, Select select,
                                           QWidget *options, QWidget *parent)
    : QWidget(parent)
    , m_tabsRow(new QWidget(this))
    , m_options(options)
{
    auto *row = new QHBoxLayout(m_tabsRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const ChartToolbarTabs::Tab &tab : ChartToolbarTabs::tabs(period, intraday, supportsMinutes)) {
        auto *button = new TerminalButton(new TabFace(tab.title, tab.active), m_tabsRow);
        button->setEnabled(tab.enabled);
        button->setToolTip(tab.toolTip);
        // Each handler keeps its own copies of the callback and the tab, since the loop's tab is
        // gone by the time of a click.
        connect(button, &QAbstractButton::clicked, this, [select, tab] {
            if (select)
                select(tab.period, tab.intraday);
        });
        row->addWidget(button);
        m_tabs.append(button);
    }
    m_tabsRow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto *layout = new ToolbarRows(this);
    layout->addWidget(m_tabsRow);
    if (m_options) {
        m_options->setParent(this);
        m_options->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Set after setParent(), because Qt hides a widget when its parent changes.
        m_options->setVisible(!intraday);
        layout->addWidget(m_options);
    }
    // Its height follows its width: a fixed height would hold it at the one row of its hint and
    // leave the options below it, out of sight.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TerminalChartToolbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), faded(Palette::panel(), 0.35));
    // The line's thickness depends on the display's pixel ratio and may be fractional, so the
    // rectangle is a QRectF that ends at the bottom edge.
    const double thickness = dividerThickness(devicePixelRatioF());
    painter.fillRect(QRectF(0, height() - thickness, width(), thickness), Palette::line());
}
