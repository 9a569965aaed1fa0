// The shared state of a desktop that exists only in memory: applications with windows, desktop and
// full-screen Spaces, element trees with menus, and window pictures. Tests and probes script it; it
// answers every query deterministically and records every action it is asked to do. It stands in
// for the live desktop wherever none is available.
#pragma once

#include "Platform/Desktop/Accessibility.h"
#include "Platform/Desktop/DesktopServices.h"
#include "Platform/Desktop/KeyboardFocus.h"
#include "Platform/Desktop/PointerEvents.h"
#include "Platform/Desktop/ScreenCapture.h"
#include "Platform/Desktop/SpaceServer.h"
#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Desktop/WindowServer.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Geometry/WorkArea.h"
#include "Platform/Lifetime/HandlerList.h"
#include "Platform/Scheduling/Clock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {

// One thing the desktop was asked to do, in the order asked: "perform" (detail: the action),
// "setAttribute" (detail: the attribute), "switchSpace", "capture", "stream" (detail: the
// stream's largest frame and rate, "300x200 at 12 fps"), "setMessagingTimeout"
// (detail: the timeout in milliseconds), "activate", "hide", "unhide", "terminate",
// "forceTerminate", "post" (target "pointer", detail the event and its point, "leftDown at
// (10.0, 20.0)"), and for the fixtures' behaviours "readTimedOut", "open" and "reveal". `target`
// names what it was asked of ("window 12", "application 40", "element 7", "space 3"). `accepted`
// tells whether the desktop carried it out.
struct SimulatedAction {
    std::string verb;
    std::string target;
    std::string detail;
    bool accepted = false;

    bool operator==(const SimulatedAction&) const = default;
};

// How a window is scripted. Defaults make an ordinary, titled, shareable standard window.
struct SimulatedWindowDescription {
    std::int32_t pid = 0;
    // The number to give the window; the next free number (from 1) when absent.
    std::optional<std::uint32_t> number;
    // The window list's name; an empty title gives an entry without a name.
    std::string title;
    // "AXTitle" of the window's element; the title when absent (and no "AXTitle" at all when the
    // title is empty too).
    std::optional<std::string> accessibilityTitle;
    // "AXSubrole" of the window's element; absent gives an element without one.
    std::optional<std::string> subrole = std::string("AXStandardWindow");
    // Whether the owner's "AXWindows" lists the window.
    bool inAccessibility = true;
    // Whether its element has an "AXCloseButton", whose press closes the window.
    bool hasCloseButton = true;
    // The number the element tree gives for the window's element, when it differs from the
    // window's own (0 stands for a number that cannot be told).
    std::optional<std::uint32_t> accessibilityNumber;
    // Window-server coordinates (origin top left); "AXPosition" and "AXSize" of its element.
    Rect bounds = Rect{Point{100.0, 100.0}, Size{800.0, 600.0}};
    // The largest size the window takes: an "AXSize" beyond it on either side is refused and
    // changes nothing.
    std::optional<Size> maximumSize;
    // Whether its "AXFullScreen" can be written (a write turns full screen on or off as
    // setFullScreen does).
    bool fullScreenSettable = true;
    std::int64_t layer = 0;
    std::int64_t sharingState = 1;
    // The reads of the window list (counted from 1, whatever their scope) that leave the window
    // out, as a window server that drops a window for a moment and lists it again would.
    std::vector<std::size_t> absentFromListReads;
    // The desktop Spaces (by number) holding the window; empty puts it on the current desktop,
    // or on none when there is no Space.
    std::vector<std::int64_t> spaces;
};

// How a Space entry is scripted beyond the ordinary: every field of the entry can be left out
// or given an odd value, so readers of the Space list meet what a real list may hold.
struct SimulatedSpaceDescription {
    std::optional<std::int64_t> managedSpaceID;
    std::optional<std::int64_t> type = std::int64_t{0};
    std::optional<std::int64_t> fullscreenWindowNumber;
    std::optional<std::int64_t> ownerPID;
    // The number the per-Space window query takes; absent leaves the entry without one.
    std::optional<std::uint64_t> id64;
    // Window numbers the entry lists beyond its members (out-of-range ones included).
    std::vector<std::int64_t> extraWindows;
    // 0 for the main display.
    int display = 0;
};

// Small helpers the parts share.
namespace simulated_detail {

inline std::string windowLabel(std::uint32_t number) {
    return "window " + std::to_string(number);
}

inline bool contains(const std::vector<std::int64_t>& values, std::int64_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace simulated_detail

// What every part of the simulated desktop reads and scripts: the applications, windows,
// Spaces, element trees and the record of what was asked. Main thread only, but for the
// responsiveness answers. Its tokens and deferred captures hold it weakly.
class SimulatedDesktopState : public std::enable_shared_from_this<SimulatedDesktopState> {
public:
    SimulatedDesktopState() = default;
    SimulatedDesktopState(const SimulatedDesktopState&) = delete;
    SimulatedDesktopState& operator=(const SimulatedDesktopState&) = delete;

    // What a capture of one of the program's own windows (a number no staged window has) gives:
    // the picture the program's windowing hands over for it, absent for none (see
    // SimulatedWindowCapture::setOwnWindowPictures()).
    using OwnWindowPictures =
        std::function<std::optional<CapturedImage>(std::uint32_t number, CaptureVariant variant)>;

    // ---- Records ----
    const std::vector<SimulatedAction>& actions() const { return actions_; }
    void clearActions() { actions_.clear(); }
    // How often the window list was read.
    std::size_t windowListReads() const { return windowListReads_; }

    // Makes a Space current as if the user switched (an "activeSpaceChanged" event). Throws
    // std::invalid_argument for an unknown number.
    void makeSpaceCurrent(std::int64_t managedSpaceID);

    // Moves to the desktop of the application's focused (else first) window when activations
    // are staged to follow windows and that window lies on none of the current Spaces.
    void followActivation(std::int32_t pid);

    struct StreamFeed;

    struct Application {
        std::int32_t pid = 0;
        std::optional<std::string> bundleID;
        ActivationPolicy policy = ActivationPolicy::regular;
        std::optional<std::string> name;
        bool readable = true;
        std::optional<std::uint32_t> focusedWindow;
        std::uint64_t element = 0;
        std::uint64_t menuBar = 0;
        bool hidden = false;
        // The windows the last hide minimized.
        std::set<std::uint32_t> hiddenWindows;
        bool declinesTermination = false;
        bool refusesForceTermination = false;
        Duration accessibilityLatency{0};
        Duration notificationLatency{0};
        std::optional<std::string> version;
        std::optional<std::uint64_t> started;
    };
    struct Window {
        SimulatedWindowDescription description;
        std::uint32_t number = 0;
        // Windows are seen in the order they are added, whatever their numbers.
        std::int64_t firstSeenOrder = 0;
        bool minimized = false;
        // The full-screen Space it fills, when full screen.
        std::optional<std::int64_t> fullscreenSpace;
        std::optional<CapturedImage> picture;
        std::uint64_t element = 0;
        std::uint64_t closeButton = 0;
    };
    struct Space {
        SimulatedSpaceDescription description;
    };
    enum class NodeKind { application, window, closeButton, generic };
    struct Node {
        NodeKind kind = NodeKind::generic;
        std::int32_t pid = 0;
        std::uint32_t window = 0;
        std::string role;
        std::string title;
        std::optional<std::string> identifier;
        std::vector<std::string> actions;
        std::vector<std::uint64_t> children;
    };
    struct NotificationObserver {
        std::int32_t pid = 0;
        std::vector<std::string> names;
        std::function<void(const AccessibilityElement&, std::string_view)> handler;
    };

    Window& window(std::uint32_t number);
    const Node* node(const AccessibilityElement& element) const;
    // Whether reads through the node reach a running, readable application.
    bool answers(const Node& node) const;
    bool isOnScreen(const Window& window) const;
    bool isDesktop(const Space& space) const;
    const Space* findSpace(std::int64_t managedSpaceID) const;
    std::uint64_t newNode(Node node);
    std::string label(const AccessibilityElement& element) const;
    void record(std::string verb, std::string target, std::string detail, bool accepted) const;
    void announce(WorkspaceEvent event);
    void notify(std::int32_t pid, std::uint64_t element, std::string_view name);
    // Hands the notification to those of `observers` that still observe.
    void deliver(const std::vector<std::uint64_t>& observers, std::uint64_t element,
                 std::string_view name);
    RunningApplication describe(const Application& application) const;
    void dropFullScreenSpace(Window& window);
    std::int64_t nextSpaceNumber() const;

    std::map<std::int32_t, Application> applications_;
    // Launches so far; the start time of the latest.
    std::uint64_t launches_ = 0;
    // Listed in ascending window number.
    std::map<std::uint32_t, Window> windows_;
    std::int64_t nextFirstSeenOrder_ = 1;
    // In the system's order.
    std::vector<Space> spaces_;
    std::vector<WindowListEntry> rawEntries_;
    std::map<std::uint64_t, Node> nodes_;
    HandlerList<WorkspaceEvent> observers_;
    std::map<std::uint64_t, NotificationObserver> notificationObservers_;
    // Reads record their time-outs, so the log is written from const members too.
    mutable std::vector<SimulatedAction> actions_;
    std::map<std::uint64_t, std::function<void()>> pressEffects_;
    Duration messagingTimeout_ = std::chrono::seconds(6);
    bool activationMovesToWindowDesktop_ = false;
    bool displaysAsleep_ = false;
    std::map<std::int32_t, std::int64_t> notificationCounts_;
    bool refusesKeyFocus_ = false;
    bool ownActivationKeepsFrontmost_ = false;
    // The window holding the keyboard focus during a frontmost-versus-focused split.
    std::optional<std::uint32_t> splitFocus_;
    std::optional<std::int64_t> currentSpace_;
    std::optional<std::int32_t> frontmost_;
    Duration captureDelay_{0};
    OwnWindowPictures ownPictures_;
    bool ownCapturesAvailable_ = true;
    std::uint64_t nextNode_ = 1;
    std::uint64_t nextObserver_ = 1;
    mutable std::size_t windowListReads_ = 0;
    bool windowListReadable_ = true;
    bool spaceListReadable_ = true;
    bool spaceWindowQueryAvailable_ = true;
    bool windowNumberLookup_ = true;
    bool spaceSwitchAvailable_ = true;
    bool spaceChangesAnnounced_ = true;
    std::optional<std::uint32_t> fullScreenWindowOnCurrentSpace_;
    std::set<std::int32_t> unprobeable_;
    // The streams' own state, alive while their stream is.
    std::vector<std::weak_ptr<StreamFeed>> streams_;
    bool streamsAvailable_ = true;
    std::optional<std::vector<CaptureDisplay>> captureDisplays_ = std::vector<CaptureDisplay>{};
    std::optional<CapturedImage> stripPicture_;
    std::optional<CapturedImage> stripPictureBeneath_;
    bool beneathScripted_ = false;
    std::vector<StripRequest> stripRequests_;
    std::vector<ScreenArea> screenAreas_;
    // Read by probes from other threads.
    mutable std::mutex responsivenessLock_;
    std::map<std::int32_t, bool> responding_;
    std::map<std::int32_t, std::size_t> probes_;
};

} // namespace vorlane::platform
