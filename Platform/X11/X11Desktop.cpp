// The live X11 desktop: the event-fed cache, and the five building blocks answered from it.
#include "Platform/X11/X11Desktop.h"

#include "Platform/Crypto/Sha256.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/DescriptorWatch.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/X11/AccessibilityBus.h"
#include "Platform/X11/WindowPropertyDecoding.h"
#include "Platform/X11/X11MenuBarAccess.h"
#include "Platform/X11/X11Monitors.h"
#include "Platform/X11/X11WindowStream.h"
#include "Platform/X11/XSettings.h"
#include "Platform/X11/XcbConnection.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

namespace vorlane::platform::x11 {
namespace {

namespace ax = accessibility_names;

// Element handles: the kind in the top byte, the pid or window number below.
constexpr std::uint64_t applicationKind = 1;
constexpr std::uint64_t windowKind = 2;
// Menu elements read over the accessibility bus, by the bus reader's own numbers.
constexpr std::uint64_t menuKind = 3;
// A window's close button, by the window's number: pressing it asks the window to close, as
// the button of its title bar would.
constexpr std::uint64_t closeButtonKind = 4;
constexpr std::uint32_t allDesktops = 0xFFFFFFFFu;
// The planted fault of the desktop-change observer: a switch of the current desktop is never
// told to the workspace's observers.
constexpr std::string_view desktopChangeUntoldFault = "desktop-change-never-told";
// The planted fault of ending applications: the request is taken, but neither the polite one
// nor the forced one reaches the application.
constexpr std::string_view quitRequestsReachNothingFault = "quit-requests-reach-nothing";
// _NET_ACTIVE_WINDOW and friends: the request comes from a pager or taskbar, which window
// managers honour without focus-stealing prevention.
constexpr std::uint32_t pagerSource = 2;
constexpr std::uint32_t iconicState = 3;
constexpr std::uint32_t netWmStateRemove = 0;
constexpr int fileManagerTimeoutMilliseconds = 2000;

std::uint64_t makeHandle(std::uint64_t kind, std::uint32_t value) {
    return (kind << 56) | value;
}
std::uint64_t kindOf(const AccessibilityElement& element) {
    return element.handle >> 56;
}
std::uint64_t menuNumberOf(const AccessibilityElement& element) {
    return element.handle & ((std::uint64_t{1} << 56) - 1);
}
std::uint32_t valueOf(const AccessibilityElement& element) {
    return static_cast<std::uint32_t>(element.handle & 0xFFFFFFFFu);
}

bool contains(const std::vector<std::uint32_t>& values, std::uint32_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The fields of /proc/<pid>/stat after the command name (which may hold spaces and brackets).
std::vector<std::string> processStatFields(std::int32_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(file, line);
    const auto close = line.rfind(')');
    std::vector<std::string> fields;
    if (close == std::string::npos) {
        return fields;
    }
    std::istringstream rest(line.substr(close + 1));
    std::string field;
    while (rest >> field) {
        fields.push_back(field);
    }
    return fields;
}

// A running process that is not a zombie.
bool processAlive(std::int32_t pid) {
    if (pid <= 0 || ::kill(pid, 0) != 0) {
        return pid > 0 && errno == EPERM;
    }
    const auto fields = processStatFields(pid);
    return fields.empty() || fields[0] != "Z";
}

std::uint64_t processStart(std::int32_t pid) {
    // Field 22 of the stat line, the 20th after the command name.
    const auto fields = processStatFields(pid);
    if (fields.size() < 20) {
        return 0;
    }
    std::uint64_t value = 0;
    for (const char c : fields[19]) {
        if (c < '0' || c > '9') {
            return 0;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

std::string processExecutable(std::int32_t pid) {
    std::array<char, 4096> buffer{};
    const auto path = "/proc/" + std::to_string(pid) + "/exe";
    const auto length = ::readlink(path.c_str(), buffer.data(), buffer.size() - 1);
    if (length <= 0) {
        return {};
    }
    std::string target(buffer.data(), static_cast<std::size_t>(length));
    const auto slash = target.rfind('/');
    return slash == std::string::npos ? target : target.substr(slash + 1);
}

Task<std::optional<CapturedImage>> readyImage(std::optional<CapturedImage> image) {
    co_return image;
}

Task<std::optional<std::vector<CaptureDisplay>>>
readyDisplays(std::optional<std::vector<CaptureDisplay>> displays) {
    co_return displays;
}

} // namespace

std::string_view hintName(DesktopHint hint) {
    switch (hint) {
    case DesktopHint::clientList:
        return "_NET_CLIENT_LIST";
    case DesktopHint::clientListStacking:
        return "_NET_CLIENT_LIST_STACKING";
    case DesktopHint::numberOfDesktops:
        return "_NET_NUMBER_OF_DESKTOPS";
    case DesktopHint::currentDesktop:
        return "_NET_CURRENT_DESKTOP";
    case DesktopHint::activeWindow:
        return "_NET_ACTIVE_WINDOW";
    case DesktopHint::closeWindow:
        return "_NET_CLOSE_WINDOW";
    case DesktopHint::moveResizeWindow:
        return "_NET_MOVERESIZE_WINDOW";
    case DesktopHint::wmDesktop:
        return "_NET_WM_DESKTOP";
    case DesktopHint::wmState:
        return "_NET_WM_STATE";
    case DesktopHint::wmStateHidden:
        return "_NET_WM_STATE_HIDDEN";
    case DesktopHint::wmStateFullscreen:
        return "_NET_WM_STATE_FULLSCREEN";
    case DesktopHint::frameExtents:
        return "_NET_FRAME_EXTENTS";
    case DesktopHint::wmPid:
        return "_NET_WM_PID";
    case DesktopHint::wmPing:
        return "_NET_WM_PING";
    }
    return "";
}

namespace {

Atom atomOf(DesktopHint hint) {
    switch (hint) {
    case DesktopHint::clientList:
        return Atom::netClientList;
    case DesktopHint::clientListStacking:
        return Atom::netClientListStacking;
    case DesktopHint::numberOfDesktops:
        return Atom::netNumberOfDesktops;
    case DesktopHint::currentDesktop:
        return Atom::netCurrentDesktop;
    case DesktopHint::activeWindow:
        return Atom::netActiveWindow;
    case DesktopHint::closeWindow:
        return Atom::netCloseWindow;
    case DesktopHint::moveResizeWindow:
        return Atom::netMoveResizeWindow;
    case DesktopHint::wmDesktop:
        return Atom::netWmDesktop;
    case DesktopHint::wmState:
        return Atom::netWmState;
    case DesktopHint::wmStateHidden:
        return Atom::netWmStateHidden;
    case DesktopHint::wmStateFullscreen:
        return Atom::netWmStateFullscreen;
    case DesktopHint::frameExtents:
        return Atom::netFrameExtents;
    case DesktopHint::wmPid:
        return Atom::netWmPid;
    case DesktopHint::wmPing:
        return Atom::netWmPing;
    }
    return Atom::netSupported;
}

// The states of _NET_WM_STATE the window manager moves or resizes a window for.
constexpr std::array<Atom, 5> placingStates = {
    Atom::netWmStateHidden,        Atom::netWmStateFullscreen, Atom::netWmStateMaximizedVert,
    Atom::netWmStateMaximizedHorz, Atom::netWmStateShaded,
};

// The properties read for every client window.
constexpr std::array<Atom, 13> clientProperties = {
    Atom::netWmName,     Atom::wmName,         Atom::netWmPid,         Atom::netWmWindowType,
    Atom::netWmState,    Atom::netWmDesktop,   Atom::netFrameExtents,  Atom::wmClass,
    Atom::wmProtocols,   Atom::wmTransientFor, Atom::gtkApplicationId, Atom::netStartupId,
    Atom::wmNormalHints,
};

// The client size a window manager grants for a request under the window's WM_NORMAL_HINTS
// (ICCCM 4.1.2.3): within the minimum and maximum, then down to whole steps of the increment
// from the base size.
Size acceptedClientSize(Size requested, const std::vector<std::uint32_t>& hints) {
    if (hints.size() < 17) {
        return requested;
    }
    const std::uint32_t flags = hints[0];
    const auto value = [&](std::size_t index) { return static_cast<double>(hints[index]); };
    const bool hasMin = (flags & (1u << 4)) != 0;
    const bool hasMax = (flags & (1u << 5)) != 0;
    const bool hasIncrement = (flags & (1u << 6)) != 0;
    const bool hasBase = (flags & (1u << 8)) != 0;
    const auto axis = [&](double asked, std::size_t min, std::size_t max, std::size_t increment,
                          std::size_t base) {
        double size = asked;
        if (hasMax && value(max) > 0) {
            size = std::min(size, value(max));
        }
        if (hasMin) {
            size = std::max(size, value(min));
        }
        if (hasIncrement && value(increment) > 1) {
            const double from = hasBase ? value(base) : hasMin ? value(min) : 0.0;
            if (size > from) {
                size = from + std::floor((size - from) / value(increment)) * value(increment);
            }
        }
        return size;
    };
    return Size{axis(requested.width, 5, 7, 9, 15), axis(requested.height, 6, 8, 10, 16)};
}

// Whether the window's size hints let its client area take the size: nothing beyond their
// maximum on either side, and nothing else at all when they fix the size (equal minimum and
// maximum). A size below an unfixed minimum is taken, as the window manager grows it.
bool clientSizeAllowed(Size requested, const std::vector<std::uint32_t>& hints) {
    if (hints.size() < 17) {
        return true;
    }
    const std::uint32_t flags = hints[0];
    const auto value = [&](std::size_t index) { return static_cast<double>(hints[index]); };
    const bool hasMin = (flags & (1u << 4)) != 0;
    const bool hasMax = (flags & (1u << 5)) != 0;
    const auto axis = [&](double asked, std::size_t min, std::size_t max) {
        if (!hasMax || value(max) <= 0) {
            return true;
        }
        if (hasMin && value(min) == value(max)) {
            return asked == value(max);
        }
        return asked <= value(max);
    };
    return axis(requested.width, 5, 7) && axis(requested.height, 6, 8);
}

// Whether the hints fix the client area's size.
bool fixedClientSize(const std::vector<std::uint32_t>& hints) {
    if (hints.size() < 17) {
        return false;
    }
    const std::uint32_t flags = hints[0];
    return (flags & (1u << 4)) != 0 && (flags & (1u << 5)) != 0 && hints[5] == hints[7] &&
           hints[6] == hints[8];
}

// A value of a startup-notification message, quoted so spaces and quotes survive.
std::string quoted(const std::string& value) {
    return quotedStartupValue(value);
}

// The properties of the root window the cache holds.
constexpr std::array<Atom, 6> rootProperties = {
    Atom::netSupported,        Atom::netClientList,     Atom::netClientListStacking,
    Atom::netNumberOfDesktops, Atom::netCurrentDesktop, Atom::netActiveWindow,
};

constexpr std::array<DesktopHint, 14> allHints = {
    DesktopHint::clientList,
    DesktopHint::clientListStacking,
    DesktopHint::numberOfDesktops,
    DesktopHint::currentDesktop,
    DesktopHint::activeWindow,
    DesktopHint::closeWindow,
    DesktopHint::moveResizeWindow,
    DesktopHint::wmDesktop,
    DesktopHint::wmState,
    DesktopHint::wmStateHidden,
    DesktopHint::wmStateFullscreen,
    DesktopHint::frameExtents,
    DesktopHint::wmPid,
    DesktopHint::wmPing,
};

} // namespace

// ---- Connection ----

std::shared_ptr<X11Desktop> X11Desktop::connect(const char* displayName,
                                                DesktopEntriesReadAhead* entries) {
    auto connection = XcbConnection::open(displayName);
    if (!connection) {
        return nullptr;
    }
    // An EWMH window manager names a check window on the root that names itself.
    const auto check = connection->properties(
        {PropertyRequest{connection->root(), connection->atom(Atom::netSupportingWmCheck)}});
    const auto checkWindow = check[0] ? check[0]->firstCardinal() : std::nullopt;
    if (!checkWindow || *checkWindow == 0) {
        return nullptr;
    }
    const auto self = connection->properties(
        {PropertyRequest{*checkWindow, connection->atom(Atom::netSupportingWmCheck)}});
    if (!self[0] || self[0]->firstCardinal() != checkWindow) {
        return nullptr;
    }
    std::shared_ptr<X11Desktop> desktop(
        new X11Desktop(std::move(connection), entries ? entries->take() : DesktopEntries()));
    if (displayName) {
        desktop->displayName_ = std::string(displayName);
    }
    desktop->processEvents();
    if (debugLogEnabled()) {
        std::string missing;
        for (const auto& name : desktop->missingHints()) {
            missing += missing.empty() ? name : ", " + name;
        }
        if (!missing.empty()) {
            debugLog([&] { return "X11 desktop: the window manager lacks " + missing; });
        }
    }
    return desktop;
}

X11Desktop::X11Desktop(std::unique_ptr<XcbConnection> connection, DesktopEntries entries)
    : connection_(std::move(connection)), entries_(std::move(entries)),
      ownPid_(static_cast<std::int32_t>(::getpid())),
      parentPid_(static_cast<std::int32_t>(::getppid())),
      sessionPid_(static_cast<std::int32_t>(::getsid(0))) {
    connection_->watch({connection_->root()});
}

X11Desktop::~X11Desktop() {
    livenessCheck_.cancel();
}

DesktopServices X11Desktop::services() {
    auto self = shared_from_this();
    (void)accessibilityBus();
    return DesktopServices{self, self, self, self, self, std::make_shared<X11MenuBarAccess>(bus_),
                           self, self};
}

int X11Desktop::fileDescriptor() const {
    return connection_->fileDescriptor();
}

bool X11Desktop::supports(DesktopHint hint) const {
    return supported_.count(connection_->atom(atomOf(hint))) != 0;
}

bool X11Desktop::needs(DesktopHint hint) const {
    return supports(hint);
}

std::vector<std::string> X11Desktop::missingHints() const {
    std::vector<std::string> missing;
    for (const auto hint : allHints) {
        if (!supports(hint)) {
            missing.emplace_back(hintName(hint));
        }
    }
    return missing;
}

// ---- The cache ----

void X11Desktop::processEvents() {
    update(true);
}

bool X11Desktop::readFromMainLoop(Executor& executor) {
    assertMainThread("X11Desktop.readFromMainLoop");
    if (watch_) {
        return true;
    }
    const std::weak_ptr<X11Desktop> weak = weak_from_this();
    watch_ = watchReadable(
        fileDescriptor(),
        [weak] {
            const auto desktop = weak.lock();
            if (!desktop) {
                return;
            }
            if (desktop->connection_->hasError()) {
                // A broken connection reads as readable for ever: stop watching it, once this
                // call (inside the watch) has returned.
                if (desktop->executor_ && !std::exchange(desktop->watchEnding_, true)) {
                    debugLog("X11 desktop: the connection to the X server broke");
                    desktop->executor_->post([weak] {
                        if (const auto held = weak.lock()) {
                            held->watch_.reset();
                        }
                    });
                }
                return;
            }
            desktop->update(true);
        },
        [weak] {
            // What a round trip read ahead sits in xcb's queue, and the descriptor is quiet.
            if (const auto desktop = weak.lock()) {
                desktop->update(false);
            }
        });
    if (!watch_) {
        return false;
    }
    executor_ = &executor;
    // Requests sent before the watch began may have been answered already.
    update(true);
    return true;
}

void X11Desktop::stopReadingFromMainLoop() {
    assertMainThread("X11Desktop.stopReadingFromMainLoop");
    watch_.reset();
    livenessCheck_.cancel();
    executor_ = nullptr;
}

std::shared_ptr<Disposable> X11Desktop::observeChanges(std::function<void()> handler) {
    const std::uint64_t id = changeObservers_.add(std::move(handler));
    return makeRegistryToken<X11Desktop>(
        weak_from_this(), [id](X11Desktop& desktop) { desktop.changeObservers_.remove(id); });
}

bool X11Desktop::awaitsLaunchedProcess() const {
    return std::any_of(applications_.begin(), applications_.end(), [&](const auto& entry) {
        return entry.second.launchedByUs && windowsOf(entry.first).empty();
    });
}

void X11Desktop::update(bool readSocket) {
    assertMainThread("X11Desktop.update");
    if (refreshing_ || connection_->hasError()) {
        return;
    }
    refreshing_ = true;
    if (!started_) {
        for (const auto name :
             {Atom::netSupported, Atom::netClientList, Atom::netClientListStacking,
              Atom::netNumberOfDesktops, Atom::netCurrentDesktop, Atom::netActiveWindow}) {
            rootDirty_.insert(connection_->atom(name));
        }
    }
    drainEvents(readSocket);
    const auto tripsBefore = roundTrips_;
    fetchRoot();
    fetchClients();
    fetchDirtyProperties();
    fetchGeometry();
    const bool fetched = roundTrips_ != tripsBefore;
    // Applications follow the windows, so they are worked out again only when something was
    // fetched, or now and then while a launched process has not shown a window yet (its end
    // sends no event).
    const auto now = std::chrono::steady_clock::now();
    const bool awaitingLaunch =
        awaitsLaunchedProcess() && now - lastLivenessCheck_ >= livenessInterval;
    if (fetched || awaitingLaunch || !started_) {
        lastLivenessCheck_ = now;
        updateApplications();
        endShownStartups();
    }
    // A window going full screen (or leaving it, or losing the focus to another) changes
    // what fills the screen as a Space change would where full-screen windows have Spaces.
    if (const auto fullScreen = fullScreenWindowOnCurrentSpace(); fullScreen != fullScreenWindow_) {
        const bool desktopChanged = std::any_of(
            pendingEvents_.begin(), pendingEvents_.end(), [](const WorkspaceEvent& event) {
                return event.kind == WorkspaceEventKind::activeSpaceChanged;
            });
        fullScreenWindow_ = fullScreen;
        if (started_ && !desktopChanged) {
            pendingEvents_.push_back(
                WorkspaceEvent{WorkspaceEventKind::activeSpaceChanged, std::nullopt});
        }
    }
    started_ = true;
    refreshing_ = false;
    auto events = std::move(pendingEvents_);
    pendingEvents_.clear();
    for (auto& event : events) {
        announce(std::move(event));
    }
    tellGeometryNotices();
    if (fetched || !events.empty()) {
        changeObservers_.callEach();
    }
    if (executor_ && !livenessCheck_.isPending() && awaitsLaunchedProcess()) {
        const std::weak_ptr<X11Desktop> weak = weak_from_this();
        livenessCheck_ = executor_->schedule(livenessInterval, [weak] {
            if (const auto desktop = weak.lock()) {
                desktop->update(true);
            }
        });
    }
}

bool X11Desktop::waitForEvents(Duration timeout) {
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(timeout);
    connection_->flush();
    const bool arrived = connection_->waitReadable(static_cast<int>(milliseconds.count()));
    processEvents();
    return arrived;
}

void X11Desktop::collectStartupPiece(const XEvent& event) {
    const auto complete = startupMessages_.take(
        event.window, event.atom == connection_->atom(Atom::netStartupInfoBegin), event.bytes);
    if (complete && complete->starts_with("remove:")) {
        const auto message = parseStartupMessage(*complete);
        const auto id = message ? message->value("ID") : std::string();
        std::erase_if(startups_, [&](const Startup& startup) { return startup.id == id; });
    }
}

void X11Desktop::endShownStartups() {
    // A launch ends when its window shows (by its startup id or its process), when its program
    // ends, or once it has waited the time-out without a window; the launched program may not
    // say so itself, so the end is announced for it.
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(startups_, [&](const Startup& startup) {
        const bool shown = std::any_of(clients_.begin(), clients_.end(),
                                       [&](const auto& entry) {
                                           return entry.second.startupID == startup.id ||
                                                  entry.second.pid == startup.pid;
                                       }) ||
                           applications_.count(startup.pid) == 0 ||
                           now - startup.announced >= startupTimeout;
        if (shown) {
            connection_->sendStartupMessage("remove: ID=" + quoted(startup.id));
        }
        return shown;
    });
}

bool X11Desktop::isLaunching(std::int32_t pid) const {
    return std::any_of(startups_.begin(), startups_.end(),
                       [&](const Startup& startup) { return startup.pid == pid; });
}

bool X11Desktop::isRootProperty(std::uint32_t atom) const {
    return std::any_of(rootProperties.begin(), rootProperties.end(),
                       [&](Atom name) { return connection_->atom(name) == atom; });
}

bool X11Desktop::isClientProperty(std::uint32_t atom) const {
    return std::any_of(clientProperties.begin(), clientProperties.end(),
                       [&](Atom name) { return connection_->atom(name) == atom; });
}

void X11Desktop::drainEvents(bool readSocket) {
    const auto root = connection_->root();
    while (const auto event = connection_->pollEvent(readSocket)) {
        switch (event->kind) {
        case XEvent::Kind::property:
            // Only the properties the cache holds are fetched again; others change often
            // (user time, icon geometry) and matter to nobody here.
            if (event->window == root) {
                if (isRootProperty(event->atom)) {
                    rootDirty_.insert(event->atom);
                }
            } else if (clients_.count(event->window) != 0 && isClientProperty(event->atom)) {
                propertiesDirty_[event->window].insert(event->atom);
            }
            break;
        case XEvent::Kind::unmap:
            if (event->window == event->eventWindow && showWhenUnmapped_.erase(event->window)) {
                connection_->mapWindow(event->window);
            }
            [[fallthrough]];
        case XEvent::Kind::map:
            if (event->kind == XEvent::Kind::map && event->window == event->eventWindow) {
                // Shown again some other way: a later unmap is nobody's hiding to undo.
                showWhenUnmapped_.erase(event->window);
            }
            [[fallthrough]];
        case XEvent::Kind::configure:
            for (auto& [id, client] : clients_) {
                if (id == event->window || client.frame == event->window) {
                    client.geometryDirty = true;
                    client.grantedFrameSize.reset();
                }
            }
            break;
        case XEvent::Kind::reparent:
            if (const auto found = clients_.find(event->window); found != clients_.end()) {
                found->second.frameDirty = true;
                found->second.geometryDirty = true;
            }
            break;
        case XEvent::Kind::create:
            // The server hands a closed connection's window numbers to the next client, so a
            // new top-level window can carry the number of one the cache still holds (the
            // list read after the old one went may have listed the new one already, and a
            // cached window is never read again). What is cached under the number is dropped
            // and the window is read afresh.
            if (clients_.erase(event->window) != 0) {
                taskbarMemo_.made = false;
                propertiesDirty_.erase(event->window);
                showWhenUnmapped_.erase(event->window);
                clientListDirty_ = true;
            }
            break;
        case XEvent::Kind::destroy:
            if (clients_.count(event->window) != 0) {
                clientListDirty_ = true;
            }
            break;
        case XEvent::Kind::clientMessage:
            if (event->format == 8 &&
                (event->atom == connection_->atom(Atom::netStartupInfoBegin) ||
                 event->atom == connection_->atom(Atom::netStartupInfo))) {
                collectStartupPiece(*event);
                break;
            }
            // A ping's answer comes back to the root: WM_PROTOCOLS, _NET_WM_PING, token, window.
            if (event->atom == connection_->atom(Atom::wmProtocols) &&
                event->data[0] == connection_->atom(Atom::netWmPing)) {
                if (const auto found = clients_.find(event->data[2]); found != clients_.end()) {
                    found->second.pingAnswered = event->data[1];
                }
            }
            break;
        case XEvent::Kind::other:
            break;
        }
    }
}

void X11Desktop::fetchRoot() {
    if (rootDirty_.empty()) {
        return;
    }
    const auto root = connection_->root();
    const auto atom = [&](Atom name) { return connection_->atom(name); };
    const bool listChanged = rootDirty_.count(atom(Atom::netClientList)) != 0 ||
                             rootDirty_.count(atom(Atom::netClientListStacking)) != 0;
    std::vector<PropertyRequest> requests;
    for (const auto name : {Atom::netSupported, Atom::netNumberOfDesktops, Atom::netCurrentDesktop,
                            Atom::netActiveWindow}) {
        if (rootDirty_.count(atom(name)) != 0) {
            requests.push_back(PropertyRequest{root, atom(name)});
        }
    }
    if (listChanged) {
        requests.push_back(PropertyRequest{root, atom(Atom::netClientListStacking)});
        requests.push_back(PropertyRequest{root, atom(Atom::netClientList)});
    }
    rootDirty_.clear();
    if (requests.empty()) {
        return;
    }
    ++roundTrips_;
    const auto values = connection_->properties(requests);
    std::optional<std::vector<std::uint32_t>> stacking;
    std::optional<std::vector<std::uint32_t>> list;
    const auto previousDesktop = currentDesktop_;
    for (std::size_t index = 0; index < requests.size(); ++index) {
        const auto property = requests[index].property;
        const auto& value = values[index];
        if (property == atom(Atom::netSupported)) {
            supported_.clear();
            if (value) {
                for (const auto supported : value->cardinals()) {
                    supported_.insert(supported);
                }
            }
        } else if (property == atom(Atom::netNumberOfDesktops)) {
            numberOfDesktops_ = value ? value->firstCardinal() : std::nullopt;
        } else if (property == atom(Atom::netCurrentDesktop)) {
            currentDesktop_ = value ? value->firstCardinal() : std::nullopt;
        } else if (property == atom(Atom::netActiveWindow)) {
            activeWindow_ = value ? value->firstCardinal() : std::nullopt;
            if (activeWindow_ == 0u) {
                activeWindow_.reset();
            }
        } else if (property == atom(Atom::netClientListStacking)) {
            if (value) {
                stacking = value->cardinals();
            }
        } else if (property == atom(Atom::netClientList)) {
            if (value) {
                list = value->cardinals();
            }
        }
    }
    if (listChanged) {
        // The stacking order when the window manager keeps one, else the mapping order.
        stacking_ = stacking ? *stacking : list.value_or(std::vector<std::uint32_t>{});
        clientListDirty_ = true;
    }
    if (started_ && previousDesktop != currentDesktop_ && !plantedFault(desktopChangeUntoldFault)) {
        pendingEvents_.push_back(
            WorkspaceEvent{WorkspaceEventKind::activeSpaceChanged, std::nullopt});
    }
}

void X11Desktop::fetchClients() {
    if (!clientListDirty_) {
        return;
    }
    clientListDirty_ = false;
    const std::set<std::uint32_t> listed(stacking_.begin(), stacking_.end());
    for (auto at = clients_.begin(); at != clients_.end();) {
        if (listed.count(at->first) == 0) {
            propertiesDirty_.erase(at->first);
            showWhenUnmapped_.erase(at->first);
            at = clients_.erase(at);
            taskbarMemo_.made = false;
        } else {
            ++at;
        }
    }
    std::vector<std::uint32_t> fresh;
    for (const auto window : stacking_) {
        if (clients_.count(window) == 0) {
            fresh.push_back(window);
        }
    }
    if (fresh.empty()) {
        return;
    }
    // Watching before reading: a change after the read arrives as an event.
    connection_->watch(fresh);
    std::vector<PropertyRequest> requests;
    for (const auto window : fresh) {
        for (const auto name : clientProperties) {
            requests.push_back(PropertyRequest{window, connection_->atom(name)});
        }
    }
    ++roundTrips_;
    const auto values = connection_->properties(requests);
    // The server tells which local client made each window: what names its process.
    ++roundTrips_;
    const auto serverPids = connection_->creatorPids(fresh);
    std::size_t at = 0;
    std::size_t index = 0;
    for (const auto window : fresh) {
        Client client;
        client.id = window;
        client.frame = window;
        // `fresh` follows the stacking order from the bottom, so at start the bottom window
        // counts as the oldest.
        client.firstSeenOrder = nextFirstSeenOrder_++;
        client.serverPid = serverPids[index++];
        for (const auto name : clientProperties) {
            const auto& value = values[at++];
            applyProperty(client, connection_->atom(name), value ? &*value : nullptr);
        }
        clients_.emplace(window, std::move(client));
        taskbarMemo_.made = false;
    }
}

void X11Desktop::fetchDirtyProperties() {
    if (propertiesDirty_.empty()) {
        return;
    }
    std::vector<PropertyRequest> requests;
    for (const auto& [window, atoms] : propertiesDirty_) {
        for (const auto atom : atoms) {
            requests.push_back(PropertyRequest{window, atom});
        }
    }
    propertiesDirty_.clear();
    ++roundTrips_;
    const auto values = connection_->properties(requests);
    for (std::size_t index = 0; index < requests.size(); ++index) {
        const auto found = clients_.find(requests[index].window);
        if (found != clients_.end()) {
            applyProperty(found->second, requests[index].property,
                          values[index] ? &*values[index] : nullptr);
        }
    }
}

void X11Desktop::fetchGeometry() {
    std::vector<std::uint32_t> reframe;
    for (const auto& [id, client] : clients_) {
        if (client.frameDirty) {
            reframe.push_back(id);
        }
    }
    if (!reframe.empty()) {
        ++roundTrips_;
        const auto chains = connection_->ancestors(reframe);
        for (std::size_t index = 0; index < reframe.size(); ++index) {
            Client& client = clients_.at(reframe[index]);
            client.frameDirty = false;
            client.frame = chains[index].empty() ? client.id : chains[index].back();
        }
    }
    std::vector<std::uint32_t> moved;
    // Each moved client, then its frame when it has one: the frame tells whether the window
    // manager draws it around the whole client.
    std::vector<std::uint32_t> asked;
    for (const auto& [id, client] : clients_) {
        if (client.geometryDirty) {
            moved.push_back(id);
            asked.push_back(id);
            if (client.frame != id) {
                asked.push_back(client.frame);
            }
        }
    }
    if (moved.empty()) {
        return;
    }
    ++roundTrips_;
    const auto answers = connection_->placements(asked);
    std::size_t at = 0;
    for (const auto id : moved) {
        Client& client = clients_.at(id);
        client.geometryDirty = false;
        const auto placed = answers[at++];
        auto frame = placed;
        if (client.frame != id) {
            frame = answers[at++];
        }
        if (!placed) {
            continue;
        }
        const auto before = client.area;
        const bool wasViewable = client.viewable;
        client.area = placed->rect;
        client.frameArea = frame ? std::optional<Rect>(frame->rect) : std::nullopt;
        client.viewable = placed->viewable;
        if (before && !wasViewable && client.viewable) {
            // Shown again (restored, or its desktop shown): the window manager places it, and
            // may draw it growing out of its icon on the way.
            client.placedByManagerAt = clock().now();
        }
        if (!before || notificationObservers_.empty()) {
            continue;
        }
        if (before->size != client.area->size) {
            geometryNotices_.emplace_back(client.id, ax::windowResized);
        } else if (before->origin != client.area->origin) {
            geometryNotices_.emplace_back(client.id, ax::windowMoved);
        }
    }
}

void X11Desktop::tellGeometryNotices() {
    const auto notices = std::move(geometryNotices_);
    geometryNotices_.clear();
    if (plantedFault(silentResizeObserverFault)) {
        return;
    }
    for (const auto& [window, name] : notices) {
        const Client* found = client(window);
        if (!found || !found->pid) {
            continue;
        }
        const auto pid = *found->pid;
        std::vector<std::uint64_t> ids;
        for (const auto& [id, observer] : notificationObservers_) {
            if (observer.pid == pid && std::find(observer.names.begin(), observer.names.end(),
                                                 name) != observer.names.end()) {
                ids.push_back(id);
            }
        }
        // A handler may end its own or another observation.
        for (const auto id : ids) {
            const auto observer = notificationObservers_.find(id);
            if (observer != notificationObservers_.end()) {
                const auto handler = observer->second.handler;
                handler(AccessibilityElement{makeHandle(windowKind, window)}, name);
            }
        }
    }
}

void X11Desktop::applyProperty(Client& client, std::uint32_t atom, const PropertyValue* value) {
    taskbarMemo_.made = false;
    const auto is = [&](Atom name) { return atom == connection_->atom(name); };
    if (is(Atom::netWmName)) {
        client.netName = value ? value->text(longestTitleBytes) : std::string();
    } else if (is(Atom::wmName)) {
        client.wmName = value ? value->text(longestTitleBytes) : std::string();
    } else if (is(Atom::netWmPid)) {
        client.claimedPid = value ? value->firstCardinal() : std::nullopt;
        const auto claimed = client.claimedPid;
        client.pid = windowProcess(client.serverPid, claimed,
                                   claimed && *claimed <= 0x7FFFFFFFu
                                       ? standingOf(static_cast<std::int32_t>(*claimed))
                                       : ProcessStanding::gone);
        if (claimed && (!client.pid || static_cast<std::uint32_t>(*client.pid) != *claimed) &&
            debugLogEnabled()) {
            debugLog("X11 desktop: window " + std::to_string(client.id) + " claims process " +
                     std::to_string(*claimed) + ", taken as " +
                     (client.pid ? std::to_string(*client.pid) : std::string("none")));
        }
    } else if (is(Atom::netWmWindowType)) {
        client.types = value ? value->cardinals() : std::vector<std::uint32_t>{};
    } else if (is(Atom::netWmState)) {
        auto states = value ? value->cardinals() : std::vector<std::uint32_t>{};
        // A window read before (its place is known) whose placing states change: the window
        // manager moves it now, and the state can come before or after the configure events.
        const bool placingChanged =
            std::any_of(placingStates.begin(), placingStates.end(), [&](Atom name) {
                const auto state = connection_->atom(name);
                return contains(client.states, state) != contains(states, state);
            });
        if (client.area && placingChanged) {
            client.placedByManagerAt = clock().now();
        }
        // The window manager marks a minimized window hidden and clears the mark when it shows
        // the window again: that is what the window's minimize observers are told.
        const auto hidden = connection_->atom(Atom::netWmStateHidden);
        const bool wasHidden = contains(client.states, hidden);
        const bool isHidden = contains(states, hidden);
        if (client.area && wasHidden != isHidden && !notificationObservers_.empty()) {
            geometryNotices_.emplace_back(client.id, isHidden ? ax::windowMiniaturized
                                                              : ax::windowDeminiaturized);
        }
        client.states = std::move(states);
    } else if (is(Atom::netWmDesktop)) {
        client.desktop = value ? value->firstCardinal() : std::nullopt;
    } else if (is(Atom::netFrameExtents)) {
        client.frameExtents = value ? value->cardinals() : std::vector<std::uint32_t>{};
    } else if (is(Atom::wmNormalHints)) {
        client.normalHints = value ? value->cardinals() : std::vector<std::uint32_t>{};
    } else if (is(Atom::wmClass)) {
        client.wmClass = value ? value->texts() : std::vector<std::string>{};
    } else if (is(Atom::wmProtocols)) {
        client.protocols = value ? value->cardinals() : std::vector<std::uint32_t>{};
    } else if (is(Atom::wmTransientFor)) {
        client.transientFor = value ? value->firstCardinal().value_or(0) : 0;
    } else if (is(Atom::gtkApplicationId)) {
        client.applicationID = value ? value->text() : std::string();
    } else if (is(Atom::netStartupId)) {
        client.startupID = value ? value->text() : std::string();
    }
}

// ---- Applications ----

void X11Desktop::updateApplications() {
    std::map<std::int32_t, std::vector<std::uint32_t>> windowsByPid;
    for (const auto* client : frontToBack()) {
        if (client->pid) {
            windowsByPid[*client->pid].push_back(client->id);
        }
    }
    for (auto at = applications_.begin(); at != applications_.end();) {
        const bool hasWindows = windowsByPid.count(at->first) != 0;
        if (hasWindows || (at->second.launchedByUs && processAlive(at->first))) {
            ++at;
            continue;
        }
        const RunningApplication ended{at->first, at->second.desktopID};
        if (frontmost_ == at->first) {
            frontmost_.reset();
        }
        at = applications_.erase(at);
        pendingEvents_.push_back(WorkspaceEvent{WorkspaceEventKind::terminated, ended});
    }
    for (const auto& [pid, windows] : windowsByPid) {
        auto found = applications_.find(pid);
        if (found == applications_.end()) {
            Application application;
            application.pid = pid;
            application.started = processStart(pid);
            identify(application);
            found = applications_.emplace(pid, std::move(application)).first;
            if (started_) {
                pendingEvents_.push_back(WorkspaceEvent{
                    WorkspaceEventKind::launched, running(pid).value_or(RunningApplication{pid})});
            }
        } else if (!found->second.desktopID) {
            // Its first window may have shown before it carried anything to tell it by.
            identify(found->second);
        }
    }
    // Our own panels are never the frontmost application: focus on them keeps the one before.
    std::optional<std::int32_t> frontmost = frontmost_;
    if (activeWindow_) {
        if (const Client* active = client(*activeWindow_);
            active && active->pid && *active->pid != ownPid_ && applications_.count(*active->pid)) {
            frontmost = *active->pid;
        }
    }
    if (frontmost != frontmost_) {
        frontmost_ = frontmost;
        if (frontmost && started_) {
            pendingEvents_.push_back(
                WorkspaceEvent{WorkspaceEventKind::activated, running(*frontmost)});
        }
    }
}

void X11Desktop::setOwnApplication(std::string identifier, std::string name) {
    assertMainThread("X11Desktop.setOwnApplication");
    ownApplication_ = std::make_pair(std::move(identifier), std::move(name));
    if (const auto found = applications_.find(ownPid_); found != applications_.end()) {
        identify(found->second);
    }
}

void X11Desktop::setProgramWindows(std::function<bool(std::uint32_t)> isProgramWindow) {
    assertMainThread("X11Desktop.setProgramWindows");
    isProgramWindow_ = std::move(isProgramWindow);
}

void X11Desktop::identify(Application& application) {
    if (application.launchedByUs && application.desktopID) {
        return;
    }
    if (application.pid == ownPid_ && ownApplication_) {
        application.desktopID = ownApplication_->first;
        application.name = ownApplication_->second;
        return;
    }
    const auto executable = processExecutable(application.pid);
    std::optional<std::string> fallback;
    std::string fallbackName;
    for (const auto window : windowsOf(application.pid)) {
        const Client& owner = clients_.at(window);
        WindowIdentityHints hints;
        hints.applicationID = owner.applicationID;
        hints.wmInstance = owner.wmClass.size() > 0 ? owner.wmClass[0] : std::string();
        hints.wmClass = owner.wmClass.size() > 1 ? owner.wmClass[1] : std::string();
        hints.executable = executable;
        if (const auto id = entries_.match(hints)) {
            application.desktopID = id;
            if (const auto entry = entries_.entry(*id)) {
                application.name = entry->name;
                application.icon = entry->icon;
            }
            return;
        }
        if (!fallback) {
            fallback = DesktopEntries::fallbackIdentifier(hints);
            fallbackName = hints.wmClass.empty() ? hints.wmInstance : hints.wmClass;
        }
    }
    application.desktopID = fallback;
    application.name = fallbackName;
}

std::vector<std::uint32_t> X11Desktop::windowsOf(std::int32_t pid) const {
    std::vector<std::uint32_t> windows;
    for (const auto* client : frontToBack()) {
        if (client->pid == pid) {
            windows.push_back(client->id);
        }
    }
    return windows;
}

std::optional<RunningApplication> X11Desktop::running(std::int32_t pid) const {
    const auto found = applications_.find(pid);
    if (found == applications_.end()) {
        return std::nullopt;
    }
    RunningApplication application{pid, found->second.desktopID};
    if (!found->second.name.empty()) {
        application.localizedName = found->second.name;
    }
    if (!hasTaskbarWindow(pid)) {
        // A tray, a panel or a desktop: windows of its own, but no place among the running
        // applications a user switches between.
        application.activationPolicy = ActivationPolicy::accessory;
    }
    return application;
}

bool X11Desktop::hasTaskbarWindow(std::int32_t pid) const {
    if (!taskbarMemo_.made) {
        const auto dock = connection_->atom(Atom::netWmWindowTypeDock);
        const auto desktop = connection_->atom(Atom::netWmWindowTypeDesktop);
        const auto skipTaskbar = connection_->atom(Atom::netWmStateSkipTaskbar);
        taskbarMemo_.withWindows.clear();
        taskbarMemo_.withTaskbarWindow.clear();
        for (const auto& [id, client] : clients_) {
            if (!client.pid) {
                continue;
            }
            taskbarMemo_.withWindows.insert(*client.pid);
            if (!contains(client.types, dock) && !contains(client.types, desktop) &&
                !hasState(client, skipTaskbar)) {
                taskbarMemo_.withTaskbarWindow.insert(*client.pid);
            }
        }
        taskbarMemo_.made = true;
    }
    // Nothing shown yet: an application starting is taken for a regular one.
    return taskbarMemo_.withTaskbarWindow.count(pid) != 0 ||
           taskbarMemo_.withWindows.count(pid) == 0;
}

void X11Desktop::announce(WorkspaceEvent event) {
    observers_.callEach(event);
}

// ---- Reading clients ----

const X11Desktop::Client* X11Desktop::client(std::uint32_t window) const {
    const auto found = clients_.find(window);
    return found == clients_.end() ? nullptr : &found->second;
}

std::vector<const X11Desktop::Client*> X11Desktop::frontToBack() const {
    std::vector<const Client*> ordered;
    ordered.reserve(stacking_.size());
    for (auto at = stacking_.rbegin(); at != stacking_.rend(); ++at) {
        if (const Client* found = client(*at)) {
            ordered.push_back(found);
        }
    }
    return ordered;
}

bool X11Desktop::hasState(const Client& client, std::uint32_t state) const {
    return contains(client.states, state);
}

std::uint32_t X11Desktop::desktopCount() const {
    if (!needs(DesktopHint::numberOfDesktops) || !numberOfDesktops_ || *numberOfDesktops_ == 0) {
        return 1;
    }
    return *numberOfDesktops_;
}

bool X11Desktop::isOnScreen(const Client& client) const {
    if (hasState(client, connection_->atom(Atom::netWmStateHidden))) {
        return false;
    }
    if (!client.desktop || *client.desktop == allDesktops || !currentDesktop_) {
        return true;
    }
    return *client.desktop == *currentDesktop_;
}

std::optional<std::int64_t> X11Desktop::layerOf(const Client& client) const {
    const auto type = [&](Atom name) { return contains(client.types, connection_->atom(name)); };
    if (type(Atom::netWmWindowTypeDesktop)) {
        return std::nullopt;
    }
    if (type(Atom::netWmWindowTypeDock)) {
        return 20;
    }
    for (const auto name : {Atom::netWmWindowTypeMenu, Atom::netWmWindowTypeDropdownMenu,
                            Atom::netWmWindowTypePopupMenu, Atom::netWmWindowTypeTooltip,
                            Atom::netWmWindowTypeNotification, Atom::netWmWindowTypeCombo,
                            Atom::netWmWindowTypeDnd}) {
        if (type(name)) {
            return 101;
        }
    }
    if (hasState(client, connection_->atom(Atom::netWmStateAbove))) {
        return 3;
    }
    return 0;
}

std::optional<Rect> X11Desktop::frameBounds(const Client& client) const {
    if (!client.area) {
        return std::nullopt;
    }
    Rect bounds = *client.area;
    if (client.frameExtents.size() == 4) {
        const auto left = static_cast<double>(client.frameExtents[0]);
        const auto right = static_cast<double>(client.frameExtents[1]);
        const auto top = static_cast<double>(client.frameExtents[2]);
        const auto bottom = static_cast<double>(client.frameExtents[3]);
        bounds.origin.x -= left;
        bounds.origin.y -= top;
        bounds.size.width += left + right;
        bounds.size.height += top + bottom;
    }
    return bounds;
}

std::vector<ScreenArea> X11Desktop::screenAreas() {
    const auto root = connection_->placements({connection_->root()});
    if (root.empty() || !root[0]) {
        return {};
    }
    const Rect screen = root[0]->rect;
    Rect visible = screen;
    const auto values = connection_->properties(
        {PropertyRequest{connection_->root(), connection_->atom(Atom::netWorkarea)}});
    if (!values.empty() && values[0]) {
        // x, y, width and height for each desktop.
        const auto areas = values[0]->cardinals();
        const std::size_t desktop = currentDesktop_.value_or(0);
        if (areas.size() >= (desktop + 1) * 4) {
            const Rect area{
                {static_cast<double>(static_cast<std::int32_t>(areas[desktop * 4])),
                 static_cast<double>(static_cast<std::int32_t>(areas[desktop * 4 + 1]))},
                {static_cast<double>(areas[desktop * 4 + 2]),
                 static_cast<double>(areas[desktop * 4 + 3])}};
            const Rect inside = area.intersection(screen);
            if (!inside.isEmpty()) {
                visible = inside;
            }
        }
    }
    return {ScreenArea{screen, visible}};
}

std::string X11Desktop::title(const Client& client) const {
    return client.netName.empty() ? client.wmName : client.netName;
}

std::optional<std::string> X11Desktop::subrole(const Client& client) const {
    const auto type = [&](Atom name) { return contains(client.types, connection_->atom(name)); };
    if (type(Atom::netWmWindowTypeSplash) || type(Atom::netWmWindowTypeNotification)) {
        return "AXSystemFloatingWindow";
    }
    if (type(Atom::netWmWindowTypeDialog) ||
        hasState(client, connection_->atom(Atom::netWmStateModal))) {
        return "AXDialog";
    }
    if (type(Atom::netWmWindowTypeUtility) || type(Atom::netWmWindowTypeToolbar) ||
        type(Atom::netWmWindowTypeMenu)) {
        return "AXFloatingWindow";
    }
    if (type(Atom::netWmWindowTypeNormal)) {
        return std::string(ax::standardWindow);
    }
    if (client.types.empty()) {
        // ICCCM: an untyped window is normal unless it is transient for another, then a dialog.
        return client.transientFor != 0 ? std::string("AXDialog") : std::string(ax::standardWindow);
    }
    return std::nullopt;
}

std::optional<std::uint32_t> X11Desktop::activeWindow() const {
    if (!needs(DesktopHint::activeWindow)) {
        return std::nullopt;
    }
    return activeWindow_;
}

bool X11Desktop::isFullScreen(std::uint32_t window) const {
    const Client* found = client(window);
    return found && hasState(*found, connection_->atom(Atom::netWmStateFullscreen));
}

std::optional<std::uint32_t> X11Desktop::fullScreenWindowOnCurrentSpace() const {
    auto active = activeWindow();
    if (!needs(DesktopHint::wmStateFullscreen)) {
        return std::nullopt;
    }
    // Only another program's window coming to the front takes the screen from the window that
    // fills it: not the keys going to one of our own panels (the bar's keyboard access, which
    // leaves the frontmost application as it was too), nor the window manager naming no
    // active window, as it does for a moment while it moves the focus and while the keys are
    // on a window out of its hands.
    if (fullScreenWindow_ && isOurOwnOrNoWindow(active)) {
        active = fullScreenWindow_;
    }
    if (!active) {
        return std::nullopt;
    }
    const Client* found = client(*active);
    if (!found || !hasState(*found, connection_->atom(Atom::netWmStateFullscreen)) ||
        !isOnScreen(*found)) {
        return std::nullopt;
    }
    return found->id;
}

bool X11Desktop::isOurOwnOrNoWindow(std::optional<std::uint32_t> window) const {
    if (!window) {
        return true;
    }
    const Client* found = client(*window);
    return found && found->pid == ownPid_;
}

bool X11Desktop::isMinimized(std::uint32_t window) const {
    const Client* found = client(window);
    return found && hasState(*found, connection_->atom(Atom::netWmStateHidden));
}

bool X11Desktop::isSettling(std::uint32_t window) const {
    const Client* found = client(window);
    return !found || settling(*found);
}

bool X11Desktop::settling(const Client& client) const {
    if (!client.area || !client.viewable ||
        hasState(client, connection_->atom(Atom::netWmStateHidden)) ||
        hasState(client, connection_->atom(Atom::netWmStateShaded))) {
        return true;
    }
    // Openbox, for one, draws a window being minimized or restored as its frame sliding to the
    // screen's edge and back, cut down to its title bar: the client inside moves with it.
    if (client.frameArea &&
        client.frameArea->intersection(*client.area) != client.area->standardized()) {
        return true;
    }
    return client.placedByManagerAt &&
           clock().now() - *client.placedByManagerAt <
               std::chrono::duration_cast<Duration>(placementSettleTime);
}

const Clock& X11Desktop::clock() const {
    if (executor_) {
        return *executor_;
    }
    return systemClock_;
}

// ---- Window list ----

std::optional<std::vector<WindowListEntry>> X11Desktop::windowList(WindowListScope scope) const {
    if (!needs(DesktopHint::clientList) && !needs(DesktopHint::clientListStacking)) {
        return std::nullopt;
    }
    std::vector<WindowListEntry> entries;
    entries.reserve(clients_.size());
    for (const auto* found : frontToBack()) {
        const auto layer = layerOf(*found);
        if (!layer) {
            continue;
        }
        const bool onScreen = isOnScreen(*found);
        if (scope == WindowListScope::onScreen && !onScreen) {
            continue;
        }
        WindowListEntry entry;
        entry.layer = layer;
        entry.number = found->id;
        if (found->pid) {
            entry.ownerPID = *found->pid;
        }
        if (auto name = title(*found); !name.empty()) {
            entry.name = std::move(name);
        }
        entry.bounds = frameBounds(*found);
        entry.onScreen = onScreen;
        // Any client can read another's pixels on X11.
        entry.sharingState = 1;
        entry.firstSeenOrder = found->firstSeenOrder;
        // Only this program's own process made them: the others' windows need not be asked of.
        entry.programWindow =
            found->pid == ownPid_ && isProgramWindow_ && isProgramWindow_(found->id);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// ---- Spaces ----

std::optional<std::vector<DisplaySpaces>> X11Desktop::managedDisplaySpaces() const {
    // A tick asks for the Space list once per desktop; it is made once per change of the cache.
    if (spacesMemo_.first == roundTrips_ && spacesMemo_.second) {
        return spacesMemo_.second;
    }
    const std::uint32_t count = desktopCount();
    const std::uint32_t current =
        needs(DesktopHint::currentDesktop) && currentDesktop_ && *currentDesktop_ < count
            ? *currentDesktop_
            : 0;
    DisplaySpaces display;
    display.spaces.emplace();
    for (std::uint32_t index = 0; index < count; ++index) {
        SpaceEntry entry;
        entry.managedSpaceID = static_cast<std::int64_t>(index) + 1;
        entry.type = 0;
        entry.id64 = static_cast<std::uint64_t>(index) + 1;
        entry.windows.emplace();
        for (const auto* found : frontToBack()) {
            if (!layerOf(*found)) {
                continue;
            }
            const bool member = count == 1 || !found->desktop || *found->desktop == allDesktops ||
                                *found->desktop == index;
            if (member) {
                entry.windows->push_back(found->id);
            }
        }
        if (index == current) {
            display.currentSpace = entry;
        }
        display.spaces->push_back(std::move(entry));
    }
    spacesMemo_ = {roundTrips_, std::vector<DisplaySpaces>{std::move(display)}};
    return spacesMemo_.second;
}

std::optional<std::vector<std::int64_t>>
X11Desktop::windowsOnSpaces(const std::vector<std::uint64_t>& id64s) const {
    const auto displays = managedDisplaySpaces();
    if (!displays) {
        return std::nullopt;
    }
    std::vector<std::int64_t> numbers;
    for (const auto& entry : *displays->front().spaces) {
        if (std::find(id64s.begin(), id64s.end(), *entry.id64) == id64s.end()) {
            continue;
        }
        for (const auto number : *entry.windows) {
            if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
                numbers.push_back(number);
            }
        }
    }
    return numbers;
}

std::optional<std::vector<std::int64_t>>
X11Desktop::spacesOfWindows(const std::vector<std::uint32_t>& windowNumbers) const {
    const auto displays = managedDisplaySpaces();
    if (!displays) {
        return std::nullopt;
    }
    std::vector<std::int64_t> result;
    for (const auto& entry : *displays->front().spaces) {
        for (const auto number : *entry.windows) {
            const bool asked = std::find(windowNumbers.begin(), windowNumbers.end(), number) !=
                               windowNumbers.end();
            if (asked &&
                std::find(result.begin(), result.end(), *entry.managedSpaceID) == result.end()) {
                result.push_back(*entry.managedSpaceID);
            }
        }
    }
    return result;
}

bool X11Desktop::switchToSpace(std::int64_t managedSpaceID) {
    if (!needs(DesktopHint::currentDesktop) || managedSpaceID < 1 ||
        managedSpaceID > static_cast<std::int64_t>(desktopCount())) {
        return false;
    }
    if (plantedFault(spaceSwitchSendsNothingFault)) {
        return true;
    }
    connection_->sendToRoot(
        connection_->root(), connection_->atom(Atom::netCurrentDesktop),
        {static_cast<std::uint32_t>(managedSpaceID - 1), connection_->lastTimestamp(), 0, 0, 0});
    return true;
}

// ---- Window actions ----

bool X11Desktop::activateWindow(std::uint32_t window) {
    const Client* found = client(window);
    if (!found || !needs(DesktopHint::activeWindow)) {
        return false;
    }
    // Window managers may refuse to activate a window on another desktop (openbox only marks
    // it as wanting attention), so the activation shows the window's own desktop first, as a
    // click on the application would. The planted fault holds the display on the desktop taken
    // as current instead.
    const bool stays = plantedFault(activationStaysOnCurrentDesktopFault);
    const auto shown = stays ? currentDesktop_ : found->desktop;
    if (shown && *shown < desktopCount() && (stays || shown != currentDesktop_) &&
        needs(DesktopHint::currentDesktop)) {
        connection_->sendToRoot(connection_->root(), connection_->atom(Atom::netCurrentDesktop),
                                {*shown, connection_->lastTimestamp(), 0, 0, 0});
    }
    connection_->sendToRoot(
        window, connection_->atom(Atom::netActiveWindow),
        {pagerSource, connection_->lastTimestamp(), activeWindow_.value_or(0), 0, 0});
    return true;
}

bool X11Desktop::iconifyWindow(std::uint32_t window) {
    if (!client(window)) {
        return false;
    }
    // ICCCM's request to iconify, which every window manager honours.
    connection_->sendToRoot(window, connection_->atom(Atom::wmChangeState),
                            {iconicState, 0, 0, 0, 0});
    return true;
}

bool X11Desktop::canClose(const Client& found) const {
    return needs(DesktopHint::closeWindow) ||
           contains(found.protocols, connection_->atom(Atom::wmDeleteWindow));
}

bool X11Desktop::closeWindow(std::uint32_t window) {
    const Client* found = client(window);
    if (!found) {
        return false;
    }
    if (needs(DesktopHint::closeWindow)) {
        connection_->sendToRoot(window, connection_->atom(Atom::netCloseWindow),
                                {connection_->lastTimestamp(), pagerSource, 0, 0, 0});
        return true;
    }
    if (contains(found->protocols, connection_->atom(Atom::wmDeleteWindow))) {
        connection_->sendToWindow(
            window, connection_->atom(Atom::wmProtocols),
            {connection_->atom(Atom::wmDeleteWindow), connection_->lastTimestamp(), 0, 0, 0});
        return true;
    }
    return false;
}

bool X11Desktop::moveResizeWindow(std::uint32_t window, std::optional<Point> frameOrigin,
                                  std::optional<Size> clientSize) {
    if (!client(window) || !needs(DesktopHint::moveResizeWindow) || (!frameOrigin && !clientSize)) {
        return false;
    }
    // Gravity NorthWest (1): x and y place the frame's top-left corner.
    std::uint32_t flags = 1u | (pagerSource << 12);
    std::array<std::uint32_t, 5> data{};
    if (frameOrigin) {
        flags |= (1u << 8) | (1u << 9);
        data[1] = static_cast<std::uint32_t>(static_cast<std::int32_t>(frameOrigin->x));
        data[2] = static_cast<std::uint32_t>(static_cast<std::int32_t>(frameOrigin->y));
    }
    if (clientSize) {
        if (clientSize->width < 1.0 || clientSize->height < 1.0) {
            return false;
        }
        flags |= (1u << 10) | (1u << 11);
        data[3] = static_cast<std::uint32_t>(clientSize->width);
        data[4] = static_cast<std::uint32_t>(clientSize->height);
    }
    data[0] = flags;
    connection_->sendToRoot(window, connection_->atom(Atom::netMoveResizeWindow), data);
    return true;
}

bool X11Desktop::setFullScreen(std::uint32_t window, bool fullScreen) {
    if (!client(window) || !needs(DesktopHint::wmState) || !needs(DesktopHint::wmStateFullscreen)) {
        return false;
    }
    connection_->sendToRoot(
        window, connection_->atom(Atom::netWmState),
        {fullScreen ? 1u : 0u, connection_->atom(Atom::netWmStateFullscreen), 0, pagerSource, 0});
    return true;
}

std::optional<std::uint32_t> X11Desktop::ping(std::uint32_t window) {
    const Client* found = client(window);
    if (!found || !contains(found->protocols, connection_->atom(Atom::netWmPing))) {
        return std::nullopt;
    }
    const std::uint32_t token = nextPing_++;
    connection_->sendToWindow(window, connection_->atom(Atom::wmProtocols),
                              {connection_->atom(Atom::netWmPing), token, window, 0, 0});
    return token;
}

std::optional<std::uint32_t> X11Desktop::lastPingAnswered(std::uint32_t window) const {
    const Client* found = client(window);
    return found ? found->pingAnswered : std::nullopt;
}

// ---- Element facade ----

AccessibilityElement X11Desktop::applicationElement(std::int32_t pid) {
    if (pid <= 0) {
        return AccessibilityElement{0};
    }
    return AccessibilityElement{makeHandle(applicationKind, static_cast<std::uint32_t>(pid))};
}

std::optional<AccessibilityValue> X11Desktop::attribute(const AccessibilityElement& element,
                                                        std::string_view name) const {
    if (kindOf(element) == applicationKind) {
        const auto pid = static_cast<std::int32_t>(valueOf(element));
        return applications_.count(pid) == 0 ? std::nullopt : applicationAttribute(pid, name);
    }
    if (kindOf(element) == menuKind) {
        return menuAttribute(element, name);
    }
    if (kindOf(element) == windowKind) {
        const Client* found = client(valueOf(element));
        return found ? windowAttribute(*found, name) : std::nullopt;
    }
    if (kindOf(element) == closeButtonKind && client(valueOf(element)) && name == ax::role) {
        return AccessibilityValue{std::string("AXButton")};
    }
    return std::nullopt;
}

std::optional<AccessibilityValue> X11Desktop::applicationAttribute(std::int32_t pid,
                                                                   std::string_view name) const {
    if (name == ax::role) {
        return AccessibilityValue{std::string("AXApplication")};
    }
    if (name == ax::windows) {
        std::vector<AccessibilityElement> windows;
        for (const auto window : windowsOf(pid)) {
            windows.push_back(AccessibilityElement{makeHandle(windowKind, window)});
        }
        return AccessibilityValue{std::move(windows)};
    }
    if (name == ax::focusedWindow) {
        // The active window when it is the application's, else its front window that is
        // not minimized.
        if (activeWindow_) {
            if (const Client* active = client(*activeWindow_); active && active->pid == pid) {
                return AccessibilityValue{AccessibilityElement{makeHandle(windowKind, active->id)}};
            }
        }
        for (const auto window : windowsOf(pid)) {
            if (!hasState(clients_.at(window), connection_->atom(Atom::netWmStateHidden))) {
                return AccessibilityValue{AccessibilityElement{makeHandle(windowKind, window)}};
            }
        }
        return std::nullopt;
    }
    if (name == ax::frontmost) {
        return AccessibilityValue{frontmost_ == pid};
    }
    if (name == ax::menuBar) {
        // Only where the application exposes its menus on the accessibility bus, and
        // answers in time; others read as unreadable.
        if (const auto bar = accessibilityBus().menuBar(pid, messagingTimeout_)) {
            return AccessibilityValue{AccessibilityElement{(menuKind << 56) | *bar}};
        }
    }
    return std::nullopt;
}

std::optional<AccessibilityValue> X11Desktop::menuAttribute(const AccessibilityElement& element,
                                                            std::string_view name) const {
    auto& bus = accessibilityBus();
    const auto number = menuNumberOf(element);
    if (name == ax::role) {
        if (auto role = bus.role(number, messagingTimeout_)) {
            return AccessibilityValue{std::move(*role)};
        }
    } else if (name == ax::title) {
        if (auto title = bus.name(number, messagingTimeout_)) {
            return AccessibilityValue{std::move(*title)};
        }
    } else if (name == ax::children) {
        if (const auto children = bus.children(number, messagingTimeout_)) {
            std::vector<AccessibilityElement> elements;
            for (const auto child : *children) {
                elements.push_back(AccessibilityElement{(menuKind << 56) | child});
            }
            return AccessibilityValue{std::move(elements)};
        }
    }
    return std::nullopt;
}

std::optional<AccessibilityValue> X11Desktop::windowAttribute(const Client& window,
                                                              std::string_view name) const {
    if (name == ax::role) {
        return AccessibilityValue{std::string("AXWindow")};
    }
    if (name == ax::subrole) {
        if (auto value = subrole(window)) {
            return AccessibilityValue{std::move(*value)};
        }
        return std::nullopt;
    }
    if (name == ax::title) {
        auto value = title(window);
        if (value.empty()) {
            return std::nullopt;
        }
        return AccessibilityValue{std::move(value)};
    }
    if (name == ax::minimized) {
        return AccessibilityValue{hasState(window, connection_->atom(Atom::netWmStateHidden))};
    }
    if (name == ax::fullScreen) {
        return AccessibilityValue{hasState(window, connection_->atom(Atom::netWmStateFullscreen))};
    }
    if (name == ax::settling) {
        return AccessibilityValue{settling(window)};
    }
    if (name == "AXFocused" || name == "AXMain") {
        return AccessibilityValue{activeWindow_ == window.id};
    }
    if (name == ax::closeButton && canClose(window)) {
        return AccessibilityValue{AccessibilityElement{makeHandle(closeButtonKind, window.id)}};
    }
    if (name == "AXPosition" || name == "AXSize") {
        const auto bounds = frameBounds(window);
        if (!bounds) {
            return std::nullopt;
        }
        if (name == "AXPosition") {
            return AccessibilityValue{bounds->origin};
        }
        // A size asked for shows only once the window manager's configure notice comes;
        // until then the size the window's hints let it take stands for it.
        return AccessibilityValue{window.grantedFrameSize.value_or(bounds->size)};
    }
    return std::nullopt;
}

std::vector<std::string> X11Desktop::actionNames(const AccessibilityElement& element) const {
    if (kindOf(element) == menuKind) {
        if (accessibilityBus().pressable(menuNumberOf(element), messagingTimeout_) == true) {
            return {std::string(ax::press)};
        }
        return {};
    }
    if (kindOf(element) == windowKind && client(valueOf(element)) &&
        needs(DesktopHint::activeWindow)) {
        // The planted fault the transport reach probe must catch: an application's first
        // window offers a transport action of its own.
        if (plantedFault("window-offers-play-pause")) {
            const Client* found = client(valueOf(element));
            const auto windows = found->pid ? windowsOf(*found->pid) : std::vector<std::uint32_t>{};
            if (!windows.empty() && windows.front() == found->id) {
                return {std::string(ax::raise), "play-pause"};
            }
        }
        return {std::string(ax::raise)};
    }
    if (kindOf(element) == closeButtonKind && client(valueOf(element))) {
        return {std::string(ax::press)};
    }
    return {};
}

bool X11Desktop::performAction(const AccessibilityElement& element, std::string_view action) {
    if (kindOf(element) == menuKind && action == ax::press) {
        return accessibilityBus().press(menuNumberOf(element), messagingTimeout_);
    }
    if (kindOf(element) == windowKind && action == ax::raise) {
        return activateWindow(valueOf(element));
    }
    if (kindOf(element) == closeButtonKind && action == ax::press) {
        return closeWindow(valueOf(element));
    }
    return false;
}

std::optional<bool> X11Desktop::isAttributeSettable(const AccessibilityElement& element,
                                                    std::string_view name) const {
    if (kindOf(element) == applicationKind) {
        if (applications_.count(static_cast<std::int32_t>(valueOf(element))) == 0) {
            return std::nullopt;
        }
        return (name == ax::focusedWindow || name == ax::frontmost) &&
               supports(DesktopHint::activeWindow);
    }
    if (kindOf(element) != windowKind) {
        return std::nullopt;
    }
    const Client* found = client(valueOf(element));
    if (!found) {
        return std::nullopt;
    }
    if (name == ax::minimized || name == ax::main) {
        return supports(DesktopHint::activeWindow);
    }
    if (name == ax::position) {
        return supports(DesktopHint::moveResizeWindow);
    }
    if (name == ax::size) {
        return supports(DesktopHint::moveResizeWindow) && !fixedClientSize(found->normalHints);
    }
    if (name == ax::fullScreen) {
        return supports(DesktopHint::wmState) && supports(DesktopHint::wmStateFullscreen);
    }
    return false;
}

bool X11Desktop::setAttribute(const AccessibilityElement& element, std::string_view name,
                              const AccessibilityValue& value) {
    if (kindOf(element) == applicationKind) {
        const auto pid = static_cast<std::int32_t>(valueOf(element));
        if (applications_.count(pid) == 0) {
            return false;
        }
        if (name == ax::frontmost && std::holds_alternative<bool>(value)) {
            return std::get<bool>(value) && activateApplication(pid);
        }
        if (name == ax::focusedWindow && std::holds_alternative<AccessibilityElement>(value)) {
            const auto& window = std::get<AccessibilityElement>(value);
            const Client* target = kindOf(window) == windowKind ? client(valueOf(window)) : nullptr;
            return target && target->pid == pid && activateWindow(target->id);
        }
        return false;
    }
    if (kindOf(element) != windowKind) {
        return false;
    }
    const std::uint32_t window = valueOf(element);
    if (name == ax::minimized && std::holds_alternative<bool>(value)) {
        return std::get<bool>(value) ? iconifyWindow(window) : activateWindow(window);
    }
    if (name == ax::main && std::holds_alternative<bool>(value)) {
        // A window stops being the main one only when another becomes it.
        return std::get<bool>(value) && activateWindow(window);
    }
    if (name == ax::fullScreen && std::holds_alternative<bool>(value)) {
        return setFullScreen(window, std::get<bool>(value));
    }
    // The window manager keeps a window wherever and however large it is asked, so a write asks
    // only for a frame inside the work area: a window never ends up hanging off the screen or
    // under a panel.
    if (name == ax::position && std::holds_alternative<Point>(value)) {
        const Client* found = client(window);
        const auto bounds = found ? frameBounds(*found) : std::nullopt;
        if (!bounds) {
            return moveResizeWindow(window, std::get<Point>(value), std::nullopt);
        }
        // A move keeps the size: only a size write changes it.
        const Rect asked{std::get<Point>(value), found->grantedFrameSize.value_or(bounds->size)};
        return moveResizeWindow(window, frameInsideWorkArea(asked, screenAreas()).origin,
                                std::nullopt);
    }
    if (name == ax::size && std::holds_alternative<Size>(value)) {
        // The size asked is the frame's; the window manager sizes the client area.
        const Client* found = client(window);
        if (!found) {
            return false;
        }
        std::optional<Point> origin;
        Size size = std::get<Size>(value);
        if (const auto bounds = frameBounds(*found)) {
            const auto asked = frameInsideWorkArea(Rect{bounds->origin, size}, screenAreas());
            if (asked.origin != bounds->origin) {
                origin = asked.origin;
            }
            size = asked.size;
        }
        Size extents{0.0, 0.0};
        if (found->frameExtents.size() == 4) {
            extents.width = static_cast<double>(found->frameExtents[0] + found->frameExtents[1]);
            extents.height = static_cast<double>(found->frameExtents[2] + found->frameExtents[3]);
        }
        size.width -= extents.width;
        size.height -= extents.height;
        const Size whole{std::floor(size.width), std::floor(size.height)};
        if (!clientSizeAllowed(whole, found->normalHints) ||
            !moveResizeWindow(window, origin, size)) {
            return false;
        }
        const Size granted = acceptedClientSize(whole, found->normalHints);
        clients_.at(window).grantedFrameSize =
            Size{granted.width + extents.width, granted.height + extents.height};
        return true;
    }
    return false;
}

std::optional<std::uint32_t> X11Desktop::windowNumber(const AccessibilityElement& element) const {
    if (kindOf(element) != windowKind) {
        return std::nullopt;
    }
    return valueOf(element);
}

std::optional<AccessibilityElement> X11Desktop::keyboardFocusedWindow() const {
    if (!activeWindow_ || !client(*activeWindow_)) {
        return std::nullopt;
    }
    return AccessibilityElement{makeHandle(windowKind, *activeWindow_)};
}

std::optional<std::int32_t> X11Desktop::elementOwner(const AccessibilityElement& element) const {
    const auto kind = kindOf(element);
    if (kind == applicationKind) {
        const auto pid = static_cast<std::int32_t>(valueOf(element));
        return applications_.count(pid) > 0 ? std::optional<std::int32_t>(pid) : std::nullopt;
    }
    if (kind == windowKind || kind == closeButtonKind) {
        if (const Client* found = client(valueOf(element)); found && found->pid) {
            return found->pid;
        }
    }
    return std::nullopt;
}

AccessibilityBus& X11Desktop::accessibilityBus() const {
    if (!bus_) {
        bus_ = std::make_shared<AccessibilityBus>();
    }
    return *bus_;
}

void X11Desktop::setMessagingTimeout(Duration timeout) {
    messagingTimeout_ = timeout;
}

std::shared_ptr<Disposable> X11Desktop::observeNotifications(
    std::int32_t pid, std::vector<std::string> names,
    std::function<void(const AccessibilityElement&, std::string_view)> handler) {
    assertMainThread("X11Desktop.observeNotifications");
    if (applications_.count(pid) == 0 || !handler) {
        return nullptr;
    }
    const std::uint64_t id = nextObserver_++;
    notificationObservers_.emplace(id,
                                   NotificationObserver{pid, std::move(names), std::move(handler)});
    return makeRegistryToken<X11Desktop>(
        weak_from_this(), [id](X11Desktop& desktop) { desktop.notificationObservers_.erase(id); });
}

namespace {

// Posts one event through XTEST on `connection`: a button event lands where the pointer is, so it
// is taken there first. False for a point that is not finite or beyond X's 16-bit coordinates.
bool postThrough(XcbConnection& connection, PostedPointerEvent event, Point at) {
    const auto coordinate = [](double value) -> std::optional<std::int16_t> {
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
        const double whole = std::round(value);
        if (whole < std::numeric_limits<std::int16_t>::min() ||
            whole > std::numeric_limits<std::int16_t>::max()) {
            return std::nullopt;
        }
        return static_cast<std::int16_t>(whole);
    };
    const auto x = coordinate(at.x);
    const auto y = coordinate(at.y);
    if (!x || !y || !connection.fakePointerMotion(*x, *y)) {
        return false;
    }
    if (event == PostedPointerEvent::moved) {
        return true;
    }
    const bool left = event == PostedPointerEvent::leftDown || event == PostedPointerEvent::leftUp;
    const bool press =
        event == PostedPointerEvent::leftDown || event == PostedPointerEvent::rightDown;
    return connection.fakePointerButton(left ? 1 : 3, press);
}

class X11ThreadedPointerPoster final : public ThreadedPointerEventPoster {
public:
    explicit X11ThreadedPointerPoster(std::unique_ptr<XcbConnection> connection)
        : connection_(std::move(connection)) {}

    bool post(PostedPointerEvent event, Point at) override {
        const std::lock_guard lock(mutex_);
        return postThrough(*connection_, event, at);
    }

    std::optional<Point> pointerLocation() override {
        const std::lock_guard lock(mutex_);
        return connection_->pointerLocation();
    }

private:
    std::mutex mutex_;
    std::unique_ptr<XcbConnection> connection_;
};

} // namespace

bool X11Desktop::post(PostedPointerEvent event, Point at) {
    assertMainThread("X11Desktop.post");
    return postThrough(*connection_, event, at);
}

std::shared_ptr<ThreadedPointerEventPoster> X11Desktop::threadedPoster() {
    assertMainThread("X11Desktop.threadedPoster");
    if (!threadedPoster_) {
        if (auto connection = XcbConnection::open(displayName_ ? displayName_->c_str() : nullptr)) {
            threadedPoster_ = std::make_shared<X11ThreadedPointerPoster>(std::move(connection));
        }
    }
    return threadedPoster_;
}

bool X11Desktop::pointerButtonHeld() const {
    return connection_->pointerButtonHeld();
}

std::optional<std::string> X11Desktop::iconThemeSetting() {
    return desktopXSettingsIconTheme(*connection_);
}

// ---- Workspace ----

std::optional<RunningApplication> X11Desktop::runningApplication(std::int32_t pid) const {
    return running(pid);
}

std::optional<RunningApplication> X11Desktop::frontmostApplication() const {
    if (!frontmost_) {
        return std::nullopt;
    }
    return running(*frontmost_);
}

std::vector<RunningApplication> X11Desktop::runningApplications() const {
    // Asked every second by the unresponsiveness checks: no icons or window lists are copied.
    std::vector<RunningApplication> result;
    for (const auto* application : startOrder()) {
        if (auto entry = running(application->pid)) {
            result.push_back(std::move(*entry));
        }
    }
    return result;
}

std::vector<const X11Desktop::Application*> X11Desktop::startOrder() const {
    std::vector<const Application*> ordered;
    ordered.reserve(applications_.size());
    for (const auto& [pid, application] : applications_) {
        ordered.push_back(&application);
    }
    std::stable_sort(
        ordered.begin(), ordered.end(), [](const Application* a, const Application* b) {
            return a->started != b->started ? a->started < b->started : a->pid < b->pid;
        });
    return ordered;
}

std::vector<X11Application> X11Desktop::applications() const {
    std::vector<X11Application> result;
    for (const auto* application : startOrder()) {
        X11Application entry;
        entry.pid = application->pid;
        entry.desktopID = application->desktopID;
        entry.name = application->name;
        entry.icon = application->icon;
        entry.windows = windowsOf(application->pid);
        entry.hidden = !application->hiddenWindows.empty();
        result.push_back(std::move(entry));
    }
    return result;
}

std::optional<X11Application> X11Desktop::application(std::int32_t pid) const {
    for (auto& entry : applications()) {
        if (entry.pid == pid) {
            return entry;
        }
    }
    return std::nullopt;
}

std::shared_ptr<Disposable>
X11Desktop::observe(std::function<void(const WorkspaceEvent&)> handler) {
    const std::uint64_t id = observers_.add(std::move(handler));
    return makeRegistryToken<X11Desktop>(
        weak_from_this(), [id](X11Desktop& desktop) { desktop.observers_.remove(id); });
}

bool X11Desktop::activate(std::int32_t pid) {
    return activateApplication(pid);
}

bool X11Desktop::hide(std::int32_t pid) {
    return hideApplication(pid);
}

bool X11Desktop::unhide(std::int32_t pid) {
    return unhideApplication(pid);
}

bool X11Desktop::isHidden(std::int32_t pid) const {
    const auto found = application(pid);
    return found && found->hidden;
}

bool X11Desktop::canProbeResponsiveness(std::int32_t pid) const {
    const auto ping = connection_->atom(Atom::netWmPing);
    return std::any_of(clients_.begin(), clients_.end(), [&](const auto& entry) {
        return entry.second.pid == pid && contains(entry.second.protocols, ping);
    });
}

bool X11Desktop::terminate(std::int32_t pid) {
    if (plantedFault(quitRequestsReachNothingFault)) {
        return true;
    }
    return terminateApplication(pid);
}

bool X11Desktop::forceTerminate(std::int32_t pid) {
    if (plantedFault(quitRequestsReachNothingFault)) {
        return true;
    }
    return forceTerminateApplication(pid);
}

bool X11Desktop::suspend(std::int32_t pid) {
    if (pid <= 0 || pid == ownPid_ || applications_.count(pid) == 0 ||
        standingOf(pid) != ProcessStanding::user) {
        return false;
    }
    if (plantedFault("suspend-reaches-nothing")) {
        return true;
    }
    return ::kill(pid, SIGSTOP) == 0;
}

bool X11Desktop::resume(std::int32_t pid) {
    if (pid <= 0 || pid == ownPid_ || applications_.count(pid) == 0 ||
        standingOf(pid) != ProcessStanding::user) {
        return false;
    }
    return ::kill(pid, SIGCONT) == 0;
}

std::optional<std::uint64_t> X11Desktop::processStartTime(std::int32_t pid) const {
    const auto started = processStart(pid);
    if (started == 0) {
        return std::nullopt;
    }
    return started;
}

std::optional<std::string> X11Desktop::applicationVersion(std::int32_t pid) const {
    return versionFingerprint(pid);
}

bool X11Desktop::activateApplication(std::int32_t pid) {
    const auto windows = windowsOf(pid);
    if (windows.empty()) {
        return false;
    }
    if (auto found = applications_.find(pid); found != applications_.end()) {
        found->second.hiddenWindows.clear();
    }
    return activateWindow(windows.front());
}

bool X11Desktop::hideApplication(std::int32_t pid) {
    const auto found = applications_.find(pid);
    if (found == applications_.end()) {
        return false;
    }
    bool any = false;
    for (const auto window : windowsOf(pid)) {
        if (hasState(clients_.at(window), connection_->atom(Atom::netWmStateHidden))) {
            continue;
        }
        if (iconifyWindow(window)) {
            found->second.hiddenWindows.insert(window);
            showWhenUnmapped_.erase(window);
            any = true;
        }
    }
    return any;
}

bool X11Desktop::unhideApplication(std::int32_t pid) {
    const auto found = applications_.find(pid);
    if (found == applications_.end() || found->second.hiddenWindows.empty()) {
        return false;
    }
    const std::vector<std::uint32_t> hidden(found->second.hiddenWindows.begin(),
                                            found->second.hiddenWindows.end());
    found->second.hiddenWindows.clear();
    const auto placed = connection_->placements(hidden);
    bool any = false;
    for (std::size_t index = 0; index < hidden.size(); ++index) {
        const auto window = hidden[index];
        if (!client(window)) {
            continue;
        }
        // Showing an application again leaves the focus where it is. Mapping an iconic window
        // (ICCCM's way) makes a window manager like openbox focus it as well, so a window
        // manager that keeps _NET_WM_STATE_HIDDEN is first asked to take that state away, which
        // shows the window without focusing it. The map still follows for one that ignores the
        // request; it reaches the window manager after the request, once the window is shown,
        // and then asks for nothing more.
        if (supports(DesktopHint::wmState) && supports(DesktopHint::wmStateHidden)) {
            connection_->sendToRoot(
                window, connection_->atom(Atom::netWmState),
                {netWmStateRemove, connection_->atom(Atom::netWmStateHidden), 0, pagerSource, 0});
        }
        // A window manager may mark a window hidden before it unmaps it; mapping a window that
        // is still mapped does nothing, so such a window is mapped again once its unmap comes.
        if (placed[index] && placed[index]->mapped) {
            showWhenUnmapped_.insert(window);
        }
        connection_->mapWindow(window);
        any = true;
    }
    return any;
}

ProcessStanding X11Desktop::standingOf(std::int32_t pid) const {
    if (pid <= 1 || pid == ownPid_ || pid == parentPid_ || pid == sessionPid_) {
        return ProcessStanding::session;
    }
    struct stat status {};
    if (::stat(("/proc/" + std::to_string(pid)).c_str(), &status) != 0) {
        return ProcessStanding::gone;
    }
    return status.st_uid == ::geteuid() ? ProcessStanding::user : ProcessStanding::otherUser;
}

bool X11Desktop::terminateApplication(std::int32_t pid) {
    // Only a running application of this desktop is ever asked to end, never ourselves; its
    // windows are asked to close, and only one of the user's own programs is signalled.
    if (pid <= 0 || pid == ownPid_ || applications_.count(pid) == 0) {
        return false;
    }
    const auto windows = windowsOf(pid);
    if (windows.empty()) {
        return standingOf(pid) == ProcessStanding::user && ::kill(pid, SIGTERM) == 0;
    }
    bool any = false;
    for (const auto window : windows) {
        any = closeWindow(window) || any;
    }
    return any;
}

bool X11Desktop::forceTerminateApplication(std::int32_t pid) {
    if (pid <= 0 || pid == ownPid_ || applications_.count(pid) == 0) {
        return false;
    }
    if (standingOf(pid) == ProcessStanding::user) {
        return ::kill(pid, SIGKILL) == 0;
    }
    // A process the bar may not signal (another user's, or one the session runs on): the server
    // cuts its connection instead, which ends the windows it made.
    const auto windows = windowsOf(pid);
    for (const auto window : windows) {
        connection_->killClient(window);
    }
    return !windows.empty();
}

std::optional<std::int32_t> X11Desktop::launchApplication(const std::string& desktopID,
                                                          const std::vector<std::string>& uris) {
    const auto entry = [&] {
        auto found = entries_.entry(desktopID);
        if (!found) {
            // An application installed since the entries were read: read them again, so its
            // instance runs under the entry's name and icon.
            entries_.reload();
            found = entries_.entry(desktopID);
        }
        return found;
    }();
    // Startup notification: the id travels to the program (DESKTOP_STARTUP_ID), and "new:"
    // tells the window manager and every pager that a launch is under way.
    const std::string startupID = "vorlane-" + std::to_string(ownPid_) + "-" +
                                  std::to_string(nextStartup_++) + "_TIME" +
                                  std::to_string(connection_->serverTime(500));
    std::string announcement = "new: ID=" + quoted(startupID) + " SCREEN=0";
    if (entry) {
        announcement += " NAME=" + quoted(entry->name);
        if (!entry->executable.empty()) {
            announcement += " BIN=" + quoted(entry->executable);
        }
        if (!entry->icon.empty()) {
            announcement += " ICON=" + quoted(entry->icon);
        }
    }
    announcement += " APPLICATION_ID=" + quoted(desktopID);
    connection_->sendStartupMessage(announcement);
    std::string error;
    const auto pid = entries_.launch(desktopID, uris, startupID, error);
    if (!pid) {
        connection_->sendStartupMessage("remove: ID=" + quoted(startupID));
        if (debugLogEnabled()) {
            debugLog("X11 desktop: launching " + desktopID + " failed: " + error);
        }
        return std::nullopt;
    }
    startups_.push_back(Startup{startupID, *pid, std::chrono::steady_clock::now()});
    Application application;
    application.pid = *pid;
    application.desktopID = desktopID;
    application.launchedByUs = true;
    application.started = processStart(*pid);
    if (entry) {
        application.name = entry->name;
        application.icon = entry->icon;
    }
    applications_[*pid] = application;
    const auto launched = running(*pid).value_or(RunningApplication{*pid, desktopID});
    if (!plantedFault("workspace-announces-no-will-launch")) {
        announce(WorkspaceEvent{WorkspaceEventKind::willLaunch, launched});
    }
    announce(WorkspaceEvent{WorkspaceEventKind::launched, launched});
    return pid;
}

std::vector<std::string> X11Desktop::applicationsForFile(const std::string& path) const {
    return entries_.entriesForFile(path);
}

bool X11Desktop::revealInFileManager(const std::vector<std::string>& paths) const {
    return x11::revealInFileManager(paths, fileManagerTimeoutMilliseconds);
}

std::optional<std::string> X11Desktop::versionFingerprint(std::int32_t pid) const {
    struct stat status {};
    const auto path = "/proc/" + std::to_string(pid) + "/exe";
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    const std::string identity =
        std::to_string(status.st_dev) + "/" + std::to_string(status.st_ino) + "/" +
        std::to_string(status.st_size) + "/" + std::to_string(status.st_mtim.tv_sec) + "." +
        std::to_string(status.st_mtim.tv_nsec);
    return sha256Hex(identity);
}

std::vector<DesktopEntryAction>
X11Desktop::desktopEntryActions(const std::string& desktopID) const {
    return entries_.actions(desktopID);
}

bool X11Desktop::launchDesktopEntryAction(const std::string& desktopID, const std::string& action) {
    return entries_.launchAction(desktopID, action);
}

// ---- Window icons ----

namespace {

// The longest _NET_WM_ICON read: a 512-pixel icon with its smaller sizes.
constexpr std::uint32_t maximumIconWords = 1u << 19;

} // namespace

std::optional<CapturedImage> X11Desktop::windowIcon(std::int32_t pid, int side) const {
    assertMainThread("X11Desktop.windowIcon");
    const auto windows = windowsOf(pid);
    if (windows.empty()) {
        return std::nullopt;
    }
    std::vector<PropertyRequest> icons;
    std::vector<PropertyRequest> hints;
    for (const auto window : windows) {
        icons.push_back(PropertyRequest{window, connection_->atom(Atom::netWmIcon)});
        hints.push_back(PropertyRequest{window, connection_->atom(Atom::wmHints)});
    }
    for (const auto& value : connection_->properties(icons, maximumIconWords)) {
        if (value) {
            if (auto icon = decodeIconOfSize(value->cardinals(), side)) {
                return icon;
            }
        }
    }
    for (const auto& value : connection_->properties(hints)) {
        const auto named =
            decodeIconHints(value ? value->cardinals() : std::vector<std::uint32_t>{});
        if (!named) {
            continue;
        }
        if (auto icon =
                connection_->pixmapImage(named->pixmap, named->mask, maximumPixmapIconSide)) {
            return icon;
        }
    }
    return std::nullopt;
}

// ---- Capture ----

Task<std::optional<CapturedImage>> X11Desktop::captureImage(std::uint32_t windowNumber,
                                                            CaptureVariant variant) {
    const Client* found = client(windowNumber);
    // Minimized windows and windows on other desktops are unmapped: they have no pixels (the
    // state is checked too, as the window manager sets it before it unmaps the frame).
    if (!found || !isOnScreen(*found)) {
        return readyImage(std::nullopt);
    }
    // The planted fault the off-desktop capture probe's control must catch: a window on the
    // screen gives no picture either.
    if (plantedFault("window-capture-gives-no-image")) {
        return readyImage(std::nullopt);
    }
    const auto placed = connection_->placements({found->frame, found->id});
    if (!placed[0] || !placed[1] || !placed[0]->viewable) {
        return readyImage(std::nullopt);
    }
    const Rect frame = placed[0]->rect;
    Rect area{Point{0.0, 0.0}, frame.size};
    if (variant.ignoresFraming) {
        const Rect inner = placed[1]->rect;
        area = Rect{Point{inner.origin.x - frame.origin.x, inner.origin.y - frame.origin.y},
                    inner.size};
    }
    return readyImage(connection_->captureTopLevel(found->frame, area, placed[0]->depth != 32));
}

std::unique_ptr<WindowStream> X11Desktop::startWindowStream(std::uint32_t windowNumber,
                                                            WindowStreamSettings settings,
                                                            std::shared_ptr<FrameSink> sink) {
    assertMainThread("X11Desktop.startWindowStream");
    const Client* found = client(windowNumber);
    if (!found || !sink) {
        return nullptr;
    }
    return startX11WindowStream(displayName_, found->frame, found->id, settings, std::move(sink));
}

Task<std::optional<std::vector<CaptureDisplay>>> X11Desktop::displays() {
    assertMainThread("X11Desktop.displays");
    return readyDisplays(monitorDisplays(*connection_));
}

Task<std::optional<CapturedImage>> X11Desktop::captureStrip(StripRequest request) {
    assertMainThread("X11Desktop.captureStrip");
    // The request is in the display's own points: a monitor's are offset on the root.
    const auto origin = monitorDisplayOrigin(*connection_, request.display);
    if (!origin) {
        return readyImage(std::nullopt);
    }
    const double areaLeft = request.area.origin.x + origin->x;
    const double areaTop = request.area.origin.y + origin->y;
    const int left = static_cast<int>(std::floor(areaLeft));
    const int top = static_cast<int>(std::floor(areaTop));
    const int width =
        std::max(1, static_cast<int>(std::ceil(areaLeft + request.area.size.width)) - left);
    const int height =
        std::max(1, static_cast<int>(std::ceil(areaTop + request.area.size.height)) - top);
    CapturedImage strip;
    strip.width = width;
    strip.height = height;
    strip.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    for (std::size_t at = 3; at < strip.rgba.size(); at += 4) {
        strip.rgba[at] = 255;
    }
    // The desktop's background, as the program that set it leaves it on the root.
    const auto background = connection_->properties(
        {PropertyRequest{connection_->root(), connection_->atom(Atom::xrootpmapId)}});
    if (const auto pixmap = background[0] ? background[0]->firstCardinal() : std::nullopt;
        pixmap && *pixmap != 0) {
        if (const auto image = connection_->pixmapImage(*pixmap, 0, maximumPixmapSide)) {
            drawOver(strip, *image, -left, -top);
        }
    }
    // Which managed client each top-level frame holds, to tell the excluded application's.
    std::map<std::uint32_t, const Client*> framed;
    for (const auto& [id, held] : clients_) {
        framed[held.frame] = &held;
    }
    const auto leftOut = [&](std::uint32_t frame) {
        if (!request.excludedApplication) {
            return false;
        }
        const auto found = framed.find(frame);
        if (found == framed.end() || !found->second->pid) {
            return false;
        }
        const auto application = running(*found->second->pid);
        if (!application || application->bundleID != request.excludedApplication) {
            return false;
        }
        return std::find(request.keptWindows.begin(), request.keptWindows.end(),
                         found->second->id) == request.keptWindows.end();
    };
    const Rect area{Point{static_cast<double>(left), static_cast<double>(top)},
                    Size{static_cast<double>(width), static_cast<double>(height)}};
    const auto stacked = connection_->children(connection_->root());
    const auto placed = connection_->placements(stacked);
    for (std::size_t index = 0; index < stacked.size(); ++index) {
        if (!placed[index] || !placed[index]->viewable || leftOut(stacked[index])) {
            continue;
        }
        const Rect frame = placed[index]->rect;
        const double overLeft = std::max(frame.origin.x, area.origin.x);
        const double overTop = std::max(frame.origin.y, area.origin.y);
        const double overRight =
            std::min(frame.origin.x + frame.size.width, area.origin.x + area.size.width);
        const double overBottom =
            std::min(frame.origin.y + frame.size.height, area.origin.y + area.size.height);
        if (overRight <= overLeft || overBottom <= overTop) {
            continue;
        }
        const Rect part{Point{overLeft - frame.origin.x, overTop - frame.origin.y},
                        Size{overRight - overLeft, overBottom - overTop}};
        if (const auto image =
                connection_->captureTopLevel(stacked[index], part, placed[index]->depth != 32)) {
            drawOver(strip, *image, static_cast<int>(overLeft) - left,
                     static_cast<int>(overTop) - top);
        }
    }
    return readyImage(resizedImage(std::move(strip), std::max(request.pixelWidth, 1),
                                   std::max(request.pixelHeight, 1)));
}

} // namespace vorlane::platform::x11
