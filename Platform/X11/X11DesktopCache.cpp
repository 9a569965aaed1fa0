// The event pump of the live desktop: the server's events read and what changed fetched.
#include "Platform/X11/X11DesktopCache.h"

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
#include "Platform/X11/XcbExtensions.h"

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

using desktop_detail::contains;
using desktop_detail::makeHandle;
using desktop_detail::windowKind;

namespace {

namespace ax = accessibility_names;
// The planted fault of the desktop-change observer: a switch of the current desktop is never
// told to the workspace's observers.
constexpr std::string_view desktopChangeUntoldFault = "desktop-change-never-told";

// The states of _NET_WM_STATE the window manager moves or resizes a window for.
constexpr std::array<Atom, 5> placingStates = {
    Atom::netWmStateHidden,        Atom::netWmStateFullscreen, Atom::netWmStateMaximizedVert,
    Atom::netWmStateMaximizedHorz, Atom::netWmStateShaded,
};

// The properties read for every client window.
constexpr std::array<Atom, 14> clientProperties = {
    Atom::netWmName,     Atom::wmName,         Atom::netWmPid,         Atom::netWmWindowType,
    Atom::netWmState,    Atom::netWmDesktop,   Atom::netFrameExtents,  Atom::wmClass,
    Atom::wmProtocols,   Atom::wmTransientFor, Atom::gtkApplicationId, Atom::netStartupId,
    Atom::wmNormalHints, Atom::wmHints,
};

// A value of a startup-notification message, quoted so spaces and quotes survive.
std::string quoted(const std::string& value) {
    return quotedStartupValue(value);
}

// The properties of the root window the cache holds.
constexpr std::array<Atom, 6> rootProperties = {
    Atom::netSupported,        Atom::netClientList,     Atom::netClientListStacking,
    Atom::netNumberOfDesktops, Atom::netCurrentDesktop, Atom::netActiveWindow,
};

} // namespace

X11DesktopCache::X11DesktopCache(std::unique_ptr<XcbConnection> connection, DesktopEntries entries)
    : X11ClientTable(std::move(connection), std::move(entries)) {
    connection_->watch({connection_->root()});
}

X11DesktopCache::~X11DesktopCache() {
    livenessCheck_.cancel();
}

void X11DesktopCache::processEvents() {
    update(true);
}

bool X11DesktopCache::readFromMainLoop(Executor& executor) {
    assertMainThread("X11Desktop.readFromMainLoop");
    if (watch_) {
        // A bar started again in the same process runs on a loop of its own: what is scheduled
        // from now on goes to that loop, not to the one that has ended.
        executor_ = &executor;
        followEntries(executor);
        return true;
    }
    const std::weak_ptr<X11DesktopCache> weak = weak_from_this();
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
    followEntries(executor);
    // Requests sent before the watch began may have been answered already.
    update(true);
    return true;
}

void X11DesktopCache::stopReadingFromMainLoop() {
    assertMainThread("X11Desktop.stopReadingFromMainLoop");
    watch_.reset();
    livenessCheck_.cancel();
    stopFollowingEntries();
    executor_ = nullptr;
}

bool X11DesktopCache::awaitsLaunchedProcess() const {
    return std::any_of(applications_.begin(), applications_.end(), [&](const auto& entry) {
        return entry.second.launchedByUs && windowsOf(entry.first).empty();
    });
}

void X11DesktopCache::update(bool readSocket) {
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
    if (const auto fullScreen = fullScreenOnCurrentDesktop(); fullScreen != fullScreenWindow_) {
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
        const std::weak_ptr<X11DesktopCache> weak = weak_from_this();
        livenessCheck_ = executor_->schedule(livenessInterval, [weak] {
            if (const auto desktop = weak.lock()) {
                desktop->update(true);
            }
        });
    }
}

bool X11DesktopCache::waitForEvents(Duration timeout) {
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(timeout);
    connection_->flush();
    const bool arrived = connection_->waitReadable(static_cast<int>(milliseconds.count()));
    processEvents();
    return arrived;
}

void X11DesktopCache::collectStartupPiece(const XEvent& event) {
    const auto complete = startupMessages_.take(
        event.window, event.atom == connection_->atom(Atom::netStartupInfoBegin), event.bytes);
    if (complete && complete->starts_with("remove:")) {
        const auto message = parseStartupMessage(*complete);
        const auto id = message ? message->value("ID") : std::string();
        std::erase_if(startups_, [&](const Startup& startup) { return startup.id == id; });
    }
}

void X11DesktopCache::endShownStartups() {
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

bool X11DesktopCache::isRootProperty(std::uint32_t atom) const {
    return std::any_of(rootProperties.begin(), rootProperties.end(),
                       [&](Atom name) { return connection_->atom(name) == atom; });
}

bool X11DesktopCache::isClientProperty(std::uint32_t atom) const {
    return std::any_of(clientProperties.begin(), clientProperties.end(),
                       [&](Atom name) { return connection_->atom(name) == atom; });
}

void X11DesktopCache::drainEvents(bool readSocket) {
    const auto root = connection_->root();
    while (const auto event = connection_->pollEvent(readSocket)) {
        if (withoutWindowManager_ && event->eventWindow == root && event->window != root &&
            event->kind != XEvent::Kind::property && event->kind != XEvent::Kind::clientMessage) {
            // A top-level window mapped, unmapped, restacked, made or gone: the list it was read
            // from changed.
            rootDirty_.insert(connection_->atom(Atom::netClientList));
        }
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
            if (event->eventWindow == root) {
                pictures_.topLevelGone(event->window);
            }
            if (clients_.count(event->window) != 0) {
                // Gone whatever the lists on the root still say: with no window manager left to
                // keep them, they name it until one comes back.
                std::erase(stacking_, event->window);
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
        case XEvent::Kind::damage:
            pictures_.drawn(
                event->window,
                Rect{Point{static_cast<double>(static_cast<std::int32_t>(event->data[0])),
                           static_cast<double>(static_cast<std::int32_t>(event->data[1]))},
                     Size{static_cast<double>(event->data[2]),
                          static_cast<double>(event->data[3])}});
            break;
        case XEvent::Kind::other:
            break;
        }
    }
}

void X11DesktopCache::fetchRoot() {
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
        // The stacking order when the window manager keeps one, else the mapping order; the
        // server's own without a window manager.
        stacking_ = withoutWindowManager_ ? unmanagedClients()
                    : stacking            ? *stacking
                                          : list.value_or(std::vector<std::uint32_t>{});
        clientListDirty_ = true;
    }
    if (started_ && previousDesktop != currentDesktop_ && !plantedFault(desktopChangeUntoldFault)) {
        pendingEvents_.push_back(
            WorkspaceEvent{WorkspaceEventKind::activeSpaceChanged, std::nullopt});
    }
}

void X11DesktopCache::fetchClients() {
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
    const auto serverPids = XcbExtensions(*connection_).creatorPids(fresh);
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

void X11DesktopCache::fetchDirtyProperties() {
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

void X11DesktopCache::fetchGeometry() {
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

void X11DesktopCache::tellGeometryNotices() {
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

void X11DesktopCache::applyProperty(Client& client, std::uint32_t atom,
                                    const PropertyValue* value) {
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
        // A window hidden with its application and shown again through the window manager (a
        // taskbar, a pager, a keyboard shortcut) is hidden no longer: left among the hidden ones,
        // its application would still count as hidden, offer Show, and be passed over by the
        // next "Hide Others" while its windows stand on screen.
        if (wasHidden != isHidden && client.pid) {
            if (const auto owner = applications_.find(*client.pid);
                owner != applications_.end() && owner->second.hiddenWindows.contains(client.id)) {
                auto& application = owner->second;
                if (isHidden) {
                    application.hiddenSeen.insert(client.id);
                } else if (application.hiddenSeen.erase(client.id) > 0) {
                    application.hiddenWindows.erase(client.id);
                }
            }
        }
        client.states = std::move(states);
    } else if (is(Atom::netWmDesktop)) {
        client.desktop = value ? value->firstCardinal() : std::nullopt;
    } else if (is(Atom::netFrameExtents)) {
        client.frameExtents = value ? value->cardinals() : std::vector<std::uint32_t>{};
    } else if (is(Atom::wmNormalHints)) {
        client.normalHints = value ? value->cardinals() : std::vector<std::uint32_t>{};
    } else if (is(Atom::wmHints)) {
        client.hints = value ? value->cardinals() : std::vector<std::uint32_t>{};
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

void X11DesktopCache::announce(WorkspaceEvent event) {
    observers_.callEach(event);
}

std::optional<std::string> X11DesktopCache::iconThemeSetting() {
    return desktopXSettingsIconTheme(*connection_);
}

} // namespace vorlane::platform::x11
