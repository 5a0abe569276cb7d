#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QTemporaryFile>

// Screens of the sizes users have, side by side, for a test with its own main(). The offscreen
// platform has no desktop panels: each screen is the room a panel leaves on the real one.
namespace SmallScreens {

// 1024 × 600 under a 24-px panel.
inline constexpr QRect small{0, 24, 1024, 576};
inline constexpr QRect laptop{1024, 0, 1366, 768};
inline constexpr QRect large{2390, 0, 1920, 1080};
// Narrower than most windows' least width.
inline constexpr QRect narrow{4310, 0, 800, 600};

// Call before the application is made: it starts with these screens (or `rooms`), the first
// one first, each named by its size ("1024x576").
inline void use(const QList<QRect> &rooms = {small, laptop, large, narrow})
{
    QJsonArray screens;
    for (const QRect &room : rooms)
        screens.append(QJsonObject{{"name", QStringLiteral("%1x%2").arg(room.width()).arg(room.height())},
                                   {"x", room.x()},
                                   {"y", room.y()},
                                   {"width", room.width()},
                                   {"height", room.height()}});
    // Read when the application starts; kept to the end of the run.
    static QTemporaryFile file;
    if (!file.open())
        qFatal("cannot write the screens' file");
    file.write(QJsonDocument(QJsonObject{{"screens", screens}}).toJson());
    file.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.fileName().toLocal8Bit());
}

} // namespace SmallScreens
