// The shared connection's requests and its event pump, with replies freed as soon as they are read.
#include "Platform/X11/XcbConnection.h"

#include "Platform/X11/WindowPropertyDecoding.h"
#include "Platform/X11/XcbReply.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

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
        value.bytesAfter = reply->bytes_after;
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

std::vector<std::optional<std::pair<bool, bool>>>
XcbConnection::viewableAndUnmanaged(const std::vector<WindowID>& windows) {
    std::vector<xcb_get_window_attributes_cookie_t> asked;
    asked.reserve(windows.size());
    for (const auto window : windows) {
        asked.push_back(xcb_get_window_attributes(connection_, window));
    }
    std::vector<std::optional<std::pair<bool, bool>>> answers;
    answers.reserve(windows.size());
    for (const auto cookie : asked) {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_get_window_attributes_reply_t> reply(
            xcb_get_window_attributes_reply(connection_, cookie, &error));
        Reply<xcb_generic_error_t> heldError(error);
        answers.push_back(reply
                              ? std::optional(std::pair{reply->map_state == XCB_MAP_STATE_VIEWABLE,
                                                        reply->override_redirect != 0})
                              : std::nullopt);
    }
    return answers;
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
        placement.border = static_cast<double>(geometry->border_width);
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
            if (damageEvent_ && (event->response_type & 0x7f) == *damageEvent_) {
                // DamageNotify: the drawable, then the damaged rectangle.
                const auto* damage =
                    reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
                decoded.kind = XEvent::Kind::damage;
                decoded.window = damage->drawable;
                decoded.eventWindow = damage->drawable;
                decoded.data = {static_cast<std::uint32_t>(damage->area.x),
                                static_cast<std::uint32_t>(damage->area.y), damage->area.width,
                                damage->area.height, 0};
            }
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

void XcbConnection::killClient(WindowID window) {
    xcb_kill_client(connection_, window);
    xcb_flush(connection_);
}

} // namespace vorlane::platform::x11
