// Fresh instances of an application that a probe may drive, quit and force-quit without touching
// the user's own work: the spawner launches one beside whatever instance runs already, answers
// the new instance's process identifier, and later ends exactly that instance, politely first and
// forcibly if it declines. An identifier the system handed on to another program after the
// instance ended is never signalled: the spawner remembers each instance's application and start
// time and signals only while the identifier still names both.
#pragma once

#include "Platform/Applications/ApplicationDirectory.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {

// One instance as it was when it came up.
struct DisposableInstance {
    std::int32_t pid = 0;
    // The application identifier it ran as.
    std::string bundleID;
    // When its process started (platform::Workspace::processStartTime); absent when that could
    // not be told, and then nothing can show the identifier still names it, so it is never
    // signalled.
    std::optional<std::uint64_t> startTime;

    bool operator==(const DisposableInstance&) const = default;
};

// Whether a running application's identifier names the application a probe names: the same
// text, or the same once a trailing ".desktop" is left off both (the X11 workspace names an
// application by its desktop-file id, "<id>.desktop", where the probes and the simulated desktop
// name it "<id>").
bool namesSameApplication(const std::optional<std::string>& running, const std::string& bundleID);

// Whether the instance's identifier still names it: a running application with that identifier,
// the same application (namesSameApplication) and the same start time, both known.
bool stillRunsAsLaunched(const platform::Workspace& workspace, const DisposableInstance& instance);

// The process identifiers of the running applications of that application
// (namesSameApplication), in the workspace's order.
std::vector<std::int32_t> runningPIDs(const platform::Workspace& workspace,
                                      const std::string& bundleID);

// Starts a new process of `application` (a desktop-file id), handing it `openArgument` (an
// absolute path) as its one document when given; whether the launch started. Never a hand-off to
// an instance that runs already.
using DisposableLaunch = std::function<bool(const std::string& application,
                                            const std::optional<std::string>& openArgument)>;

// The bar's own launcher of desktop entries: a plain launch through the directory, a launch with
// a document through the application's desktop entry with the document's file URI, both spawned
// directly (never through a shell) and reaped by the main loop. A relative document path, or an
// application the directory does not know, starts nothing. Main thread.
DisposableLaunch
launchThroughApplications(std::shared_ptr<platform::ApplicationDirectory> applications);

// Main thread only; nothing throws. Copies share what the spawner remembers of its instances.
class DisposableWindowSpawner final {
public:
    static constexpr platform::Duration appearanceDeadline = std::chrono::seconds(5);
    static constexpr platform::Duration appearancePoll = std::chrono::milliseconds(250);
    static constexpr platform::Duration politeQuitWait = std::chrono::seconds(2);
    static constexpr platform::Duration forcedQuitWait = std::chrono::seconds(2);
    static constexpr platform::Duration terminationPoll = std::chrono::milliseconds(250);

    // The executor times the waits; it and the workspace outlive every call in flight.
    DisposableWindowSpawner(std::shared_ptr<platform::Workspace> workspace, DisposableLaunch launch,
                            platform::Executor& executor);

    // Launches a new instance of `application` and answers the process identifier of the first
    // running application with `bundleID` that did not run before the launch: looked for at once,
    // then every 250 ms until 5 s have passed. None when the launch did not start or no new
    // instance came up in time. Waiting for its first window is the caller's.
    platform::Task<std::optional<std::int32_t>>
    spawnDisposableAXWindow(std::string bundleID, std::string application,
                            std::optional<std::string> openArgument = std::nullopt);
    // Whether the instance has ended (or its identifier names another process) by `timeout`
    // from now, looked at every 250 ms.
    platform::Task<bool> waitForTermination(DisposableInstance instance,
                                            platform::Duration timeout);
    // Ends the instance this spawner launched as `pid`: asks it to quit, waits up to 2 s, then
    // forces it and waits up to 2 s more. Returns at once for an identifier that names no
    // instance of this spawner any more (ended, handed on, or never launched here); the outcome
    // is not reported.
    platform::Task<void> terminateDisposableProcess(std::int32_t pid);

    // The instance this spawner launched as `pid`, as it was when it came up.
    std::optional<DisposableInstance> launchedInstance(std::int32_t pid) const;
    // Whether `pid` still names an instance this spawner launched.
    bool stillRunsAsLaunched(std::int32_t pid) const;
    // Forces the instance launched as `pid` to end, only while the identifier still names it;
    // whether the desktop took the request. The finish that ends a probe's processes goes
    // through this too.
    bool forceTerminateLaunched(std::int32_t pid) const;

private:
    struct Shared {
        std::shared_ptr<platform::Workspace> workspace;
        DisposableLaunch launch;
        platform::Executor* executor = nullptr;
        std::map<std::int32_t, DisposableInstance> launched;
    };

    static platform::Task<std::optional<std::int32_t>>
    spawn(std::shared_ptr<Shared> shared, std::string bundleID, std::string application,
          std::optional<std::string> openArgument);
    static platform::Task<bool> waitFor(std::shared_ptr<Shared> shared, DisposableInstance instance,
                                        platform::Duration timeout);
    static platform::Task<void> terminate(std::shared_ptr<Shared> shared, std::int32_t pid);

    std::shared_ptr<Shared> shared_;
};

} // namespace vorlane::probes
