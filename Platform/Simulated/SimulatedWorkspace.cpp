// The simulated desktop's workspace: scripted applications, their launches, activations and
// ends, and how they answer a responsiveness probe.
#include "Platform/Simulated/SimulatedWorkspace.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Simulated/SimulatedWindows.h"
#include "Platform/Text/NumberText.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace vorlane::platform {

// Answers workspace and responsiveness calls from one SimulatedDesktopState, which it shares with
// the window part. Requests such as activate, hide and terminate first record whether they can
// take effect, then change the state, several of them through functions a script can also call
// directly. Window changes go through SimulatedWindows, which holds a reference back to this
// object, so the constructor only binds references and calls nothing on either. Launches,
// activations and ends are announced to observers after the state has changed. Responding flags
// and probe counts are kept by pid apart from the application entries, under their own lock.
SimulatedWorkspace::SimulatedWorkspace(SimulatedDesktopState& state, SimulatedWindows& windows)
    : state_(state), windowsPart_(windows) {}

// Builds a fresh entry, so a relaunch under a running pid drops what was set on the old one:
// hidden flag, version, policy, refusals. No "terminated" event is announced for the replaced
// application, and its windows are not removed here.
void SimulatedWorkspace::addApplication(std::int32_t pid, std::optional<std::string> bundleID) {
    Application application;
    application.pid = pid;
    application.bundleID = std::move(bundleID);
    if (const auto existing = state_.applications_.find(pid);
        existing != state_.applications_.end()) {
        // The replaced application's element and menu bar carry over, so element references
        // already handed out for this pid still name the application's node.
        application.element = existing->second.element;
        application.menuBar = existing->second.menuBar;
    } else {
        Node node;
        node.kind = NodeKind::application;
        node.pid = pid;
        node.role = "AXApplication";
        application.element = state_.newNode(std::move(node));
    }
    // The counter is raised before it is read, so if it stood at 4 this launch gets 5 and a
    // relaunch of the same pid gets 6. The values order launches; they are not clock times.
    application.started = ++state_.launches_;
    state_.applications_[pid] = application;
    state_.announce(WorkspaceEvent{WorkspaceEventKind::launched, state_.describe(application)});
}

// An unknown pid is ignored without an event, unlike activateApplication, which throws.
void SimulatedWorkspace::terminateApplication(std::int32_t pid) {
    const auto found = state_.applications_.find(pid);
    if (found == state_.applications_.end()) {
        return;
    }
    // The numbers are gathered first because removing windows while the loop walks windows_ could
    // invalidate its iterator.
    std::vector<std::uint32_t> owned;
    for (const auto& [number, window] : state_.windows_) {
        if (window.description.pid == pid) {
            owned.push_back(number);
        }
    }
    for (const auto number : owned) {
        windowsPart_.removeWindow(number);
    }
    // Described before the erase: the event needs the application's data, and erasing makes the
    // iterator invalid.
    const RunningApplication ended = state_.describe(found->second);
    state_.applications_.erase(found);
    std::erase_if(state_.notificationObservers_,
                  [pid](const auto& entry) { return entry.second.pid == pid; });
    // Nothing takes over as frontmost; frontmostApplication answers absent until another
    // application is activated.
    if (state_.frontmost_ == pid) {
        state_.frontmost_.reset();
    }
    state_.announce(WorkspaceEvent{WorkspaceEventKind::terminated, ended});
}

// Announces "activated" even when the application is already frontmost. It records nothing and
// does not move between desktops; activate adds both.
void SimulatedWorkspace::activateApplication(std::int32_t pid) {
    const auto found = state_.applications_.find(pid);
    if (found == state_.applications_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no application with that pid");
    }
    state_.frontmost_ = pid;
    state_.splitFocus_.reset();
    state_.announce(WorkspaceEvent{WorkspaceEventKind::activated, state_.describe(found->second)});
}

void SimulatedWorkspace::announceWillLaunch(std::int32_t pid, std::optional<std::string> bundleID) {
    state_.announce(WorkspaceEvent{WorkspaceEventKind::willLaunch,
                                   RunningApplication{pid, std::move(bundleID)}});
}

void SimulatedWorkspace::setAccessibilityReadable(std::int32_t pid, bool readable) {
    const auto found = state_.applications_.find(pid);
    if (found == state_.applications_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no application with that pid");
    }
    found->second.readable = readable;
}

void SimulatedWorkspace::setActivationPolicy(std::int32_t pid, ActivationPolicy policy) {
    const auto found = state_.applications_.find(pid);
    if (found == state_.applications_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no application with that pid");
    }
    found->second.policy = policy;
}

void SimulatedWorkspace::setLocalizedName(std::int32_t pid, std::optional<std::string> name) {
    const auto found = state_.applications_.find(pid);
    if (found == state_.applications_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no application with that pid");
    }
    found->second.name = std::move(name);
}

// The pid is not checked against the running applications, so the answer can be set before a
// launch, and terminateApplication does not clear it. The lock lets a script change the answer
// while another thread is probing.
void SimulatedWorkspace::setResponding(std::int32_t pid, bool responding) {
    const std::lock_guard lock(state_.responsivenessLock_);
    state_.responding_[pid] = responding;
}

// Looks the pid up with find instead of the index operator, so asking about a pid never probed
// gives 0 and adds no entry.
std::size_t SimulatedWorkspace::probeCount(std::int32_t pid) const {
    const std::lock_guard lock(state_.responsivenessLock_);
    const auto found = state_.probes_.find(pid);
    return found == state_.probes_.end() ? 0 : found->second;
}

void SimulatedWorkspace::setProbeable(std::int32_t pid, bool probeable) {
    if (probeable) {
        state_.unprobeable_.erase(pid);
    } else {
        state_.unprobeable_.insert(pid);
    }
}

// Answers at once from the scripted flag; the timeout is not used. The probe is counted whatever
// the answer, and a pid with no flag set counts as responding, so only an explicit false yields
// cannotComplete.
ResponsivenessAnswer SimulatedWorkspace::probe(std::int32_t pid, Duration) {
    const std::lock_guard lock(state_.responsivenessLock_);
    ++state_.probes_[pid];
    const auto found = state_.responding_.find(pid);
    return found != state_.responding_.end() && !found->second
               ? ResponsivenessAnswer::cannotComplete
               : ResponsivenessAnswer::answered;
}

std::optional<RunningApplication> SimulatedWorkspace::runningApplication(std::int32_t pid) const {
    const auto found = state_.applications_.find(pid);
    if (found == state_.applications_.end()) {
        return std::nullopt;
    }
    return state_.describe(found->second);
}

std::optional<RunningApplication> SimulatedWorkspace::frontmostApplication() const {
    if (!state_.frontmost_) {
        return std::nullopt;
    }
    return runningApplication(*state_.frontmost_);
}

std::vector<RunningApplication> SimulatedWorkspace::runningApplications() const {
    std::vector<RunningApplication> result;
    for (const auto& [pid, application] : state_.applications_) {
        result.push_back(state_.describe(application));
    }
    return result;
}

std::shared_ptr<Disposable>
SimulatedWorkspace::observe(std::function<void(const WorkspaceEvent&)> handler) {
    const std::uint64_t id = state_.observers_.add(std::move(handler));
    // The token gets a weak reference, so a registration that is still held does not keep the
    // desktop state alive. The state must be owned by a shared_ptr, since weak_from_this is empty
    // otherwise.
    return makeRegistryToken<SimulatedDesktopState>(
        state_.weak_from_this(),
        [id](SimulatedDesktopState& desktop) { desktop.observers_.remove(id); });
}

bool SimulatedWorkspace::activate(std::int32_t pid) {
    const bool known = state_.applications_.count(pid) != 0;
    state_.record("activate", "application " + std::to_string(pid), "", known);
    if (known) {
        // Follows to the window's desktop before the application becomes frontmost, so observers
        // of the "activated" event are told after that step.
        state_.followActivation(pid);
        activateApplication(pid);
    }
    return known;
}

bool SimulatedWorkspace::hide(std::int32_t pid) {
    const auto found = state_.applications_.find(pid);
    const bool known = found != state_.applications_.end();
    state_.record("hide", "application " + std::to_string(pid), "", known);
    if (!known) {
        return false;
    }
    found->second.hidden = true;
    // Only windows still open are noted, so unhide can tell them from those minimized earlier.
    // With window 1 minimized and windows 2 and 3 open, 2 and 3 are noted and minimized; unhide
    // later restores 2 and 3 and leaves 1 alone.
    std::vector<std::uint32_t> minimizing;
    for (const auto& [number, window] : state_.windows_) {
        if (window.description.pid == pid && !window.minimized) {
            minimizing.push_back(number);
        }
    }
    for (const auto number : minimizing) {
        found->second.hiddenWindows.insert(number);
        windowsPart_.setMinimized(number, true);
    }
    return true;
}

bool SimulatedWorkspace::unhide(std::int32_t pid) {
    const auto found = state_.applications_.find(pid);
    const bool hidden = found != state_.applications_.end() && found->second.hidden;
    state_.record("unhide", "application " + std::to_string(pid), "", hidden);
    if (!hidden) {
        return false;
    }
    found->second.hidden = false;
    // The set is taken out and then cleared explicitly, because a moved-from container has no
    // guaranteed content; the next hide must start from an empty one.
    const auto restoring = std::move(found->second.hiddenWindows);
    found->second.hiddenWindows.clear();
    for (const auto number : restoring) {
        // A window may have been removed while its application was hidden; its number is then
        // skipped.
        if (state_.windows_.count(number) != 0) {
            windowsPart_.setMinimized(number, false);
        }
    }
    return true;
}

bool SimulatedWorkspace::isHidden(std::int32_t pid) const {
    const auto found = state_.applications_.find(pid);
    return found != state_.applications_.end() && found->second.hidden;
}

bool SimulatedWorkspace::canProbeResponsiveness(std::int32_t pid) const {
    return state_.unprobeable_.count(pid) == 0;
}

// True means the request reached a running application, not that it ended: one that declines stays
// running and still gives true. forceTerminate differs, giving true only when the application
// ends.
bool SimulatedWorkspace::terminate(std::int32_t pid) {
    const auto found = state_.applications_.find(pid);
    const bool known = found != state_.applications_.end();
    state_.record("terminate", "application " + std::to_string(pid), "", known);
    if (known && !found->second.declinesTermination) {
        terminateApplication(pid);
    }
    return known;
}

bool SimulatedWorkspace::forceTerminate(std::int32_t pid) {
    const auto found = state_.applications_.find(pid);
    const bool ends = found != state_.applications_.end() && !found->second.refusesForceTermination;
    state_.record("forceTerminate", "application " + std::to_string(pid), "", ends);
    if (ends) {
        terminateApplication(pid);
    }
    return ends;
}

bool SimulatedWorkspace::suspend(std::int32_t pid) {
    const bool known = state_.applications_.count(pid) != 0;
    state_.record("suspend", "application " + std::to_string(pid), "", known);
    // With the planted fault on, the request is still recorded and reported as successful, but the
    // application keeps its earlier answer to probes.
    if (known && !plantedFault("suspend-reaches-nothing")) {
        setResponding(pid, false);
    }
    return known;
}

bool SimulatedWorkspace::resume(std::int32_t pid) {
    const bool known = state_.applications_.count(pid) != 0;
    state_.record("resume", "application " + std::to_string(pid), "", known);
    if (known) {
        setResponding(pid, true);
    }
    return known;
}

// Absent has two meanings here: no such application, or a running one whose start time was set to
// absent.
std::optional<std::uint64_t> SimulatedWorkspace::processStartTime(std::int32_t pid) const {
    const auto found = state_.applications_.find(pid);
    return found == state_.applications_.end() ? std::nullopt : found->second.started;
}

void SimulatedWorkspace::setProcessStartTime(std::int32_t pid,
                                             std::optional<std::uint64_t> started) {
    if (const auto found = state_.applications_.find(pid); found != state_.applications_.end()) {
        found->second.started = started;
    }
}

std::map<std::string, std::int64_t> SimulatedWorkspace::notificationCounts() const {
    std::map<std::string, std::int64_t> counts;
    for (const auto& [pid, count] : state_.notificationCounts_) {
        const auto application = runningApplication(pid);
        // Counts are staged by pid, even for one that is not running, so those without a running
        // application or an identifier are left out here. Two applications sharing an identifier
        // are not added up; the later one in the walk replaces the earlier.
        if (application && application->bundleID) {
            counts[*application->bundleID] = count;
        }
    }
    return counts;
}

void SimulatedWorkspace::setNotificationCount(std::int32_t pid, std::int64_t count) {
    if (count > 0) {
        state_.notificationCounts_[pid] = count;
    } else {
        state_.notificationCounts_.erase(pid);
    }
}

std::optional<std::string> SimulatedWorkspace::applicationVersion(std::int32_t pid) const {
    const auto found = state_.applications_.find(pid);
    return found == state_.applications_.end() ? std::nullopt : found->second.version;
}

void SimulatedWorkspace::setDeclinesTermination(std::int32_t pid, bool declines) {
    if (const auto found = state_.applications_.find(pid); found != state_.applications_.end()) {
        found->second.declinesTermination = declines;
    }
}

void SimulatedWorkspace::setRefusesForceTermination(std::int32_t pid, bool refuses) {
    if (const auto found = state_.applications_.find(pid); found != state_.applications_.end()) {
        found->second.refusesForceTermination = refuses;
    }
}

void SimulatedWorkspace::setApplicationVersion(std::int32_t pid,
                                               std::optional<std::string> version) {
    if (const auto found = state_.applications_.find(pid); found != state_.applications_.end()) {
        found->second.version = std::move(version);
    }
}

// Changes the flag alone: no window is minimized or restored, and hiddenWindows stays as it was.
// An unknown pid is ignored.
void SimulatedWorkspace::setHidden(std::int32_t pid, bool hidden) {
    if (const auto found = state_.applications_.find(pid); found != state_.applications_.end()) {
        found->second.hidden = hidden;
    }
}

std::optional<std::uint32_t> SimulatedWorkspace::openDocument(std::int32_t pid,
                                                              const std::string& path) {
    const bool known = state_.applications_.count(pid) != 0;
    state_.record("open", "application " + std::to_string(pid), path, known);
    if (!known) {
        return std::nullopt;
    }
    SimulatedWindowDescription description;
    description.pid = pid;
    const auto slash = path.find_last_of('/');
    // The title is what follows the last slash: "/docs/plan.txt" gives "plan.txt", and a path
    // without a slash is used whole.
    description.title = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto number = windowsPart_.addWindow(description);
    windowsPart_.focusWindow(number);
    return number;
}

bool SimulatedWorkspace::revealInFiles(const std::vector<std::string>& paths) {
    std::optional<std::int32_t> files;
    for (const auto& [pid, application] : state_.applications_) {
        // An application without an identifier never matches, since an absent optional is unequal
        // to any string.
        if (!files && application.bundleID == fileManagerID) {
            files = pid;
        }
    }
    std::string joined;
    for (const auto& path : paths) {
        // The blank goes in front of a path once something is already joined, so "/a" and "/b"
        // give "/a /b" with none at the end.
        joined += (joined.empty() ? "" : " ") + path;
    }
    const bool shown = files.has_value() && !paths.empty();
    state_.record("reveal", files ? "application " + std::to_string(*files) : "", joined, shown);
    if (!shown) {
        return false;
    }
    // Only the first path decides the folder, though all are recorded. "/home/docs/plan.txt" is
    // cut to "/home/docs", whose last part "docs" becomes the title.
    std::string folder = paths.front();
    if (const auto slash = folder.find_last_of('/'); slash != std::string::npos) {
        folder = folder.substr(0, slash);
    }
    const auto slash = folder.find_last_of('/');
    SimulatedWindowDescription description;
    description.pid = *files;
    description.title = slash == std::string::npos ? folder : folder.substr(slash + 1);
    // A file directly under the root, such as "/plan.txt", leaves an empty folder, so the root's
    // own name is shown instead.
    if (description.title.empty()) {
        description.title = "/";
    }
    windowsPart_.focusWindow(windowsPart_.addWindow(description));
    return true;
}

} // namespace vorlane::platform
