/*
 * Shows one tab per label of MarketTabs::all() and mirrors the market held by MarketViewState. A
 * click only asks the state to select the label; the accent moves when marketChanged comes back
 * and showState compares every tab with the state. The bar therefore keeps no current tab of its
 * own and also follows changes made elsewhere.
 */
#include "views/market/ui/MarketTabBar.h"

#include "market/theme/Palette.h"
#include "views/market/MarketTabs.h"
#include "views/market/MarketViewState.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/TerminalButton.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

// A tab's label over its whole face, with the accent bar when current.
class TabFace : public QWidget
{
public:
    explicit TabFace(const QString &label) : m_label(label)
    {
        setFont(TerminalTypography::system(12, QFont::DemiBold));
        setFixedHeight(36);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setCurrent(bool current)
    {
        m_current = current;
        update();
    }

    // Eight pixels beyond the text leave four on each side of the centred label, so a label 24
    // wide asks for 32 by 36.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(m_label) + 8, 36}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor &colour = m_current ? Palette::accent() : Palette::muted();
        painter.setPen(colour);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_label);
        // The bar covers the two bottom rows of pixels: at a height of 36 it starts at y 34.
        if (m_current)
            painter.fillRect(QRect(0, height() - 2, width(), 2), colour);
    }

private:
    QString m_label;
    bool m_current = false;
};

} // namespace

MarketTabBar::MarketTabBar(MarketViewState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const QString &label : MarketTabs::all()) {
        auto *tab = new TerminalButton(new TabFace(label), this);
        tab->setAccessibleName(label);
        // The label is captured by value because the loop's reference does not outlive the
        // iteration.
        connect(tab, &QAbstractButton::clicked, this, [&state, label] { state.selectTab(label); });
        row->addWidget(tab, 1);
        m_tabs.append(tab);
    }
    connect(&state, &MarketViewState::marketChanged, this, &MarketTabBar::showState);
    showState();
}

// The accessible name doubles as the tab's key here, so it must stay equal to the market label.
// The cast relies on the constructor giving each tab a TabFace.
void MarketTabBar::showState()
{
    for (TerminalButton *tab : std::as_const(m_tabs))
        static_cast<TabFace *>(tab->face())->setCurrent(tab->accessibleName() == m_state.market());
}
