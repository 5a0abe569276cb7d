/*
 * Lays out one stock's extended-hours quote and minute chart and keeps them in step with a
 * USExtendedPanelModel. The constructor builds the widgets once; after that the model's changed
 * signal runs refresh(), which rewrites the texts, switches between chart and placeholder, and
 * passes chart values to showChart(). The session picker works the other way: its selection goes
 * into the model and is read back from there by refresh(). Showing and hiding the panel tell the
 * model to appear and disappear.
 */
#include "views/menubar/ui/USExtendedPanel.h"

#include "market/sessions/IntradayTimeline.h"
#include "market/theme/Palette.h"
#include "views/charts/ui/IntradayDetails.h"
#include "views/charts/ui/IntradayPlot.h"
#include "views/instrument/ui/InstrumentFavoriteButton.h"
#include "views/menubar/USExtendedPanelTexts.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/TerminalDivider.h"
#include "views/theme/ui/TerminalSegments.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int priceDecimals = 2;

// Each choice carries the session's raw value, the same key that refresh() selects by and that the
// constructor's handler turns back into a session.
QList<TerminalSegments::Choice> sessionChoices()
{
    QList<TerminalSegments::Choice> choices;
    for (const USExtendedSession session : USExtendedSessions::allCases())
        choices.append({USExtendedSessions::rawValue(session), USExtendedSessions::title(session)});
    return choices;
}

} // namespace

// Members are initialised in the order of their declaration in the class: the crosshair must stay
// ahead of the plot and the details that take it, and the plot ahead of the details. The widgets
// start without a parent and get one when their layouts are installed below.
USExtendedPanel::USExtendedPanel(MarketStore &store, Favorites &favorites, const Instrument &instrument,
                                 USExtendedSession session, USExtendedPanelModel::Services services,
                                 const ChartPointerInput::FrameTimers &frames, QWidget *parent)
    : QWidget(parent),
      m_model(store, instrument, session, std::move(services)),
      m_crosshair(frames()),
      m_picker(new TerminalSegments(QStringLiteral("交易时段"), sessionChoices())),
      m_changeRow(new QWidget),
      m_change(plainLabel({}, TerminalTypography::system(24, QFont::DemiBold))),
      m_price(plainLabel({}, TerminalTypography::monospaced(14), Qt::white)),
      m_stamp(plainLabel({}, TerminalTypography::system(10), Palette::muted())),
      m_chartArea(new QStackedLayout),
      m_chart(new QWidget),
      m_caption(plainLabel({}, TerminalTypography::system(11), Palette::muted())),
      m_plot(new IntradayPlot(m_crosshair, frames)),
      m_details(new IntradayDetails(m_crosshair, m_plot)),
      m_placeholder(plainLabel({}, TerminalTypography::system(12), Palette::muted())),
      m_source(plainLabel({}, TerminalTypography::system(10))),
      m_cadence(plainLabel(USExtendedPanelTexts::cadenceNote(), TerminalTypography::system(10)))
{
    auto *name = plainLabel(instrument.name, TerminalTypography::system(18, QFont::DemiBold), Qt::white);
    name->setToolTip(literalToolTip(instrument.name));
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(name);
    header->addWidget(plainLabel(instrument.code(), TerminalTypography::system(12), Palette::muted()));
    header->addWidget(new InstrumentFavoriteButton(favorites, instrument, true));
    header->addStretch();
    m_picker->setFixedWidth(130);
    header->addWidget(m_picker);
    // A value that names no session is ignored, and the model keeps the one it has.
    connect(m_picker, &TerminalSegments::selectionChanged, this, [this](const QVariant &value) {
        if (const auto chosen = USExtendedSessions::fromRawValue(value.toString()))
            m_model.setSession(*chosen);
    });

    // Bottom alignment lets the texts of sizes 24, 14 and 10 end on a common lower edge; the
    // stretch pushes the stamp to the right.
    auto *changeRow = new QHBoxLayout(m_changeRow);
    changeRow->setContentsMargins(0, 0, 0, 0);
    changeRow->setSpacing(12);
    changeRow->addWidget(m_change, 0, Qt::AlignBottom);
    changeRow->addWidget(m_price, 0, Qt::AlignBottom);
    changeRow->addStretch();
    changeRow->addWidget(m_stamp, 0, Qt::AlignBottom);

    // The plot has no earlier days to scroll to and draws no volume.
    m_plot->setShowVolume(false);
    m_plot->setOnScroll([](int) {});
    // The fixed height keeps changes in the details from moving the plot below them.
    m_details->setFixedHeight(18);
    auto *chart = new QVBoxLayout(m_chart);
    chart->setContentsMargins(0, 0, 0, 0);
    chart->setSpacing(10);
    chart->addWidget(m_caption);
    chart->addWidget(m_details);
    chart->addWidget(m_plot, 1);
    m_placeholder->setAlignment(Qt::AlignCenter);
    // The two pages share one place and only the current one is visible; refresh() picks it.
    m_chartArea->addWidget(m_chart);
    m_chartArea->addWidget(m_placeholder);

    auto *footer = new QHBoxLayout;
    footer->addWidget(m_source);
    footer->addStretch();
    footer->addWidget(m_cadence);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    column->addLayout(header);
    column->addWidget(m_changeRow);
    column->addWidget(new TerminalDivider);
    column->addLayout(m_chartArea, 1);
    column->addLayout(footer);

    connect(&m_model, &USExtendedPanelModel::changed, this, &USExtendedPanel::refresh);
    // A new loop drops the crosshair's selection, which may belong to points of the former chart.
    connect(&m_model, &USExtendedPanelModel::loopStarted, this, [this] { m_crosshair.select(std::nullopt); });
    // The first fill, from the model's initial state, before showEvent() has called appear().
    refresh();
}

// The window's own hiding and showing (a minimised window) leaves the loop running.
void USExtendedPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system; the others follow show() and hide() calls in
    // the program, including those on a parent widget.
    if (!event->spontaneous())
        m_model.appear();
}

void USExtendedPanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The same test as in showEvent(), so that appear() and disappear() stay paired.
    if (!event->spontaneous())
        m_model.disappear();
}

void USExtendedPanel::refresh()
{
    namespace Texts = USExtendedPanelTexts;
    const USExtendedSession session = m_model.session();
    // Read once, so that the change line, the chart and the source note work on the same quote
    // within one pass.
    const auto matching = m_model.matchingQuote();
    m_picker->setSelection(USExtendedSessions::rawValue(session));

    const auto block = Texts::changeBlock(matching, m_model.data());
    // Without a block the whole row disappears; its labels keep their old texts unseen until the
    // next block overwrites them.
    m_changeRow->setVisible(block.has_value());
    if (block) {
        // An empty change hides its own label only, while the price and the stamp stay.
        m_change->setVisible(!block->change.isEmpty());
        m_change->setText(block->change);
        setTextColour(*m_change, block->colour);
        m_price->setText(block->price);
        m_stamp->setText(block->stamp);
    }

    // Loaded data comes before an error: when a later load fails and the data is still held, the
    // chart remains and the error shows in the footer. The placeholder appears only without data.
    if (const auto &loaded = m_model.data()) {
        const auto values = USExtendedChartValues::of(*loaded, m_model.displayed(), matching);
        m_caption->setText(Texts::caption(values, session));
        showChart(values);
        m_chartArea->setCurrentWidget(m_chart);
    } else {
        m_placeholder->setText(Texts::placeholder(m_model.error(), m_model.loading(), session));
        m_chartArea->setCurrentWidget(m_placeholder);
    }

    m_source->setText(Texts::sourceNote(m_model.error(), matching.has_value()));
    // The error colours both notes, also while a chart is shown.
    const QColor &footerColour = m_model.error() ? Palette::orange() : Palette::muted();
    setTextColour(*m_source, footerColour);
    setTextColour(*m_cadence, footerColour);
}

// The plot is given new values only when they differ: an unchanged quote redraws nothing.
void USExtendedPanel::showChart(const USExtendedChartValues &values)
{
    // An empty m_plotted equals no value, so the first chart always gets through. It is not
    // cleared when the placeholder is shown, because the hidden plot still holds these values and
    // can return without being set again.
    if (m_plotted == values)
        return;
    m_plotted = values;
    m_plot->setTimeline(IntradayTimeline(m_model.instrument(), {values.series}, values.minutes), priceDecimals,
                        values.reference, std::nullopt);
}
