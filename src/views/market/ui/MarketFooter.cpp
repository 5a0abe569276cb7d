/*
 * Condenses the state of four stores into one status row of fixed height. Every connected store
 * signal leads to the same refresh, which has MarketFooterStatus compute a single combined status
 * and spreads it over the dot, the line with its tooltip, and the fetch time. Each refresh reads
 * the sources anew, so the order in which signals arrive does not matter. The stores are only read
 * here.
 */
#include "views/market/ui/MarketFooter.h"

#include "market/theme/Palette.h"
#include "platform/SettingsStore.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "stores/market/MarketStore.h"
#include "views/market/MarketFooterStatus.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/ShrinkingLabel.h"
#include "views/theme/ui/TerminalDivider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int rowHeight = 24;

// MarketFooter holds the dot as a plain QWidget, because this type is known only inside this
// source file; refresh casts it back.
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
        painter.drawEllipse(rect());
    }

private:
    QColor m_colour;
};

} // namespace

MarketFooter::MarketFooter(const MarketStore &store, const CatalogStore &catalog, const MainContractsStore &contracts,
                           const SettingsStore &preferences, QWidget *parent)
    : QWidget(parent), m_store(store), m_catalog(catalog), m_contracts(contracts), m_preferences(preferences),
      m_dot(new StatusDot), m_line(new ShrinkingLabel(TerminalTypography::system(10), 1)),
      m_fetched(plainLabel(QString(), std::nullopt)), m_divider(new TerminalDivider(false, this))
{
    setFixedHeight(rowHeight);
    setFont(TerminalTypography::system(10));
    QPalette colours = palette();
    // Child widgets that set no WindowText colour of their own inherit this one through Qt's
    // palette propagation.
    colours.setColor(QPalette::WindowText, Palette::muted());
    setPalette(colours);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    m_line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    row->addWidget(m_line, 1, Qt::AlignVCenter);
    row->addWidget(plainLabel(QStringLiteral("报价可能延迟 · 以行情时间为准"), std::nullopt), 0, Qt::AlignVCenter);
    row->addWidget(m_fetched, 0, Qt::AlignVCenter);
    // The divider became a child before the row's widgets did, so it would lie beneath them where
    // they overlap; raising it keeps the hairline visible.
    m_divider->raise();

    // The braced list of member pointers compiles only while these signals share one signature; a
    // signal with other parameters needs its own connect.
    for (const auto changed : {&MarketStore::connectionHealthChanged, &MarketStore::errorChanged,
                               &MarketStore::lastFetchChanged})
        connect(&store, changed, this, &MarketFooter::refresh);
    for (const auto changed : {&CatalogStore::errorsChanged, &CatalogStore::loadingChanged,
                               &CatalogStore::retryAtChanged})
        connect(&catalog, changed, this, &MarketFooter::refresh);
    connect(&contracts, &MainContractsStore::errorsChanged, this, &MarketFooter::refresh);
    connect(&preferences, &SettingsStore::writeFailureChanged, this, &MarketFooter::refresh);
    // The signals report changes only, so the first status has to be fetched by hand.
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
    // The cast holds because the constructor puts nothing but a StatusDot into m_dot.
    static_cast<StatusDot *>(m_dot)->setColour(status.dotColour());
    m_line->setText(status.message);
    // A screen reader reads the whole line, however cut.
    m_line->setAccessibleName(status.message);
    setTextColour(*m_line, status.textColour());
    m_line->setToolTip(literalToolTip(status.details));
    m_fetched->setText(status.fetched.value_or(QString()));
    // A hidden label takes neither width nor spacing in the row, so the line gains the room while
    // there is no fetch time.
    m_fetched->setVisible(status.fetched.has_value());
}
