#pragma once

#include "views/theme/ui/X11Desktop.h"

#include <QDebug>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <optional>

// What the screen shows of a window, read from the X server itself: Qt learns where a window
// manager put a window from events, some time after the fact. For the tests on a virtual display;
// in Qt's coordinates.
namespace ServerFrames {

// The top-level `window`'s frame as the screen shows it now; none while it is not on the screen.
inline std::optional<QRect> shownFrame(const QWidget &window)
{
    return X11Desktop::shownFrame(window);
}

// Whether the screen shows `window`'s frame inside `room`.
inline bool shownInside(const QWidget &window, const QRect &room)
{
    const std::optional<QRect> frame = shownFrame(window);
    return frame && room.contains(*frame);
}

// Where the screen shows `window`'s frame against `room`, for a failure message.
inline QString shownAgainst(const QWidget &window, const QRect &room)
{
    const std::optional<QRect> frame = shownFrame(window);
    return (frame ? QDebug::toString(*frame) : QStringLiteral("not shown")) + QStringLiteral(" in ")
        + QDebug::toString(room);
}

// Every place the screen showed a window's frame at, in order, sampled every few milliseconds
// from the moment it is first on the screen.
class Places : public QObject
{
public:
    explicit Places(const QWidget &window) : m_window(&window)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (!m_window)
                return;
            const std::optional<QRect> frame = shownFrame(*m_window);
            if (frame && (m_places.isEmpty() || m_places.constLast() != *frame))
                m_places.append(*frame);
        });
        m_timer.start(5);
    }

    const QList<QRect> &all() const { return m_places; }

    QString text() const
    {
        QStringList texts;
        for (const QRect &place : m_places)
            texts << QDebug::toString(place);
        return texts.join(QStringLiteral(", then "));
    }

private:
    QPointer<const QWidget> m_window;
    QTimer m_timer;
    QList<QRect> m_places;
};

} // namespace ServerFrames
