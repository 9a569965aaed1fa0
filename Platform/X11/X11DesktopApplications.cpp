// The running applications the cache's windows make, and the installed desktop entries that name
// them: read again off the main thread once the applications folders' notices have gathered.
#include "Platform/X11/X11DesktopCache.h"

#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/Worker.h"

#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace vorlane::platform::x11 {

using desktop_detail::processAlive;
using desktop_detail::processExecutable;
using desktop_detail::processStart;

void X11DesktopCache::updateApplications() {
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
        if (ended.pid != ownPid_) {
            pendingEvents_.push_back(WorkspaceEvent{WorkspaceEventKind::terminated, ended});
        }
    }
    for (const auto& [pid, windows] : windowsByPid) {
        auto found = applications_.find(pid);
        if (found == applications_.end()) {
            Application application;
            application.pid = pid;
            application.started = processStart(pid);
            identify(application);
            found = applications_.emplace(pid, std::move(application)).first;
            // The bar's own process, its first panel mapped, is listed but never told as
            // launched (nor ended): the bar made itself "just launched" and drew itself again
            // for it, while the window manager took its window in.
            if (started_ && pid != ownPid_) {
                pendingEvents_.push_back(WorkspaceEvent{
                    WorkspaceEventKind::launched, running(pid).value_or(RunningApplication{pid})});
            }
        } else if (!found->second.desktopID) {
            // Its first window may have shown before it carried anything to tell it by.
            identify(found->second);
        }
    }
    identifyWindows();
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

void X11DesktopCache::identifyWindows() {
    for (auto& [id, client] : clients_) {
        if (!client.pid || *client.pid == ownPid_) {
            client.ownDesktopID.reset();
            continue;
        }
        auto from = std::make_tuple(client.wmClass, client.applicationID, entriesGeneration_);
        if (client.ownDesktopIDFrom == from) {
            continue;
        }
        WindowIdentityHints hints;
        hints.applicationID = client.applicationID;
        hints.wmInstance = client.wmClass.size() > 0 ? client.wmClass[0] : std::string();
        hints.wmClass = client.wmClass.size() > 1 ? client.wmClass[1] : std::string();
        client.ownDesktopID = entries_.matchWindow(hints);
        client.ownDesktopIDFrom = std::move(from);
    }
}

void X11DesktopCache::entriesChanged() {
    assertMainThread("X11Desktop.entriesChanged");
    if (entriesNoticed_) {
        const auto noticed = entriesNoticed_;
        noticed();
        return;
    }
    // No main loop reads for the desktop: nothing to wait on, so they are read here.
    takeEntries(DesktopEntries::readInstalled());
}

void X11DesktopCache::followEntries(Executor& executor) {
    entriesWatch_.stop();
    if (!entriesReader_) {
        entriesReader_ = std::make_unique<WorkerPool>(1, "desktop-entries");
    }
    const std::weak_ptr<X11DesktopCache> weak = weak_from_this();
    const ChangeNotices notices =
        [weak](std::function<void()> onChange) -> std::shared_ptr<Disposable> {
        const auto desktop = weak.lock();
        if (!desktop) {
            return nullptr;
        }
        desktop->entriesNoticed_ = std::move(onChange);
        return makeRegistryToken<X11DesktopCache>(
            weak, [](X11DesktopCache& held) { held.entriesNoticed_ = nullptr; });
    };
    entriesWatch_.start(executor, entriesGathering, weak, notices,
                        &X11DesktopCache::readEntriesAgain, entriesGathering);
}

void X11DesktopCache::stopFollowingEntries() {
    entriesWatch_.stop();
    // A reading under way ends first: its answer goes to the loop that is still there.
    entriesReader_.reset();
}

Task<void> X11DesktopCache::readEntriesAgain(std::shared_ptr<X11DesktopCache> self) {
    auto read = [] { return DesktopEntries::readInstalled(); };
    auto entries = co_await awaitWork(*self->entriesReader_, std::move(read));
    // The watch stopped while the folders were read: the loop ends, and the entries with it.
    co_await checkCancellation();
    self->takeEntries(std::move(entries));
}

void X11DesktopCache::takeEntries(std::vector<DesktopEntry> entries) {
    if (entries == entries_.entries()) {
        // A later notice may again come before GIO has read the folders: a few more readings,
        // each a gathering time after the last.
        if (entriesNoticed_ && entriesRechecksLeft_ > 0) {
            --entriesRechecksLeft_;
            const auto noticed = entriesNoticed_;
            noticed();
        }
        return;
    }
    entriesRechecksLeft_ = 8;
    entries_ = DesktopEntries(std::move(entries));
    ++entriesGeneration_;
    for (auto& [pid, application] : applications_) {
        if (!application.hasEntry || !entries_.entry(*application.desktopID)) {
            // Named by a window's class until now, or by an entry since removed.
            application.hasEntry = false;
            application.desktopID.reset();
            application.name.clear();
            application.icon.clear();
            identify(application);
        }
    }
    identifyWindows();
    changeObservers_.callEach();
}

void X11DesktopCache::identify(Application& application) {
    if (application.launchedByUs && application.desktopID && application.hasEntry) {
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
            application.hasEntry = true;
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

} // namespace vorlane::platform::x11
