// The live workspace: the running applications, their launches, activations and ends.
#include "Platform/X11/X11Workspace.h"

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

using desktop_detail::contains;
using desktop_detail::pagerSource;
using desktop_detail::processStart;

namespace {

// The planted fault of ending applications: the request is taken, but neither the polite one
// nor the forced one reaches the application.
constexpr std::string_view quitRequestsReachNothingFault = "quit-requests-reach-nothing";
constexpr std::uint32_t netWmStateRemove = 0;
constexpr int fileManagerTimeoutMilliseconds = 2000;

// A value of a startup-notification message, quoted so spaces and quotes survive.
std::string quoted(const std::string& value) {
    return quotedStartupValue(value);
}

// The longest _NET_WM_ICON read: a 512-pixel icon with its smaller sizes.
constexpr std::uint32_t maximumIconWords = 1u << 19;

} // namespace

X11Workspace::X11Workspace(X11DesktopCache& cache, X11Windows& windows)
    : cache_(cache), windows_(windows) {}

bool X11Workspace::isLaunching(std::int32_t pid) const {
    return std::any_of(cache_.startups_.begin(), cache_.startups_.end(),
                       [&](const Startup& startup) { return startup.pid == pid; });
}

void X11Workspace::setOwnApplication(std::string identifier, std::string name) {
    assertMainThread("X11Desktop.setOwnApplication");
    cache_.ownApplication_ = std::make_pair(std::move(identifier), std::move(name));
    if (const auto found = cache_.applications_.find(cache_.ownPid_);
        found != cache_.applications_.end()) {
        cache_.identify(found->second);
    }
}

std::optional<RunningApplication> X11Workspace::runningApplication(std::int32_t pid) const {
    return cache_.running(pid);
}

std::optional<RunningApplication> X11Workspace::frontmostApplication() const {
    if (!cache_.frontmost_) {
        return std::nullopt;
    }
    return cache_.running(*cache_.frontmost_);
}

std::vector<RunningApplication> X11Workspace::runningApplications() const {
    // Asked every second by the unresponsiveness checks: no icons or window lists are copied.
    std::vector<RunningApplication> result;
    for (const auto* application : cache_.startOrder()) {
        for (auto& entry : cache_.applicationsOf(application->pid)) {
            result.push_back(std::move(entry));
        }
    }
    return result;
}

std::vector<X11Application> X11Workspace::applications() const {
    std::vector<X11Application> result;
    for (const auto* application : cache_.startOrder()) {
        X11Application entry;
        entry.pid = application->pid;
        entry.desktopID = application->desktopID;
        entry.name = application->name;
        entry.icon = application->icon;
        entry.windows = cache_.windowsOf(application->pid);
        entry.hidden = !application->hiddenWindows.empty();
        result.push_back(std::move(entry));
    }
    return result;
}

std::optional<X11Application> X11Workspace::application(std::int32_t pid) const {
    for (auto& entry : applications()) {
        if (entry.pid == pid) {
            return entry;
        }
    }
    return std::nullopt;
}

std::shared_ptr<Disposable>
X11Workspace::observe(std::function<void(const WorkspaceEvent&)> handler) {
    const std::uint64_t id = cache_.observers_.add(std::move(handler));
    return makeRegistryToken<X11DesktopCache>(
        cache_.weak_from_this(), [id](X11DesktopCache& desktop) { desktop.observers_.remove(id); });
}

bool X11Workspace::activate(std::int32_t pid) {
    return activateApplication(pid);
}

bool X11Workspace::hide(std::int32_t pid) {
    return hideApplication(pid);
}

bool X11Workspace::unhide(std::int32_t pid) {
    return unhideApplication(pid);
}

bool X11Workspace::isHidden(std::int32_t pid) const {
    const auto found = application(pid);
    return found && found->hidden;
}

bool X11Workspace::canProbeResponsiveness(std::int32_t pid) const {
    const auto ping = cache_.connection_->atom(Atom::netWmPing);
    return std::any_of(cache_.clients_.begin(), cache_.clients_.end(), [&](const auto& entry) {
        return entry.second.pid == pid && contains(entry.second.protocols, ping);
    });
}

bool X11Workspace::terminate(std::int32_t pid) {
    if (plantedFault(quitRequestsReachNothingFault)) {
        return true;
    }
    return terminateApplication(pid);
}

bool X11Workspace::forceTerminate(std::int32_t pid) {
    if (plantedFault(quitRequestsReachNothingFault)) {
        return true;
    }
    return forceTerminateApplication(pid);
}

bool X11Workspace::suspend(std::int32_t pid) {
    if (pid <= 0 || pid == cache_.ownPid_ || cache_.applications_.count(pid) == 0 ||
        cache_.standingOf(pid) != ProcessStanding::user) {
        return false;
    }
    if (plantedFault("suspend-reaches-nothing")) {
        return true;
    }
    return ::kill(pid, SIGSTOP) == 0;
}

bool X11Workspace::resume(std::int32_t pid) {
    if (pid <= 0 || pid == cache_.ownPid_ || cache_.applications_.count(pid) == 0 ||
        cache_.standingOf(pid) != ProcessStanding::user) {
        return false;
    }
    return ::kill(pid, SIGCONT) == 0;
}

std::optional<std::uint64_t> X11Workspace::processStartTime(std::int32_t pid) const {
    const auto started = processStart(pid);
    if (started == 0) {
        return std::nullopt;
    }
    return started;
}

std::optional<std::vector<std::string>> X11Workspace::commandLine(std::int32_t pid) const {
    if (pid <= 0 || cache_.applications_.count(pid) == 0 ||
        cache_.standingOf(pid) != ProcessStanding::user) {
        return std::nullopt;
    }
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(file, argument, '\0');) {
        arguments.push_back(std::move(argument));
    }
    if (arguments.empty() || arguments.front().empty()) {
        return std::nullopt;
    }
    return arguments;
}

std::optional<std::string> X11Workspace::applicationVersion(std::int32_t pid) const {
    return versionFingerprint(pid);
}

bool X11Workspace::activateApplication(std::int32_t pid) {
    const auto windows = cache_.windowsOf(pid);
    if (windows.empty()) {
        return false;
    }
    if (auto found = cache_.applications_.find(pid); found != cache_.applications_.end()) {
        found->second.hiddenWindows.clear();
        found->second.hiddenSeen.clear();
    }
    return windows_.activateWindow(windows.front());
}

bool X11Workspace::hideApplication(std::int32_t pid) {
    const auto found = cache_.applications_.find(pid);
    if (found == cache_.applications_.end()) {
        return false;
    }
    bool any = false;
    for (const auto window : cache_.windowsOf(pid)) {
        if (cache_.hasState(cache_.clients_.at(window),
                            cache_.connection_->atom(Atom::netWmStateHidden))) {
            continue;
        }
        if (windows_.iconifyWindow(window)) {
            found->second.hiddenWindows.insert(window);
            found->second.hiddenSeen.erase(window);
            cache_.showWhenUnmapped_.erase(window);
            any = true;
        }
    }
    return any;
}

bool X11Workspace::unhideApplication(std::int32_t pid) {
    const auto found = cache_.applications_.find(pid);
    if (found == cache_.applications_.end() || found->second.hiddenWindows.empty()) {
        return false;
    }
    const std::vector<std::uint32_t> hidden(found->second.hiddenWindows.begin(),
                                            found->second.hiddenWindows.end());
    found->second.hiddenWindows.clear();
    found->second.hiddenSeen.clear();
    const auto placed = cache_.connection_->placements(hidden);
    bool any = false;
    for (std::size_t index = 0; index < hidden.size(); ++index) {
        const auto window = hidden[index];
        if (!cache_.client(window)) {
            continue;
        }
        // Showing an application again leaves the focus where it is. Mapping an iconic window
        // (ICCCM's way) makes a window manager like openbox focus it as well, so a window
        // manager that keeps _NET_WM_STATE_HIDDEN is first asked to take that state away, which
        // shows the window without focusing it. The map still follows for one that ignores the
        // request; it reaches the window manager after the request, once the window is shown,
        // and then asks for nothing more.
        if (cache_.supports(DesktopHint::wmState) && cache_.supports(DesktopHint::wmStateHidden)) {
            cache_.connection_->sendToRoot(window, cache_.connection_->atom(Atom::netWmState),
                                           {netWmStateRemove,
                                            cache_.connection_->atom(Atom::netWmStateHidden), 0,
                                            pagerSource, 0});
        }
        // A window manager may mark a window hidden before it unmaps it; mapping a window that
        // is still mapped does nothing, so such a window is mapped again once its unmap comes.
        if (placed[index] && placed[index]->mapped) {
            cache_.showWhenUnmapped_.insert(window);
        }
        cache_.connection_->mapWindow(window);
        any = true;
    }
    return any;
}

bool X11Workspace::terminateApplication(std::int32_t pid) {
    // Only a running application of this desktop is ever asked to end, never ourselves; its
    // windows are asked to close, and only one of the user's own programs is signalled.
    if (pid <= 0 || pid == cache_.ownPid_ || cache_.applications_.count(pid) == 0) {
        return false;
    }
    const auto windows = cache_.windowsOf(pid);
    if (windows.empty()) {
        return cache_.standingOf(pid) == ProcessStanding::user && ::kill(pid, SIGTERM) == 0;
    }
    bool any = false;
    for (const auto window : windows) {
        any = windows_.closeWindow(window) || any;
    }
    return any;
}

bool X11Workspace::forceTerminateApplication(std::int32_t pid) {
    if (pid <= 0 || pid == cache_.ownPid_ || cache_.applications_.count(pid) == 0) {
        return false;
    }
    if (cache_.standingOf(pid) == ProcessStanding::user) {
        return ::kill(pid, SIGKILL) == 0;
    }
    // A process the bar may not signal (another user's, or one the session runs on): the server
    // cuts its connection instead, which ends the windows it made.
    const auto windows = cache_.windowsOf(pid);
    for (const auto window : windows) {
        cache_.connection_->killClient(window);
    }
    return !windows.empty();
}

std::optional<std::int32_t> X11Workspace::launchApplication(const std::string& desktopID,
                                                            const std::vector<std::string>& uris) {
    const auto entry = [&] {
        auto found = cache_.entries_.entry(desktopID);
        if (!found) {
            // An application installed since the entries were read: read them again, so its
            // instance runs under the entry's name and icon.
            cache_.entries_.reload();
            found = cache_.entries_.entry(desktopID);
        }
        return found;
    }();
    // Startup notification: the id travels to the program (DESKTOP_STARTUP_ID), and "new:"
    // tells the window manager and every pager that a launch is under way.
    const std::string startupID = "vorlane-" + std::to_string(cache_.ownPid_) + "-" +
                                  std::to_string(nextStartup_++) + "_TIME" +
                                  std::to_string(cache_.connection_->serverTime(500));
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
    cache_.connection_->sendStartupMessage(announcement);
    std::string error;
    const auto pid = cache_.entries_.launch(desktopID, uris, startupID, error);
    if (!pid) {
        cache_.connection_->sendStartupMessage("remove: ID=" + quoted(startupID));
        if (debugLogEnabled()) {
            debugLog("X11 desktop: launching " + desktopID + " failed: " + error);
        }
        return std::nullopt;
    }
    cache_.startups_.push_back(Startup{startupID, *pid, std::chrono::steady_clock::now()});
    Application application;
    application.pid = *pid;
    application.desktopID = desktopID;
    application.launchedByUs = true;
    application.hasEntry = entry.has_value();
    application.started = processStart(*pid);
    if (entry) {
        application.name = entry->name;
        application.icon = entry->icon;
    }
    cache_.applications_[*pid] = application;
    const auto launched = cache_.running(*pid).value_or(RunningApplication{*pid, desktopID});
    if (!plantedFault("workspace-announces-no-will-launch")) {
        cache_.announce(WorkspaceEvent{WorkspaceEventKind::willLaunch, launched});
    }
    cache_.announce(WorkspaceEvent{WorkspaceEventKind::launched, launched});
    return pid;
}

std::vector<std::string> X11Workspace::applicationsForFile(const std::string& path) const {
    return cache_.entries_.entriesForFile(path);
}

bool X11Workspace::revealInFileManager(const std::vector<std::string>& paths) const {
    return x11::revealInFileManager(paths, fileManagerTimeoutMilliseconds);
}

std::optional<std::string> X11Workspace::versionFingerprint(std::int32_t pid) const {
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
X11Workspace::desktopEntryActions(const std::string& desktopID) const {
    return cache_.entries_.actions(desktopID);
}

bool X11Workspace::launchDesktopEntryAction(const std::string& desktopID,
                                            const std::string& action) {
    return cache_.entries_.launchAction(desktopID, action);
}

std::optional<CapturedImage> X11Workspace::windowIcon(std::int32_t pid, int side) const {
    assertMainThread("X11Desktop.windowIcon");
    const auto windows = cache_.windowsOf(pid);
    if (windows.empty()) {
        return std::nullopt;
    }
    std::vector<PropertyRequest> icons;
    for (const auto window : windows) {
        icons.push_back(PropertyRequest{window, cache_.connection_->atom(Atom::netWmIcon)});
    }
    for (const auto& value : cache_.connection_->properties(icons, maximumIconWords)) {
        if (value) {
            if (auto icon = decodeIconOfSize(value->cardinals(), side)) {
                return icon;
            }
        }
    }
    // The windows are the cache's clients, whose WM_HINTS it keeps as they change.
    for (const auto window : windows) {
        const auto* client = cache_.client(window);
        const auto named = client ? decodeIconHints(client->hints) : std::nullopt;
        if (!named) {
            continue;
        }
        if (auto icon =
                cache_.pictures_.pixmapImage(named->pixmap, named->mask, maximumPixmapIconSide)) {
            return icon;
        }
    }
    return std::nullopt;
}

} // namespace vorlane::platform::x11
