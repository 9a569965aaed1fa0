// The simulated desktop's workspace: scripted applications, their launches, activations and
// ends, and how they answer a responsiveness probe.
#pragma once

#include "Platform/Desktop/Accessibility.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Simulated/SimulatedDesktopState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

class SimulatedWindows;

class SimulatedWorkspace : public Workspace, public ResponsivenessProbe {
public:
    SimulatedWorkspace(SimulatedDesktopState& state, SimulatedWindows& windows);

    // Launches an application (a "launched" event); an existing pid is replaced. Each launch
    // starts later than every one before it (its processStartTime), so a replaced pid reads
    // as another process.
    void addApplication(std::int32_t pid, std::optional<std::string> bundleID);
    // Ends it with its windows (a "terminated" event).
    void terminateApplication(std::int32_t pid);
    // Makes it frontmost (an "activated" event).
    void activateApplication(std::int32_t pid);
    // Announces that an application is about to launch (a "willLaunch" event); it does not run
    // until addApplication.
    void announceWillLaunch(std::int32_t pid, std::optional<std::string> bundleID);
    // An application whose element tree cannot be read fails every read through its elements.
    void setAccessibilityReadable(std::int32_t pid, bool readable);
    void setActivationPolicy(std::int32_t pid, ActivationPolicy policy);
    void setLocalizedName(std::int32_t pid, std::optional<std::string> name);
    // An application that does not respond fails every responsiveness probe (safe from any
    // thread, like the probe itself).
    void setResponding(std::int32_t pid, bool responding);
    // How often the application was probed for responsiveness.
    std::size_t probeCount(std::int32_t pid) const;
    // An application the desktop has no way to ask whether it answers (every one has one until
    // told otherwise).
    void setProbeable(std::int32_t pid, bool probeable);
    // An application that declines a request to quit keeps running.
    void setDeclinesTermination(std::int32_t pid, bool declines);
    // An application the system will not force to end.
    void setRefusesForceTermination(std::int32_t pid, bool refuses);
    void setApplicationVersion(std::int32_t pid, std::optional<std::string> version);
    // Hides or shows it as hide() and unhide() would, without recording a request.
    void setHidden(std::int32_t pid, bool hidden);
    // Replaces the start time the launch gave it; absent: one that cannot be told.
    void setProcessStartTime(std::int32_t pid, std::optional<std::uint64_t> started);
    // Activating an application whose focused window (else its first) lies on another desktop
    // moves to that desktop first, as a desktop set to follow activations does (recorded as
    // "switchSpace" with the detail "activation"); through the workspace or through its
    // "AXFrontmost" alike.
    void setActivationMovesToWindowDesktop(bool moves) {
        state_.activationMovesToWindowDesktop_ = moves;
    }
    // Opens a document in the application, as a launch with a file does: a window titled with the
    // file's name, on the current desktop, focused. Records "open" (detail: the path); absent for
    // an application that does not run.
    std::optional<std::uint32_t> openDocument(std::int32_t pid, const std::string& path);
    // "Show in Files": records "reveal" (detail: the paths, joined by a blank). The first running
    // application whose identifier is `fileManagerID` opens one window titled with the name of
    // the folder holding the first path; false when none runs (or no path is given).
    bool revealInFiles(const std::vector<std::string>& paths);
    static constexpr const char* fileManagerID = "app.vorlane.fixture.files";
    std::optional<RunningApplication> runningApplication(std::int32_t pid) const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    std::vector<RunningApplication> runningApplications() const override;
    std::shared_ptr<Disposable>
    observe(std::function<void(const WorkspaceEvent&)> handler) override;
    // Records "activate" (target "application <pid>") and makes it frontmost.
    bool activate(std::int32_t pid) override;
    // Record "hide" and "unhide" and set or clear the application's hidden flag; false for an
    // unknown application, and for unhiding one that is not hidden. As on X11, hiding minimizes
    // the application's windows that are not minimized yet, and showing it again restores
    // exactly those (a window minimized before the hide stays minimized).
    bool hide(std::int32_t pid) override;
    bool unhide(std::int32_t pid) override;
    bool isHidden(std::int32_t pid) const override;
    // False only for an application set so with setProbeable.
    bool canProbeResponsiveness(std::int32_t pid) const override;
    // Records "terminate"; the application ends unless it declines.
    bool terminate(std::int32_t pid) override;
    // Records "forceTerminate"; the application ends unless the system refuses.
    bool forceTerminate(std::int32_t pid) override;
    // Record "suspend" and "resume"; a suspended application fails every responsiveness probe
    // until it is resumed (setResponding), and nothing of this machine is signalled.
    bool suspend(std::int32_t pid) override;
    bool resume(std::int32_t pid) override;
    std::optional<std::string> applicationVersion(std::int32_t pid) const override;
    // The staged counts of the running applications that have an identifier.
    std::map<std::string, std::int64_t> notificationCounts() const override;
    // A count of 0 or less clears it.
    void setNotificationCount(std::int32_t pid, std::int64_t count);
    std::optional<std::uint64_t> processStartTime(std::int32_t pid) const override;
    ResponsivenessAnswer probe(std::int32_t pid, Duration timeout) override;

private:
    using Application = SimulatedDesktopState::Application;
    using Node = SimulatedDesktopState::Node;
    using NodeKind = SimulatedDesktopState::NodeKind;

    SimulatedDesktopState& state_;
    SimulatedWindows& windowsPart_;
};

} // namespace vorlane::platform
