// The live desktop on X11: the window list, desktops as Spaces, an element facade made from the
// window manager's hints, the workspace of running applications and window pictures, all read
// from a cache that the X server's events keep current. The main loop reads the events as they
// come and fetches only what changed, so a read costs no round trip and a change is known at
// once.
//
// Where the window manager lacks a hint (it does not list it in _NET_SUPPORTED), the backend
// says so through missingHints() and the reads and actions that need it fail, as they would
// for a missing service.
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
#include "Platform/Scheduling/Executor.h"
#include "Platform/X11/DesktopEntries.h"
#include "Platform/X11/WindowPropertyDecoding.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::platform {
class DescriptorWatch;
}

namespace vorlane::platform::x11 {

// The planted fault of the window observers: they are never told of a move or resize.
inline constexpr std::string_view silentResizeObserverFault = "resize-observer-silent";
// The planted fault of activation: it holds the display on the desktop the backend takes as
// current instead of showing the window's own.
inline constexpr std::string_view activationStaysOnCurrentDesktopFault =
    "activation-stays-on-current-desktop";
// The planted fault of desktop switching: the request is taken but never sent.
inline constexpr std::string_view spaceSwitchSendsNothingFault = "space-switch-sends-nothing";

class AccessibilityBus;
class XcbConnection;
struct PropertyValue;
struct XEvent;

// The hints the backend relies on, each checked against _NET_SUPPORTED.
enum class DesktopHint {
    clientList,
    clientListStacking,
    numberOfDesktops,
    currentDesktop,
    activeWindow,
    closeWindow,
    moveResizeWindow,
    wmDesktop,
    wmState,
    wmStateHidden,
    wmStateFullscreen,
    frameExtents,
    wmPid,
    wmPing,
};

std::string_view hintName(DesktopHint hint);

// A running application as the workspace knows it.
struct X11Application {
    std::int32_t pid = 0;
    // The desktop-file id, or the fallback identifier of a window without an entry; absent for
    // a process whose windows carry nothing to tell it by.
    std::optional<std::string> desktopID;
    std::string name;
    std::string icon;
    // Its client windows, front first.
    std::vector<std::uint32_t> windows;
    // Hidden by hideApplication() and not shown again since.
    bool hidden = false;

    bool operator==(const X11Application&) const = default;
};

// Main thread only (the connection is not shared between threads). Made through connect().
class X11Desktop final : public WindowServer,
                         public SpaceServer,
                         public Accessibility,
                         public KeyboardFocusReading,
                         public Workspace,
                         public WindowCapture,
                         public ScreenCapture,
                         public PointerEventPoster,
                         public std::enable_shared_from_this<X11Desktop> {
public:
    // Connects to the display (DISPLAY when null) and checks that an EWMH window manager runs
    // there; absent otherwise. The installed desktop entries come from `entries` when given
    // (read while the caller did other work), else they are read here.
    static std::shared_ptr<X11Desktop> connect(const char* displayName = nullptr,
                                               DesktopEntriesReadAhead* entries = nullptr);
    ~X11Desktop() override;
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    DesktopServices services();

    // ---- The cache ----
    // Reads come from the cache and cost no round trip; the cache is brought up to date from
    // the server's events, by the main loop once readFromMainLoop() is called, else by
    // processEvents() and waitForEvents().
    //
    // From now on the main loop reads the connection: events are processed as they arrive, so
    // workspace and change observers hear of a change at once, and a launched process that
    // shows no window is checked on `executor` now and then. False when the calling thread
    // has no event loop to read with.
    bool readFromMainLoop(Executor& executor);
    // The main loop reads the connection no more (the program is ending: a server going away
    // with it must not hold the loop in a round trip).
    void stopReadingFromMainLoop();
    // Drains the queued events and brings the cache up to date; workspace and change observers
    // are told of what changed.
    void processEvents();
    // Waits up to `timeout` for the server to send something, then processes it; whether
    // anything arrived. Tests wait for a change with this instead of sleeping.
    bool waitForEvents(Duration timeout);
    // The connection's descriptor, readable when events are queued (for an event loop).
    int fileDescriptor() const;
    // The hints the window manager does not offer, by their atom names.
    std::vector<std::string> missingHints() const;
    bool supports(DesktopHint hint) const;
    // How many round trips the cache has made since the connection opened.
    std::uint64_t roundTrips() const { return roundTrips_; }

    // ---- Window actions (false when the window is unknown or the hint is missing) ----
    // Activates (raises, focuses, un-minimizes) the window, as a pager asks.
    bool activateWindow(std::uint32_t window) override;
    bool iconifyWindow(std::uint32_t window);
    bool minimizeWindow(std::uint32_t window) override { return iconifyWindow(window); }
    // Asks the window to close: _NET_CLOSE_WINDOW, else WM_DELETE_WINDOW.
    bool closeWindow(std::uint32_t window) override;
    // Moves the frame's top-left corner and sizes the client area, in window-server
    // coordinates (origin top left); absent parts stay as they are.
    bool moveResizeWindow(std::uint32_t window, std::optional<Point> frameOrigin,
                          std::optional<Size> clientSize);
    bool setFullScreen(std::uint32_t window, bool fullScreen);
    bool isFullScreen(std::uint32_t window) const;
    bool isMinimized(std::uint32_t window) const;
    // Whether what the cache holds of the window's frame is not where the window rests: it is not
    // shown (unmapped, hidden or shaded), its frame does not hold the whole client (the window
    // manager draws it shrinking to its icon or growing back from it), or within
    // placementSettleTime of the window manager changing a state it places the window for
    // (hidden, full screen, maximized, shaded) or showing it again, when the window's next
    // configure events are that state's doing. Unknown windows are settling.
    bool isSettling(std::uint32_t window) const;
    // How long after such a change the window's moves are taken for the window manager's: its
    // configure events follow the state at once, but reach the cache in one read or several.
    static constexpr std::chrono::milliseconds placementSettleTime{1000};
    // Sends _NET_WM_PING; the token the answer will carry, absent when the window does not
    // answer pings.
    std::optional<std::uint32_t> ping(std::uint32_t window);
    // The token of the latest ping the window answered.
    std::optional<std::uint32_t> lastPingAnswered(std::uint32_t window) const;
    // The window the window manager says is active, if any.
    std::optional<std::uint32_t> activeWindow() const;

    // ---- Workspace beyond the interface ----
    // In launch order.
    std::vector<X11Application> applications() const;
    std::optional<X11Application> application(std::int32_t pid) const;
    // Activates the application's front window.
    bool activateApplication(std::int32_t pid);
    // Iconifies every window of the application and remembers that we did.
    bool hideApplication(std::int32_t pid);
    // Shows again the windows hideApplication() iconified.
    bool unhideApplication(std::int32_t pid);
    // Asks every window to close; a process with no window gets SIGTERM. Only a running
    // application of this desktop (never this process) is asked or signalled.
    bool terminateApplication(std::int32_t pid);
    // SIGKILL to a running application; false when it is none or the system refuses.
    bool forceTerminateApplication(std::int32_t pid);
    // Launches a desktop entry with file URIs; the new process's pid.
    std::optional<std::int32_t> launchApplication(const std::string& desktopID,
                                                  const std::vector<std::string>& uris = {});
    // Whether a launch of ours is under way: announced, and no window of it shown yet (nor
    // ended by the program). Callers bound how long they wait for the end.
    bool isLaunching(std::int32_t pid) const;
    std::vector<std::string> applicationsForFile(const std::string& path) const;
    bool revealInFileManager(const std::vector<std::string>& paths) const;
    // A fingerprint of the application's program (its file's identity, size and change time),
    // which changes when the program is upgraded; absent when it cannot be read.
    std::optional<std::string> versionFingerprint(std::int32_t pid) const;
    // A desktop entry's actions, standing in for the application's own menu of the bar.
    std::vector<DesktopEntryAction> desktopEntryActions(const std::string& desktopID) const;
    bool launchDesktopEntryAction(const std::string& desktopID, const std::string& action);
    DesktopEntries& desktopEntries() { return entries_; }

    // ---- WindowServer ----
    std::optional<std::vector<WindowListEntry>> windowList(WindowListScope scope) const override;
    // After every update of the cache that fetched something or told workspace observers of
    // an event.
    std::shared_ptr<Disposable> observeChanges(std::function<void()> handler) override;

    // ---- SpaceServer ----
    std::optional<std::vector<DisplaySpaces>> managedDisplaySpaces() const override;
    std::optional<std::vector<std::int64_t>>
    windowsOnSpaces(const std::vector<std::uint64_t>& id64s) const override;
    std::optional<std::vector<std::int64_t>>
    spacesOfWindows(const std::vector<std::uint32_t>& windowNumbers) const override;
    bool switchToSpace(std::int64_t managedSpaceID) override;
    // The active window while it is full screen and on the current desktop (while none, or one
    // of ours, is active: the one that was, while it still is); kept current from the events of
    // _NET_ACTIVE_WINDOW, _NET_CURRENT_DESKTOP and the windows' _NET_WM_STATE.
    std::optional<std::uint32_t> fullScreenWindowOnCurrentSpace() const override;

    // ---- Accessibility ----
    AccessibilityElement applicationElement(std::int32_t pid) override;
    std::optional<AccessibilityValue> attribute(const AccessibilityElement& element,
                                                std::string_view name) const override;
    std::vector<std::string> actionNames(const AccessibilityElement& element) const override;
    bool performAction(const AccessibilityElement& element, std::string_view action) override;
    // A window's "AXMinimized" and "AXMain" (the active-window hint), "AXPosition" and "AXSize"
    // (the move-resize hint; not "AXSize" of a window whose size hints fix it) and
    // "AXFullScreen" (the full-screen state); an application's "AXFocusedWindow" and
    // "AXFrontmost" (the active-window hint).
    std::optional<bool> isAttributeSettable(const AccessibilityElement& element,
                                            std::string_view name) const override;
    // "AXSize" is the frame's size; one the window's size hints do not allow (beyond their
    // maximum on either side, or any other than the size they fix) is refused with no request
    // sent. An
    // application's "AXFocusedWindow" activates that window when it is one of the
    // application's; its "AXFrontmost" set true activates the application.
    bool setAttribute(const AccessibilityElement& element, std::string_view name,
                      const AccessibilityValue& value) override;
    std::optional<std::uint32_t> windowNumber(const AccessibilityElement& element) const override;
    // The active window (_NET_ACTIVE_WINDOW) of a client the desktop knows.
    std::optional<AccessibilityElement> keyboardFocusedWindow() const override;
    // An application element's process, or the process of a window's (or its close button's)
    // client.
    std::optional<std::int32_t> elementOwner(const AccessibilityElement& element) const override;
    void setMessagingTimeout(Duration timeout) override;
    // "AXWindowResized" and "AXWindowMoved" of the application's windows, told after the
    // server's configure events of a window or its frame brought a new size or place into the
    // cache. Null for a process that runs no application here.
    std::shared_ptr<Disposable> observeNotifications(
        std::int32_t pid, std::vector<std::string> names,
        std::function<void(const AccessibilityElement&, std::string_view)> handler) override;
    // Whether a pointer button is held now (one round trip).
    bool pointerButtonHeld() const;
    // The icon theme the desktop's settings manager names, read over the desktop's connection
    // (no connection of its own to open); absent without a manager or a name.
    std::optional<std::string> iconThemeSetting();
    // The identifier and name this program's own process is listed under: its windows name no
    // desktop entry, and the program knows its own identity. Applies at once when the process
    // is listed already.
    void setOwnApplication(std::string identifier, std::string name);
    // Tells which client windows this program made for itself (the toolkit knows them, this
    // connection does not): the window list marks them as the program's own. None told, it
    // marks none.
    void setProgramWindows(std::function<bool(std::uint32_t window)> isProgramWindow);

    // ---- PointerEventPoster ----
    // Through the XTEST extension, at root coordinates (the window server's); false without
    // the extension, for a point that is not finite or beyond X's 16-bit coordinates.
    bool post(PostedPointerEvent event, Point at) override;
    // Over a second connection to the same display, opened on first use; null when it cannot be
    // opened.
    std::shared_ptr<ThreadedPointerEventPoster> threadedPoster() override;

    // ---- Workspace ----
    std::optional<RunningApplication> runningApplication(std::int32_t pid) const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    std::vector<RunningApplication> runningApplications() const override;
    // Activates the application's front window (activateApplication()).
    bool activate(std::int32_t pid) override;
    // hideApplication(), unhideApplication(), the application's hidden flag,
    // terminateApplication(), forceTerminateApplication() and versionFingerprint().
    bool hide(std::int32_t pid) override;
    bool unhide(std::int32_t pid) override;
    bool isHidden(std::int32_t pid) const override;
    // Whether one of the application's windows takes pings (_NET_WM_PING in WM_PROTOCOLS).
    bool canProbeResponsiveness(std::int32_t pid) const override;
    bool terminate(std::int32_t pid) override;
    bool forceTerminate(std::int32_t pid) override;
    // SIGSTOP and SIGCONT, only to a process of this user's that runs one of the applications
    // (never this program's own).
    bool suspend(std::int32_t pid) override;
    bool resume(std::int32_t pid) override;
    std::optional<std::string> applicationVersion(std::int32_t pid) const override;
    // Read from /proc at each call; absent for a process that is gone.
    std::optional<std::uint64_t> processStartTime(std::int32_t pid) const override;
    // _NET_WM_ICON of its windows, front first, else their WM_HINTS icon pixmap (one round trip
    // or two per window asked; callers keep what they got).
    std::optional<CapturedImage> windowIcon(std::int32_t pid, int side) const override;
    std::shared_ptr<Disposable>
    observe(std::function<void(const WorkspaceEvent&)> handler) override;

    // ---- WindowCapture ----
    Task<std::optional<CapturedImage>> captureImage(std::uint32_t windowNumber,
                                                    CaptureVariant variant) override;

    // ---- ScreenCapture ----
    // The screen as one display, numbered by its root window, in pixels.
    Task<std::optional<std::vector<CaptureDisplay>>> displays() override;
    // Composed from the root's background (_XROOTPMAP_ID, else black) and every mapped
    // top-level window in stacking order, each read from its composite picture. The excluded
    // application's managed windows are skipped unless kept; a window the window manager does
    // not manage (a menu, a tooltip) has no known application and is always drawn.
    Task<std::optional<CapturedImage>> captureStrip(StripRequest request) override;
    // A thread with a connection of its own reads the window's composite picture at the frame
    // interval; a window that is not mapped gives no frames until it is again.
    std::unique_ptr<WindowStream> startWindowStream(std::uint32_t windowNumber,
                                                    WindowStreamSettings settings,
                                                    std::shared_ptr<FrameSink> sink) override;

private:
    X11Desktop(std::unique_ptr<XcbConnection> connection, DesktopEntries entries);

    struct Client {
        std::uint32_t id = 0;
        // When the desktop first saw it (see WindowListEntry::firstSeenOrder).
        std::int64_t firstSeenOrder = 0;
        // The top-level window the window manager put the client in (the client itself when it
        // was not reparented).
        std::uint32_t frame = 0;
        // The process the window belongs to (see windowProcess()).
        std::optional<std::int32_t> pid;
        // The local client that made the window, as the X-Resource extension tells.
        std::optional<std::int32_t> serverPid;
        // _NET_WM_PID: what the window claims.
        std::optional<std::uint32_t> claimedPid;
        std::string netName;
        std::string wmName;
        std::vector<std::uint32_t> types;
        std::vector<std::uint32_t> states;
        std::vector<std::uint32_t> protocols;
        std::optional<std::uint32_t> desktop;
        // Left, right, top, bottom.
        std::vector<std::uint32_t> frameExtents;
        std::vector<std::string> wmClass;
        std::string applicationID;
        // _NET_STARTUP_ID: the launch the window answers.
        std::string startupID;
        std::uint32_t transientFor = 0;
        // The client area in root coordinates.
        std::optional<Rect> area;
        // The frame's rect in root coordinates (the client area when it was not reparented).
        std::optional<Rect> frameArea;
        // The client is viewable: it and its frame are mapped.
        bool viewable = false;
        // When the window manager last began to move the window by its own hand: a change of
        // the states it places windows for (hidden, full screen, maximized, shaded), or the
        // window shown again.
        std::optional<MonotonicInstant> placedByManagerAt;
        bool geometryDirty = true;
        bool frameDirty = true;
        std::optional<std::uint32_t> pingAnswered;
        // WM_NORMAL_HINTS as 32-bit values.
        std::vector<std::uint32_t> normalHints;
        // The frame size of a resize asked for and not yet confirmed by a configure notice.
        std::optional<Size> grantedFrameSize;
    };
    struct Application {
        std::int32_t pid = 0;
        std::optional<std::string> desktopID;
        std::string name;
        std::string icon;
        // Process start, in clock ticks since boot: the launch order.
        std::uint64_t started = 0;
        // Launched through launchApplication() (kept while the process lives, window or not).
        bool launchedByUs = false;
        std::set<std::uint32_t> hiddenWindows;
    };

    // `readSocket` false looks only at what an earlier read left in xcb's queue.
    void update(bool readSocket);
    // A process we launched lives on without a window: its end comes with no event.
    bool awaitsLaunchedProcess() const;
    void drainEvents(bool readSocket);
    bool isRootProperty(std::uint32_t atom) const;
    bool isClientProperty(std::uint32_t atom) const;
    void fetchRoot();
    void fetchClients();
    void fetchDirtyProperties();
    void fetchGeometry();
    void applyProperty(Client& client, std::uint32_t atom, const PropertyValue* value);
    // Whether the process is the user's own to signal (see ProcessStanding).
    ProcessStanding standingOf(std::int32_t pid) const;
    void updateApplications();
    void collectStartupPiece(const XEvent& event);
    void endShownStartups();
    void identify(Application& application);
    void announce(WorkspaceEvent event);

    const Client* client(std::uint32_t window) const;
    // The accessibility attributes of an application, a menu element and a window.
    std::optional<AccessibilityValue> applicationAttribute(std::int32_t pid,
                                                           std::string_view name) const;
    std::optional<AccessibilityValue> menuAttribute(const AccessibilityElement& element,
                                                    std::string_view name) const;
    std::optional<AccessibilityValue> windowAttribute(const Client& window,
                                                      std::string_view name) const;
    // None, or a window of this process.
    bool isOurOwnOrNoWindow(std::optional<std::uint32_t> window) const;
    bool hasState(const Client& client, std::uint32_t state) const;
    bool isOnScreen(const Client& client) const;
    std::optional<std::int64_t> layerOf(const Client& client) const;
    std::optional<Rect> frameBounds(const Client& client) const;
    // The screen windows stand on (the root's extent) with the work area the window manager
    // leaves beside the panels' struts on the current desktop; read when asked.
    std::vector<ScreenArea> screenAreas();
    // The window's "AXSettling": its frame is not where the window rests (see isSettling()).
    bool settling(const Client& client) const;
    // The executor's clock once the main loop reads the events, the machine's before.
    const Clock& clock() const;
    std::string title(const Client& client) const;
    std::optional<std::string> subrole(const Client& client) const;
    // Whether the window can be asked to close (closeWindow would send a request).
    bool canClose(const Client& client) const;
    // Client windows, front first.
    std::vector<const Client*> frontToBack() const;
    std::vector<std::uint32_t> windowsOf(std::int32_t pid) const;
    // Whether one of the application's windows would stand in a taskbar (not a dock, a desktop
    // or a window that asks to be left out of it); true for one with no window yet.
    bool hasTaskbarWindow(std::int32_t pid) const;
    std::optional<RunningApplication> running(std::int32_t pid) const;
    std::uint32_t desktopCount() const;
    bool needs(DesktopHint hint) const;

    // Menus of other applications, read over the accessibility bus; made on first use, and
    // shared with the menu-bar readers of services().
    AccessibilityBus& accessibilityBus() const;

    std::unique_ptr<XcbConnection> connection_;
    // The display connected to (absent: the environment's), for the streams' own connections.
    std::optional<std::string> displayName_;
    std::shared_ptr<ThreadedPointerEventPoster> threadedPoster_;
    mutable std::shared_ptr<AccessibilityBus> bus_;
    DesktopEntries entries_;
    std::set<std::uint32_t> supported_;
    // Bottom to top, as the window manager stacks them.
    std::vector<std::uint32_t> stacking_;
    std::map<std::uint32_t, Client> clients_;
    // Windows unhidden while the window manager had yet to unmap them (see unhideApplication()).
    std::set<std::uint32_t> showWhenUnmapped_;
    // The first-seen order the next new client gets.
    std::int64_t nextFirstSeenOrder_ = 1;
    std::map<std::int32_t, Application> applications_;
    // The applications in the order they started (then by process id).
    std::vector<const Application*> startOrder() const;
    std::optional<std::uint32_t> numberOfDesktops_;
    std::optional<std::uint32_t> currentDesktop_;
    std::optional<std::uint32_t> activeWindow_;
    std::optional<std::int32_t> frontmost_;
    struct NotificationObserver {
        std::int32_t pid = 0;
        std::vector<std::string> names;
        std::function<void(const AccessibilityElement&, std::string_view)> handler;
    };
    std::map<std::uint64_t, NotificationObserver> notificationObservers_;
    std::uint64_t nextObserver_ = 1;
    // Windows whose place, size or hidden state the cache took in since the observers were last
    // told, with the notification each gets.
    std::vector<std::pair<std::uint32_t, std::string_view>> geometryNotices_;
    void tellGeometryNotices();
    // fullScreenWindowOnCurrentSpace() as last told.
    std::optional<std::uint32_t> fullScreenWindow_;
    std::set<std::uint32_t> rootDirty_;
    std::map<std::uint32_t, std::set<std::uint32_t>> propertiesDirty_;
    bool clientListDirty_ = true;
    bool started_ = false;
    bool refreshing_ = false;
    std::vector<WorkspaceEvent> pendingEvents_;
    HandlerList<WorkspaceEvent> observers_;
    HandlerList<> changeObservers_;
    // Set by readFromMainLoop().
    std::unique_ptr<DescriptorWatch> watch_;
    Executor* executor_ = nullptr;
    bool watchEnding_ = false;
    ScheduledWork livenessCheck_;
    std::uint64_t roundTrips_ = 0;
    // The Space list as last made, with the round-trip count it was made at: every change of
    // the cache comes with a fetch, so an unchanged count means an unchanged list.
    mutable std::pair<std::uint64_t, std::optional<std::vector<DisplaySpaces>>> spacesMemo_;
    // The processes with any window and those with a window a user switches to, as last made:
    // asked for every window each time the windows are listed, so never worked out window by
    // window. Made again after any change of the cached windows.
    struct TaskbarMemo {
        bool made = false;
        std::set<std::int32_t> withWindows;
        std::set<std::int32_t> withTaskbarWindow;
    };
    mutable TaskbarMemo taskbarMemo_;
    // How often a launched process without windows is checked for having ended.
    static constexpr std::chrono::milliseconds livenessInterval{500};
    std::chrono::steady_clock::time_point lastLivenessCheck_{};
    SystemClock systemClock_;
    std::uint32_t nextPing_ = 1;
    struct Startup {
        std::string id;
        std::int32_t pid = 0;
        // When the launch was announced: past startupTimeout without a window it is ended.
        std::chrono::steady_clock::time_point announced;
    };
    // How long a launch stays announced while its program shows no window, as launchers wait.
    static constexpr std::chrono::seconds startupTimeout{15};
    std::vector<Startup> startups_;
    // Startup messages being put together, by sending window.
    StartupMessageAssembler startupMessages_;
    std::uint64_t nextStartup_ = 1;
    std::int32_t ownPid_ = 0;
    // The process that started the bar and the leader of its session: never signalled.
    std::int32_t parentPid_ = 0;
    std::int32_t sessionPid_ = 0;
    std::optional<std::pair<std::string, std::string>> ownApplication_;
    std::function<bool(std::uint32_t)> isProgramWindow_;
    // The bound on a request to another application (menus over the accessibility bus); the
    // window attributes are answered from the cache and never wait.
    Duration messagingTimeout_{std::chrono::milliseconds(500)};
};

} // namespace vorlane::platform::x11
