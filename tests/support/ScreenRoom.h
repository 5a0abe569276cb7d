#pragma once

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QRect>
#include <QSize>
#include <QScreen>
#include <QString>
#include <QWidget>

// The primary screen's available area, where popups must stay.
inline QRect primaryRoom()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Where a window's frame lies against the room, for a failure message.
inline QString frameAgainst(const QWidget &window, const QRect &room)
{
    return QStringLiteral("%1 in %2").arg(QDebug::toString(window.frameGeometry()), QDebug::toString(room));
}

// A size as the failure message shows it.
inline QString sizeText(const QSize &size)
{
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

// Whether a click at the centre of `control` lands on it: on the screen's free area, in no other
// window.
inline bool inReach(QWidget &control)
{
    const QPoint centre = control.mapToGlobal(control.rect().center());
    const QWidget *under = QApplication::widgetAt(centre);
    return primaryRoom().contains(centre) && (under == &control || control.isAncestorOf(under));
}
