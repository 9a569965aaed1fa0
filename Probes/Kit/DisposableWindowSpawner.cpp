#include "Probes/Kit/DisposableWindowSpawner.h"

#include "Hosting/Files/DesktopOpener.h"
#include "Platform/Applications/DesktopEntryReader.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <set>
#include <stdexcept>
#include <utility>

namespace vorlane::probes {

bool namesSameApplication(const std::optional<std::string>& running, const std::string& bundleID) {
    return running && (*running == bundleID || platform::withoutDesktopSuffix(*running) ==
                                                   platform::withoutDesktopSuffix(bundleID));
}

bool stillRunsAsLaunched(const platform::Workspace& workspace, const DisposableInstance& instance) {
    if (!instance.startTime) {
        return false;
    }
    const auto running = workspace.runningApplication(instance.pid);
    if (!running || !namesSameApplication(running->bundleID, instance.bundleID)) {
        return false;
    }
    return workspace.processStartTime(instance.pid) == instance.startTime;
}

std::vector<std::int32_t> runningPIDs(const platform::Workspace& workspace,
                                      const std::string& bundleID) {
    std::vector<std::int32_t> pids;
    for (const auto& application : workspace.runningApplications()) {
        if (namesSameApplication(application.bundleID, bundleID)) {
            pids.push_back(application.pid);
        }
    }
    return pids;
}

DisposableLaunch
launchThroughApplications(std::shared_ptr<platform::ApplicationDirectory> applications) {
    if (!applications) {
        throw std::invalid_argument("a disposable launch needs the installed applications");
    }
    // Launched children stay ours to reap, so a process identifier stays meaningful while the
    // instance runs and an ended one leaves no zombie behind.
    auto children = std::make_shared<std::atomic<std::size_t>>(0);
    return [applications = std::move(applications), children](
               const std::string& application, const std::optional<std::string>& openArgument) {
        if (!openArgument) {
            return applications->launch(application).started;
        }
        const auto uri = fileURI(*openArgument);
        if (!uri) {
            return false;
        }
        // The launch reads the same entry on this thread; the lookup costs no more.
        const auto entry = applications->lookup(application);
        if (!entry || entry->location.empty() || entry->location.front() != '/') {
            return false;
        }
        platform::DesktopEntryLaunchRequest request;
        request.uris = {*uri};
        request.watchedChildren = children;
        return platform::launchDesktopEntryFile(entry->location, request).started;
    };
}

DisposableWindowSpawner::DisposableWindowSpawner(std::shared_ptr<platform::Workspace> workspace,
                                                 DisposableLaunch launch,
                                                 platform::Executor& executor)
    : shared_(std::make_shared<Shared>()) {
    if (!workspace || !launch) {
        throw std::invalid_argument("the disposable spawner needs a workspace and a launch");
    }
    shared_->workspace = std::move(workspace);
    shared_->launch = std::move(launch);
    shared_->executor = &executor;
}

platform::Task<std::optional<std::int32_t>>
DisposableWindowSpawner::spawnDisposableAXWindow(std::string bundleID, std::string application,
                                                 std::optional<std::string> openArgument) {
    platform::assertMainThread("DisposableWindowSpawner.spawnDisposableAXWindow");
    return spawn(shared_, std::move(bundleID), std::move(application), std::move(openArgument));
}

platform::Task<bool> DisposableWindowSpawner::waitForTermination(DisposableInstance instance,
                                                                 platform::Duration timeout) {
    platform::assertMainThread("DisposableWindowSpawner.waitForTermination");
    return waitFor(shared_, std::move(instance), timeout);
}

platform::Task<void> DisposableWindowSpawner::terminateDisposableProcess(std::int32_t pid) {
    platform::assertMainThread("DisposableWindowSpawner.terminateDisposableProcess");
    return terminate(shared_, pid);
}

std::optional<DisposableInstance>
DisposableWindowSpawner::launchedInstance(std::int32_t pid) const {
    const auto found = shared_->launched.find(pid);
    if (found == shared_->launched.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool DisposableWindowSpawner::stillRunsAsLaunched(std::int32_t pid) const {
    const auto instance = launchedInstance(pid);
    return instance && probes::stillRunsAsLaunched(*shared_->workspace, *instance);
}

bool DisposableWindowSpawner::forceTerminateLaunched(std::int32_t pid) const {
    platform::assertMainThread("DisposableWindowSpawner.forceTerminateLaunched");
    if (!stillRunsAsLaunched(pid)) {
        return false;
    }
    return shared_->workspace->forceTerminate(pid);
}

platform::Task<std::optional<std::int32_t>>
DisposableWindowSpawner::spawn(std::shared_ptr<Shared> shared, std::string bundleID,
                               std::string application, std::optional<std::string> openArgument) {
    const auto before = runningPIDs(*shared->workspace, bundleID);
    const std::set<std::int32_t> earlier(before.begin(), before.end());
    if (!shared->launch(application, openArgument)) {
        co_return std::nullopt;
    }
    const auto deadline = shared->executor->now() + appearanceDeadline;
    while (shared->executor->now() < deadline) {
        for (const auto pid : runningPIDs(*shared->workspace, bundleID)) {
            if (earlier.count(pid) == 0) {
                // Remembered as the desktop names it, which is what later reads compare.
                const auto running = shared->workspace->runningApplication(pid);
                shared->launched[pid] = DisposableInstance{
                    pid, running && running->bundleID ? *running->bundleID : bundleID,
                    shared->workspace->processStartTime(pid)};
                co_return pid;
            }
        }
        co_await platform::sleepFor(*shared->executor, appearancePoll);
    }
    co_return std::nullopt;
}

platform::Task<bool> DisposableWindowSpawner::waitFor(std::shared_ptr<Shared> shared,
                                                      DisposableInstance instance,
                                                      platform::Duration timeout) {
    const auto deadline = shared->executor->now() + timeout;
    while (shared->executor->now() < deadline) {
        if (!probes::stillRunsAsLaunched(*shared->workspace, instance)) {
            co_return true;
        }
        co_await platform::sleepFor(*shared->executor, terminationPoll);
    }
    co_return !probes::stillRunsAsLaunched(*shared->workspace, instance);
}

platform::Task<void> DisposableWindowSpawner::terminate(std::shared_ptr<Shared> shared,
                                                        std::int32_t pid) {
    const auto found = shared->launched.find(pid);
    if (found == shared->launched.end()) {
        co_return;
    }
    const DisposableInstance instance = found->second;
    if (!probes::stillRunsAsLaunched(*shared->workspace, instance)) {
        co_return;
    }
    (void)shared->workspace->terminate(pid);
    const bool quit = co_await waitFor(shared, instance, politeQuitWait);
    if (quit) {
        co_return;
    }
    // Looked at again right before the signal: the wait may have let the identifier go.
    if (!probes::stillRunsAsLaunched(*shared->workspace, instance)) {
        co_return;
    }
    (void)shared->workspace->forceTerminate(pid);
    (void)co_await waitFor(shared, instance, forcedQuitWait);
}

} // namespace vorlane::probes
