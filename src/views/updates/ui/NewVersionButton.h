#pragma once

#include "views/theme/ui/TerminalButton.h"

class AppUpdates;

// The "新版本" badge: shown only while a newer version is known, takes no room otherwise;
// pressing it checks for updates, which is only possible while a check can start.
class NewVersionButton final : public TerminalButton
{
    Q_OBJECT

public:
    // `updates` must outlive the button.
    explicit NewVersionButton(AppUpdates &updates, QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;

private:
    void follow();

    AppUpdates &m_updates;
};
