#include "views/theme/ui/X11Desktop.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QHash>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <xcb/xcb.h>

namespace {

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};

template<typename Reply>
using Owned = std::unique_ptr<Reply, FreeReply>;

xcb_connection_t *connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The reply to a request, none on an error; the error is dropped here, not left for Qt to report.
template<typename Reply, typename Cookie>
Owned<Reply> answer(xcb_connection_t *x, Cookie cookie, Reply *(*read)(xcb_connection_t *, Cookie, xcb_generic_error_t **))
{
    xcb_generic_error_t *error = nullptr;
    Owned<Reply> reply(read(x, cookie, &error));
    std::free(error);
    return reply;
}

xcb_atom_t atom(xcb_connection_t *x, const char *name)
{
    static QHash<QByteArray, xcb_atom_t> known;
    const QByteArray key(name);
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    const auto reply = answer(x, xcb_intern_atom(x, 0, uint16_t(key.size()), name), xcb_intern_atom_reply);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    if (value != XCB_ATOM_NONE)
        known.insert(key, value);
    return value;
}

std::vector<uint32_t> property(xcb_connection_t *x, xcb_window_t window, const char *name, xcb_atom_t type)
{
    const auto reply = answer(x, xcb_get_property(x, 0, window, atom(x, name), type, 0, 1024), xcb_get_property_reply);
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

xcb_window_t rootOf(xcb_connection_t *x)
{
    return xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
}

} // namespace

X11Desktop::Manager X11Desktop::manager()
{
    xcb_connection_t *x = connection();
    if (!x)
        return Manager::notX11;
    const std::vector<uint32_t> announced = property(x, rootOf(x), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
    if (announced.empty())
        return Manager::none;
    // One that has stopped may leave its announcement behind, but not the window that confirms it.
    const std::vector<uint32_t> confirmed = property(x, announced.front(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
    return !confirmed.empty() && confirmed.front() == announced.front() ? Manager::running : Manager::none;
}

std::optional<QMargins> X11Desktop::askedFrame(const QWidget &window)
{
    xcb_connection_t *x = connection();
    const QWindow *handle = window.windowHandle();
    if (!x || !window.isWindow() || !handle || !handle->handle() || manager() != Manager::running)
        return std::nullopt;
    const xcb_window_t root = rootOf(x);
    const std::vector<uint32_t> supported = property(x, root, "_NET_SUPPORTED", XCB_ATOM_ATOM);
    const xcb_atom_t request = atom(x, "_NET_REQUEST_FRAME_EXTENTS");
    if (std::find(supported.cbegin(), supported.cend(), request) == supported.cend())
        return std::nullopt;

    const auto id = xcb_window_t(handle->winId());
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(x, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(x);
    // The answer is a property set on the window; Qt's own event handling may not run meanwhile.
    const QDeadlineTimer deadline(1000);
    for (;;) {
        const std::vector<uint32_t> extents = property(x, id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
        if (extents.size() == 4) {
            const qreal ratio = window.devicePixelRatioF();
            const auto side = [ratio](uint32_t pixels) { return qRound(pixels / ratio); };
            // Left, right, top, bottom.
            return QMargins(side(extents[0]), side(extents[2]), side(extents[1]), side(extents[3]));
        }
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(2);
    }
}

std::optional<QRect> X11Desktop::serverGeometry(const QWidget &window)
{
    xcb_connection_t *x = connection();
    QWindow *handle = window.windowHandle();
    if (!x || !handle || !handle->handle())
        return std::nullopt;
    const auto id = xcb_window_t(handle->winId());
    const auto size = answer(x, xcb_get_geometry(x, id), xcb_get_geometry_reply);
    if (!size)
        return std::nullopt;
    const auto place = answer(x, xcb_translate_coordinates(x, id, size->root, 0, 0), xcb_translate_coordinates_reply);
    if (!place)
        return std::nullopt;
    return QRect(place->dst_x, place->dst_y, size->width, size->height);
}
