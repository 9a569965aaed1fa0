// The element trees of other applications, standing in for their accessibility interface: an
// application element lists its windows and menus, each element has named attributes and
// actions. Names are the attribute, role and action names the bar's rules are written in
// ("AXWindows", "AXSubrole", "AXStandardWindow", "AXPress", ...); a backend maps its own
// notions onto them (on X11, window types and states onto subroles and attributes).
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Numbers/Hash.h"
#include "Platform/Scheduling/Clock.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlane::platform {

// A handle on one element, interpreted by the backend that handed it out. A handle whose
// element is gone stays valid to hold; every read or action through it fails.
struct AccessibilityElement {
    std::uint64_t handle = 0;

    bool operator==(const AccessibilityElement&) const = default;
};

// The value of one attribute, of whichever kind the element gives it.
using AccessibilityValue =
    std::variant<std::string, std::int64_t, double, bool, AccessibilityElement,
                 std::vector<AccessibilityElement>, Point, Size>;

namespace accessibility_names {
inline constexpr std::string_view windows = "AXWindows";
inline constexpr std::string_view focusedWindow = "AXFocusedWindow";
inline constexpr std::string_view menuBar = "AXMenuBar";
inline constexpr std::string_view children = "AXChildren";
inline constexpr std::string_view role = "AXRole";
inline constexpr std::string_view subrole = "AXSubrole";
inline constexpr std::string_view title = "AXTitle";
inline constexpr std::string_view minimized = "AXMinimized";
inline constexpr std::string_view standardWindow = "AXStandardWindow";
inline constexpr std::string_view systemDialog = "AXSystemDialog";
inline constexpr std::string_view systemFloatingWindow = "AXSystemFloatingWindow";
inline constexpr std::string_view press = "AXPress";
inline constexpr std::string_view raise = "AXRaise";
inline constexpr std::string_view main = "AXMain";
inline constexpr std::string_view closeButton = "AXCloseButton";
inline constexpr std::string_view fullScreen = "AXFullScreen";
// True while a window's frame, as read, is not where the window rests on the screen: it is not
// shown, or the window manager moves it by its own hand (minimizing it or showing it again,
// taking it into or out of full screen, maximized or shaded), and the frame is one it passes on
// the way. A backend that cannot tell has no such value.
inline constexpr std::string_view settling = "AXSettling";
inline constexpr std::string_view frontmost = "AXFrontmost";
inline constexpr std::string_view size = "AXSize";
inline constexpr std::string_view position = "AXPosition";
inline constexpr std::string_view identifier = "AXIdentifier";
inline constexpr std::string_view windowMiniaturized = "AXWindowMiniaturized";
inline constexpr std::string_view windowDeminiaturized = "AXWindowDeminiaturized";
inline constexpr std::string_view elementDestroyed = "AXUIElementDestroyed";
inline constexpr std::string_view windowResized = "AXWindowResized";
inline constexpr std::string_view windowMoved = "AXWindowMoved";
} // namespace accessibility_names

// Main thread only; nothing throws: a failed read is an absent value, a failed action false.
class Accessibility {
public:
    virtual ~Accessibility() = default;

    // The element of the application running as `pid` (reads through it fail when there is
    // none).
    virtual AccessibilityElement applicationElement(std::int32_t pid) = 0;
    // Absent when the read fails (no such element or attribute, the application does not
    // answer).
    virtual std::optional<AccessibilityValue> attribute(const AccessibilityElement& element,
                                                        std::string_view name) const = 0;
    virtual std::vector<std::string> actionNames(const AccessibilityElement& element) const = 0;
    // Whether the element accepted the action.
    virtual bool performAction(const AccessibilityElement& element, std::string_view action) = 0;
    // Whether the attribute can be written: absent when the query itself fails (no such element
    // or attribute, the application does not answer, or a backend that cannot tell, which is
    // what this default says).
    virtual std::optional<bool> isAttributeSettable(const AccessibilityElement& element,
                                                    std::string_view name) const;
    // Whether the element accepted the value.
    virtual bool setAttribute(const AccessibilityElement& element, std::string_view name,
                              const AccessibilityValue& value) = 0;
    // The window-list number of a window element; absent when it cannot be told (no window
    // element, or a backend without a way to map elements to numbers). A backend may answer 0
    // where the system does; callers treat 0 as unknown.
    virtual std::optional<std::uint32_t>
    windowNumber(const AccessibilityElement& element) const = 0;
    // How long one request may wait for an application before it fails.
    virtual void setMessagingTimeout(Duration timeout) = 0;
    // Calls `handler` on the main thread with the element and the name of every one of the named
    // notifications the application running as `pid` posts, until the token is disposed. Null
    // when the application cannot be observed (it does not answer, or a backend without
    // notifications, which is what this default says).
    virtual std::shared_ptr<Disposable> observeNotifications(
        std::int32_t pid, std::vector<std::string> names,
        std::function<void(const AccessibilityElement&, std::string_view)> handler);
};

// Whether an application answers requests at all, asked off the main thread: the question the
// unresponsiveness checks put to every regular application.
enum class ResponsivenessAnswer {
    // It answered (with a value or with an ordinary error such as "no value").
    answered,
    // It did not answer within the time-out.
    cannotComplete,
};

// Thread-safe: called from a worker thread; each call may block up to `timeout`.
class ResponsivenessProbe {
public:
    virtual ~ResponsivenessProbe() = default;

    virtual ResponsivenessAnswer probe(std::int32_t pid, Duration timeout) = 0;
    // The answers of several applications, in their order, each waited for at most `timeout`
    // from the call. A backend that can ask them all at once does, so a pass over every
    // application costs one wait instead of one each; by default they are asked in turn.
    virtual std::vector<ResponsivenessAnswer> probeAll(const std::vector<std::int32_t>& pids,
                                                       Duration timeout) {
        std::vector<ResponsivenessAnswer> answers;
        answers.reserve(pids.size());
        for (const auto pid : pids) {
            answers.push_back(probe(pid, timeout));
        }
        return answers;
    }
};

} // namespace vorlane::platform

template <> struct std::hash<vorlane::platform::AccessibilityElement> {
    std::size_t operator()(const vorlane::platform::AccessibilityElement& value) const {
        return vorlane::platform::hashValues(value.handle);
    }
};
