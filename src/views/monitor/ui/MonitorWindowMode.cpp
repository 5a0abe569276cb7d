/*
 * Moves one window between a full and a compact shape. State changes and full-screen transitions
 * call schedule(), which queues a single apply(); that compares the wanted mode with m_applied and
 * enters, leaves or resizes accordingly. Moves and resizes take another path: they restart a quiet
 * timer, whose settled() records the compact corner in the settings or the full frame in
 * m_fullFrame. While m_closing or m_leavingFullScreen is set, both paths return early.
 */
#include "views/monitor/ui/MonitorWindowMode.h"

#include "platform/SettingsStore.h"
#include "views/monitor/CompactMonitorLayout.h"
#include "views/monitor/MonitorWindowFrames.h"
#include "views/monitor/MonitorWindowState.h"
#include "views/monitor/PointText.h"
#include "views/monitor/ui/FramelessResizeEdges.h"
#include "views/theme/ui/WindowFrame.h"
#include "views/theme/ui/TerminalWindowAppearance.h"
#include "views/theme/ui/WindowRecreation.h"
#include "views/window/ui/WindowOnScreen.h"

#include <QEvent>
#include <QWidget>

namespace {

const QString originKey = QStringLiteral("monitor.compact.origin");
constexpr QSize fullMinimum{820, 650};

} // namespace

MonitorWindowMode::MonitorWindowMode(QWidget &window, QWidget &content, MonitorWindowState &state,
                                     SettingsStore &settings, std::function<int()> count, QObject *parent)
    : QObject(parent), m_window(window), m_content(content), m_state(state), m_settings(settings),
      m_count(std::move(count))
{
    // Each move or resize restarts the timer, so a drag gives one settled(): events at 0, 100 and
    // 250 ms lead to a single call at about 550 ms.
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(300);
    connect(&m_quiet, &QTimer::timeout, this, &MonitorWindowMode::settled);
    window.installEventFilter(this);
    for (const auto signal : {&MonitorWindowState::compactChanged, &MonitorWindowState::pinnedChanged,
                              &MonitorWindowState::showsChartsChanged, &MonitorWindowState::shownInstrumentsChanged})
        connect(&state, signal, this, &MonitorWindowMode::schedule);
    // The first pass is queued too, so m_applied stays empty until control is back in the event
    // loop.
    schedule();
}

// Defined here, where FramelessResizeEdges is complete; the header only declares it, and
// unique_ptr needs the full type to delete it.
MonitorWindowMode::~MonitorWindowMode() = default;

void MonitorWindowMode::schedule()
{
    // Requests made while one is queued fold into it. Nothing is lost, as apply() reads the state
    // when it runs, not when it was asked for.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, [this] {
        // Cleared before apply(), so that a change raised while applying queues another pass
        // instead of being dropped.
        m_scheduled = false;
        apply();
    }, Qt::QueuedConnection);
}

bool MonitorWindowMode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_window)
        return false;
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        m_quiet.start();
        break;
    case QEvent::WindowStateChange:
        // Full screen left for compact mode, or reached while compact: the mode is applied again.
        if (m_leavingFullScreen && !m_window.isFullScreen()) {
            // Cleared before scheduling, because apply() returns early for as long as it is set.
            m_leavingFullScreen = false;
            schedule();
        } else if (m_state.compact() && m_window.isFullScreen()) {
            schedule();
        }
        break;
    case QEvent::Close:
        // The window goes away with its content as it is, and the next one opens full.
        m_closing = true;
        break;
    default:
        break;
    }
    // The event is only observed, so the window still handles its own moves, state changes and
    // close.
    return false;
}

void MonitorWindowMode::apply()
{
    if (m_closing || m_leavingFullScreen)
        return;
    const bool compact = m_state.compact();
    if (compact && m_window.isFullScreen()) {
        // Set before showNormal(), since the state change may be delivered during that call and
        // has to find the flag. The event filter then schedules the pass that goes compact.
        m_leavingFullScreen = true;
        m_window.showNormal();
        return;
    }
    if (!m_applied) {
        m_applied = compact;
        if (compact) {
            enterCompact();
            resizeCompact(false);
        } else {
            // The margins are read first because setMinimum(false) uses them through
            // bounds(false).
            m_titledFrame = windowFrame(m_window);
            setMinimum(false);
            TerminalWindowAppearance(true).apply(m_window);
            m_fullFrame = fullFrameNow();
        }
        return;
    }
    if (*m_applied == compact) {
        if (compact) {
            // Same mode as before: the flags follow the pin, but the panel is resized only when
            // the charts or the instrument count differ from those last sized for. Going from 5 to
            // 6 instruments resizes; toggling the pin does not.
            setFlags(true);
            if (m_appliedCharts != m_state.showsCharts() || m_appliedCount != m_count())
                resizeCompact(true);
        }
        return;
    }
    m_applied = compact;
    if (compact) {
        enterCompact();
        resizeCompact(false);
    } else {
        leaveCompact();
    }
}

void MonitorWindowMode::setFlags(bool compact)
{
    Qt::WindowFlags wanted = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    if (compact) {
        // Replaces the titled set rather than adding to it, which drops the title bar and its
        // buttons. The pin has no effect on a full window.
        wanted = Qt::Tool | Qt::FramelessWindowHint;
        if (m_state.pinned())
            wanted |= Qt::WindowStaysOnTopHint;
    }
    WindowRecreation::setFlags(m_window, wanted);
}

void MonitorWindowMode::enterCompact()
{
    // Must come before anything below changes the window. A maximised window gives its normal
    // geometry, so that leaving compact mode does not bring back a screen-sized normal frame.
    if (!m_window.isFullScreen() && !m_window.isMaximized())
        m_fullFrame = m_window.geometry();
    else
        m_fullFrame = m_window.normalGeometry();
    // Kept for leaveCompact(), which needs the title bar's margins before the recreated window can
    // report them.
    m_titledFrame = windowFrame(m_window);
    TerminalWindowAppearance(false).apply(m_window);
    setMinimum(true);
    setFlags(true);
    m_edges = std::make_unique<FramelessResizeEdges>(m_window);
}

void MonitorWindowMode::leaveCompact()
{
    m_edges.reset();
    setFlags(false);
    TerminalWindowAppearance(true).apply(m_window);
    setMinimum(false);
    // Comes last, so that the full window's flags and minimum size are already in force when the
    // remembered frame is set.
    m_window.setGeometry(MonitorWindowFrames::restoredFull(bounds(false), m_fullFrame));
}

void MonitorWindowMode::setMinimum(bool compact)
{
    const QSize minimum = compact
        ? QSize(CompactMonitorLayout::minimumWidth, CompactMonitorLayout::minimumHeightFor(m_state.showsCharts()))
        : fullMinimum;
    WindowOnScreen::setContentMinimum(m_window, m_content, minimum, bounds(compact));
}

// With keepTop the current geometry is passed on as the panel's own. On entering it still belongs
// to the full window, so only the saved corner is used.
void MonitorWindowMode::resizeCompact(bool keepTop)
{
    // Recorded for the comparison in apply(); the same values then size the panel, so both agree
    // even if the state changes later.
    m_appliedCharts = m_state.showsCharts();
    m_appliedCount = m_count();
    setMinimum(true);
    const std::optional<QString> saved = m_settings.text(originKey);
    const std::optional<QPoint> origin =
        saved ? std::optional(MonitorWindowFrames::screenPoint(PointText::parse(*saved))) : std::nullopt;
    // If this changes the geometry, the quiet timer starts as for a move by hand, and settled()
    // saves the corner.
    m_window.setGeometry(MonitorWindowFrames::compact(bounds(true), m_appliedCount, *m_appliedCharts,
                                                      keepTop ? std::optional(m_window.geometry()) : std::nullopt,
                                                      origin));
}

QRect MonitorWindowMode::bounds(bool compact) const
{
    return WindowOnScreen::room(m_window, compact ? QMargins() : m_titledFrame);
}

QRect MonitorWindowMode::fullFrameNow() const
{
    return m_window.isMaximized() || m_window.isFullScreen() ? m_window.normalGeometry() : m_window.geometry();
}

void MonitorWindowMode::settled()
{
    if (m_closing || m_leavingFullScreen || !m_applied)
        return;
    // Wanted and applied mode must agree. Between a toggle and its queued apply() the geometry
    // still belongs to the old mode, and recording it would, for instance, store the compact
    // panel's frame as the full one.
    if (m_state.compact() && *m_applied) {
        if (!m_window.isFullScreen())
            m_settings.set(originKey, PointText::format(MonitorWindowFrames::origin(m_window.geometry())));
    } else if (!m_state.compact() && !*m_applied) {
        m_fullFrame = fullFrameNow();
    }
}
