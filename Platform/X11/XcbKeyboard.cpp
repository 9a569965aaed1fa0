// The keyboard map and key grabs, each reply freed as soon as it is read.
#include "Platform/X11/XcbKeyboard.h"

#include "Platform/X11/XcbReply.h"

#include <xcb/xcb.h>

#include <chrono>

namespace vorlane::platform::x11 {
namespace {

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

} // namespace

XcbKeyboard::XcbKeyboard(XcbConnection& connection)
    : owner_(connection), connection_(connection.xcb()) {}

std::vector<std::vector<std::uint8_t>> XcbKeyboard::modifierMapping() {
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

std::optional<std::uint32_t> XcbKeyboard::unshiftedKeySymbol(std::uint8_t keycode) {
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

bool XcbKeyboard::grabKey(std::uint8_t keycode, std::uint16_t modifiers) {
    return grabKeys(keycode, {modifiers}).front();
}

std::vector<bool> XcbKeyboard::grabKeys(std::uint8_t keycode,
                                        const std::vector<std::uint16_t>& modifiers) {
    // Every grab is sent before any answer is waited for: the answers come back together.
    // Asynchronous pointer and keyboard: other keys go on as usual while the grab waits.
    std::vector<xcb_void_cookie_t> cookies;
    cookies.reserve(modifiers.size());
    for (const auto mask : modifiers) {
        cookies.push_back(xcb_grab_key_checked(connection_, 1, owner_.root(), mask, keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    std::vector<bool> taken;
    taken.reserve(cookies.size());
    for (const auto cookie : cookies) {
        Reply<xcb_generic_error_t> error(xcb_request_check(connection_, cookie));
        taken.push_back(!error);
    }
    if (owner_.hasError()) {
        taken.assign(taken.size(), false);
    }
    return taken;
}

void XcbKeyboard::ungrabKey(std::uint8_t keycode, std::uint16_t modifiers) {
    ungrabKeys(keycode, {modifiers});
}

void XcbKeyboard::ungrabKeys(std::uint8_t keycode, const std::vector<std::uint16_t>& modifiers) {
    // Waited for, so that another client may take the key as soon as this returns.
    std::vector<xcb_void_cookie_t> cookies;
    cookies.reserve(modifiers.size());
    for (const auto mask : modifiers) {
        cookies.push_back(xcb_ungrab_key_checked(connection_, keycode, owner_.root(), mask));
    }
    for (const auto cookie : cookies) {
        Reply<xcb_generic_error_t> error(xcb_request_check(connection_, cookie));
    }
}

std::optional<KeyPress> XcbKeyboard::nextKeyPress(int milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        Reply<xcb_generic_event_t> event = nextEventBefore(owner_, connection_, deadline);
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

} // namespace vorlane::platform::x11
