/*
 * Assembles a candle chart from a header row, a readout and a canvas around one model. Pointer
 * callbacks and header buttons pass requests to the model. Its changed signal runs follow, which
 * copies the model's state into the widgets and requests a repaint, and the canvas then reads the
 * model directly while painting. State that affects the picture therefore belongs in the model,
 * not in the widgets.
 */
#include "views/charts/ui/CandleChart.h"

#include "market/theme/Palette.h"
#include "views/charts/CandleCrosshair.h"
#include "views/charts/CandlePlotPainter.h"
#include "views/charts/CandleRangeOverlay.h"
#include "views/charts/ui/CandleRangeClearButton.h"
#include "views/charts/ui/ChartScrollZoom.h"
#include "views/charts/ui/TextLinesView.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"
#include "views/theme/ui/TerminalMenuButton.h"
#include "views/theme/ui/PlainLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The canvas: draws the model's frame and turns hover into crosshair requests.
class CandlePlotView : public QWidget
{
public:
    explicit CandlePlotView(CandleChartModel &model)
        : m_model(model)
    {
        // Without tracking, Qt sends move events only while a button is held, and the crosshair
        // would not follow a hovering pointer.
        setMouseTracking(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    // The geometry used for painting is read from the model, so the model has to be told of each
    // new canvas size.
    void resizeEvent(QResizeEvent *) override { m_model.setPlotSize(size()); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const CandleChartInputs &inputs = m_model.inputs();
        const IndexRange window = m_model.window();
        const CandleAxisLayout &layout = m_model.layout();
        const CandlePlotGeometry &geometry = m_model.geometry();
        // The window's upper bound is exclusive: with 300 candles, a window reaching the last one
        // has an upper bound of 300. Browsing rules out the latest state even then.
        const bool atLatest = !m_model.browsing() && window.upper == inputs.candles.size();
        CandlePlotPainter::paint(painter, CandlePlotScene{geometry, inputs.candles, window, layout, m_model.lines(),
                                                          inputs.indicators.bandFill, inputs.indicators.lineWidth,
                                                          atLatest, inputs.priceLimits, inputs.priceDecimals,
                                                          palette().color(QPalette::Window)});
        // The crosshair is painted after the candles and the range overlay after both, so later
        // layers cover earlier ones.
        CandleCrosshair::paint(painter, m_model.crosshair().selected(), layout.positions, geometry.step, height(),
                               m_model.dragging());
        CandleRangeOverlay::paint(painter, m_model.measurement().result(),
                                  inputs.candles.mid(window.lower, window.size()), layout.positions, geometry.step,
                                  CandlePlotGeometry::top + geometry.h);
    }

    void mouseMoveEvent(QMouseEvent *event) override { m_model.hover(event->position().x()); }
    // An absent position tells the model that the pointer has left, so no old hover position
    // stands in for it.
    void leaveEvent(QEvent *) override { m_model.hover(std::nullopt); }

private:
    CandleChartModel &m_model;
};

} // namespace

// The frames argument is a factory: it is called here to give the model its own timer, and is
// handed on uncalled to the pointer filter below.
CandleChart::CandleChart(CandleChartInputs inputs, QWidget *parent, const ChartPointerInput::FrameTimers &frames)
    : QWidget(parent)
    , m_model(std::make_unique<CandleChartModel>(std::move(inputs), frames()))
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->addWidget(header());

    m_readout = new TextLinesView(this);
    stack->addWidget(m_readout);

    // The plot is created without a parent; adding it to the layout makes this widget its owner.
    m_plot = new CandlePlotView(*m_model);
    stack->addWidget(m_plot, 1);
    m_empty = new QLabel(QStringLiteral("此时间范围暂无数据"), m_plot);
    m_empty->setFont(TerminalTypography::caption());
    m_empty->setAlignment(Qt::AlignCenter);
    // The notice fills the canvas, so it lets mouse events through to the plot beneath.
    m_empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextColour(*m_empty, Palette::muted());
    auto *overlay = new QVBoxLayout(m_plot);
    overlay->setContentsMargins(0, 0, 0, 0);
    overlay->addWidget(m_empty);

    m_pointer = new ChartScrollZoom(m_plot, frames);
    ChartPointerInput &input = m_pointer->input();
    input.onSteps = [this](int steps) { m_model->zoom(steps); };
    input.onDrag = [this](std::optional<double> dx) { m_model->drag(dx); };
    input.onMeasure = [this](std::optional<double> x) { m_model->measure(x); };

    // By now the widgets and the pointer filter exist, which follow depends on because it writes
    // to them without null checks. The direct call afterwards shows the initial state, since no
    // change has been signalled to this widget yet.
    connect(m_model.get(), &CandleChartModel::changed, this, &CandleChart::follow);
    follow();
}

// The pointer filter goes first: its destruction may still deliver a release to the model.
CandleChart::~CandleChart()
{
    // The model is a member and is destroyed right after this body, while child widgets are
    // deleted later by the QWidget base. Left to that stage, the filter's callbacks would reach a
    // model that no longer exists.
    delete m_pointer;
}

QWidget *CandleChart::header()
{
    auto *row = new QWidget(this);
    row->setFont(TerminalTypography::system(11));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    // The legend sits in a scroll area without visible bars, so a long legend is cut off instead
    // of forcing the whole chart wider.
    auto *scroller = new QScrollArea(row);
    scroller->setFixedHeight(16);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidgetResizable(true);
    scroller->viewport()->setAutoFillBackground(false);
    m_legend = new QWidget;
    m_legend->setAutoFillBackground(false);
    m_legendRow = new QHBoxLayout(m_legend);
    m_legendRow->setContentsMargins(0, 0, 0, 0);
    m_legendRow->setSpacing(10);
    // The stretch keeps the labels to the left and must remain the last item: showLegend empties
    // the row down to one item and takes that one to be the stretch.
    m_legendRow->addStretch();
    scroller->setWidget(m_legend);
    layout->addWidget(scroller, 1);

    m_measureFace = new TerminalControlLabel;
    m_measureFace->setTitle(QStringLiteral("区间测量"));
    m_measureFace->setIcon(Symbol::ruler);
    m_measureFace->setKeys(QStringLiteral("⇧拖选"));
    m_measureToggle = new TerminalButton(m_measureFace, row);
    m_measureToggle->setToolTip(
        QStringLiteral("点击后拖选 K 线；也可按住 Shift 拖选。按起止 K 线收盘价计算涨跌幅"));
    connect(m_measureToggle, &QAbstractButton::clicked, this, [this] { m_model->toggleMeasureMode(); });
    layout->addWidget(m_measureToggle);

    // This button is given the measurement itself, and follow does not touch it.
    m_clear = new CandleRangeClearButton(m_model->measurement(), row);
    layout->addWidget(m_clear);

    m_latest = new QPushButton(QStringLiteral("回到最新"), row);
    m_latest->setFlat(true);
    m_latest->setCursor(Qt::PointingHandCursor);
    setTextColour(*m_latest, Palette::accent());
    connect(m_latest, &QPushButton::clicked, this, [this] { m_model->showLatest(); });
    layout->addWidget(m_latest);

    m_count = new QLabel(row);
    m_count->setToolTip(CandleChartModel::countToolTip());
    setTextColour(*m_count, Palette::muted());
    layout->addWidget(m_count);

    m_range = new TerminalMenuButton(row);
    m_range->face()->setIcon(Symbol::arrowsOutward);
    m_range->setAccessibleName(CandleChartModel::rangeAccessibleName());
    for (int item = 0; item < CandleChartModel::rangeMenuItems; ++item) {
        // The text is left empty because follow fills it in from the model. Position in the action
        // list equals the item number passed to chooseRange, so the two must stay in step.
        QAction *action = m_range->menu()->addAction(QString());
        connect(action, &QAction::triggered, this, [this, item] { m_model->chooseRange(item); });
        m_rangeActions.append(action);
    }
    layout->addWidget(m_range);
    return row;
}

void CandleChart::follow()
{
    showLegend();
    m_measureFace->setActive(m_model->measureMode());
    // The pointer input holds its own copy of this flag and needs it renewed whenever the mode
    // changes, or the button's mark and the effect of a drag would disagree.
    m_pointer->input().measurementEnabled = m_model->measureMode();
    m_latest->setVisible(m_model->browsing());
    m_count->setText(m_model->countText());
    m_range->setToolTip(m_model->rangeToolTip());
    for (int item = 0; item < CandleChartModel::rangeMenuItems; ++item)
        m_rangeActions[item]->setText(m_model->rangeItem(item));

    const bool measured = m_model->measurement().result().has_value();
    m_readout->setFixedHeight(m_model->readoutHeight());
    m_readout->setLines(m_model->readout(), measured ? 8 : 0, measured ? 2 : 4);
    m_empty->setVisible(m_model->showsEmptyNotice());
    // This only schedules a paint, so several model changes handled before the next paint are
    // drawn together.
    m_plot->update();
}

void CandleChart::showLegend()
{
    const QList<CandleChartModel::LegendEntry> entries = m_model->legend();
    // Every model change leads here, so equal entries return early and the labels are not rebuilt
    // needlessly.
    if (entries == m_legendEntries)
        return;
    m_legendEntries = entries;
    while (m_legendRow->count() > 1)
        delete m_legendRow->takeAt(0)->widget();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QLabel *label = plainLabel(entries[i].text, std::nullopt, entries[i].colour, m_legend);
        label->setToolTip(entries[i].toolTip);
        // Inserting at the entry's index keeps the legend's order and leaves the stretch behind
        // the labels; appending would put them after it.
        m_legendRow->insertWidget(int(i), label);
    }
}

bool CandleChart::setInputs(CandleChartInputs inputs)
{
    // No widget is updated here; that happens in follow once the model signals a change.
    return m_model->setInputs(std::move(inputs));
}
