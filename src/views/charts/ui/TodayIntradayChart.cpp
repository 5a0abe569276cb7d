/*
 * Stacks a header of captions, a details line and a plot for a single day's series. The plot and
 * the details share one crosshair state owned by this widget. New inputs come in through
 * setInputs(), and rebuild() passes them on to the captions and the plot.
 */
#include "views/charts/ui/TodayIntradayChart.h"

#include "market/sessions/IntradayTimeline.h"
#include "views/charts/IntradayTexts.h"
#include "views/charts/ui/IntradayDetails.h"
#include "views/charts/ui/IntradayPlot.h"
#include "views/theme/TerminalTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Members are initialised in declaration order: the crosshair must exist before the plot and the
// details that receive it, and the plot before the details.
TodayIntradayChart::TodayIntradayChart(const TodayIntradayInputs &inputs, const ChartPointerInput::FrameTimers &frames,
                                       QWidget *parent)
    : QWidget(parent),
      m_inputs(inputs),
      m_crosshair(frames()),
      m_captions(this),
      m_plot(new IntradayPlot(m_crosshair, frames, this)),
      m_details(new IntradayDetails(m_crosshair, m_plot, this))
{
    m_plot->setShowVolume(false);

    auto *title = new QLabel(QStringLiteral("今日分时"), this);
    title->setFont(TerminalTypography::system(10, QFont::Medium));
    for (QLabel *label : {m_captions.price, m_captions.average, m_captions.day})
        label->setFont(TerminalTypography::system(10));
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(title);
    header->addWidget(m_captions.day);
    header->addStretch();
    header->addWidget(m_captions.price);
    header->addWidget(m_captions.average);

    auto *stack = new QVBoxLayout(this);
    stack->setSpacing(6);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addLayout(header);
    stack->addWidget(m_details);
    // The plot has the only stretch factor and takes the height the other rows leave.
    stack->addWidget(m_plot, 1);
    rebuild();
}

void TodayIntradayChart::setInputs(const TodayIntradayInputs &inputs)
{
    if (inputs == m_inputs)
        return;
    // Compared before m_inputs is overwritten; afterwards the days would always be equal.
    const bool newDay = inputs.series.day != m_inputs.series.day;
    m_inputs = inputs;
    rebuild();
    if (newDay)
        m_crosshair.select(std::nullopt);
}

void TodayIntradayChart::rebuild()
{
    m_captions.average->setVisible(m_inputs.series.hasAverage());
    m_captions.day->setText(intradayDayLabel(m_inputs.series.day, m_inputs.instrument));
    // The timeline takes a list of series; here it holds just the one day.
    m_plot->setTimeline(IntradayTimeline(m_inputs.instrument, {m_inputs.series}), m_inputs.instrument.priceDecimals(),
                        m_inputs.reference, std::nullopt);
}
