// The live focus probes' disposable helpers.
#include "Probes/Focus/FocusHelperApplications.h"

#include "Probes/ApplicationVerbs/DesktopActivationStage.h"
#include "Probes/Kit/ProbePause.h"

#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>
#include <utility>

namespace vorlane::probes {

FocusHelperServices focusHelperServices(const ProbeRun& run) {
    // The same staging as the desktop activation probes', with this process and the screens.
    auto staged = desktopActivationServices(run);
    FocusHelperServices services{staged.live, staged.spawner, std::move(staged.steps),
                                 staged.executor,
                                 staged.output.out ? staged.output.out : &std::cout};
    services.grants = std::move(staged.grants);
    services.output = std::move(staged.output);
    services.selfPID = static_cast<std::int32_t>(::getpid());
    services.screens = std::make_shared<platform::QtScreens>();
    return services;
}

platform::Task<std::optional<DisposableEditorWindow<ProbeWindowHandle>>>
spawnFocusEditorHelper(FocusHelperServices services) {
    auto spawned = co_await spawnDisposableEditorWindow<ProbeWindowHandle>(
        services.spawner, services.steps, EditorWindowResolver::firstWindow, *services.executor,
        *services.progress);
    co_return spawned;
}

platform::Task<std::optional<DisposableEditorWindow<ProbeWindowHandle>>>
spawnCappedHelper(FocusHelperServices services, HelperWindowLookups lookups) {
    const std::string bundleID(cappedBundleID);
    const std::optional<std::string> noDocument;
    const auto pid =
        co_await services.spawner.spawnDisposableAXWindow(bundleID, bundleID, noDocument);
    if (!pid) {
        co_return std::nullopt;
    }
    auto& executor = *services.executor;
    for (int lookup = 1; lookup <= lookups.count; ++lookup) {
        if (lookup > 1) {
            co_await probePause(executor, lookups.pause);
        }
        if (auto handle = WindowControlProbeSupport::resolveWindow(services.live, *pid)) {
            const auto number = WindowControlProbeSupport::cgWindowID(services.live, *handle);
            if (number && *number != 0) {
                DisposableEditorWindow<ProbeWindowHandle> resolved{*pid, std::move(*handle),
                                                                   *number};
                co_return resolved;
            }
        }
    }
    co_await services.spawner.terminateDisposableProcess(*pid);
    co_return std::nullopt;
}

std::optional<bool> runningHiddenState(const platform::Workspace& workspace, std::int32_t pid) {
    if (!workspace.runningApplication(pid)) {
        return std::nullopt;
    }
    return workspace.isHidden(pid);
}

std::set<std::int32_t> hiddenApplicationPIDs(const platform::Workspace& workspace) {
    std::set<std::int32_t> hidden;
    for (const auto& application : workspace.runningApplications()) {
        if (workspace.isHidden(application.pid)) {
            hidden.insert(application.pid);
        }
    }
    return hidden;
}

std::string hiddenText(const std::optional<bool>& hidden) {
    if (!hidden) {
        return "false (helper not running)";
    }
    return *hidden ? "true" : "false";
}

std::optional<platform::Rect> mainScreenFrameTopLeft(const platform::Screens* screens) {
    if (!screens) {
        return std::nullopt;
    }
    const auto main = screens->main();
    const auto primary = screens->primary();
    if (!main || !primary) {
        return std::nullopt;
    }
    // The screens' y grows upward from the primary screen's bottom edge; the element tree's
    // grows downward from its top edge.
    platform::Rect frame = main->frame;
    frame.origin.y = primary->frame.size.height - (main->frame.origin.y + main->frame.size.height);
    return frame;
}

platform::Task<void> endHelpers(FocusHelperServices services, std::vector<std::int32_t> pids) {
    for (const auto pid : pids) {
        co_await services.spawner.terminateDisposableProcess(pid);
    }
}

} // namespace vorlane::probes
