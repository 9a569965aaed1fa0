// Following a selection's owner over XFixes.
#include "Platform/X11/SelectionFollowing.h"

#include "Platform/X11/XcbReply.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace vorlane::platform::x11 {

FollowedSelection followSelection(xcb_connection_t* connection, std::uint32_t root,
                                  std::uint32_t selection) {
    FollowedSelection followed;
    const auto* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present) {
        return followed;
    }
    // The extension answers a connection once it gave its version. The server keeps the last
    // version a connection asked for and refuses it every request newer than that: asked for as
    // the toolkit asks (the headers' own), the toolkit's connection keeps what it had. The
    // notices are asked for before the owner, so no change falls between.
    const auto version =
        xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION);
    xcb_xfixes_select_selection_input(connection, static_cast<xcb_window_t>(root), selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    const auto owner = xcb_get_selection_owner(connection, selection);
    const Reply<xcb_xfixes_query_version_reply_t> told(
        xcb_xfixes_query_version_reply(connection, version, nullptr));
    const Reply<xcb_get_selection_owner_reply_t> owned(
        xcb_get_selection_owner_reply(connection, owner, nullptr));
    if (told && owned) {
        followed.notifyEvent =
            static_cast<std::uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
        followed.owned = owned->owner != XCB_WINDOW_NONE;
    }
    return followed;
}

std::optional<bool> selectionNotice(const void* event, const FollowedSelection& followed,
                                    std::uint32_t selection) {
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if (!generic || followed.notifyEvent == 0 ||
        (generic->response_type & 0x7F) != followed.notifyEvent) {
        return std::nullopt;
    }
    const auto* notice = static_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notice->selection != selection) {
        return std::nullopt;
    }
    // A new owner, or the owner's window or client gone.
    return notice->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER &&
           notice->owner != XCB_WINDOW_NONE;
}

} // namespace vorlane::platform::x11
