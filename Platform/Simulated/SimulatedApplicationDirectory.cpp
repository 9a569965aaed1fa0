// The in-memory installed applications.
#include "Platform/Simulated/SimulatedApplicationDirectory.h"

#include "Platform/Applications/DesktopEntryReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

namespace vorlane::platform {

std::shared_ptr<SimulatedApplicationDirectory> SimulatedApplicationDirectory::create() {
    // The constructor is private, which std::make_shared could not reach. The shared_ptr must own
    // the object from the start, since observeChanges() relies on weak_from_this().
    return std::shared_ptr<SimulatedApplicationDirectory>(new SimulatedApplicationDirectory());
}

void SimulatedApplicationDirectory::install(const std::string& applicationID,
                                            InstalledApplicationEntry entry) {
    const std::lock_guard guard(lock_);
    installed_[applicationID] = std::move(entry);
}

void SimulatedApplicationDirectory::uninstall(const std::string& applicationID) {
    const std::lock_guard guard(lock_);
    installed_.erase(applicationID);
}

void SimulatedApplicationDirectory::announceChange() {
    // The handlers are copied first because one of them may observe or drop a token while it runs,
    // which would change the map under the loop. A handler removed during the round is still
    // called in it, and one added waits for the next announcement.
    std::vector<std::function<void()>> handlers;
    for (const auto& [id, handler] : handlers_) {
        handlers.push_back(handler);
    }
    for (const auto& handler : handlers) {
        handler();
    }
}

void SimulatedApplicationDirectory::setLaunchError(const std::string& applicationID,
                                                   std::string error) {
    launchErrors_[applicationID] = std::move(error);
}

std::size_t SimulatedApplicationDirectory::lookupCount(const std::string& applicationID) const {
    const std::lock_guard guard(lock_);
    // find() rather than operator[], so that asking about an identifier never looked up adds no
    // entry.
    const auto found = lookups_.find(applicationID);
    return found == lookups_.end() ? 0 : found->second;
}

std::optional<InstalledApplicationEntry>
SimulatedApplicationDirectory::lookup(const std::string& applicationID) const {
    std::chrono::nanoseconds latency{0};
    {
        const std::lock_guard guard(lock_);
        // Counted before the wait and whatever the outcome, so a lookup still sleeping already
        // shows in lookupCount(). launch() does not come through here and leaves the count alone.
        ++lookups_[applicationID];
        if (const auto found = lookupLatencies_.find(applicationID);
            found != lookupLatencies_.end()) {
            latency = found->second;
        }
    }
    // Sleeps without the lock, so a slow lookup holds up no other thread. The entry is read only
    // afterwards: an application uninstalled during the wait is no longer found in memory.
    if (latency.count() > 0) {
        std::this_thread::sleep_for(latency);
    }
    {
        const std::lock_guard guard(lock_);
        const auto found = installed_.find(applicationID);
        if (found != installed_.end()) {
            return found->second;
        }
    }
    // Reached only when memory has no entry, so an installed application hides a desktop entry
    // with the same identifier.
    return learned(applicationID);
}

void SimulatedApplicationDirectory::learnEntriesIn(std::string folder) {
    const std::lock_guard guard(lock_);
    learnedFolder_ = std::move(folder);
}

std::optional<InstalledApplicationEntry>
SimulatedApplicationDirectory::learned(const std::string& applicationID) const {
    // Copied under the lock so that the file reads below run without it. Callers must not hold
    // lock_, which is not recursive.
    std::string folder;
    {
        const std::lock_guard guard(lock_);
        folder = learnedFolder_;
    }
    // The identifier becomes part of a path below, so an invalid one is turned away before any
    // file is touched.
    if (folder.empty() || !isValidApplicationID(applicationID)) {
        return std::nullopt;
    }
    const std::string path = folder + "/" + applicationID + ".desktop";
    // With an error code, a missing or unreadable folder gives false here instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const auto fields = readDesktopEntryFile(path);
    // A hidden or nameless entry counts as not installed, so launch() answers notFound for it too.
    if (!fields || fields->hidden || fields->name.empty()) {
        return std::nullopt;
    }
    // An icon file that cannot be opened leaves the icon unset; the application is still found.
    std::optional<ApplicationIcon> icon;
    if (!fields->iconFile.empty()) {
        std::ifstream file(fields->iconFile, std::ios::binary);
        if (file) {
            icon = ApplicationIcon{fields->iconFile,
                                   std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file),
                                                             std::istreambuf_iterator<char>())};
        }
    }
    return InstalledApplicationEntry{path, fields->name, std::move(icon)};
}

void SimulatedApplicationDirectory::setLookupLatency(const std::string& applicationID,
                                                     std::chrono::nanoseconds latency) {
    const std::lock_guard guard(lock_);
    // Zero or a negative latency ends the wait, as lookup() sleeps only for a positive one.
    lookupLatencies_[applicationID] = latency;
}

void SimulatedApplicationDirectory::setActions(const std::string& applicationID,
                                               std::vector<ApplicationAction> actions) {
    const std::lock_guard guard(lock_);
    actions_[applicationID] = std::move(actions);
}

std::size_t SimulatedApplicationDirectory::actionReads() const {
    const std::lock_guard guard(lock_);
    return actionReads_;
}

std::vector<ApplicationAction>
SimulatedApplicationDirectory::actions(const std::string& applicationID) const {
    const std::lock_guard guard(lock_);
    // Reads for applications that are not installed count too.
    ++actionReads_;
    // Actions may be set before the installation and outlast an uninstall; they show only while
    // the application is in installed_. One known only from the learned folder gives none.
    if (installed_.count(applicationID) == 0) {
        return {};
    }
    const auto found = actions_.find(applicationID);
    return found == actions_.end() ? std::vector<ApplicationAction>{} : found->second;
}

LaunchResult SimulatedApplicationDirectory::launch(const std::string& applicationID) {
    launches_.push_back(applicationID);
    LaunchResult result;
    bool known = false;
    {
        // Let go before learned(), which takes the same lock itself.
        const std::lock_guard guard(lock_);
        known = installed_.count(applicationID) != 0;
    }
    // The folder is read only when memory does not know the application.
    known = known || learned(applicationID).has_value();
    const auto error = launchErrors_.find(applicationID);
    // An unknown application is reported as notFound even when a launch error was set for it.
    if (!known) {
        result.notFound = true;
        result.error = "no installed application has the identifier " + applicationID;
    } else if (error != launchErrors_.end() && !error->second.empty()) {
        result.error = error->second;
    } else {
        result.started = true;
        // Only a launch that starts uses up a pid: a start, a failure and another start give 5000,
        // none and 5001.
        result.pid = nextPID_++;
        if (launchHandler_) {
            // Called through a copy, so the handler may replace itself with setLaunchHandler()
            // while it runs.
            const auto handler = launchHandler_;
            handler(applicationID, *result.pid);
        }
    }
    return result;
}

void SimulatedApplicationDirectory::setContentTypes(const std::string& applicationID,
                                                    std::vector<std::string> types) {
    const std::lock_guard guard(lock_);
    contentTypes_[applicationID] = std::move(types);
}

std::vector<std::string>
SimulatedApplicationDirectory::applicationsForContentType(const std::string& type) const {
    const std::lock_guard guard(lock_);
    std::vector<std::string> ids;
    for (const auto& [id, types] : contentTypes_) {
        // Types outlast an uninstall, so each identifier is checked against installed_. The map's
        // order makes the result sorted by identifier.
        if (installed_.count(id) != 0 &&
            std::find(types.begin(), types.end(), type) != types.end()) {
            ids.push_back(id);
        }
    }
    return ids;
}

std::shared_ptr<Disposable>
SimulatedApplicationDirectory::observeChanges(std::function<void()> handler) {
    // Identifiers are not reused, so a token let go late cannot remove a newer handler.
    const std::uint64_t id = nextHandler_++;
    handlers_.emplace(id, std::move(handler));
    return makeRegistryToken<SimulatedApplicationDirectory>(
        weak_from_this(),
        [id](SimulatedApplicationDirectory& directory) { directory.handlers_.erase(id); });
}

} // namespace vorlane::platform
