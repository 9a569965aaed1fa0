// The application verbs on the live workspace.
#include "Hosting/Verbs/ApplicationVerbBehavior.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"

#include <chrono>
#include <set>
#include <utility>
#include <variant>

namespace vorlane {

namespace ax = platform::accessibility_names;

// Turns a verb and a bundle identifier into calls on the workspace, the accessibility interface
// and the document workspace. perform() is the entry point: it finds the first running application
// with the identifier, takes its process ID and branches on the verb. Hide Others and Show All
// Windows have helpers of their own, and revealing is a separate coroutine. state() uses the same
// lookup, so the state it reports and the application a verb acts on are chosen by one rule.
std::shared_ptr<ApplicationVerbBehavior>
ApplicationVerbBehavior::create(std::shared_ptr<platform::Workspace> workspace,
                                std::shared_ptr<platform::Accessibility> accessibility,
                                std::shared_ptr<DocumentWorkspace> documents,
                                std::int32_t selfPID) {
    return std::shared_ptr<ApplicationVerbBehavior>(new ApplicationVerbBehavior(
        std::move(workspace), std::move(accessibility), std::move(documents), selfPID));
}

ApplicationVerbBehavior::ApplicationVerbBehavior(
    std::shared_ptr<platform::Workspace> workspace,
    std::shared_ptr<platform::Accessibility> accessibility,
    std::shared_ptr<DocumentWorkspace> documents, std::int32_t selfPID)
    : workspace_(std::move(workspace)), accessibility_(std::move(accessibility)),
      documents_(std::move(documents)), selfPID_(selfPID) {}

std::optional<platform::RunningApplication>
ApplicationVerbBehavior::firstRunning(const std::string& bundleID) const {
    for (auto& application : workspace_->runningApplications()) {
        // Applications without a bundle identifier never match, and among several with the same
        // one the first listed wins.
        if (application.bundleID && *application.bundleID == bundleID) {
            return std::move(application);
        }
    }
    return std::nullopt;
}

ApplicationVerbsMenu::ApplicationState
ApplicationVerbBehavior::state(const std::string& bundleID) const {
    platform::assertMainThread("ApplicationVerbBehavior.state");
    const auto running = firstRunning(bundleID);
    // The default state is neither running nor hidden.
    if (!running) {
        return {};
    }
    return {true, workspace_->isHidden(running->pid)};
}

std::vector<HideOthersCandidate> ApplicationVerbBehavior::liveHideOthersCandidates() const {
    platform::assertMainThread("ApplicationVerbBehavior.liveHideOthersCandidates");
    std::vector<HideOthersCandidate> candidates;
    for (const auto& application : workspace_->runningApplications()) {
        candidates.push_back(HideOthersCandidate{
            application.pid, application.activationPolicy == platform::ActivationPolicy::regular,
            workspace_->isHidden(application.pid)});
    }
    return candidates;
}

void ApplicationVerbBehavior::hideOthers(std::int32_t keeping,
                                         const std::vector<HideOthersCandidate>& among) {
    // The candidates are a snapshot, so each process is looked up again just before it is hidden;
    // one that quit in the meantime is passed over.
    for (const auto pid : HideOthersFilter::targets(among, selfPID_, {keeping})) {
        if (workspace_->runningApplication(pid)) {
            (void)workspace_->hide(pid);
        }
    }
    if (platform::plantedFault(hideOthersHidesKeptFault) &&
        workspace_->runningApplication(keeping)) {
        (void)workspace_->hide(keeping);
    }
}

void ApplicationVerbBehavior::showAllWindows(std::int32_t pid) {
    // Unhiding and activating come before any accessibility work, so the application is still
    // asked to come forward when there is no accessibility interface or its windows cannot be
    // read.
    if (workspace_->isHidden(pid)) {
        (void)workspace_->unhide(pid);
    }
    (void)workspace_->activate(pid);
    if (!accessibility_) {
        return;
    }
    // Set once per behavior object, on first use, and ahead of the first attribute request so that
    // the 500 ms limit is already in place for it.
    if (!timeoutSet_) {
        timeoutSet_ = true;
        accessibility_->setMessagingTimeout(std::chrono::milliseconds(500));
    }
    const auto windows =
        accessibility_->attribute(accessibility_->applicationElement(pid), ax::windows);
    // The attribute can be absent or hold another kind of value; std::get below would throw on the
    // wrong alternative.
    if (!windows ||
        !std::holds_alternative<std::vector<platform::AccessibilityElement>>(*windows)) {
        return;
    }
    // Each window is taken out of the minimized state before it is raised and made main. The
    // results are ignored, so a window that reports failure does not keep the rest from being
    // handled. The last window in the list is the last one made main.
    for (const auto& window : std::get<std::vector<platform::AccessibilityElement>>(*windows)) {
        (void)accessibility_->setAttribute(window, ax::minimized,
                                           platform::AccessibilityValue{false});
        (void)accessibility_->performAction(window, ax::raise);
        (void)accessibility_->setAttribute(window, ax::main, platform::AccessibilityValue{true});
    }
}

// Static and taking its arguments by value, so the coroutine frame owns all it needs across the
// await and does not depend on the behavior object.
platform::Task<bool> ApplicationVerbBehavior::reveal(std::shared_ptr<DocumentWorkspace> documents,
                                                     std::string bundleID) {
    if (!documents) {
        co_return true;
    }
    // The application's own entry is revealed, never a document of it.
    const auto location = co_await documents->applicationURL(bundleID);
    // An application without a known location reveals nothing, and the answer is still true.
    if (location) {
        documents->reveal(*location);
    }
    co_return true;
}

platform::Task<bool> ApplicationVerbBehavior::perform(ApplicationVerb verb, std::string bundleID) {
    platform::assertMainThread("ApplicationVerbBehavior.perform");
    const auto running = firstRunning(bundleID);
    if (!running) {
        co_return true;
    }
    // Taken once, so the process-based branches all act on the same process even if the list of
    // applications changes.
    const std::int32_t pid = running->pid;
    switch (verb) {
    case ApplicationVerb::hide:
        (void)workspace_->hide(pid);
        break;
    case ApplicationVerb::show:
        (void)workspace_->unhide(pid);
        break;
    case ApplicationVerb::hideOthers:
        // Candidates are gathered at this moment, so the hidden flags the filter sees are current.
        hideOthers(pid, liveHideOthersCandidates());
        break;
    case ApplicationVerb::showInFinder:
        // The one branch that awaits another task; no member is touched after it resumes.
        co_return co_await reveal(documents_, bundleID);
    case ApplicationVerb::showAllWindows:
        showAllWindows(pid);
        break;
    case ApplicationVerb::quit:
        (void)workspace_->terminate(pid);
        break;
    case ApplicationVerb::forceQuit:
        // The system's answer is passed on here, whereas the other workspace calls drop theirs and
        // end in true.
        co_return workspace_->forceTerminate(pid);
    }
    co_return true;
}

} // namespace vorlane
