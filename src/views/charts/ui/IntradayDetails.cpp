/*
 * Keeps a label equal to the readout text for the plot's samples and the crosshair's selection. It
 * is recomputed whenever either side signals a change.
 */
#include "views/charts/ui/IntradayDetails.h"

#include "views/charts/ChartCrosshairState.h"
#include "views/charts/IntradayTexts.h"
#include "views/charts/ui/IntradayPlot.h"
#include "views/theme/TerminalTypography.h"

IntradayDetails::IntradayDetails(const ChartCrosshairState &crosshair, const IntradayPlot *plot, QWidget *parent)
    : QLabel(parent), m_crosshair(crosshair), m_plot(plot)
{
    setFont(TerminalTypography::monospaced(10));
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // The height stays the same when the text is empty, so the plot laid out below does not jump.
    setFixedHeight(18);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // An ignored width keeps a long readout from widening the chart.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&crosshair, &ChartCrosshairState::positionChanged, this, &IntradayDetails::refresh);
    connect(plot, &IntradayPlot::timelineChanged, this, &IntradayDetails::refresh);
    refresh();
}

void IntradayDetails::refresh()
{
    setText(intradayReadout(m_plot->timeline().samples, m_crosshair.selected(), m_plot->priceDecimals())
                .value_or(QString()));
}
