// Running applications and the workspace's notifications about them and about Space changes.
#pragma once

#include "Platform/Lifetime/Disposable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

struct RunningApplication {
    std::int32_t pid = 0;
    // The application identifier (a desktop-file id on X11, which never contains ":"); absent
    // for a process that has none.
    std::optional<std::string> bundleID;

    bool operator==(const RunningApplication&) const = default;
};

enum class WorkspaceEventKind {
    willLaunch,
    launched,
    terminated,
    activated,
    activeSpaceChanged,
};

struct WorkspaceEvent {
    WorkspaceEventKind kind = WorkspaceEventKind::activated;
    // The application concerned; absent for a Space change.
    std::optional<RunningApplication> application;

    bool operator==(const WorkspaceEvent&) const = default;
};

// Main thread only; nothing throws.
class Workspace {
public:
    virtual ~Workspace() = default;

    // The running application with that process identifier, if any.
    virtual std::optional<RunningApplication> runningApplication(std::int32_t pid) const = 0;
    // The application that has the user's focus, if any.
    virtual std::optional<RunningApplication> frontmostApplication() const = 0;
    // In launch order.
    virtual std::vector<RunningApplication> runningApplications() const = 0;
    // Calls `handler` on the main thread for every event until the token is disposed.
    virtual std::shared_ptr<Disposable>
    observe(std::function<void(const WorkspaceEvent&)> handler) = 0;
};

} // namespace vorlane::platform
