// The shared state of the live X11 desktop: one connection to the server, the cache of the
// window manager's clients and the running applications that the server's events keep current,
// and the pump that reads those events. Every part of the desktop (the windows, the desktops,
// the element facade, the workspace, the captures and the pointer) is given this one object and
// answers from it, so a read costs no round trip and a change is known at once.
//
// Where the window manager lacks a hint (it does not list it in _NET_SUPPORTED), the cache
// says so through missingHints() and the reads and actions that need it fail, as they would
// for a missing service.
#pragma once

#include "Platform/Desktop/Accessibility.h"
#include "Platform/Desktop/PointerEvents.h"
#include "Platform/Desktop/SpaceServer.h"
#include "Platform/Desktop/WindowServer.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Geometry/WorkArea.h"
#include "Platform/Lifetime/HandlerList.h"
#include "Platform/Scheduling/ChangeWatch.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/WorkerPool.h"
#include "Platform/X11/DesktopEntries.h"
#include "Platform/X11/WindowPropertyDecoding.h"
#include "Platform/X11/XcbConnection.h"
#include "Platform/X11/XcbPictures.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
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

struct PropertyValue;
struct XEvent;

// The hints the desktop relies on, each checked against _NET_SUPPORTED.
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

// What the parts of the desktop share beyond the cache: the request values and the readers of
// /proc that more than one of them sends or makes.
namespace desktop_detail {

inline constexpr std::uint32_t allDesktops = 0xFFFFFFFFu;
// _NET_ACTIVE_WINDOW and friends: the request comes from a pager or taskbar, which window
// managers honour without focus-stealing prevention.
inline constexpr std::uint32_t pagerSource = 2;

// Element handles: the kind in the top byte, the pid or window number below.
inline constexpr std::uint64_t applicationKind = 1;
inline constexpr std::uint64_t windowKind = 2;
// Menu elements read over the accessibility bus, by the bus reader's own numbers.
inline constexpr std::uint64_t menuKind = 3;
// A window's close button, by the window's number: pressing it asks the window to close, as
// the button of its title bar would.
inline constexpr std::uint64_t closeButtonKind = 4;

inline std::uint64_t makeHandle(std::uint64_t kind, std::uint32_t value) {
    return (kind << 56) | value;
}
inline std::uint64_t kindOf(const AccessibilityElement& element) {
    return element.handle >> 56;
}
inline std::uint64_t menuNumberOf(const AccessibilityElement& element) {
    return element.handle & ((std::uint64_t{1} << 56) - 1);
}
inline std::uint32_t valueOf(const AccessibilityElement& element) {
    return static_cast<std::uint32_t>(element.handle & 0xFFFFFFFFu);
}

bool contains(const std::vector<std::uint32_t>& values, std::uint32_t value);
// The fields of /proc/<pid>/stat after the command name (which may hold spaces and brackets).
std::vector<std::string> processStatFields(std::int32_t pid);
// A running process that is not a zombie.
bool processAlive(std::int32_t pid);
std::uint64_t processStart(std::int32_t pid);
std::string processExecutable(std::int32_t pid);
// The client size a window manager grants for a request under the window's WM_NORMAL_HINTS
// (ICCCM 4.1.2.3): within the minimum and maximum, then down to whole steps of the increment
// from the base size.
Size acceptedClientSize(Size requested, const std::vector<std::uint32_t>& hints);
// Whether the window's size hints let its client area take the size: nothing beyond their
// maximum on either side, and nothing else at all when they fix the size (equal minimum and
// maximum). A size below an unfixed minimum is taken, as the window manager grows it.
bool clientSizeAllowed(Size requested, const std::vector<std::uint32_t>& hints);
// Whether the hints fix the client area's size.
bool fixedClientSize(const std::vector<std::uint32_t>& hints);

} // namespace desktop_detail

// The cached clients and applications, and the readers every part answers from. Main thread
// only (the connection is not shared between threads).
class X11ClientTable {
public:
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
        // WM_HINTS as 32-bit values.
        std::vector<std::uint32_t> hints;
        // The frame size of a resize asked for and not yet confirmed by a configure notice.
        std::optional<Size> grantedFrameSize;
        // The entry the window's own application id or WM_CLASS names (see
        // DesktopEntries::matchWindow()), absent when they name none; worked out again when
        // they change or the entries are read again.
        std::optional<std::string> ownDesktopID;
        // What ownDesktopID was worked out from: the class, the application id and the
        // entries' generation.
        std::optional<std::tuple<std::vector<std::string>, std::string, std::uint64_t>>
            ownDesktopIDFrom;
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
        // desktopID names an installed entry (not a window's fallback identifier).
        bool hasEntry = false;
        // Those of hiddenWindows the window manager has marked hidden since the bar asked. Only
        // such a mark clearing is the window shown again by someone else: a clearing that was on
        // its way before the request (the bar's own showing, a moment earlier) is not.
        std::set<std::uint32_t> hiddenSeen;
    };

    X11ClientTable(std::unique_ptr<XcbConnection> connection, DesktopEntries entries);

    // The connection's descriptor, readable when events are queued (for an event loop).
    int fileDescriptor() const;
    // The hints the window manager does not offer, by their atom names.
    std::vector<std::string> missingHints() const;
    // Whether no window manager ran when the desktop connected: then the clients are the
    // server's top-level windows, and what needs a manager (desktops, activation, minimizing,
    // full screen) fails.
    bool runsWithoutWindowManager() const { return withoutWindowManager_; }
    bool supports(DesktopHint hint) const;
    // Without a window manager: the root's children that a window manager would manage, those
    // mapped, not override-redirect and naming their class (WM_CLASS) or carrying the state a
    // manager gave them (WM_STATE), bottom first.
    std::vector<std::uint32_t> unmanagedClients();
    // How many round trips the cache has made since the connection opened.
    std::uint64_t roundTrips() const { return roundTrips_; }

    // How long after the window manager changes a state it places the window for (see
    // X11Windows::isSettling()) the window's moves are taken for its own: its configure events
    // follow the state at once, but reach the cache in one read or several.
    static constexpr std::chrono::milliseconds placementSettleTime{1000};

    const Client* client(std::uint32_t window) const;
    // None, or a window of this process.
    bool isOurOwnOrNoWindow(std::optional<std::uint32_t> window) const;
    bool hasState(const Client& client, std::uint32_t state) const;
    bool isOnScreen(const Client& client) const;
    std::optional<std::int64_t> layerOf(const Client& client) const;
    std::optional<Rect> frameBounds(const Client& client) const;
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
    // The application a window belongs to: the entry its own class or application id names,
    // else the one its transient parent's names, else its process's.
    std::optional<std::string> applicationOf(const Client& client) const;
    // The process's applications: its own first, then each other one its windows name, front
    // window first (one process may run several applications, each with windows of its own).
    std::vector<RunningApplication> applicationsOf(std::int32_t pid) const;
    std::uint32_t desktopCount() const;
    bool needs(DesktopHint hint) const;
    // The applications in the order they started (then by process id).
    std::vector<const Application*> startOrder() const;
    // Whether the process is the user's own to signal (see ProcessStanding).
    ProcessStanding standingOf(std::int32_t pid) const;
    // The window the window manager says is active, if any.
    std::optional<std::uint32_t> knownActiveWindow() const;
    // The active window while it is full screen and on the current desktop (while none, or one
    // of ours, is active: the one that was, while it still is); kept current from the events of
    // _NET_ACTIVE_WINDOW, _NET_CURRENT_DESKTOP and the windows' _NET_WM_STATE.
    std::optional<std::uint32_t> fullScreenOnCurrentDesktop() const;

    std::unique_ptr<XcbConnection> connection_;
    // The pictures read over connection_ (window capture, icons, the background), which
    // redirect the windows once and keep the windows whose pictures are in doubt.
    XcbPictures pictures_;
    // The display connected to (absent: the environment's), for the streams' own connections.
    std::optional<std::string> displayName_;
    DesktopEntries entries_;
    // Counts the readings of entries_, so each window's own entry is worked out again after one.
    std::uint64_t entriesGeneration_ = 0;
    std::set<std::uint32_t> supported_;
    // No window manager runs: the clients are the root's own children (unmanagedClients()).
    bool withoutWindowManager_ = false;
    // Bottom to top, as the window manager stacks them.
    std::vector<std::uint32_t> stacking_;
    std::map<std::uint32_t, Client> clients_;
    // Windows unhidden while the window manager had yet to unmap them (see unhideApplication()).
    std::set<std::uint32_t> showWhenUnmapped_;
    // The first-seen order the next new client gets.
    std::int64_t nextFirstSeenOrder_ = 1;
    std::map<std::int32_t, Application> applications_;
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
    // Windows whose place, size or hidden state the cache took in since the observers were last
    // told, with the notification each gets.
    std::vector<std::pair<std::uint32_t, std::string_view>> geometryNotices_;
    // fullScreenOnCurrentDesktop() as last told.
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
    std::int32_t ownPid_ = 0;
    // The process that started the bar and the leader of its session: never signalled.
    std::int32_t parentPid_ = 0;
    std::int32_t sessionPid_ = 0;
    std::optional<std::pair<std::string, std::string>> ownApplication_;
    // The entries read again on a thread of their own once the applications folders' notices
    // have gathered (see entriesChanged()): the watch's notice while the main loop reads, the
    // watch, its reader, and the readings left after a change that read as none yet.
    std::function<void()> entriesNoticed_;
    ChangeWatch entriesWatch_;
    std::unique_ptr<WorkerPool> entriesReader_;
    int entriesRechecksLeft_ = 0;
    // How long the notices gather before the folders are read, and so the least time between two
    // readings: a package manager unpacking writes thousands of entries a second.
    static constexpr std::chrono::milliseconds entriesGathering{250};
};

// The table kept current: the pump that reads the server's events and fetches what changed.
class X11DesktopCache : public X11ClientTable,
                        public std::enable_shared_from_this<X11DesktopCache> {
public:
    X11DesktopCache(std::unique_ptr<XcbConnection> connection, DesktopEntries entries);
    ~X11DesktopCache();
    X11DesktopCache(const X11DesktopCache&) = delete;
    X11DesktopCache& operator=(const X11DesktopCache&) = delete;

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
    // The icon theme the desktop's settings manager names, read over the desktop's connection
    // (no connection of its own to open); absent without a manager or a name.
    std::optional<std::string> iconThemeSetting();
    // The applications folders changed: the entries are read again and every window and
    // application they may now name is told again, an application installed since its windows
    // showed then taking its entry's identity, name and icon. While the main loop reads for the
    // desktop, the folders are read on a thread of their own, a gathering time after the first
    // notice (the notices meanwhile joining it, those during a reading making one more after
    // it), so a burst of notices costs the main loop next to nothing; before, they are read at
    // once. GIO learns of the change on a thread of its own, perhaps after the caller heard of
    // it, so entries that read the same as before are read once more a little later, a few
    // times.
    void entriesChanged();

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
    void updateApplications();
    void collectStartupPiece(const XEvent& event);
    void endShownStartups();
    void identify(Application& application);
    // Works out each window's own entry where what it was worked out from changed.
    void identifyWindows();
    // The entries' watch on the loop's executor, and its end.
    void followEntries(Executor& executor);
    void stopFollowingEntries();
    // The watch's tick: the entries read on the reader's thread, then taken in.
    static Task<void> readEntriesAgain(std::shared_ptr<X11DesktopCache> self);
    void takeEntries(std::vector<DesktopEntry> entries);
    void announce(WorkspaceEvent event);
    void tellGeometryNotices();
};

} // namespace vorlane::platform::x11
