// Resolving identifiers off the main thread and keeping the answers.
#include "Hosting/Services/InstalledApplicationIndex.h"

#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <utility>
#include <vector>

namespace vorlane {

// Answers questions about applications from maps filled by lookups on a worker. A request, through
// warm or resolve, ends in run, which marks the identifier in flight, awaits the directory, files
// the answer as found or absent and then calls onResolve. The directory watch made here sends
// absent identifiers round again. The watch is set up after construction because a weak reference
// needs an owning shared pointer first.
std::shared_ptr<InstalledApplicationIndex>
InstalledApplicationIndex::create(std::shared_ptr<platform::ApplicationDirectory> directory,
                                  platform::Worker& worker, platform::Executor& executor) {
    auto index = std::shared_ptr<InstalledApplicationIndex>(
        new InstalledApplicationIndex(std::move(directory), worker, executor));
    std::weak_ptr<InstalledApplicationIndex> weak = index;
    index->watch_ = index->directory_->observeChanges([weak] {
        if (const auto held = weak.lock()) {
            held->applicationsChanged();
        }
    });
    return index;
}

InstalledApplicationIndex::InstalledApplicationIndex(
    std::shared_ptr<platform::ApplicationDirectory> directory, platform::Worker& worker,
    platform::Executor& executor)
    : directory_(std::move(directory)), worker_(&worker), executor_(&executor) {}

InstalledApplicationIndex::~InstalledApplicationIndex() {
    if (watch_) {
        watch_->dispose();
    }
}

std::optional<std::string> InstalledApplicationIndex::name(const std::string& bundleID) const {
    const auto found = applications_.find(bundleID);
    if (found == applications_.end()) {
        return std::nullopt;
    }
    return found->second.name;
}

const platform::ApplicationIcon*
InstalledApplicationIndex::icon(const std::string& bundleID) const {
    // Null means either not resolved yet or resolved without an icon; hasResolved tells them
    // apart. The pointer is into the map, whose nodes do not move when other icons are added.
    const auto found = icons_.find(bundleID);
    return found == icons_.end() ? nullptr : &found->second;
}

bool InstalledApplicationIndex::isInstalled(const std::string& bundleID) const {
    return applications_.count(bundleID) != 0;
}

bool InstalledApplicationIndex::hasResolved(const std::string& bundleID) const {
    // An identifier recorded as absent counts as resolved too, which is what keeps repeated
    // requests for a missing application from starting new lookups.
    return applications_.count(bundleID) != 0 || absent_.count(bundleID) != 0;
}

void InstalledApplicationIndex::warm(const std::string& bundleID) {
    platform::assertMainThread("InstalledApplicationIndex.warm");
    if (hasResolved(bundleID) || inFlight_.count(bundleID) != 0) {
        return;
    }
    platform::spawnAtOnce(&InstalledApplicationIndex::resolveWeakly, weak_from_this(), bundleID)
        .detach();
}

platform::Task<void>
InstalledApplicationIndex::resolveWeakly(std::weak_ptr<InstalledApplicationIndex> weak,
                                         std::string bundleID) {
    auto index = weak.lock();
    if (!index) {
        co_return;
    }
    co_await run(std::move(index), std::move(bundleID));
}

platform::Task<void> InstalledApplicationIndex::resolve(std::string bundleID) {
    return run(shared_from_this(), std::move(bundleID));
}

platform::Task<void> InstalledApplicationIndex::run(std::shared_ptr<InstalledApplicationIndex> self,
                                                    std::string bundleID) {
    platform::assertMainThread("InstalledApplicationIndex.resolve");
    if (self->hasResolved(bundleID) || self->inFlight_.count(bundleID) != 0) {
        co_return;
    }
    // Marked before the first suspension, so a second request made while the lookup runs returns
    // early instead of starting another.
    self->inFlight_.insert(bundleID);
    // The lookup captures the directory and a copy of the identifier, not the index, so the worker
    // does not touch the maps.
    auto lookup = [directory = self->directory_, bundleID] { return directory->lookup(bundleID); };
    std::optional<platform::InstalledApplicationEntry> entry;
    try {
        entry = co_await platform::awaitWork(*self->worker_, std::move(lookup));
    } catch (const platform::CancellationError&) {
        // A cancelled lookup says nothing about the application: the mark is removed and neither
        // answer is recorded, so a later request can try again.
        self->inFlight_.erase(bundleID);
        throw;
    } catch (const std::exception&) {
        // A lookup that fails finds nothing.
        entry.reset();
    }
    self->inFlight_.erase(bundleID);
    if (!entry) {
        self->absent_.insert(bundleID);
    } else {
        self->applications_[bundleID] = InstalledApplication{entry->location, entry->name};
        if (entry->icon) {
            self->icons_[bundleID] = std::move(*entry->icon);
        } else {
            self->icons_.erase(bundleID);
        }
    }
    if (self->onResolve) {
        // A copy is called, so a handler that replaces onResolve does not destroy the function it
        // is running in.
        const auto handler = self->onResolve;
        handler();
    }
}

void InstalledApplicationIndex::applicationsChanged() {
    platform::assertMainThread("InstalledApplicationIndex.applicationsChanged");
    // The set is copied and cleared before warming, because warm skips an identifier still listed
    // as absent.
    const std::vector<std::string> missing(absent_.begin(), absent_.end());
    absent_.clear();
    for (const auto& bundleID : missing) {
        warm(bundleID);
    }
}

} // namespace vorlane
