/*
 * Keeps a badge button in step with the update driver. Both of the driver's change signals lead to
 * one method that reads the whole state again, so their order does not matter, and a click goes
 * straight to the driver's own check.
 */
#include "views/updates/ui/NewVersionButton.h"

#include "views/theme/LiteralText.h"
#include "views/theme/ui/TerminalControlLabel.h"
#include "views/updates/AppUpdates.h"

#include <QEvent>

namespace {

TerminalControlLabel *badgeFace()
{
    auto *face = new TerminalControlLabel;
    face->setTitle(QStringLiteral("新版本"));
    face->setIcon(Symbol::arrowDownCircle);
    face->setActive(true);
    return face;
}

} // namespace

NewVersionButton::NewVersionButton(AppUpdates &updates, QWidget *parent)
    : TerminalButton(badgeFace(), parent), m_updates(updates)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, &m_updates, &AppUpdates::checkForUpdates);
    connect(&m_updates, &AppUpdates::availableVersionChanged, this, &NewVersionButton::follow);
    connect(&m_updates, &AppUpdates::canCheckForUpdatesChanged, this, &NewVersionButton::follow);
    // The signals report only later changes, so the state the driver already holds is taken over
    // here.
    follow();
}

void NewVersionButton::follow()
{
    const auto &version = m_updates.availableVersion();
    // Set before the early return, so a hidden badge is up to date as well.
    setEnabled(m_updates.canCheckForUpdates());
    if (!version) {
        hide();
        return;
    }
    // The version text comes from the update feed.
    setToolTip(literalToolTip(QStringLiteral("发现新版本 ") + *version + QStringLiteral("，点击查看并升级")));
    setAccessibleName(QStringLiteral("新版本 ") + *version + QStringLiteral("，点击升级"));
    // Shown with its parent; a button without one would open a window of its own.
    if (parentWidget())
        show();
}

bool NewVersionButton::event(QEvent *event)
{
    const bool handled = TerminalButton::event(event);
    // Qt hides a widget when its parent changes, and a version found while there was no parent
    // left the badge hidden; both are put right here.
    if (event->type() == QEvent::ParentChange)
        follow();
    return handled;
}
