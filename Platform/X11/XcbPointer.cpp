// The pointer's requests, each reply freed as soon as it is read.
#include "Platform/X11/XcbPointer.h"

#include "Platform/X11/XcbReply.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace vorlane::platform::x11 {

XcbPointer::XcbPointer(XcbConnection& connection)
    : owner_(connection), connection_(connection.xcb()) {}

bool XcbPointer::pointerButtonHeld() {
    Reply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(
        connection_, xcb_query_pointer(connection_, owner_.root()), nullptr));
    constexpr std::uint16_t buttons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 |
                                      XCB_KEY_BUT_MASK_BUTTON_3 | XCB_KEY_BUT_MASK_BUTTON_4 |
                                      XCB_KEY_BUT_MASK_BUTTON_5;
    return reply && (reply->mask & buttons) != 0;
}

std::optional<Point> XcbPointer::pointerLocation() {
    Reply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(
        connection_, xcb_query_pointer(connection_, owner_.root()), nullptr));
    if (!reply) {
        return std::nullopt;
    }
    return Point{static_cast<double>(reply->root_x), static_cast<double>(reply->root_y)};
}

bool XcbPointer::ensureXtest() {
    if (!xtest_) {
        const xcb_query_extension_reply_t* extension =
            xcb_get_extension_data(connection_, &xcb_test_id);
        xtest_ = extension && extension->present;
    }
    return *xtest_;
}

bool XcbPointer::fakePointerMotion(std::int16_t x, std::int16_t y) {
    if (!ensureXtest()) {
        return false;
    }
    Reply<xcb_generic_error_t> error(xcb_request_check(
        connection_, xcb_test_fake_input_checked(connection_, XCB_MOTION_NOTIFY, 0,
                                                 XCB_CURRENT_TIME, owner_.root(), x, y, 0)));
    return !error;
}

bool XcbPointer::fakePointerButton(std::uint8_t button, bool press) {
    if (!ensureXtest() || button < 1 || button > 5) {
        return false;
    }
    Reply<xcb_generic_error_t> error(xcb_request_check(
        connection_,
        xcb_test_fake_input_checked(connection_, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE,
                                    button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0)));
    return !error;
}

void XcbPointer::warpPointer(std::int16_t x, std::int16_t y) {
    xcb_warp_pointer(connection_, XCB_NONE, owner_.root(), 0, 0, 0, 0, x, y);
    xcb_flush(connection_);
}

} // namespace vorlane::platform::x11
