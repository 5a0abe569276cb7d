/*
 * Builds a row of period buttons, keeping each button, its label and its accent bar under the same
 * index. Clicks and shortcuts lead to the press call on m_periods, and the click handler sets no
 * mark itself. The marks are set in follow, which runs once at the end of construction and again
 * when the store reports a change.
 */
#include "views/charts/ui/AllChartPeriodsButtons.h"

#include "market/theme/Palette.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>

namespace {

constexpr int barHeight = 2;

// Keeps the bar across the bottom edge of its button, over the face.
class BottomBar : public QWidget
{
public:
    explicit BottomBar(QWidget *button)
        : QWidget(button)
    {
        // The bar covers part of the button, so mouse events are let through to it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, Palette::accent());
        setPalette(colours);
        // A child widget does not resize with its parent unless a layout manages it, so the bar
        // watches the button's events.
        button->installEventFilter(this);
        raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            const QWidget *button = parentWidget();
            // On a button 80 wide and 20 high, the bar starts at y = 18 and spans the full width.
            setGeometry(0, button->height() - barHeight, button->width(), barHeight);
        }
        return QWidget::eventFilter(watched, event);
    }
};

} // namespace

AllChartPeriodsButtons::AllChartPeriodsButtons(MonitorPeriods &store, ChartPeriodCommand &command,
                                               std::optional<QString> scope,
                                               std::optional<QList<Instrument>> instruments, QWidget *parent)
    : QWidget(parent)
    , m_periods(store, command, std::move(scope), std::move(instruments))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *caption = new QLabel(QStringLiteral("统一周期"), this);
    caption->setFont(TerminalTypography::system(10));
    QPalette captionColours = caption->palette();
    captionColours.setColor(QPalette::WindowText, Palette::muted());
    caption->setPalette(captionColours);
    row->addWidget(caption, 0, Qt::AlignVCenter);
    row->addSpacing(6);

    for (int i = 0; i < AllChartPeriods::buttonCount; ++i) {
        auto *label = new TerminalControlLabel;
        label->setTitle(AllChartPeriods::title(i));
        label->setKeys(AllChartPeriods::keys(i));
        auto *button = new TerminalButton(label, this);
        button->setToolTip(AllChartPeriods::toolTip(i));
        button->setAccessibleName(AllChartPeriods::accessibleName(i));
        // The index is captured by value because the loop variable is gone when a click arrives.
        connect(button, &QAbstractButton::clicked, this, [this, i] { m_periods.press(i); });
        // The digit key codes are consecutive, so index 0 gives Ctrl+1 and index 5 gives Ctrl+6.
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)), this);
        // Going through click() means a disabled button ignores its shortcut too.
        connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
        m_bars.append(new BottomBar(button));
        m_buttons.append(button);
        m_labels.append(label);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&store, &MonitorPeriods::changed, this, &AllChartPeriodsButtons::follow);
    follow();
}

void AllChartPeriodsButtons::follow()
{
    const std::optional<int> active = m_periods.selectedIndex();
    for (int i = 0; i < AllChartPeriods::buttonCount; ++i) {
        // An empty selection equals no index, so every mark goes off.
        m_labels[i]->setActive(active == i);
        m_bars[i]->setVisible(active == i);
    }
}
