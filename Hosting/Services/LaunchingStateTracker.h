// Feeds the launching state from the workspace: a launch the workspace announces is noted, and
// ends when the application did launch (its startup notification ended), when it terminated, or
// after a bounded wait, so a launch that never finishes leaves no item on the bar for good. The
// launching state itself is the store the launching source reads; this only drives it.
#pragma once

#include "Platform/Desktop/Workspace.h"
#include "Platform/Scheduling/Executor.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vorlane {

// Main thread only. Made through create(): its observation and expiries hold it weakly.
class LaunchingStateTracker final : public std::enable_shared_from_this<LaunchingStateTracker> {
public:
    static constexpr platform::Duration launchTimeout = std::chrono::seconds(20);

    struct Sink {
        std::function<void(const std::string&)> noteWillLaunch;
        std::function<void(const std::string&)> noteLaunchEnded;
        // After every change, so the bar refreshes.
        std::function<void()> changed;
    };

    static std::shared_ptr<LaunchingStateTracker>
    create(std::shared_ptr<platform::Workspace> workspace, platform::Executor& executor, Sink sink);
    ~LaunchingStateTracker();
    LaunchingStateTracker(const LaunchingStateTracker&) = delete;
    LaunchingStateTracker& operator=(const LaunchingStateTracker&) = delete;

    void start();
    // Ends the observation; launches noted stay noted.
    void stop();

    // A launch begins (announced, or started by the bar itself); noting it again restarts its
    // wait.
    void noteWillLaunch(const std::string& bundleID);
    // A launch ends; nothing happens for one not noted.
    void noteLaunchEnded(const std::string& bundleID);
    bool isLaunching(const std::string& bundleID) const { return expiries_.count(bundleID) != 0; }

private:
    LaunchingStateTracker(std::shared_ptr<platform::Workspace> workspace,
                          platform::Executor& executor, Sink sink);

    std::shared_ptr<platform::Workspace> workspace_;
    platform::Executor* executor_;
    Sink sink_;
    std::shared_ptr<platform::Disposable> observation_;
    std::map<std::string, platform::ScheduledWork> expiries_;
};

} // namespace vorlane
