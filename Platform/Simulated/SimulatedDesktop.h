// A desktop that exists only in memory: applications with windows, desktop and full-screen
// Spaces, element trees with menus, and window pictures. Tests and probes script it; it answers
// every query deterministically and records every action it is asked to do. It stands in for the
// live desktop wherever none is available.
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

// Main thread only. Made through create(): its tokens and deferred captures hold it weakly.
class SimulatedDesktop final : public WindowServer,
                               public SpaceServer,
                               public Accessibility,
                               public KeyboardFocusReading,
                               public Workspace,
                               public WindowCapture,
                               public ScreenCapture,
                               public ResponsivenessProbe,
                               public PointerEventPoster,
                               public std::enable_shared_from_this<SimulatedDesktop> {
public:
    static std::shared_ptr<SimulatedDesktop> create();
    SimulatedDesktop(const SimulatedDesktop&) = delete;
    SimulatedDesktop& operator=(const SimulatedDesktop&) = delete;
    ~SimulatedDesktop() override;

    // The building blocks, all answered by this desktop (no menu-bar reader).
    DesktopServices services();

    // ---- Scripting: applications ----
    // Launches an application (a "launched" event); an existing pid is replaced. Each launch
    // starts later than every one before it (its processStartTime), so a replaced pid reads
    // as another process.
    void addApplication(std::int32_t pid, std::optional<std::string> bundleID);
    // Ends it with its windows (a "terminated" event).
    void terminateApplication(std::int32_t pid);
    // Makes it frontmost (an "activated" event).
    void activateApplication(std::int32_t pid);
    // Announces that an application is about to launch (a "willLaunch" event); it does not run
    // until addApplication.
    void announceWillLaunch(std::int32_t pid, std::optional<std::string> bundleID);
    // An application whose element tree cannot be read fails every read through its elements.
    void setAccessibilityReadable(std::int32_t pid, bool readable);
    void setActivationPolicy(std::int32_t pid, ActivationPolicy policy);
    void setLocalizedName(std::int32_t pid, std::optional<std::string> name);
    // An application that does not respond fails every responsiveness probe (safe from any
    // thread, like the probe itself).
    void setResponding(std::int32_t pid, bool responding);
    // How often the application was probed for responsiveness.
    std::size_t probeCount(std::int32_t pid) const;
    // An application the desktop has no way to ask whether it answers (every one has one until
    // told otherwise).
    void setProbeable(std::int32_t pid, bool probeable);
    // An application that declines a request to quit keeps running.
    void setDeclinesTermination(std::int32_t pid, bool declines);
    // An application the system will not force to end.
    void setRefusesForceTermination(std::int32_t pid, bool refuses);
    void setApplicationVersion(std::int32_t pid, std::optional<std::string> version);
    // Hides or shows it as hide() and unhide() would, without recording a request.
    void setHidden(std::int32_t pid, bool hidden);
    // Replaces the start time the launch gave it; absent: one that cannot be told.
    void setProcessStartTime(std::int32_t pid, std::optional<std::uint64_t> started);

    // ---- Scripting: windows ----
    // Returns the window's number. Throws std::invalid_argument for an unknown pid or a number
    // already in use.
    std::uint32_t addWindow(SimulatedWindowDescription description);
    void removeWindow(std::uint32_t number);
    void setTitle(std::uint32_t number, std::string title);
    void setBounds(std::uint32_t number, Rect bounds);
    void setSubrole(std::uint32_t number, std::optional<std::string> subrole);
    void setSharingState(std::uint32_t number, std::int64_t sharingState);
    void setMinimized(std::uint32_t number, bool minimized);
    void setSpaces(std::uint32_t number, std::vector<std::int64_t> spaces);
    // Makes the window its application's focused window and the application frontmost.
    void focusWindow(std::uint32_t number);
    // On: the window leaves its desktops for a full-screen Space of its own, placed after the
    // current Space, which becomes current. Off: that Space goes, and the window's first desktop
    // becomes current when the full-screen Space was. Returns the full-screen Space's number (0
    // when turning off).
    std::int64_t setFullScreen(std::uint32_t number, bool fullScreen);
    // The picture a capture of the window gives; absent makes its captures fail.
    void setPicture(std::uint32_t number, std::optional<CapturedImage> picture);
    // How long every capture takes, in the main executor's time.
    void setCaptureDelay(Duration delay);
    // What a capture of one of the program's own windows (a number no staged window has) gives:
    // the picture the program's windowing hands over for it, absent for none. Without this, or
    // while own captures are made unavailable, such a capture fails.
    using OwnWindowPictures =
        std::function<std::optional<CapturedImage>(std::uint32_t number, CaptureVariant variant)>;
    void setOwnWindowPictures(OwnWindowPictures pictures) { ownPictures_ = std::move(pictures); }
    void setOwnCapturesAvailable(bool available) { ownCapturesAvailable_ = available; }
    // Every running stream takes one frame now: the picture its window has at this moment,
    // shrunk to fit the stream's size on the stream's own thread, and offered to its sink.
    // A stream whose window has no picture, or is gone, offers nothing.
    void advanceStreams();
    // Waits at most `timeout` until every running stream has taken the frames asked of it so
    // far; whether they all did. Tests wait for a frame with this instead of sleeping.
    bool settleStreams(Duration timeout);
    // Streams started and not yet destroyed.
    std::size_t runningStreamCount();
    // A desktop whose streams cannot start (the start is still recorded).
    void setStreamsAvailable(bool available) { streamsAvailable_ = available; }
    // The displays screen capture lists; absent when it cannot tell. None at first.
    void setCaptureDisplays(std::optional<std::vector<CaptureDisplay>> displays) {
        captureDisplays_ = std::move(displays);
    }
    // The picture every strip capture gives, whatever it asks; absent makes them fail.
    void setStripPicture(std::optional<CapturedImage> picture) {
        stripPicture_ = std::move(picture);
    }
    // The picture a strip capture that leaves an application out gives, once set (absent makes
    // those fail); until then they give the picture above.
    void setStripPictureBeneath(std::optional<CapturedImage> picture) {
        stripPictureBeneath_ = std::move(picture);
        beneathScripted_ = true;
    }
    // Every strip asked for, in order.
    const std::vector<StripRequest>& stripRequests() const { return stripRequests_; }
    // A list entry that belongs to no window, shown after the windows' own.
    void addRawWindowListEntry(WindowListEntry entry);
    // The screens windows stand on, in window-server coordinates. A window's "AXPosition" and
    // "AXSize" writes ask for a frame inside the visible frame of the screen it is on; with no
    // screen (at first) they are taken as given.
    void setScreenAreas(std::vector<ScreenArea> screens) { screenAreas_ = std::move(screens); }

    // ---- Scripting: Spaces ----
    // A desktop Space on the main display, numbered after the others; the first one made
    // becomes current. Returns its number.
    std::int64_t addDesktopSpace();
    // An entry as given; it is a full-screen Space when its type is present and not 0.
    void addSpace(SimulatedSpaceDescription description);
    // Makes a Space current as if the user switched (an "activeSpaceChanged" event). Throws
    // std::invalid_argument for an unknown number.
    void setCurrentSpace(std::int64_t managedSpaceID);
    std::optional<std::int64_t> currentSpace() const { return currentSpace_; }
    // A desktop where full screen is a window state (X11): the window that now fills the
    // current desktop's screen, or none (an "activeSpaceChanged" event either way). The window
    // stays on its desktops.
    void setFullScreenWindowOnCurrentSpace(std::optional<std::uint32_t> number);

    // ---- Scripting: element trees ----
    // The application's menu bar element, made on first use.
    AccessibilityElement menuBar(std::int32_t pid);
    // A child element (a menu, a menu item) under `parent`, with its role, title and actions.
    AccessibilityElement addElement(AccessibilityElement parent, std::string role,
                                    std::string title, std::vector<std::string> actions);
    // The element of a window, whether or not its owner lists it.
    AccessibilityElement windowElement(std::uint32_t number) const;
    // Gives an element an "AXIdentifier".
    void setIdentifier(AccessibilityElement element, std::string identifier);
    // How many notification observations are registered now.
    std::size_t notificationObserverCount() const { return notificationObservers_.size(); }

    // ---- Scripting: what fixture applications do ----
    // Pressing the element (a menu item) runs `effect` once the press is recorded and accepted.
    void setPressEffect(AccessibilityElement element, std::function<void()> effect);
    // Every read through the application's elements takes `latency`; one longer than the
    // messaging time-out (6 s until set) fails, recorded as "readTimedOut".
    void setAccessibilityLatency(std::int32_t pid, Duration latency);
    // The application's minimize and deminimize notifications reach their observers `latency`
    // after the change, on the main executor, as a window manager's state changes reach a client
    // on a later turn of its loop; an observation ended by then hears nothing.
    void setNotificationLatency(std::int32_t pid, Duration latency);
    // Activating an application whose focused window (else its first) lies on another desktop
    // moves to that desktop first, as a desktop set to follow activations does (recorded as
    // "switchSpace" with the detail "activation"); through the workspace or through its
    // "AXFrontmost" alike.
    void setActivationMovesToWindowDesktop(bool moves) { activationMovesToWindowDesktop_ = moves; }
    void setDisplaysAsleep(bool asleep) { displaysAsleep_ = asleep; }
    bool displaysAsleep() const { return displaysAsleep_; }
    // Whether the window manager this desktop stands for gives the program's own windows no
    // keyboard focus when they ask (the program's UI kit reads it at start).
    void setRefusesKeyFocus(bool refuses) { refusesKeyFocus_ = refuses; }
    bool refusesKeyFocus() const { return refusesKeyFocus_; }
    // Whether an "AXFrontmost" request for this program's own process gives its focused window
    // the keyboard focus while the workspace goes on naming the application that was frontmost
    // (the frontmost-versus-focused split a window server may show for a moment). The split ends
    // with the next activation.
    void setOwnActivationKeepsFrontmost(bool keeps) { ownActivationKeepsFrontmost_ = keeps; }
    // Opens a document in the application, as a launch with a file does: a window titled with the
    // file's name, on the current desktop, focused. Records "open" (detail: the path); absent for
    // an application that does not run.
    std::optional<std::uint32_t> openDocument(std::int32_t pid, const std::string& path);
    // "Show in Files": records "reveal" (detail: the paths, joined by a blank). The first running
    // application whose identifier is `fileManagerID` opens one window titled with the name of
    // the folder holding the first path; false when none runs (or no path is given).
    bool revealInFiles(const std::vector<std::string>& paths);
    static constexpr const char* fileManagerID = "app.vorlane.fixture.files";

    // ---- Scripting: failures ----
    void setWindowListReadable(bool readable) { windowListReadable_ = readable; }
    void setSpaceListReadable(bool readable) { spaceListReadable_ = readable; }
    void setSpaceWindowQueryAvailable(bool available) { spaceWindowQueryAvailable_ = available; }
    void setWindowNumberLookupAvailable(bool available) { windowNumberLookup_ = available; }
    // A desktop that refuses every direct Space switch (the request is still recorded).
    void setSpaceSwitchAvailable(bool available) { spaceSwitchAvailable_ = available; }
    // A desktop whose Space changes go unannounced (no "activeSpaceChanged" event).
    void setSpaceChangesAnnounced(bool announced) { spaceChangesAnnounced_ = announced; }

    // ---- Records ----
    const std::vector<SimulatedAction>& actions() const { return actions_; }
    void clearActions() { actions_.clear(); }
    // How often the window list was read.
    std::size_t windowListReads() const { return windowListReads_; }

    // A picture with varied, opaque content.
    static CapturedImage drawnPicture(int width, int height);
    // A picture of one colour (premultiplied bytes as given).
    static CapturedImage solidPicture(int width, int height, std::uint8_t red, std::uint8_t green,
                                      std::uint8_t blue, std::uint8_t alpha);

    // ---- WindowServer ----
    std::optional<std::vector<WindowListEntry>> windowList(WindowListScope scope) const override;

    // ---- SpaceServer ----
    std::optional<std::vector<DisplaySpaces>> managedDisplaySpaces() const override;
    std::optional<std::vector<std::int64_t>>
    windowsOnSpaces(const std::vector<std::uint64_t>& id64s) const override;
    std::optional<std::vector<std::int64_t>>
    spacesOfWindows(const std::vector<std::uint32_t>& windowNumbers) const override;
    bool switchToSpace(std::int64_t managedSpaceID) override;
    std::optional<std::uint32_t> fullScreenWindowOnCurrentSpace() const override {
        return fullScreenWindowOnCurrentSpace_;
    }

    // ---- Accessibility ----
    AccessibilityElement applicationElement(std::int32_t pid) override;
    std::optional<AccessibilityValue> attribute(const AccessibilityElement& element,
                                                std::string_view name) const override;
    std::vector<std::string> actionNames(const AccessibilityElement& element) const override;
    bool performAction(const AccessibilityElement& element, std::string_view action) override;
    // A window takes "AXMinimized", "AXMain", "AXPosition" and "AXSize" (kept inside its
    // screen's visible frame, the size within its maximum there) and,
    // when scripted so, "AXFullScreen"; an application takes "AXFocusedWindow" (one of its own
    // windows) and "AXFrontmost" set true (it becomes frontmost as an activation through the
    // workspace makes it, following its window to its desktop when staged to).
    std::optional<bool> isAttributeSettable(const AccessibilityElement& element,
                                            std::string_view name) const override;
    bool setAttribute(const AccessibilityElement& element, std::string_view name,
                      const AccessibilityValue& value) override;
    std::optional<std::uint32_t> windowNumber(const AccessibilityElement& element) const override;
    // The window of the split when one holds, else the frontmost application's focused window
    // (when its application lists it).
    std::optional<AccessibilityElement> keyboardFocusedWindow() const override;
    // The process of the element's application (for a menu item, the application whose menu
    // holds it).
    std::optional<std::int32_t> elementOwner(const AccessibilityElement& element) const override;
    void setMessagingTimeout(Duration timeout) override;

    // ---- PointerEventPoster ----
    // Records "post"; refused for a point that is not finite.
    bool post(PostedPointerEvent event, Point at) override;

    // ---- Workspace ----
    std::optional<RunningApplication> runningApplication(std::int32_t pid) const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    std::vector<RunningApplication> runningApplications() const override;
    std::shared_ptr<Disposable>
    observe(std::function<void(const WorkspaceEvent&)> handler) override;
    // Records "activate" (target "application <pid>") and makes it frontmost.
    bool activate(std::int32_t pid) override;
    // Record "hide" and "unhide" and set or clear the application's hidden flag; false for an
    // unknown application, and for unhiding one that is not hidden. As on X11, hiding minimizes
    // the application's windows that are not minimized yet, and showing it again restores
    // exactly those (a window minimized before the hide stays minimized).
    bool hide(std::int32_t pid) override;
    bool unhide(std::int32_t pid) override;
    bool isHidden(std::int32_t pid) const override;
    // False only for an application set so with setProbeable.
    bool canProbeResponsiveness(std::int32_t pid) const override;
    // Records "terminate"; the application ends unless it declines.
    bool terminate(std::int32_t pid) override;
    // Records "forceTerminate"; the application ends unless the system refuses.
    bool forceTerminate(std::int32_t pid) override;
    // Record "suspend" and "resume"; a suspended application fails every responsiveness probe
    // until it is resumed (setResponding), and nothing of this machine is signalled.
    bool suspend(std::int32_t pid) override;
    bool resume(std::int32_t pid) override;
    std::optional<std::string> applicationVersion(std::int32_t pid) const override;
    // The staged counts of the running applications that have an identifier.
    std::map<std::string, std::int64_t> notificationCounts() const override;
    // A count of 0 or less clears it.
    void setNotificationCount(std::int32_t pid, std::int64_t count);
    std::optional<std::uint64_t> processStartTime(std::int32_t pid) const override;

    // ---- Accessibility notifications ----
    // Minimizing and deminimizing a window (scripted or asked) posts "AXWindowMiniaturized" and
    // "AXWindowDeminiaturized" with the window's element, removing it "AXUIElementDestroyed".
    // An unknown or unreadable application cannot be observed.
    std::shared_ptr<Disposable> observeNotifications(
        std::int32_t pid, std::vector<std::string> names,
        std::function<void(const AccessibilityElement&, std::string_view)> handler) override;

    // ---- ResponsivenessProbe ----
    ResponsivenessAnswer probe(std::int32_t pid, Duration timeout) override;

    // ---- WindowCapture ----
    Task<std::optional<CapturedImage>> captureImage(std::uint32_t windowNumber,
                                                    CaptureVariant variant) override;

    // ---- ScreenCapture ----
    Task<std::optional<std::vector<CaptureDisplay>>> displays() override;
    Task<std::optional<CapturedImage>> captureStrip(StripRequest request) override;
    // Runs the stream on a thread of its own that takes a frame each time advanceStreams()
    // asks for one (never on its own).
    std::unique_ptr<WindowStream> startWindowStream(std::uint32_t windowNumber,
                                                    WindowStreamSettings settings,
                                                    std::shared_ptr<FrameSink> sink) override;

private:
    SimulatedDesktop() = default;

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
    // The windows a Space lists, in window order, extras after.
    std::vector<std::int64_t> spaceWindows(const Space& space) const;
    SpaceEntry entryOf(const Space& space) const;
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

    static Task<std::optional<CapturedImage>>
    deliverPicture(std::weak_ptr<SimulatedDesktop> desktop, std::uint32_t number, Duration delay,
                   CaptureVariant variant);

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
