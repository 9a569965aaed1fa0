// The cached clients and applications, and the readers every part of the desktop answers from.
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

namespace desktop_detail {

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

} // namespace desktop_detail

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

using desktop_detail::acceptedClientSize;
using desktop_detail::allDesktops;
using desktop_detail::clientSizeAllowed;
using desktop_detail::contains;
using desktop_detail::fixedClientSize;
using desktop_detail::processAlive;
using desktop_detail::processExecutable;
using desktop_detail::processStart;
using desktop_detail::processStatFields;

namespace {

namespace ax = accessibility_names;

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

X11ClientTable::X11ClientTable(std::unique_ptr<XcbConnection> connection, DesktopEntries entries)
    : connection_(std::move(connection)),
      pictures_(*connection_, XcbPictures::Redirection::windows), entries_(std::move(entries)),
      ownPid_(static_cast<std::int32_t>(::getpid())),
      parentPid_(static_cast<std::int32_t>(::getppid())),
      sessionPid_(static_cast<std::int32_t>(::getsid(0))) {}

int X11ClientTable::fileDescriptor() const {
    return connection_->fileDescriptor();
}

bool X11ClientTable::supports(DesktopHint hint) const {
    if (withoutWindowManager_ &&
        (hint == DesktopHint::clientList || hint == DesktopHint::clientListStacking)) {
        // The cache keeps these lists itself, from the server's own.
        return true;
    }
    return supported_.count(connection_->atom(atomOf(hint))) != 0;
}

std::vector<std::uint32_t> X11ClientTable::unmanagedClients() {
    roundTrips_ += 3;
    const auto children = connection_->children(connection_->root());
    const auto attributes = connection_->viewableAndUnmanaged(children);
    std::vector<std::uint32_t> shown;
    std::vector<PropertyRequest> requests;
    for (std::size_t index = 0; index < children.size() && index < attributes.size(); ++index) {
        if (attributes[index] && attributes[index]->first && !attributes[index]->second) {
            shown.push_back(children[index]);
            requests.push_back({children[index], connection_->atom(Atom::wmClass)});
            requests.push_back({children[index], connection_->atom(Atom::wmState)});
        }
    }
    const auto values = connection_->properties(requests, 64);
    std::vector<std::uint32_t> clients;
    for (std::size_t index = 0; index < shown.size(); ++index) {
        if (values[2 * index] || values[2 * index + 1]) {
            clients.push_back(shown[index]);
        }
    }
    return clients;
}

bool X11ClientTable::needs(DesktopHint hint) const {
    return supports(hint);
}

std::vector<std::string> X11ClientTable::missingHints() const {
    std::vector<std::string> missing;
    for (const auto hint : allHints) {
        if (!supports(hint)) {
            missing.emplace_back(hintName(hint));
        }
    }
    return missing;
}

std::vector<std::uint32_t> X11ClientTable::windowsOf(std::int32_t pid) const {
    std::vector<std::uint32_t> windows;
    for (const auto* client : frontToBack()) {
        if (client->pid == pid) {
            windows.push_back(client->id);
        }
    }
    return windows;
}

std::optional<RunningApplication> X11ClientTable::running(std::int32_t pid) const {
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

std::optional<std::string> X11ClientTable::applicationOf(const Client& client) const {
    if (client.ownDesktopID) {
        return client.ownDesktopID;
    }
    // A dialog of one of the process's windows (a document's question) belongs where that
    // window does, though its class names only the program.
    if (const Client* parent = client.transientFor ? this->client(client.transientFor) : nullptr;
        parent && parent->pid == client.pid && parent->ownDesktopID) {
        return parent->ownDesktopID;
    }
    if (!client.pid) {
        return std::nullopt;
    }
    const auto found = applications_.find(*client.pid);
    return found == applications_.end() ? std::nullopt : found->second.desktopID;
}

std::vector<RunningApplication> X11ClientTable::applicationsOf(std::int32_t pid) const {
    std::vector<RunningApplication> result;
    auto own = running(pid);
    if (!own) {
        return result;
    }
    result.push_back(*own);
    for (const auto window : windowsOf(pid)) {
        const Client* found = client(window);
        const auto named = found ? applicationOf(*found) : std::nullopt;
        if (!named || std::any_of(result.begin(), result.end(),
                                  [&](const auto& listed) { return listed.bundleID == named; })) {
            continue;
        }
        RunningApplication other = *own;
        other.bundleID = named;
        other.localizedName.reset();
        if (const auto entry = entries_.entry(*named); entry && !entry->name.empty()) {
            other.localizedName = entry->name;
        }
        result.push_back(std::move(other));
    }
    return result;
}

bool X11ClientTable::hasTaskbarWindow(std::int32_t pid) const {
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

const X11ClientTable::Client* X11ClientTable::client(std::uint32_t window) const {
    const auto found = clients_.find(window);
    return found == clients_.end() ? nullptr : &found->second;
}

std::vector<const X11ClientTable::Client*> X11ClientTable::frontToBack() const {
    std::vector<const Client*> ordered;
    ordered.reserve(stacking_.size());
    for (auto at = stacking_.rbegin(); at != stacking_.rend(); ++at) {
        if (const Client* found = client(*at)) {
            ordered.push_back(found);
        }
    }
    return ordered;
}

bool X11ClientTable::hasState(const Client& client, std::uint32_t state) const {
    return contains(client.states, state);
}

std::uint32_t X11ClientTable::desktopCount() const {
    if (!needs(DesktopHint::numberOfDesktops) || !numberOfDesktops_ || *numberOfDesktops_ == 0) {
        return 1;
    }
    return *numberOfDesktops_;
}

bool X11ClientTable::isOnScreen(const Client& client) const {
    if (hasState(client, connection_->atom(Atom::netWmStateHidden))) {
        return false;
    }
    if (!client.desktop || *client.desktop == allDesktops || !currentDesktop_) {
        return true;
    }
    return *client.desktop == *currentDesktop_;
}

std::optional<std::int64_t> X11ClientTable::layerOf(const Client& client) const {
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
    // A window kept above the others (_NET_WM_STATE_ABOVE, which some window managers set on
    // every full-screen window) is still an ordinary window of its application.
    return 0;
}

std::optional<Rect> X11ClientTable::frameBounds(const Client& client) const {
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

std::string X11ClientTable::title(const Client& client) const {
    return client.netName.empty() ? client.wmName : client.netName;
}

std::optional<std::string> X11ClientTable::subrole(const Client& client) const {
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

std::optional<std::uint32_t> X11ClientTable::knownActiveWindow() const {
    if (!needs(DesktopHint::activeWindow)) {
        return std::nullopt;
    }
    return activeWindow_;
}

std::optional<std::uint32_t> X11ClientTable::fullScreenOnCurrentDesktop() const {
    auto active = knownActiveWindow();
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

bool X11ClientTable::isOurOwnOrNoWindow(std::optional<std::uint32_t> window) const {
    if (!window) {
        return true;
    }
    const Client* found = client(*window);
    return found && found->pid == ownPid_;
}

bool X11ClientTable::settling(const Client& client) const {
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

const Clock& X11ClientTable::clock() const {
    if (executor_) {
        return *executor_;
    }
    return systemClock_;
}

bool X11ClientTable::canClose(const Client& found) const {
    return needs(DesktopHint::closeWindow) ||
           contains(found.protocols, connection_->atom(Atom::wmDeleteWindow));
}

std::vector<const X11ClientTable::Application*> X11ClientTable::startOrder() const {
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

ProcessStanding X11ClientTable::standingOf(std::int32_t pid) const {
    if (pid <= 1 || pid == ownPid_ || pid == parentPid_ || pid == sessionPid_) {
        return ProcessStanding::session;
    }
    struct stat status {};
    if (::stat(("/proc/" + std::to_string(pid)).c_str(), &status) != 0) {
        return ProcessStanding::gone;
    }
    return status.st_uid == ::geteuid() ? ProcessStanding::user : ProcessStanding::otherUser;
}

} // namespace vorlane::platform::x11
