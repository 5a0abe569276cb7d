/*
 * Draws the window's bottom status row: a coloured dot, one elided line, a fixed note and the
 * fetch text. It keeps no status of its own. Change signals from four stores all lead to
 * refresh(), which reads the stores afresh, has MarketFooterStatus reduce them to one status and
 * puts that into the widgets, so it does not matter which signal came first.
 */
#include "views/app/ui/MarketFooter.h"

#include "market/theme/Palette.h"
#include "platform/SettingsStore.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "stores/market/MarketStore.h"
#include "views/app/MarketFooterStatus.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/TerminalDivider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int rowHeight = 24;

class StatusDot final : public QWidget
{
public:
    StatusDot() { setFixedSize(5, 5); }

    void setColour(const QColor &colour)
    {
        m_colour = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        // The rectangle is the whole fixed 5 by 5 widget, so the ellipse comes out as a circle.
        painter.drawEllipse(rect());
    }

private:
    QColor m_colour;
};

// One line, cut with "…" when the row is too narrow; its whole text is its accessible name.
class StatusLine final : public QWidget
{
public:
    StatusLine() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }

    void display(const QString &text, const QColor &colour)
    {
        m_text = text;
        m_colour = colour;
        setAccessibleName(text);
        // The size hint depends on the text, so the layout has to be told to ask again; update()
        // alone would only repaint at the old size.
        updateGeometry();
        update();
    }

    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(m_text), fontMetrics().height()}; }
    // A minimum width of 0 lets the row shrink below the text's length; paintEvent() then elides
    // to the width that is left.
    QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(m_colour);
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
    }

private:
    QString m_text;
    QColor m_colour;
};

QLabel *mutedLabel(const QString &text = {})
{
    auto *label = new QLabel(text);
    // Plain text keeps a label from reading markup into a string that happens to contain tags.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

MarketFooter::MarketFooter(const MarketStore &store, const CatalogStore &catalog, const MainContractsStore &contracts,
                           const SettingsStore &preferences, QWidget *parent)
    : QWidget(parent), m_store(store), m_catalog(catalog), m_contracts(contracts), m_preferences(preferences),
      m_dot(new StatusDot),
      m_line(new StatusLine), m_fetched(mutedLabel()), m_divider(new TerminalDivider(false, this))
{
    setFixedHeight(rowHeight);
    setFont(TerminalTypography::system(10));
    // The muted colour is set on the footer's palette, which its child labels inherit, so they
    // need no colour of their own.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Palette::muted());
    setPalette(colours);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    row->addWidget(m_line, 1, Qt::AlignVCenter);
    row->addWidget(mutedLabel(QStringLiteral("报价可能延迟 · 以行情时间为准")), 0, Qt::AlignVCenter);
    row->addWidget(m_fetched, 0, Qt::AlignVCenter);
    // The layout adopts the other widgets after the divider was created, which stacks them above
    // it; raising it keeps the line on top.
    m_divider->raise();

    for (const auto changed : {&MarketStore::connectionHealthChanged, &MarketStore::errorChanged,
                               &MarketStore::lastFetchChanged})
        connect(&store, changed, this, &MarketFooter::refresh);
    for (const auto changed : {&CatalogStore::errorsChanged, &CatalogStore::loadingChanged,
                               &CatalogStore::retryAtChanged})
        connect(&catalog, changed, this, &MarketFooter::refresh);
    connect(&contracts, &MainContractsStore::errorsChanged, this, &MarketFooter::refresh);
    connect(&preferences, &SettingsStore::writeFailureChanged, this, &MarketFooter::refresh);
    refresh();
}

void MarketFooter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Laid over the row's top edge rather than taking a row of its own.
    m_divider->setGeometry(0, 0, width(), 1);
}

void MarketFooter::refresh()
{
    const auto status = MarketFooterStatus::of(MarketFooterStatus::Sources::read(m_store, m_catalog, m_contracts, m_preferences));
    // The casts hold because the constructor fills these two members with exactly these types and
    // nothing here replaces them.
    static_cast<StatusDot *>(m_dot)->setColour(status.dotColour());
    static_cast<StatusLine *>(m_line)->display(status.message, status.textColour());
    m_line->setToolTip(literalToolTip(status.details));
    m_fetched->setText(status.fetched.value_or(QString()));
    // Without a fetch text the label is hidden rather than left empty, so the layout also drops
    // its spacing.
    m_fetched->setVisible(status.fetched.has_value());
}
