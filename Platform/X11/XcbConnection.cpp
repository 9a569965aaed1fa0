// Every X11 request of the live desktop, with replies freed as soon as they are read.
#include "Platform/X11/XcbConnection.h"

#include "Platform/X11/WindowPropertyDecoding.h"

#include <xcb/composite.h>
#include <xcb/dpms.h>
#include <xcb/randr.h>
#include <xcb/res.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::platform::x11 {
namespace {

// Turns the server's little-endian 32-bit pixels (blue, green, red, alpha; the alpha premultiplied
// on ARGB visuals) into RGBA; an opaque source has no alpha worth reading.
void bgraToRgba(const std::uint8_t* data, std::size_t pixels, bool opaque, std::uint8_t* rgba) {
    for (std::size_t index = 0; index < pixels; ++index) {
        const std::uint8_t* pixel = data + index * 4;
        std::uint8_t* out = rgba + index * 4;
        out[0] = pixel[2];
        out[1] = pixel[1];
        out[2] = pixel[0];
        out[3] = opaque ? 255 : pixel[3];
    }
}

// Frees an xcb reply (or error) when it goes out of scope.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

// The next event that arrives before `deadline`; nothing once it has passed or the connection
// has failed.
Reply<xcb_generic_event_t> nextEventBefore(const XcbConnection& owner, xcb_connection_t* connection,
                                           std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        Reply<xcb_generic_event_t> event(xcb_poll_for_event(connection));
        if (event || owner.hasError()) {
            return event;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !owner.waitReadable(static_cast<int>(left.count()))) {
            return nullptr;
        }
    }
}

constexpr std::array<std::string_view, static_cast<std::size_t>(Atom::count)> atomNames = {
    "_NET_SUPPORTED",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_CLIENT_LIST",
    "_NET_CLIENT_LIST_STACKING",
    "_NET_NUMBER_OF_DESKTOPS",
    "_NET_CURRENT_DESKTOP",
    "_NET_ACTIVE_WINDOW",
    "_NET_CLOSE_WINDOW",
    "_NET_MOVERESIZE_WINDOW",
    "_NET_WM_NAME",
    "_NET_WM_PID",
    "_NET_WM_DESKTOP",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_STATE",
    "_NET_WM_PING",
    "_NET_FRAME_EXTENTS",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_MODAL",
    "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_TOOLBAR",
    "_NET_WM_WINDOW_TYPE_MENU",
    "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_WINDOW_TYPE_SPLASH",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU",
    "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "_NET_WM_WINDOW_TYPE_NOTIFICATION",
    "_NET_WM_WINDOW_TYPE_COMBO",
    "_NET_WM_WINDOW_TYPE_DND",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "UTF8_STRING",
    "WM_NAME",
    "WM_CLASS",
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "WM_CHANGE_STATE",
    "WM_STATE",
    "WM_TRANSIENT_FOR",
    "_GTK_APPLICATION_ID",
    "_NET_STARTUP_INFO_BEGIN",
    "_NET_STARTUP_INFO",
    "_NET_STARTUP_ID",
    "_NET_WM_STATE_STICKY",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_RESTACK_WINDOW",
    "_NET_WM_CM_S0",
    "_NET_WM_ICON",
    "WM_HINTS",
    "_XROOTPMAP_ID",
    "WM_NORMAL_HINTS",
    "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_STATE_MAXIMIZED_HORZ",
    "_NET_WM_STATE_SHADED",
    "_NET_WORKAREA",
    "_XSETTINGS_S0",
    "_XSETTINGS_SETTINGS",
    "_NET_WM_STRUT",
    "_NET_WM_STRUT_PARTIAL",
    "ESETROOT_PMAP_ID",
    "_KDE_NET_WM_BLUR_BEHIND_REGION",
};

// The notifications that name the window they are about and the window they were sent to.
template <class Notification>
const Notification& readWindowNotification(const xcb_generic_event_t& event, XEvent& decoded,
                                           XEvent::Kind kind) {
    const auto& notification = reinterpret_cast<const Notification&>(event);
    decoded.kind = kind;
    decoded.window = notification.window;
    decoded.eventWindow = notification.event;
    return notification;
}

} // namespace

// ---- Property values ----

std::vector<std::uint32_t> PropertyValue::cardinals() const {
    return decodeCardinals(format, bytes);
}

std::optional<std::uint32_t> PropertyValue::firstCardinal() const {
    return decodeFirstCardinal(format, bytes);
}

std::string PropertyValue::text() const {
    return decodeText(type, format, bytes);
}

std::string PropertyValue::text(std::size_t maximumBytes) const {
    std::string whole = text();
    if (whole.size() <= maximumBytes) {
        return whole;
    }
    // Back to the start of the character the cut would fall in: continuation bytes are
    // 10xxxxxx.
    std::size_t end = maximumBytes;
    while (end > 0 && (static_cast<unsigned char>(whole[end]) & 0xC0) == 0x80) {
        --end;
    }
    whole.resize(end);
    whole.shrink_to_fit();
    return whole;
}

std::vector<std::string> PropertyValue::texts() const {
    return decodeTexts(type, format, bytes);
}

// ---- Connection ----

std::unique_ptr<XcbConnection> XcbConnection::open(const char* displayName) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(displayName, &screenNumber);
    if (!connection || xcb_connection_has_error(connection) != 0) {
        if (connection) {
            xcb_disconnect(connection);
        }
        return nullptr;
    }
    std::unique_ptr<XcbConnection> result(new XcbConnection());
    result->connection_ = connection;
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return nullptr;
    }
    result->root_ = screens.data->root;
    return result;
}

std::unique_ptr<XcbConnection> XcbConnection::borrow(void* connection) {
    auto* borrowed = static_cast<xcb_connection_t*>(connection);
    if (!borrowed || xcb_connection_has_error(borrowed) != 0) {
        return nullptr;
    }
    std::unique_ptr<XcbConnection> result(new XcbConnection());
    result->connection_ = borrowed;
    result->owned_ = false;
    // The first screen, where a toolkit puts its windows by default.
    result->root_ = xcb_setup_roots_iterator(xcb_get_setup(borrowed)).data->root;
    return result;
}

AtomID XcbConnection::atom(Atom name) const {
    std::call_once(atomsInterned_, [this] { internAtoms(); });
    return atoms_[static_cast<std::size_t>(name)];
}

void XcbConnection::internAtoms() const {
    // Every name asked at once: one round trip for all of them.
    std::array<xcb_intern_atom_cookie_t, static_cast<std::size_t>(Atom::count)> cookies{};
    for (std::size_t index = 0; index < atomNames.size(); ++index) {
        cookies[index] =
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(atomNames[index].size()),
                            atomNames[index].data());
    }
    for (std::size_t index = 0; index < atomNames.size(); ++index) {
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection_, cookies[index], nullptr));
        atoms_[index] = reply ? reply->atom : 0;
    }
}

XcbConnection::~XcbConnection() {
    for (auto* event : held_) {
        std::free(event);
    }
    if (connection_ && owned_) {
        xcb_disconnect(connection_);
    }
}

std::optional<MonitorPower> XcbConnection::monitorPower() {
    const auto* extension = xcb_get_extension_data(connection_, &xcb_dpms_id);
    if (!extension || !extension->present) {
        return std::nullopt;
    }
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_dpms_info_reply_t> reply(
        xcb_dpms_info_reply(connection_, xcb_dpms_info(connection_), &error));
    Reply<xcb_generic_error_t> heldError(error);
    if (!reply) {
        return std::nullopt;
    }
    return MonitorPower{reply->state != 0, reply->power_level == XCB_DPMS_DPMS_MODE_ON};
}

std::optional<std::vector<MonitorArea>> XcbConnection::monitors() {
    const auto* extension = xcb_get_extension_data(connection_, &xcb_randr_id);
    if (!extension || !extension->present) {
        return std::nullopt;
    }
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_randr_query_version_reply_t> version(xcb_randr_query_version_reply(
        connection_, xcb_randr_query_version(connection_, 1, 5), &error));
    Reply<xcb_generic_error_t> versionError(error);
    if (!version || version->major_version < 1 ||
        (version->major_version == 1 && version->minor_version < 5)) {
        return std::nullopt;
    }
    error = nullptr;
    Reply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(
        connection_, xcb_randr_get_monitors(connection_, root_, 1), &error));
    Reply<xcb_generic_error_t> heldError(error);
    if (!reply) {
        return std::nullopt;
    }
    std::vector<MonitorArea> monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* info = it.data;
        if (info->width == 0 || info->height == 0) {
            continue;
        }
        monitors.push_back(MonitorArea{
            info->name, info->primary != 0,
            Rect{Point{static_cast<double>(info->x), static_cast<double>(info->y)},
                 Size{static_cast<double>(info->width), static_cast<double>(info->height)}}});
    }
    return monitors;
}

int XcbConnection::fileDescriptor() const {
    return xcb_get_file_descriptor(connection_);
}

bool XcbConnection::hasError() const {
    return xcb_connection_has_error(connection_) != 0;
}

void XcbConnection::flush() {
    xcb_flush(connection_);
}

std::vector<std::optional<PropertyValue>>
XcbConnection::properties(const std::vector<PropertyRequest>& requests,
                          std::uint32_t maximumWords) {
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(requests.size());
    for (const auto& request : requests) {
        cookies.push_back(xcb_get_property(connection_, 0, request.window, request.property,
                                           XCB_GET_PROPERTY_TYPE_ANY, 0, maximumWords));
    }
    std::vector<std::optional<PropertyValue>> values;
    values.reserve(requests.size());
    for (const auto& cookie : cookies) {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection_, cookie, &error));
        Reply<xcb_generic_error_t> heldError(error);
        if (!reply || reply->type == XCB_ATOM_NONE) {
            values.emplace_back();
            continue;
        }
        PropertyValue value;
        value.type = reply->type;
        value.format = reply->format;
        const auto length = xcb_get_property_value_length(reply.get());
        const auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
        if (length > 0) {
            value.bytes.assign(data, data + length);
        }
        values.push_back(std::move(value));
    }
    return values;
}

void XcbConnection::watch(const std::vector<WindowID>& windows) {
    for (const auto window : windows) {
        std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        if (window == root_) {
            // Substructure events show the frames' moves and the replies to pings; Qt's windows
            // send their replies to the root's structure watchers instead, so those too.
            mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        }
        xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
    }
}

void XcbConnection::watchProperties(WindowID window) {
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
}

std::vector<std::vector<WindowID>> XcbConnection::ancestors(const std::vector<WindowID>& windows) {
    std::vector<std::vector<WindowID>> chains(windows.size());
    std::vector<std::size_t> pending;
    std::vector<WindowID> current = windows;
    for (std::size_t index = 0; index < windows.size(); ++index) {
        pending.push_back(index);
    }
    // Window managers nest a client a level or two deep; the bound only guards against a loop.
    for (int level = 0; level < 8 && !pending.empty(); ++level) {
        std::vector<xcb_query_tree_cookie_t> cookies;
        cookies.reserve(pending.size());
        for (const auto index : pending) {
            cookies.push_back(xcb_query_tree(connection_, current[index]));
        }
        std::vector<std::size_t> next;
        for (std::size_t at = 0; at < pending.size(); ++at) {
            const auto index = pending[at];
            xcb_generic_error_t* error = nullptr;
            Reply<xcb_query_tree_reply_t> reply(
                xcb_query_tree_reply(connection_, cookies[at], &error));
            Reply<xcb_generic_error_t> heldError(error);
            if (!reply) {
                chains[index].clear();
                continue;
            }
            if (reply->parent == root_ || reply->parent == 0) {
                continue;
            }
            chains[index].push_back(reply->parent);
            current[index] = reply->parent;
            next.push_back(index);
        }
        pending = std::move(next);
    }
    return chains;
}

std::vector<WindowID> XcbConnection::children(WindowID window) {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_query_tree_reply_t> reply(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), &error));
    Reply<xcb_generic_error_t> heldError(error);
    if (!reply) {
        return {};
    }
    const xcb_window_t* listed = xcb_query_tree_children(reply.get());
    return std::vector<WindowID>(listed, listed + xcb_query_tree_children_length(reply.get()));
}

std::vector<std::optional<WindowPlacement>>
XcbConnection::placements(const std::vector<WindowID>& windows) {
    std::vector<xcb_get_geometry_cookie_t> geometries;
    std::vector<xcb_translate_coordinates_cookie_t> origins;
    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    for (const auto window : windows) {
        geometries.push_back(xcb_get_geometry(connection_, window));
        origins.push_back(xcb_translate_coordinates(connection_, window, root_, 0, 0));
        attributes.push_back(xcb_get_window_attributes(connection_, window));
    }
    std::vector<std::optional<WindowPlacement>> result;
    result.reserve(windows.size());
    for (std::size_t index = 0; index < windows.size(); ++index) {
        xcb_generic_error_t* errors[3] = {nullptr, nullptr, nullptr};
        Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection_, geometries[index], &errors[0]));
        Reply<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(connection_, origins[index], &errors[1]));
        Reply<xcb_get_window_attributes_reply_t> attribute(
            xcb_get_window_attributes_reply(connection_, attributes[index], &errors[2]));
        for (auto* error : errors) {
            std::free(error);
        }
        if (!geometry || !origin || !attribute) {
            result.emplace_back();
            continue;
        }
        WindowPlacement placement;
        placement.rect =
            Rect{Point{static_cast<double>(origin->dst_x), static_cast<double>(origin->dst_y)},
                 Size{static_cast<double>(geometry->width), static_cast<double>(geometry->height)}};
        placement.depth = geometry->depth;
        placement.viewable = attribute->map_state == XCB_MAP_STATE_VIEWABLE;
        placement.mapped = attribute->map_state != XCB_MAP_STATE_UNMAPPED;
        result.push_back(placement);
    }
    return result;
}

std::optional<XEvent> XcbConnection::pollEvent(bool readSocket) {
    for (;;) {
        Reply<xcb_generic_event_t> event;
        if (!held_.empty()) {
            event.reset(static_cast<xcb_generic_event_t*>(held_.front()));
            held_.pop_front();
        } else {
            event.reset(readSocket ? xcb_poll_for_event(connection_)
                                   : xcb_poll_for_queued_event(connection_));
        }
        if (!event) {
            return std::nullopt;
        }
        XEvent decoded;
        switch (event->response_type & 0x7f) {
        case 0:
            // An error of a request whose reply nobody waits for (a window that went away).
            continue;
        case XCB_PROPERTY_NOTIFY: {
            const auto* property =
                reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            decoded.kind = XEvent::Kind::property;
            decoded.window = property->window;
            decoded.eventWindow = property->window;
            decoded.atom = property->atom;
            lastTimestamp_ = property->time;
            break;
        }
        case XCB_CONFIGURE_NOTIFY:
            readWindowNotification<xcb_configure_notify_event_t>(*event, decoded,
                                                                 XEvent::Kind::configure);
            break;
        case XCB_MAP_NOTIFY:
            readWindowNotification<xcb_map_notify_event_t>(*event, decoded, XEvent::Kind::map);
            break;
        case XCB_UNMAP_NOTIFY:
            readWindowNotification<xcb_unmap_notify_event_t>(*event, decoded, XEvent::Kind::unmap);
            break;
        case XCB_CREATE_NOTIFY: {
            const auto* create = reinterpret_cast<const xcb_create_notify_event_t*>(event.get());
            decoded.kind = XEvent::Kind::create;
            decoded.window = create->window;
            decoded.eventWindow = create->parent;
            break;
        }
        case XCB_DESTROY_NOTIFY:
            readWindowNotification<xcb_destroy_notify_event_t>(*event, decoded,
                                                               XEvent::Kind::destroy);
            break;
        case XCB_REPARENT_NOTIFY:
            decoded.parent = readWindowNotification<xcb_reparent_notify_event_t>(
                                 *event, decoded, XEvent::Kind::reparent)
                                 .parent;
            break;
        case XCB_CLIENT_MESSAGE: {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
            decoded.kind = XEvent::Kind::clientMessage;
            decoded.window = message->window;
            decoded.eventWindow = message->window;
            decoded.atom = message->type;
            decoded.format = message->format;
            if (message->format == 8) {
                std::memcpy(decoded.bytes.data(), message->data.data8, decoded.bytes.size());
            }
            if (message->format == 32) {
                for (std::size_t index = 0; index < 5; ++index) {
                    decoded.data[index] = message->data.data32[index];
                }
            }
            break;
        }
        default:
            decoded.kind = XEvent::Kind::other;
            break;
        }
        return decoded;
    }
}

bool XcbConnection::waitReadable(int milliseconds) const {
    pollfd descriptor{fileDescriptor(), POLLIN, 0};
    return ::poll(&descriptor, 1, milliseconds) > 0;
}

void XcbConnection::sendToRoot(WindowID window, AtomID type, std::array<std::uint32_t, 5> data) {
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof(message));
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    for (std::size_t index = 0; index < 5; ++index) {
        message.data.data32[index] = data[index];
    }
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

void XcbConnection::sendToWindow(WindowID window, AtomID type, std::array<std::uint32_t, 5> data) {
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof(message));
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    for (std::size_t index = 0; index < 5; ++index) {
        message.data.data32[index] = data[index];
    }
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

void XcbConnection::ensureMessageWindow() {
    if (messageWindow_ != 0) {
        return;
    }
    messageWindow_ = xcb_generate_id(connection_);
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, messageWindow_, root_, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
}

std::uint32_t XcbConnection::serverTime(int milliseconds) {
    // The usual way to learn the server's time: touch a property of our own window and read
    // the time of the change it reports. Events met on the way are kept for pollEvent().
    ensureMessageWindow();
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, messageWindow_, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection_);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection_);
        if (!event) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || hasError() || !waitReadable(static_cast<int>(left.count()))) {
                return lastTimestamp_;
            }
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (property->window == messageWindow_) {
                lastTimestamp_ = property->time;
                std::free(event);
                return lastTimestamp_;
            }
        }
        held_.push_back(event);
    }
}

void XcbConnection::sendStartupMessage(const std::string& text) {
    ensureMessageWindow();
    // The message ends with its NUL, which may start a piece of its own.
    std::string message = text;
    message.push_back('\0');
    for (std::size_t offset = 0; offset < message.size(); offset += 20) {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof(event));
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = messageWindow_;
        event.type = offset == 0 ? atom(Atom::netStartupInfoBegin) : atom(Atom::netStartupInfo);
        const std::size_t length = std::min<std::size_t>(20, message.size() - offset);
        std::memcpy(event.data.data8, message.data() + offset, length);
        xcb_send_event(connection_, 0, root_, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection_);
}

void XcbConnection::mapWindow(WindowID window) {
    xcb_map_window(connection_, window);
    xcb_flush(connection_);
}

void XcbConnection::setProperty(WindowID window, AtomID property, AtomID type,
                                const std::vector<std::uint32_t>& values) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                        static_cast<std::uint32_t>(values.size()), values.data());
}

void XcbConnection::deleteProperty(WindowID window, AtomID property) {
    xcb_delete_property(connection_, window, property);
}

void XcbConnection::configureStacking(WindowID window, WindowID sibling, bool above) {
    const std::uint32_t values[] = {sibling, above ? std::uint32_t{XCB_STACK_MODE_ABOVE}
                                                   : std::uint32_t{XCB_STACK_MODE_BELOW}};
    xcb_configure_window(connection_, window,
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
}

WindowID XcbConnection::inputFocus() {
    Reply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    if (!reply || reply->focus == XCB_INPUT_FOCUS_POINTER_ROOT || reply->focus == root_) {
        return 0;
    }
    return reply->focus;
}

bool XcbConnection::pointerButtonHeld() {
    Reply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr));
    constexpr std::uint16_t buttons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 |
                                      XCB_KEY_BUT_MASK_BUTTON_3 | XCB_KEY_BUT_MASK_BUTTON_4 |
                                      XCB_KEY_BUT_MASK_BUTTON_5;
    return reply && (reply->mask & buttons) != 0;
}

std::optional<Point> XcbConnection::pointerLocation() {
    Reply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr));
    if (!reply) {
        return std::nullopt;
    }
    return Point{static_cast<double>(reply->root_x), static_cast<double>(reply->root_y)};
}

void XcbConnection::setInputFocus(WindowID window) {
    if (window == 0) {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT,
                            XCB_CURRENT_TIME);
    } else {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    }
}

void XcbConnection::selectKeys(WindowID window) {
    Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    if (!reply) {
        return;
    }
    constexpr std::uint32_t keys = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
    if ((reply->your_event_mask & keys) == keys) {
        return;
    }
    const std::uint32_t mask = reply->your_event_mask | keys;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
}

bool XcbConnection::selectionOwned(AtomID selection) {
    return selectionOwner(selection) != WindowID{XCB_WINDOW_NONE};
}

WindowID XcbConnection::selectionOwner(AtomID selection) {
    Reply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, selection), nullptr));
    return reply ? reply->owner : WindowID{XCB_WINDOW_NONE};
}

std::optional<CapturedImage> XcbConnection::pixmapImage(WindowID pixmap, WindowID mask,
                                                        int maximumSide) {
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, pixmap), nullptr));
    // The size is checked before any pixel is asked for: the pixmap's owner chose it.
    if (!geometry || !pixmapSizeAccepted(geometry->width, geometry->height, maximumSide)) {
        return std::nullopt;
    }
    const int width = geometry->width;
    const int height = geometry->height;
    const bool bitmap = geometry->depth == 1;
    const auto read = [&](WindowID drawable, bool oneBit) {
        return Reply<xcb_get_image_reply_t>(xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_,
                          oneBit ? XCB_IMAGE_FORMAT_XY_PIXMAP : XCB_IMAGE_FORMAT_Z_PIXMAP, drawable,
                          0, 0, static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(height), oneBit ? 1u : ~0u),
            nullptr));
    };
    const xcb_setup_t& setup = *xcb_get_setup(connection_);
    const auto bytesOf = [&](const xcb_get_image_reply_t& reply, int depth) {
        return PixmapBytes{
            width,
            height,
            depth,
            std::span<const std::uint8_t>(
                xcb_get_image_data(&reply),
                static_cast<std::size_t>(xcb_get_image_data_length(&reply))),
            setup.bitmap_format_scanline_pad,
            setup.bitmap_format_bit_order == XCB_IMAGE_ORDER_LSB_FIRST,
        };
    };
    const auto image = read(pixmap, bitmap);
    if (!image) {
        return std::nullopt;
    }
    std::optional<PixmapBytes> shape;
    Reply<xcb_get_image_reply_t> maskImage;
    if (mask != 0) {
        maskImage = read(mask, true);
        if (maskImage) {
            shape = bytesOf(*maskImage, 1);
        }
    }
    return decodePixmap(bytesOf(*image, geometry->depth), shape, maximumSide);
}

bool XcbConnection::ensureComposite() {
    if (composite_) {
        return *composite_;
    }
    Reply<xcb_composite_query_version_reply_t> version(xcb_composite_query_version_reply(
        connection_, xcb_composite_query_version(connection_, 0, 2), nullptr));
    composite_ = version && (version->major_version > 0 || version->minor_version >= 2);
    if (*composite_) {
        // Automatic redirection keeps every top-level window's pixels off screen while it is
        // mapped, and coexists with a compositing manager's own (manual) redirection.
        xcb_composite_redirect_subwindows(connection_, root_, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
        xcb_flush(connection_);
    }
    return *composite_;
}

bool XcbConnection::ensureXtest() {
    if (!xtest_) {
        const xcb_query_extension_reply_t* extension =
            xcb_get_extension_data(connection_, &xcb_test_id);
        xtest_ = extension && extension->present;
    }
    return *xtest_;
}

bool XcbConnection::fakePointerMotion(std::int16_t x, std::int16_t y) {
    if (!ensureXtest()) {
        return false;
    }
    Reply<xcb_generic_error_t> error(xcb_request_check(
        connection_, xcb_test_fake_input_checked(connection_, XCB_MOTION_NOTIFY, 0,
                                                 XCB_CURRENT_TIME, root_, x, y, 0)));
    return !error;
}

void XcbConnection::warpPointer(std::int16_t x, std::int16_t y) {
    xcb_warp_pointer(connection_, XCB_NONE, root_, 0, 0, 0, 0, x, y);
    xcb_flush(connection_);
}

bool XcbConnection::fakePointerButton(std::uint8_t button, bool press) {
    if (!ensureXtest() || button < 1 || button > 5) {
        return false;
    }
    Reply<xcb_generic_error_t> error(xcb_request_check(
        connection_,
        xcb_test_fake_input_checked(connection_, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE,
                                    button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0)));
    return !error;
}

std::optional<CapturedImage> XcbConnection::captureTopLevel(WindowID frame, Rect area,
                                                            bool opaque) {
    if (!ensureComposite() || area.size.width < 1.0 || area.size.height < 1.0) {
        return std::nullopt;
    }
    const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
    Reply<xcb_generic_error_t> named(xcb_request_check(
        connection_, xcb_composite_name_window_pixmap_checked(connection_, frame, pixmap)));
    if (named) {
        // Only a viewable window has a pixmap to name.
        return std::nullopt;
    }
    const auto width = static_cast<std::uint16_t>(area.size.width);
    const auto height = static_cast<std::uint16_t>(area.size.height);
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap,
                      static_cast<std::int16_t>(area.origin.x),
                      static_cast<std::int16_t>(area.origin.y), width, height, ~0u),
        &error));
    Reply<xcb_generic_error_t> heldError(error);
    xcb_free_pixmap(connection_, pixmap);
    xcb_flush(connection_);
    if (!image) {
        return std::nullopt;
    }
    const auto length = static_cast<std::size_t>(xcb_get_image_data_length(image.get()));
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    // Only 32 bits per pixel (depths 24 and 32 on every server this runs on) is read.
    if (length != pixels * 4) {
        return std::nullopt;
    }
    const std::uint8_t* data = xcb_get_image_data(image.get());
    CapturedImage result;
    result.width = width;
    result.height = height;
    result.rgba.resize(pixels * 4);
    bgraToRgba(data, pixels, opaque, result.rgba.data());
    clearOutsideShape(frame, area, result);
    return result;
}

void XcbConnection::clearOutsideShape(WindowID frame, Rect area, CapturedImage& image) {
    // A shaped window shows only inside its bounding shape. Its pixmap holds something outside
    // too, never its own drawing: on a desktop without a compositing manager, what the screen
    // showed there when it was redirected (the window that covered it). That part is left clear.
    Reply<xcb_shape_query_extents_reply_t> extents(xcb_shape_query_extents_reply(
        connection_, xcb_shape_query_extents(connection_, frame), nullptr));
    if (!extents || !extents->bounding_shaped) {
        return;
    }
    Reply<xcb_shape_get_rectangles_reply_t> shape(xcb_shape_get_rectangles_reply(
        connection_, xcb_shape_get_rectangles(connection_, frame, XCB_SHAPE_SK_BOUNDING), nullptr));
    if (!shape) {
        return;
    }
    const int left = static_cast<int>(area.origin.x);
    const int top = static_cast<int>(area.origin.y);
    std::vector<bool> inside(static_cast<std::size_t>(image.width) * image.height, false);
    const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(shape.get());
    const int count = xcb_shape_get_rectangles_rectangles_length(shape.get());
    for (int i = 0; i < count; ++i) {
        const int x0 = std::max(0, rectangles[i].x - left);
        const int y0 = std::max(0, rectangles[i].y - top);
        const int x1 = std::min(image.width, rectangles[i].x + rectangles[i].width - left);
        const int y1 = std::min(image.height, rectangles[i].y + rectangles[i].height - top);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                inside[static_cast<std::size_t>(y) * image.width + x] = true;
            }
        }
    }
    for (std::size_t at = 0; at < inside.size(); ++at) {
        if (!inside[at]) {
            std::fill_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(at * 4), 4, 0);
        }
    }
}

// ---- Raw input ----

bool XcbConnection::selectRawInput() {
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection_, &xcb_input_id);
    if (!extension || !extension->present) {
        return false;
    }
    Reply<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(
        connection_, xcb_input_xi_query_version(connection_, 2, 0), nullptr));
    if (!version || version->major_version < 2) {
        return false;
    }
    inputOpcode_ = extension->major_opcode;
    struct {
        xcb_input_event_mask_t header;
        std::uint32_t bits;
    } mask{};
    mask.header.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.header.mask_len = 1;
    mask.bits = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE |
                XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
                XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE | XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
    Reply<xcb_generic_error_t> error(xcb_request_check(
        connection_, xcb_input_xi_select_events_checked(connection_, root_, 1, &mask.header)));
    return !error;
}

std::optional<RawEvent> XcbConnection::pollRawEvent(bool readSocket) {
    for (;;) {
        Reply<xcb_generic_event_t> event(readSocket ? xcb_poll_for_event(connection_)
                                                    : xcb_poll_for_queued_event(connection_));
        if (!event) {
            return std::nullopt;
        }
        if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY) {
            RawEvent gone;
            gone.kind = RawEvent::Kind::windowGone;
            gone.window = reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get())->window;
            return gone;
        }
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC) {
            continue;
        }
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event.get());
        if (generic->extension != inputOpcode_) {
            continue;
        }
        // Every raw event shares this head: type, device, time, detail.
        const auto* raw = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event.get());
        RawEvent decoded;
        decoded.detail = raw->detail;
        decoded.time = raw->time;
        switch (generic->event_type) {
        case XCB_INPUT_RAW_KEY_PRESS:
            decoded.kind = RawEvent::Kind::keyDown;
            break;
        case XCB_INPUT_RAW_KEY_RELEASE:
            decoded.kind = RawEvent::Kind::keyUp;
            break;
        case XCB_INPUT_RAW_BUTTON_PRESS:
            decoded.kind = RawEvent::Kind::buttonDown;
            break;
        case XCB_INPUT_RAW_BUTTON_RELEASE:
            decoded.kind = RawEvent::Kind::buttonUp;
            break;
        case XCB_INPUT_RAW_MOTION:
            decoded.kind = RawEvent::Kind::motion;
            decoded.detail = 0;
            break;
        default:
            continue;
        }
        return decoded;
    }
}

namespace {

// The answer to a question once its reply came, read from the reply by `read`: absent while it
// has not; absent inside for an error (or a broken connection).
template <class T, class Read>
auto answerOf(xcb_connection_t* connection, Question question, Read read)
    -> std::optional<std::optional<decltype(read(std::declval<const T&>()))>> {
    using Answer = decltype(read(std::declval<const T&>()));
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (xcb_poll_for_reply(connection, question.sequence, &reply, &error) == 0) {
        return std::nullopt;
    }
    Reply<xcb_generic_error_t> heldError(error);
    Reply<T> held(static_cast<T*>(reply));
    if (!held) {
        return std::optional<Answer>();
    }
    return std::optional<Answer>(read(*held));
}

// A request sent at once, its reply collected later.
Question sent(xcb_connection_t* connection, unsigned int sequence) {
    xcb_flush(connection);
    return Question{sequence};
}

std::optional<std::int32_t> pidOf(const xcb_res_query_client_ids_reply_t& reply) {
    for (auto ids = xcb_res_query_client_ids_ids_iterator(&reply); ids.rem > 0;
         xcb_res_client_id_value_next(&ids)) {
        // Each value begins with the client id it answers, whose mask says what the value is.
        const auto* answered = reinterpret_cast<const xcb_res_client_id_spec_t*>(ids.data);
        if ((answered->mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) != 0 &&
            xcb_res_client_id_value_value_length(ids.data) >= 1) {
            return static_cast<std::int32_t>(*xcb_res_client_id_value_value(ids.data));
        }
    }
    return std::nullopt;
}

} // namespace

Question XcbConnection::askPointer(WindowID window) {
    return sent(connection_, xcb_query_pointer(connection_, window).sequence);
}

std::optional<std::optional<PointerStep>> XcbConnection::pointerAnswer(Question question) {
    return answerOf<xcb_query_pointer_reply_t>(
        connection_, question, [](const xcb_query_pointer_reply_t& answer) {
            return PointerStep{
                Point{static_cast<double>(answer.root_x), static_cast<double>(answer.root_y)},
                answer.child};
        });
}

Question XcbConnection::askFocus() {
    return sent(connection_, xcb_get_input_focus(connection_).sequence);
}

std::optional<std::optional<WindowID>> XcbConnection::focusAnswer(Question question) {
    return answerOf<xcb_get_input_focus_reply_t>(
        connection_, question, [this](const xcb_get_input_focus_reply_t& answer) {
            return answer.focus == XCB_INPUT_FOCUS_POINTER_ROOT || answer.focus == root_
                       ? WindowID{0}
                       : answer.focus;
        });
}

Question XcbConnection::askCreatorPid(WindowID window) {
    xcb_res_client_id_spec_t clientQuery{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    return sent(connection_, xcb_res_query_client_ids(connection_, 1, &clientQuery).sequence);
}

std::optional<std::optional<std::int32_t>> XcbConnection::creatorPidAnswer(Question question) {
    const auto answer = answerOf<xcb_res_query_client_ids_reply_t>(
        connection_, question,
        [](const xcb_res_query_client_ids_reply_t& reply) { return pidOf(reply); });
    if (!answer) {
        return std::nullopt;
    }
    // No pid in the reply reads as a refusal.
    return answer->value_or(std::nullopt);
}

void XcbConnection::followDestruction(WindowID window) {
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

std::vector<std::vector<std::uint8_t>> XcbConnection::modifierMapping() {
    Reply<xcb_get_modifier_mapping_reply_t> reply(xcb_get_modifier_mapping_reply(
        connection_, xcb_get_modifier_mapping(connection_), nullptr));
    if (!reply) {
        return {};
    }
    const std::uint8_t* keycodes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    std::vector<std::vector<std::uint8_t>> mapping(8);
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            if (const std::uint8_t keycode = keycodes[modifier * perModifier + i]; keycode != 0) {
                mapping[std::size_t(modifier)].push_back(keycode);
            }
        }
    }
    return mapping;
}

std::optional<std::uint32_t> XcbConnection::unshiftedKeySymbol(std::uint8_t keycode) {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    if (setup == nullptr || keycode < setup->min_keycode || keycode > setup->max_keycode) {
        return std::nullopt;
    }
    Reply<xcb_get_keyboard_mapping_reply_t> reply(xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, keycode, 1), nullptr));
    if (!reply || reply->keysyms_per_keycode == 0 ||
        xcb_get_keyboard_mapping_keysyms_length(reply.get()) < 1) {
        return std::nullopt;
    }
    const std::uint32_t symbol = xcb_get_keyboard_mapping_keysyms(reply.get())[0];
    if (symbol == 0) {
        return std::nullopt;
    }
    return symbol;
}

bool XcbConnection::grabKey(std::uint8_t keycode, std::uint16_t modifiers) {
    // Asynchronous pointer and keyboard: other keys go on as usual while the grab waits.
    const auto cookie = xcb_grab_key_checked(connection_, 1, root_, modifiers, keycode,
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    Reply<xcb_generic_error_t> error(xcb_request_check(connection_, cookie));
    return !error && !hasError();
}

void XcbConnection::ungrabKey(std::uint8_t keycode, std::uint16_t modifiers) {
    // Waited for, so that another client may take the key as soon as this returns.
    Reply<xcb_generic_error_t> error(xcb_request_check(
        connection_, xcb_ungrab_key_checked(connection_, keycode, root_, modifiers)));
}

std::optional<KeyPress> XcbConnection::nextKeyPress(int milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        Reply<xcb_generic_event_t> event = nextEventBefore(*this, connection_, deadline);
        if (!event) {
            return std::nullopt;
        }
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS) {
            continue;
        }
        const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
        return KeyPress{press->detail, press->state};
    }
}

std::optional<std::int32_t> XcbConnection::creatorPid(WindowID window) {
    if (window == 0) {
        return std::nullopt;
    }
    const WindowID windows[] = {window};
    return creatorPids(windows).front();
}

std::vector<std::optional<std::int32_t>>
XcbConnection::creatorPids(std::span<const WindowID> windows) {
    std::vector<xcb_res_query_client_ids_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (const auto window : windows) {
        xcb_res_client_id_spec_t clientQuery{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        cookies.push_back(xcb_res_query_client_ids(connection_, 1, &clientQuery));
    }
    std::vector<std::optional<std::int32_t>> pids;
    pids.reserve(windows.size());
    for (const auto cookie : cookies) {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_res_query_client_ids_reply_t> reply(
            xcb_res_query_client_ids_reply(connection_, cookie, &error));
        Reply<xcb_generic_error_t> heldError(error);
        pids.push_back(reply ? pidOf(*reply) : std::nullopt);
    }
    return pids;
}

void XcbConnection::killClient(WindowID window) {
    xcb_kill_client(connection_, window);
    xcb_flush(connection_);
}

} // namespace vorlane::platform::x11
