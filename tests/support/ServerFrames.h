#pragma once

#include <QByteArray>
#include <QDebug>
#include <QGuiApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include <xcb/xcb.h>

// What the screen shows of a window, read from the X server itself: Qt learns where a window
// manager put a window from events, some time after the fact. For the tests on a virtual display.
namespace ServerFrames {

inline xcb_connection_t *connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};

// The reply, none on an error (a window gone meanwhile).
template<typename Reply, typename Cookie>
std::unique_ptr<Reply, FreeReply> ask(Cookie cookie, Reply *(*read)(xcb_connection_t *, Cookie, xcb_generic_error_t **))
{
    xcb_generic_error_t *error = nullptr;
    std::unique_ptr<Reply, FreeReply> reply(read(connection(), cookie, &error));
    std::free(error);
    return reply;
}

inline xcb_atom_t atom(const QByteArray &name)
{
    const auto reply = ask(xcb_intern_atom(connection(), 0, uint16_t(name.size()), name.constData()),
                           xcb_intern_atom_reply);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

inline std::vector<uint32_t> property(xcb_window_t window, const QByteArray &name, xcb_atom_t type)
{
    const auto reply = ask(xcb_get_property(connection(), 0, window, atom(name), type, 0, 1024), xcb_get_property_reply);
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

inline xcb_window_t root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

// Whether the window manager says it tells a window's frame before mapping it.
inline bool managerTellsFramesBeforeMapping()
{
    const std::vector<uint32_t> supported = property(root(), "_NET_SUPPORTED", XCB_ATOM_ATOM);
    return std::find(supported.cbegin(), supported.cend(), atom("_NET_REQUEST_FRAME_EXTENTS")) != supported.cend();
}

// The top-level `window`'s frame as the screen shows it now: its own area where the server has
// it, grown by the frame its window manager says it drew; none while it is not on the screen.
inline std::optional<QRect> shownFrame(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    if (!handle || !handle->handle())
        return std::nullopt;
    const auto id = xcb_window_t(handle->winId());
    const auto attributes = ask(xcb_get_window_attributes(connection(), id), xcb_get_window_attributes_reply);
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    const auto size = ask(xcb_get_geometry(connection(), id), xcb_get_geometry_reply);
    if (!size)
        return std::nullopt;
    const auto place = ask(xcb_translate_coordinates(connection(), id, size->root, 0, 0), xcb_translate_coordinates_reply);
    if (!place)
        return std::nullopt;
    const QRect own(place->dst_x, place->dst_y, size->width, size->height);
    // Left, right, top, bottom.
    const std::vector<uint32_t> extents = property(id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (extents.size() != 4)
        return own;
    return own.marginsAdded(QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3])));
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
