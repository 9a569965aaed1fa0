// The startup-notification messages other programs broadcast on the root window, collected as
// a window manager collects them.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace vorlane::test_support {

// Collects the startup-notification messages broadcast on the root, as a window manager does.
class StartupListener {
public:
    StartupListener() {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        for (const auto* name : {"_NET_STARTUP_INFO_BEGIN", "_NET_STARTUP_INFO"}) {
            auto* reply = xcb_intern_atom_reply(
                connection_,
                xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)),
                                name),
                nullptr);
            types_.push_back(reply->atom);
            std::free(reply);
        }
        xcb_flush(connection_);
    }
    ~StartupListener() { xcb_disconnect(connection_); }
    StartupListener(const StartupListener&) = delete;
    StartupListener& operator=(const StartupListener&) = delete;

    // The complete messages so far.
    const std::vector<std::string>& messages() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->format == 8 && message->type == types_[0]) {
                    partial_.clear();
                }
                if (message->format == 8 &&
                    (message->type == types_[0] || message->type == types_[1])) {
                    for (const auto byte : message->data.data8) {
                        if (byte == 0) {
                            messages_.push_back(partial_);
                            partial_.clear();
                            break;
                        }
                        partial_.push_back(static_cast<char>(byte));
                    }
                }
            }
            std::free(event);
        }
        return messages_;
    }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::vector<xcb_atom_t> types_;
    std::string partial_;
    std::vector<std::string> messages_;
};

} // namespace vorlane::test_support
