/*
 * Stacks a header row, a readout line and the plot, and connects them to the history. Wheel steps
 * and menu choices go to IntradayHistory, whose changed signal refreshes the status and range menu
 * and rebuilds the timeline. rebuild combines the inputs with the history's sessions and hands the
 * result to the plot, whose timelineChanged in turn refreshes the readout. Showing starts the load
 * and hiding stops it.
 */
#include "views/charts/ui/IntradayChart.h"

#include "market/sessions/IntradayTimeline.h"
#include "market/theme/Palette.h"
#include "views/charts/IntradayTexts.h"
#include "views/charts/ui/IntradayDetails.h"
#include "views/charts/ui/IntradayPlot.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/TerminalSelectionMenu.h"
#include "views/theme/ui/WindowRecreation.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Each option's value is the day count itself, which selectionChanged hands back and setSelection
// takes.
QList<TerminalSelectionMenu::Option> rangeOptions()
{
    QList<TerminalSelectionMenu::Option> options;
    for (const int days : IntradayHistory::rangeChoices())
        options.append({days, IntradayHistory::rangeText(days)});
    return options;
}

} // namespace

// The empty loader makes the other constructor create an IntradayHistory without one.
IntradayChart::IntradayChart(const IntradayChartInputs &inputs, QWidget *parent)
    : IntradayChart(inputs, IntradayHistory::Loader(), ChartFrameTimer::precise, parent)
{
}

// Members are initialised in the order of the header: the crosshair must exist before the plot,
// and both before the details, which connect to them at once.
IntradayChart::IntradayChart(const IntradayChartInputs &inputs, IntradayHistory::Loader loader,
                             const ChartPointerInput::FrameTimers &frames, QWidget *parent)
    : QWidget(parent),
      m_inputs(inputs),
      m_crosshair(frames()),
      m_history(loader ? new IntradayHistory(std::move(loader), this) : new IntradayHistory(this)),
      m_captions(this),
      m_status(plainLabel(QString(), std::nullopt, Palette::muted(), this)),
      m_range(new TerminalSelectionMenu(QStringLiteral("分时范围"), rangeOptions(), this)),
      m_plot(new IntradayPlot(m_crosshair, frames, this)),
      m_details(new IntradayDetails(m_crosshair, m_plot, this))
{
    m_range->setFixedWidth(128);
    m_range->setToolTip(QStringLiteral("在图表内滚轮向下增加历史交易日，向上减少；最多前 4 日＋当日"));
    connect(m_range, &TerminalSelectionMenu::selectionChanged, this,
            [this](const QVariant &days) { m_history->setPreviousDays(days.toInt()); });
    m_plot->setOnScroll([this](int steps) { m_history->scroll(steps); });
    connect(m_history, &IntradayHistory::selectionCleared, this, [this] { m_crosshair.select(std::nullopt); });
    connect(m_history, &IntradayHistory::changed, this, [this] {
        showHistoryState();
        rebuild();
    });

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->setContentsMargins(0, 0, 0, 0);
    for (QLabel *label : {m_captions.price, m_captions.average, m_captions.day, m_status})
        label->setFont(TerminalTypography::system(11));
    header->addWidget(m_captions.price);
    header->addWidget(m_captions.average);
    header->addWidget(m_captions.day);
    header->addStretch();
    header->addSpacing(4);
    header->addWidget(m_status);
    header->addWidget(m_range);

    auto *stack = new QVBoxLayout(this);
    stack->setSpacing(6);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addLayout(header);
    stack->addWidget(m_details);
    stack->addWidget(m_plot, 1);

    // The history's signals tell only of later changes, so the first state is filled in here; the
    // load itself waits for showEvent.
    showHistoryState();
    rebuild();
}

void IntradayChart::setInputs(const IntradayChartInputs &inputs)
{
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    // A hidden chart only stores the inputs and leaves the load to showEvent, which reads them
    // from m_inputs.
    if (isVisible())
        m_history->start(m_inputs.instrument, m_inputs.series.day);
    // The plot gets the new inputs at once, with whatever sessions the history can give now; a
    // later changed signal rebuilds again.
    rebuild();
}

void IntradayChart::rebuild()
{
    m_captions.average->setVisible(m_inputs.series.hasAverage());
    m_captions.day->setText(intradayDayLabel(m_inputs.series.day, m_inputs.instrument));
    const IntradayTimeline timeline(m_inputs.instrument, m_history->sessions(m_inputs.series, m_inputs.instrument));
    m_plot->setTimeline(timeline, m_inputs.instrument.priceDecimals(), m_inputs.reference, m_inputs.priceLimits);
}

void IntradayChart::showHistoryState()
{
    const std::optional<QString> status = m_history->statusText();
    m_status->setVisible(status.has_value());
    m_status->setText(status.value_or(QString()));
    // The wheel can change the number of days too, so the menu is set from the history, not from
    // its own last choice.
    m_range->setSelection(m_history->previousDays());
    m_range->setValueText(IntradayHistory::rangeText(m_history->previousDays()));
}

void IntradayChart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // hideEvent applies the same test, so a hide and show that it rejects neither stop nor restart
    // the load.
    if (WindowRecreation::seen(*this, *event))
        m_history->start(m_inputs.instrument, m_inputs.series.day);
}

void IntradayChart::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (WindowRecreation::seen(*this, *event))
        m_history->stop();
}
