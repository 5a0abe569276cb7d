#include "views/theme/ui/X11Desktop.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPointF>
#include <QPointer>
#include <QScreen>
#include <QSizeF>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include <xcb/xcb.h>

namespace {

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};

template<typename Reply>
using Owned = std::unique_ptr<Reply, FreeReply>;

int &repliesReadCount()
{
    static int count = 0;
    return count;
}

xcb_connection_t *connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The reply to a request, none on an error; the error is dropped here, not left for Qt to report.
template<typename Reply, typename Cookie>
Owned<Reply> answer(xcb_connection_t *x, Cookie cookie, Reply *(*read)(xcb_connection_t *, Cookie, xcb_generic_error_t **))
{
    ++repliesReadCount();
    xcb_generic_error_t *error = nullptr;
    Owned<Reply> reply(read(x, cookie, &error));
    std::free(error);
    return reply;
}

xcb_window_t rootOf(xcb_connection_t *x)
{
    return xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
}

struct Atoms
{
    xcb_atom_t supportingCheck = XCB_ATOM_NONE;
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t requestFrameExtents = XCB_ATOM_NONE;
    xcb_atom_t frameExtents = XCB_ATOM_NONE;
};

const Atoms &atoms(xcb_connection_t *x)
{
    static const Atoms known = [x] {
        const std::array names{"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                               "_NET_FRAME_EXTENTS"};
        // Asked together: one wait for all.
        std::array<xcb_intern_atom_cookie_t, names.size()> asked{};
        for (std::size_t i = 0; i < names.size(); ++i)
            asked[i] = xcb_intern_atom(x, 0, uint16_t(qstrlen(names[i])), names[i]);
        std::array<xcb_atom_t, names.size()> values{};
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto reply = answer(x, asked[i], xcb_intern_atom_reply);
            values[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        return Atoms{values[0], values[1], values[2], values[3]};
    }();
    return known;
}

std::vector<uint32_t> property(xcb_connection_t *x, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    const auto reply = answer(x, xcb_get_property(x, 0, window, name, type, 0, 1024), xcb_get_property_reply);
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// Left, right, top, bottom, as EWMH lists a frame's extents; none unless all four are there.
std::optional<QMargins> extents(const std::vector<uint32_t> &values)
{
    if (values.size() != 4)
        return std::nullopt;
    return QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
}

// What is known of the desktop, kept up to date from the events of the root window and of the
// window manager's own window.
struct Known
{
    // None until asked, and again once the announcement changed.
    std::optional<X11Desktop::Manager> manager;
    // The window that confirms the running window manager, watched for its end.
    xcb_window_t managerWindow = XCB_WINDOW_NONE;
    bool frameAsked = false;
    // The unmapped window of our own that the frame was asked for, until answered.
    xcb_window_t askedWindow = XCB_WINDOW_NONE;
    bool answerLookedFor = false;
    // In device pixels.
    std::optional<QMargins> answeredFrame;
    // The frames of our windows as last read, in device pixels, none where none is reported;
    // read again once changed.
    QHash<xcb_window_t, std::optional<QMargins>> frames;
};

Known &known()
{
    static Known state;
    return state;
}

X11Desktop::Manager askManager(xcb_connection_t *x)
{
    Known &state = known();
    const xcb_atom_t check = atoms(x).supportingCheck;
    const std::vector<uint32_t> announced = property(x, rootOf(x), check, XCB_ATOM_WINDOW);
    if (announced.empty())
        return X11Desktop::Manager::none;
    // One that has stopped may leave its announcement behind, but not the window that confirms it:
    // its end is watched, selected before it is read so that no end goes unseen.
    const xcb_window_t window = announced.front();
    const uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    const xcb_void_cookie_t watched = xcb_change_window_attributes_checked(x, window, XCB_CW_EVENT_MASK, &structure);
    const std::vector<uint32_t> confirmed = property(x, window, check, XCB_ATOM_WINDOW);
    // Answered already by the reply that followed: a gone window's error is dropped.
    std::free(xcb_request_check(x, watched));
    if (confirmed.empty() || confirmed.front() != window)
        return X11Desktop::Manager::none;
    state.managerWindow = window;
    return X11Desktop::Manager::running;
}

bool supported(xcb_connection_t *x, xcb_atom_t feature)
{
    const std::vector<uint32_t> listed = property(x, rootOf(x), atoms(x).supported, XCB_ATOM_ATOM);
    return std::find(listed.cbegin(), listed.cend(), feature) != listed.cend();
}

void takeAnswer(xcb_connection_t *x)
{
    Known &state = known();
    state.answeredFrame = extents(property(x, state.askedWindow, atoms(x).frameExtents, XCB_ATOM_CARDINAL));
    if (!state.answeredFrame)
        return;
    xcb_destroy_window(x, state.askedWindow);
    xcb_flush(x);
    state.askedWindow = XCB_WINDOW_NONE;
}

// Qt keeps each screen's origin where the X server has it and scales only what lies within the
// screen: the screen is the one whose device pixels hold `point`, else the window's.
const QScreen *screenAt(const QPoint &point, const QWidget &window)
{
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect device(screen->geometry().topLeft(), screen->geometry().size() * screen->devicePixelRatio());
        if (device.contains(point))
            return screen;
    }
    return window.screen();
}

QRect fromDevicePixels(const QRect &rect, const QWidget &window)
{
    const QScreen *screen = screenAt(rect.topLeft(), window);
    if (!screen)
        return rect;
    const qreal ratio = screen->devicePixelRatio();
    const QPointF origin = screen->geometry().topLeft();
    return QRect((origin + (QPointF(rect.topLeft()) - origin) / ratio).toPoint(), (QSizeF(rect.size()) / ratio).toSize());
}

// A frame's extents are sizes: they only scale.
QMargins fromDevicePixels(const QMargins &margins, const QWidget &window)
{
    const qreal ratio = window.devicePixelRatioF();
    const auto side = [ratio](int pixels) { return qRound(pixels / ratio); };
    return QMargins(side(margins.left()), side(margins.top()), side(margins.right()), side(margins.bottom()));
}

xcb_window_t idOf(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    return handle && handle->handle() ? xcb_window_t(handle->winId()) : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace

X11Desktop::Manager X11Desktop::manager()
{
    xcb_connection_t *x = connection();
    if (!x || !Reports::instance())
        return Manager::notX11;
    Known &state = known();
    if (!state.manager)
        state.manager = askManager(x);
    return *state.manager;
}

void X11Desktop::askFrame()
{
    xcb_connection_t *x = connection();
    Known &state = known();
    if (!x || state.frameAsked || manager() != Manager::running)
        return;
    state.frameAsked = true;
    if (!supported(x, atoms(x).requestFrameExtents))
        return;
    const xcb_window_t root = rootOf(x);
    state.askedWindow = xcb_generate_id(x);
    // Never mapped: the window manager answers with the frame of a plain titled window.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(x, XCB_COPY_FROM_PARENT, state.askedWindow, root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = state.askedWindow;
    message.type = atoms(x).requestFrameExtents;
    xcb_send_event(x, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(x);
}

std::optional<QMargins> X11Desktop::answeredFrame(const QWidget &window)
{
    xcb_connection_t *x = connection();
    Known &state = known();
    if (!state.frameAsked) {
        askFrame();
    } else if (!state.answeredFrame && state.askedWindow != XCB_WINDOW_NONE && !std::exchange(state.answerLookedFor, true)) {
        // Asked a while ago, before the event loop could take the answer in: looked for once.
        takeAnswer(x);
    }
    if (!state.answeredFrame)
        return std::nullopt;
    return fromDevicePixels(*state.answeredFrame, window);
}

std::optional<QRect> X11Desktop::serverGeometry(const QWidget &window)
{
    xcb_connection_t *x = connection();
    const xcb_window_t id = idOf(window);
    if (!x || id == XCB_WINDOW_NONE)
        return std::nullopt;
    // Asked together: one wait for all three.
    const xcb_get_window_attributes_cookie_t stateAsked = xcb_get_window_attributes(x, id);
    const xcb_get_geometry_cookie_t sizeAsked = xcb_get_geometry(x, id);
    const xcb_translate_coordinates_cookie_t placeAsked = xcb_translate_coordinates(x, id, rootOf(x), 0, 0);
    const auto state = answer(x, stateAsked, xcb_get_window_attributes_reply);
    const auto size = answer(x, sizeAsked, xcb_get_geometry_reply);
    const auto place = answer(x, placeAsked, xcb_translate_coordinates_reply);
    // Hidden and shown again at once, a window may still lie unmapped in the frame the window
    // manager is taking down, at the frame's corner: no place of the window's.
    if (!state || state->map_state != XCB_MAP_STATE_VIEWABLE || !size || !place)
        return std::nullopt;
    return fromDevicePixels(QRect(place->dst_x, place->dst_y, size->width, size->height), window);
}

std::optional<QRect> X11Desktop::shownFrame(const QWidget &window)
{
    xcb_connection_t *x = connection();
    xcb_window_t shown = idOf(window);
    if (!x || shown == XCB_WINDOW_NONE)
        return std::nullopt;
    const auto attributes = answer(x, xcb_get_window_attributes(x, shown), xcb_get_window_attributes_reply);
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    // The window manager's frame is the window's ancestor that is a child of the root.
    for (;;) {
        const auto tree = answer(x, xcb_query_tree(x, shown), xcb_query_tree_reply);
        if (!tree)
            return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        shown = tree->parent;
    }
    const auto outer = answer(x, xcb_get_geometry(x, shown), xcb_get_geometry_reply);
    if (!outer)
        return std::nullopt;
    const int border = outer->border_width;
    return fromDevicePixels(QRect(outer->x, outer->y, outer->width + 2 * border, outer->height + 2 * border), window);
}

std::optional<QMargins> X11Desktop::reportedFrame(const QWidget &window)
{
    xcb_connection_t *x = connection();
    const xcb_window_t id = idOf(window);
    if (!x || id == XCB_WINDOW_NONE)
        return std::nullopt;
    QHash<xcb_window_t, std::optional<QMargins>> &frames = known().frames;
    auto frame = frames.constFind(id);
    if (frame == frames.cend())
        frame = frames.insert(id, extents(property(x, id, atoms(x).frameExtents, XCB_ATOM_CARDINAL)));
    return *frame ? std::optional(fromDevicePixels(**frame, window)) : std::nullopt;
}

int X11Desktop::repliesRead()
{
    return repliesReadCount();
}

X11Desktop::Reports *X11Desktop::Reports::instance()
{
    // Made with the application, and gone with it.
    static QPointer<Reports> reports;
    QCoreApplication *app = QCoreApplication::instance();
    if (reports || !app || !connection())
        return reports;
    reports = new Reports(app);
    app->installNativeEventFilter(reports);
    return reports;
}

// Qt selects the root window's property changes itself.
bool X11Desktop::Reports::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    xcb_connection_t *x = connection();
    Known &state = known();
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto &changed = reinterpret_cast<const xcb_property_notify_event_t &>(*event);
        if (changed.window == rootOf(x) && changed.atom == atoms(x).supportingCheck) {
            state.manager.reset();
        } else if (changed.window == state.askedWindow && changed.atom == atoms(x).frameExtents) {
            takeAnswer(x);
        } else {
            if (changed.atom == atoms(x).frameExtents)
                state.frames.remove(changed.window);
            emit windowReported(changed.window);
        }
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const xcb_window_t gone = reinterpret_cast<const xcb_destroy_notify_event_t &>(*event).window;
        state.frames.remove(gone);
        if (gone == state.managerWindow) {
            state.manager.reset();
            state.managerWindow = XCB_WINDOW_NONE;
        }
        break;
    }
    case XCB_CONFIGURE_NOTIFY:
        emit windowReported(reinterpret_cast<const xcb_configure_notify_event_t &>(*event).window);
        break;
    case XCB_REPARENT_NOTIFY:
        emit windowReported(reinterpret_cast<const xcb_reparent_notify_event_t &>(*event).window);
        break;
    case XCB_MAP_NOTIFY:
        emit windowReported(reinterpret_cast<const xcb_map_notify_event_t &>(*event).window);
        break;
    default:
        break;
    }
    return false;
}
