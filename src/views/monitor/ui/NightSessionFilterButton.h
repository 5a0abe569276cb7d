#pragma once

#include "views/theme/ui/TerminalButton.h"

#include <QProperty>
#include <QPropertyNotifier>

class TerminalControlLabel;

// The toggle of the monitor's night-session filter ("夜盘筛选", Ctrl+Alt+N): inverts the flag
// its window owns and shows it active while the filter is on.
class NightSessionFilterButton final : public TerminalButton
{
    Q_OBJECT

public:
    // `enabled` must outlive the button.
    explicit NightSessionFilterButton(QProperty<bool> &enabled, QWidget *parent = nullptr);

    TerminalControlLabel *label() const { return m_label; }

private:
    void follow();

    QProperty<bool> &m_enabled;
    TerminalControlLabel *m_label;
    QPropertyNotifier m_follow;
};
