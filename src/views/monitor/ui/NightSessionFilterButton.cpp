/*
 * Toggles a flag owned elsewhere and mirrors its value. A click only writes the flag; the notifier
 * then calls follow(), which updates the label, so a change made elsewhere shows as well.
 */
#include "views/monitor/ui/NightSessionFilterButton.h"

#include "views/theme/ui/ClickOnKeys.h"
#include "views/theme/ui/TerminalControlLabel.h"

#include <QKeySequence>

namespace {

TerminalControlLabel *filterFace()
{
    auto *face = new TerminalControlLabel;
    face->setTitle(QStringLiteral("夜盘筛选"));
    face->setKeys(QStringLiteral("Ctrl+Alt+N"));
    return face;
}

} // namespace

// The base is built first, so face() can already be called to initialise m_label.
NightSessionFilterButton::NightSessionFilterButton(QProperty<bool> &enabled, QWidget *parent)
    : TerminalButton(filterFace(), parent), m_enabled(enabled), m_label(static_cast<TerminalControlLabel *>(face()))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(QStringLiteral("夜盘筛选 · Ctrl+Alt+N：北京时间 20:55–次日 02:30 隐藏没有夜盘的国内期货；日间自动恢复。"
                              "股票、ETF、指数和外盘照常展示，不受报价延迟影响。"));
    connect(this, &QAbstractButton::clicked, this, [this] { m_enabled = !m_enabled.value(); });
    clickOnKeys(*this, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
    m_follow = m_enabled.addNotifier([this] { follow(); });
    // Adding a notifier does not call it, so the initial look is set here.
    follow();
}

void NightSessionFilterButton::follow()
{
    const bool on = m_enabled.value();
    m_label->setIcon(on ? Symbol::moonFill : Symbol::moon);
    m_label->setActive(on);
    // Names what the next click does, not the current state.
    setAccessibleName(on ? QStringLiteral("关闭夜盘筛选") : QStringLiteral("开启夜盘筛选"));
}
