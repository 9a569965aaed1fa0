// The focus helper probes' shared staging and text forms.
#include "Vorlane/Probes/Focus/FocusHelperServices.h"

#include "Hosting/Services/Grants.h"
#include "Hosting/World/SpaceEnumeration.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"

#include <unistd.h>

#include <utility>

namespace vorlane::probes {

namespace {

// The services and the list are taken by value so that they live in the coroutine's own frame;
// references could dangle once the caller has gone on while this is suspended. Each process is
// awaited before the next is asked to end, so the waits add up.
platform::Task<void> endLaunched(FocusHelperServices services, std::vector<std::int32_t> pids) {
    for (const auto pid : pids) {
        co_await services.spawner.terminateDisposableProcess(pid);
    }
}

} // namespace

FocusHelperServices focusHelperServices(const ProbeRun& run) {
    LiveDesktop live{run.desktop, std::make_shared<WindowEnumeration>(run.desktop),
                     std::make_shared<SpaceEnumeration>(run.desktop.spaces)};
    std::shared_ptr<platform::ApplicationDirectory> applications = run.applications;
    if (!applications) {
        applications = platform::DesktopEntryDirectory::fromEnvironment();
    }
    auto steps = desktopEditorWindowSteps(live);
    // The run must carry an executor: it is dereferenced for the spawner here, and the same
    // pointer is kept for the probe's own waits. The window steps were built from the same live
    // desktop that is handed on, so both work on one set of services.
    return FocusHelperServices{live,
                               std::make_shared<LiveGrantReader>(),
                               DisposableWindowSpawner(run.desktop.workspace,
                                                       launchThroughApplications(applications),
                                                       *run.executor),
                               std::move(steps),
                               run.executor,
                               run.output,
                               static_cast<std::int32_t>(::getpid()),
                               std::make_shared<platform::QtScreens>()};
}

std::optional<bool> helperHidden(const platform::Workspace& workspace, std::int32_t pid) {
    // The hidden state is a plain truth value and has no way to say that the application is gone,
    // so its running is asked first.
    if (!workspace.runningApplication(pid)) {
        return std::nullopt;
    }
    return workspace.isHidden(pid);
}

std::string hiddenText(const std::optional<bool>& hidden) {
    if (!hidden) {
        // Begins like a plain false reading, so that the detail reads as not hidden, while the
        // addition tells a helper that quit from one that is merely visible.
        return "false (helper not running)";
    }
    return *hidden ? "true" : "false";
}

std::string focusPairText(double first, double second) {
    return "(" + platform::formatDouble(first) + ", " + platform::formatDouble(second) + ")";
}

std::string focusSizeText(const platform::Size& size) {
    return focusPairText(size.width, size.height);
}

std::string focusPointText(const platform::Point& point) {
    return focusPairText(point.x, point.y);
}

std::string focusRectText(const platform::Rect& rect) {
    return "(" + platform::formatDouble(rect.origin.x) + ", " +
           platform::formatDouble(rect.origin.y) + ", " + platform::formatDouble(rect.size.width) +
           ", " + platform::formatDouble(rect.size.height) + ")";
}

// The separator is put before each name after the first, so an empty list gives an empty text and
// nothing trails the last name.
std::string joinedFailures(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        if (!text.empty()) {
            text += ",";
        }
        text += name;
    }
    return text;
}

std::optional<platform::Rect> mainScreenFrameTopLeft(const platform::Screens* screens) {
    if (!screens) {
        return std::nullopt;
    }
    const auto main = screens->main();
    const auto primary = screens->primary();
    // Both screens are needed: the main one gives the frame, the primary one the height against
    // which it is flipped, and the two may differ.
    if (!main || !primary) {
        return std::nullopt;
    }
    // The screens' y grows upward from the primary screen's bottom edge; the element tree's
    // grows downward from its top edge.
    platform::Rect frame = main->frame;
    // The top edge in upward coordinates is origin plus height, and its distance below the
    // primary's top becomes the new y. With a primary 900 high, the primary itself gives 900 - (0
    // + 900) = 0, and a screen 1080 high standing on top of it gives 900 - (900 + 1080) = -1080.
    // The x and the size stay as they are.
    frame.origin.y = primary->frame.size.height - (main->frame.origin.y + main->frame.size.height);
    return frame;
}

platform::Task<void> endHelpers(FocusHelperServices services, std::vector<std::int32_t> pids) {
    // This function is no coroutine itself, so the thread check runs at the call and not at some
    // later point in the task it returns.
    platform::assertMainThread("endHelpers");
    return endLaunched(std::move(services), std::move(pids));
}

} // namespace vorlane::probes
