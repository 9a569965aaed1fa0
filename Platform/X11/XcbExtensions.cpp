// The extensions' questions about the screen and its clients, each reply freed as soon as it is
// read.
#include "Platform/X11/XcbExtensions.h"

#include "Platform/X11/XcbReply.h"

#include <xcb/dpms.h>
#include <xcb/randr.h>
#include <xcb/res.h>
#include <xcb/xcb.h>

namespace vorlane::platform::x11 {

// Asks the X server through DPMS, RandR and X-Resource whether the monitors are powered, where
// they sit, and which process made a window. Each question blocks until its replies arrive and
// puts both reply and error in a Reply, so every return path releases them. An absent result means
// there was no answer, which differs from an answer such as an empty monitor list. For processes,
// creatorPids passes each reply to creatorPidIn, which takes the first value marked as a local
// process id that holds at least one 32-bit word.
std::optional<std::int32_t> creatorPidIn(const xcb_res_query_client_ids_reply_t& reply) {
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

// Keeps the raw connection beside its owner, so the XcbConnection must outlive this object.
XcbExtensions::XcbExtensions(XcbConnection& connection)
    : owner_(connection), connection_(connection.xcb()) {}

std::optional<MonitorPower> XcbExtensions::monitorPower() {
    // Checked before any request, since xcb shuts down the whole connection when asked for an
    // extension the server lacks. The data belongs to xcb and is not freed here.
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

std::optional<std::vector<MonitorArea>> XcbExtensions::monitors() {
    const auto* extension = xcb_get_extension_data(connection_, &xcb_randr_id);
    if (!extension || !extension->present) {
        return std::nullopt;
    }
    xcb_generic_error_t* error = nullptr;
    // GetMonitors exists from RandR 1.5 on: 1.4 is turned away, 1.5 and 2.0 pass.
    Reply<xcb_randr_query_version_reply_t> version(xcb_randr_query_version_reply(
        connection_, xcb_randr_query_version(connection_, 1, 5), &error));
    Reply<xcb_generic_error_t> versionError(error);
    if (!version || version->major_version < 1 ||
        (version->major_version == 1 && version->minor_version < 5)) {
        return std::nullopt;
    }
    error = nullptr;
    // The final 1 asks for active monitors only.
    Reply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(
        connection_, xcb_randr_get_monitors(connection_, owner_.root(), 1), &error));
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

std::vector<std::optional<std::int32_t>>
XcbExtensions::creatorPids(std::span<const WindowID> windows) {
    // All requests go out before the first reply is read, so 50 windows cost about one round trip,
    // not 50.
    std::vector<xcb_res_query_client_ids_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (const auto window : windows) {
        // Any resource id names its client here, so a window's own id is enough.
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
        // A failed query still adds an entry, keeping pids[i] matched to windows[i].
        pids.push_back(reply ? creatorPidIn(*reply) : std::nullopt);
    }
    return pids;
}

} // namespace vorlane::platform::x11
