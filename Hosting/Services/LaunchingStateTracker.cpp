// Workspace launch events and the bounded wait, turned into launching-state changes.
#include "Hosting/Services/LaunchingStateTracker.h"

#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane {

// Tracks launches in progress as a map from application identifier to a scheduled expiry, where
// having an entry means launching. Workspace events and direct calls both go through
// noteWillLaunch and noteLaunchEnded, which update the map first and then tell the sink. Creation
// observes nothing: start does that, once the object is owned by a shared pointer and can hand out
// weak references.
std::shared_ptr<LaunchingStateTracker>
LaunchingStateTracker::create(std::shared_ptr<platform::Workspace> workspace,
                              platform::Executor& executor, Sink sink) {
    return std::shared_ptr<LaunchingStateTracker>(
        new LaunchingStateTracker(std::move(workspace), executor, std::move(sink)));
}

LaunchingStateTracker::LaunchingStateTracker(std::shared_ptr<platform::Workspace> workspace,
                                             platform::Executor& executor, Sink sink)
    : workspace_(std::move(workspace)), executor_(&executor), sink_(std::move(sink)) {}

LaunchingStateTracker::~LaunchingStateTracker() {
    stop();
    // stop ends only the observation, so the pending expiries are cancelled separately here.
    for (auto& [bundleID, expiry] : expiries_) {
        expiry.cancel();
    }
}

void LaunchingStateTracker::start() {
    platform::assertMainThread("LaunchingStateTracker.start");
    if (observation_) {
        return;
    }
    std::weak_ptr<LaunchingStateTracker> weak = weak_from_this();
    observation_ = workspace_->observe([weak](const platform::WorkspaceEvent& event) {
        const auto tracker = weak.lock();
        // An event that names no application, or one without an identifier, cannot be matched to a
        // launch and is dropped.
        if (!tracker || !event.application || !event.application->bundleID) {
            return;
        }
        const std::string& bundleID = *event.application->bundleID;
        switch (event.kind) {
        case platform::WorkspaceEventKind::willLaunch:
            tracker->noteWillLaunch(bundleID);
            break;
        case platform::WorkspaceEventKind::launched:
        case platform::WorkspaceEventKind::terminated:
            tracker->noteLaunchEnded(bundleID);
            break;
        case platform::WorkspaceEventKind::activated:
        case platform::WorkspaceEventKind::activeSpaceChanged:
            break;
        }
    });
}

void LaunchingStateTracker::stop() {
    if (observation_) {
        observation_->dispose();
        observation_.reset();
    }
}

void LaunchingStateTracker::noteWillLaunch(const std::string& bundleID) {
    platform::assertMainThread("LaunchingStateTracker.noteWillLaunch");
    auto& expiry = expiries_[bundleID];
    // Noting a launch again replaces its expiry: noted at 0 s and again at 15 s, it runs out at 35
    // s, not 20 s.
    expiry.cancel();
    std::weak_ptr<LaunchingStateTracker> weak = weak_from_this();
    expiry = executor_->schedule(launchTimeout, [weak, bundleID] {
        if (const auto tracker = weak.lock()) {
            tracker->noteLaunchEnded(bundleID);
        }
    });
    if (sink_.noteWillLaunch) {
        sink_.noteWillLaunch(bundleID);
    }
    if (sink_.changed) {
        sink_.changed();
    }
}

void LaunchingStateTracker::noteLaunchEnded(const std::string& bundleID) {
    platform::assertMainThread("LaunchingStateTracker.noteLaunchEnded");
    const auto found = expiries_.find(bundleID);
    // Later endings of the same launch stop here: when an application has launched and then
    // terminates, the sink hears only of the first.
    if (found == expiries_.end()) {
        return;
    }
    found->second.cancel();
    expiries_.erase(found);
    if (sink_.noteLaunchEnded) {
        sink_.noteLaunchEnded(bundleID);
    }
    if (sink_.changed) {
        sink_.changed();
    }
}

} // namespace vorlane
