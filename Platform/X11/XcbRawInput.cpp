// The raw input reader's requests, each reply freed as soon as it is read.
#include "Platform/X11/XcbRawInput.h"

#include "Platform/X11/XcbReply.h"

#include <xcb/res.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xinput.h>

#include <utility>

namespace vorlane::platform::x11 {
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

} // namespace

XcbRawInput::XcbRawInput(XcbConnection& connection)
    : owner_(connection), connection_(connection.xcb()) {}

bool XcbRawInput::selectRawInput() {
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
        connection_,
        xcb_input_xi_select_events_checked(connection_, owner_.root(), 1, &mask.header)));
    return !error;
}

std::optional<RawEvent> XcbRawInput::pollRawEvent(bool readSocket) {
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

Question XcbRawInput::askPointer(WindowID window) {
    return sent(connection_, xcb_query_pointer(connection_, window).sequence);
}

std::optional<std::optional<PointerStep>> XcbRawInput::pointerAnswer(Question question) {
    return answerOf<xcb_query_pointer_reply_t>(
        connection_, question, [](const xcb_query_pointer_reply_t& answer) {
            return PointerStep{
                Point{static_cast<double>(answer.root_x), static_cast<double>(answer.root_y)},
                answer.child};
        });
}

Question XcbRawInput::askFocus() {
    return sent(connection_, xcb_get_input_focus(connection_).sequence);
}

std::optional<std::optional<WindowID>> XcbRawInput::focusAnswer(Question question) {
    return answerOf<xcb_get_input_focus_reply_t>(
        connection_, question, [this](const xcb_get_input_focus_reply_t& answer) {
            return answer.focus == XCB_INPUT_FOCUS_POINTER_ROOT || answer.focus == owner_.root()
                       ? WindowID{0}
                       : answer.focus;
        });
}

Question XcbRawInput::askCreatorPid(WindowID window) {
    xcb_res_client_id_spec_t clientQuery{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    return sent(connection_, xcb_res_query_client_ids(connection_, 1, &clientQuery).sequence);
}

std::optional<std::optional<std::int32_t>> XcbRawInput::creatorPidAnswer(Question question) {
    const auto answer = answerOf<xcb_res_query_client_ids_reply_t>(
        connection_, question,
        [](const xcb_res_query_client_ids_reply_t& reply) { return creatorPidIn(reply); });
    if (!answer) {
        return std::nullopt;
    }
    // No pid in the reply reads as a refusal.
    return answer->value_or(std::nullopt);
}

void XcbRawInput::followDestruction(WindowID window) {
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

} // namespace vorlane::platform::x11
