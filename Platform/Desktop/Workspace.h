// Running applications and the workspace's notifications about them and about Space changes.
#pragma once

#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Lifetime/Disposable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

// How an application takes part in the desktop: regular ones have windows and a place among
// the running applications, accessory ones show windows without that place, prohibited ones
// (background-only) show none.
enum class ActivationPolicy {
    regular,
    accessory,
    prohibited,
};

struct RunningApplication {
    std::int32_t pid = 0;
    // The application identifier (a desktop-file id on X11, which never contains ":"); absent
    // for a process that has none.
    std::optional<std::string> bundleID;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
    // The name the desktop shows for it; absent when it has none.
    std::optional<std::string> localizedName;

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
    // Brings the running application forward, as a click on it would; whether the desktop took
    // the request. A backend that cannot activate applications answers false.
    virtual bool activate(std::int32_t pid);

    // The application verbs. A backend that cannot do one answers false (absent for a reading),
    // as these defaults do.
    // Takes the application's windows out of sight as the desktop allows (where there is no
    // hiding of applications, they are minimized and remembered); whether anything was hidden.
    virtual bool hide(std::int32_t pid);
    // Shows again what hide() took out of sight; whether anything was shown.
    virtual bool unhide(std::int32_t pid);
    // Whether hide() hid the application and nothing has shown it since.
    virtual bool isHidden(std::int32_t pid) const;
    // Whether the desktop has a way to ask the application if it still answers (on X11, one of
    // its windows takes pings). A backend that cannot tell answers true: the application is
    // asked and the answer is left to the probe.
    virtual bool canProbeResponsiveness(std::int32_t pid) const;
    // Asks the application to quit (its windows are asked to close); whether the request went
    // out. The application may still decline.
    virtual bool terminate(std::int32_t pid);
    // Ends the application at once; false when it is none of this desktop's, or the system
    // refused.
    virtual bool forceTerminate(std::int32_t pid);
    // Stops the application where it stands, so it answers nothing until resume(); whether it
    // was stopped. Only an application of this desktop's, never this program.
    virtual bool suspend(std::int32_t pid);
    // Lets an application that suspend() stopped run again; whether the desktop took it.
    virtual bool resume(std::int32_t pid);
    // A text that changes when the application's program does (an upgrade); absent when it
    // cannot be told.
    virtual std::optional<std::string> applicationVersion(std::int32_t pid) const;
    // When the process running as `pid` started, in the system's own ticks (on Linux field 22 of
    // /proc/<pid>/stat), so a process identifier the system handed to a later program can be
    // told from the one seen before; absent when it cannot be told.
    virtual std::optional<std::uint64_t> processStartTime(std::int32_t pid) const;
    // The picture the application's windows carry for it, front window first: the largest of
    // their sizes whose sides are at most `side` pixels (the smallest when every one is
    // larger); absent when no window carries one or the backend cannot read them.
    virtual std::optional<CapturedImage> windowIcon(std::int32_t pid, int side) const;
    // The notification count each running application shows, by application identifier, where
    // the desktop keeps them itself; empty where they arrive only as session-bus signals.
    virtual std::map<std::string, std::int64_t> notificationCounts() const;
    // The command line the application's process runs (its program first, then each argument as
    // it was given), so that it can be started again the same way where nothing else says how;
    // absent when it cannot be read, as this default answers.
    virtual std::optional<std::vector<std::string>> commandLine(std::int32_t pid) const;
};

} // namespace vorlane::platform
