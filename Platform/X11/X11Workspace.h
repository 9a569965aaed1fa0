// The live desktop's workspace: the running applications as the window manager's clients show
// them, their launches, activations, hiding and ends.
#pragma once

#include "Platform/Desktop/Workspace.h"
#include "Platform/X11/X11DesktopCache.h"
#include "Platform/X11/X11Windows.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform::x11 {

class X11Workspace : public Workspace {
public:
    explicit X11Workspace(X11DesktopCache& cache, X11Windows& windows);

    // ---- Workspace beyond the interface ----
    // In launch order.
    std::vector<X11Application> applications() const;
    std::optional<X11Application> application(std::int32_t pid) const;
    // Activates the application's front window.
    bool activateApplication(std::int32_t pid);
    // Iconifies every window of the application and remembers that we did.
    bool hideApplication(std::int32_t pid);
    // Shows again the windows hideApplication() iconified.
    bool unhideApplication(std::int32_t pid);
    // Asks every window to close; a process with no window gets SIGTERM. Only a running
    // application of this desktop (never this process) is asked or signalled.
    bool terminateApplication(std::int32_t pid);
    // SIGKILL to a running application; false when it is none or the system refuses.
    bool forceTerminateApplication(std::int32_t pid);
    // Launches a desktop entry with file URIs; the new process's pid.
    std::optional<std::int32_t> launchApplication(const std::string& desktopID,
                                                  const std::vector<std::string>& uris = {});
    // Whether a launch of ours is under way: announced, and no window of it shown yet (nor
    // ended by the program). Callers bound how long they wait for the end.
    bool isLaunching(std::int32_t pid) const;
    std::vector<std::string> applicationsForFile(const std::string& path) const;
    bool revealInFileManager(const std::vector<std::string>& paths) const;
    // A fingerprint of the application's program (its file's identity, size and change time),
    // which changes when the program is upgraded; absent when it cannot be read.
    std::optional<std::string> versionFingerprint(std::int32_t pid) const;
    // A desktop entry's actions, standing in for the application's own menu of the bar.
    std::vector<DesktopEntryAction> desktopEntryActions(const std::string& desktopID) const;
    bool launchDesktopEntryAction(const std::string& desktopID, const std::string& action);
    DesktopEntries& desktopEntries() { return cache_.entries_; }
    // The identifier and name this program's own process is listed under: its windows name no
    // desktop entry, and the program knows its own identity. Applies at once when the process
    // is listed already.
    void setOwnApplication(std::string identifier, std::string name);

    // ---- Workspace ----
    std::optional<RunningApplication> runningApplication(std::int32_t pid) const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    std::vector<RunningApplication> runningApplications() const override;
    // Activates the application's front window (activateApplication()).
    bool activate(std::int32_t pid) override;
    // hideApplication(), unhideApplication(), the application's hidden flag,
    // terminateApplication(), forceTerminateApplication() and versionFingerprint().
    bool hide(std::int32_t pid) override;
    bool unhide(std::int32_t pid) override;
    bool isHidden(std::int32_t pid) const override;
    // Whether one of the application's windows takes pings (_NET_WM_PING in WM_PROTOCOLS).
    bool canProbeResponsiveness(std::int32_t pid) const override;
    bool terminate(std::int32_t pid) override;
    bool forceTerminate(std::int32_t pid) override;
    // SIGSTOP and SIGCONT, only to a process of this user's that runs one of the applications
    // (never this program's own).
    bool suspend(std::int32_t pid) override;
    bool resume(std::int32_t pid) override;
    std::optional<std::string> applicationVersion(std::int32_t pid) const override;
    // Read from /proc at each call; absent for a process that is gone.
    std::optional<std::uint64_t> processStartTime(std::int32_t pid) const override;
    // /proc/<pid>/cmdline of a running application of this desktop (never another user's
    // process); absent when it is gone or its command line is empty.
    std::optional<std::vector<std::string>> commandLine(std::int32_t pid) const override;
    // _NET_WM_ICON of its windows, front first, else their WM_HINTS icon pixmap (one round trip
    // or two per window asked; callers keep what they got).
    std::optional<CapturedImage> windowIcon(std::int32_t pid, int side) const override;
    std::shared_ptr<Disposable>
    observe(std::function<void(const WorkspaceEvent&)> handler) override;

private:
    using Application = X11ClientTable::Application;
    using Startup = X11ClientTable::Startup;

    X11DesktopCache& cache_;
    X11Windows& windows_;
    std::uint64_t nextStartup_ = 1;
};

} // namespace vorlane::platform::x11
