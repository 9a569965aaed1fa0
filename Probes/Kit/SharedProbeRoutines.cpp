#include "Probes/Kit/SharedProbeRoutines.h"

#include "Platform/Scheduling/MainThread.h"
#include "Probes/Support/WindowProbeSupport.h"

#include <stdexcept>

namespace vorlane::probes {

EditorWindowSteps<ProbeWindowHandle> desktopEditorWindowSteps(LiveDesktop live) {
    EditorWindowSteps<ProbeWindowHandle> steps;
    steps.pressMenuItem = [live](std::int32_t pid, const std::string& menuTitle,
                                 const std::string& itemTitle) {
        return WindowControlProbeSupport::pressMenuItem(live, pid, menuTitle, itemTitle);
    };
    steps.resolveWindow = [live](std::int32_t pid) {
        return WindowControlProbeSupport::resolveWindow(live, pid);
    };
    steps.resolveFullscreenableWindow = [live](std::int32_t pid) {
        return WindowControlProbeSupport::resolveFullscreenableWindow(live, pid);
    };
    steps.cgWindowID = [live](const ProbeWindowHandle& handle) {
        return WindowControlProbeSupport::cgWindowID(live, handle);
    };
    steps.hasRawWindow = [live](const std::string& bundleID) {
        return WindowProbeSupport::hasRawWindow(live, bundleID);
    };
    return steps;
}

void printLaunchProducedNoInstance(std::ostream& out, int attempt) {
    out << "disposable-spawn attempt " << std::to_string(attempt)
        << ": launch produced no new instance\n";
    out.flush();
}

void printNeverResolved(std::ostream& out, int attempt, std::int32_t pid) {
    out << "disposable-spawn attempt " << std::to_string(attempt) << ": pid " << std::to_string(pid)
        << " never resolved a genuine AX window, respawning\n";
    out.flush();
}

namespace {

platform::Task<void> switchAndWait(std::string target, std::shared_ptr<SpaceService> spaces,
                                   platform::Duration timeout, platform::Executor* executor) {
    if (spaces->currentPhysicalSpace() == target) {
        co_return;
    }
    co_await spaces->requestSwitch(target);
    const auto deadline = executor->now() + timeout;
    while (executor->now() < deadline) {
        if (spaces->currentPhysicalSpace() == target) {
            co_return;
        }
        co_await platform::sleepFor(*executor, reachSpacePoll);
    }
}

} // namespace

platform::Task<void> reachSpace(std::string target, std::shared_ptr<SpaceService> spaces,
                                platform::Duration timeout, platform::Executor& executor) {
    platform::assertMainThread("reachSpace");
    if (!spaces) {
        throw std::invalid_argument("reaching a Space needs the Space service");
    }
    return switchAndWait(std::move(target), std::move(spaces), timeout, &executor);
}

bool pressMenuRow(const std::string& title, const platform::Menu& menu) {
    platform::assertMainThread("pressMenuRow");
    return menu.choose(title);
}

std::vector<std::string> menuRowTitles(const platform::Menu& menu) {
    std::vector<std::string> titles;
    for (const auto& item : menu.items()) {
        titles.push_back(item.kind == platform::MenuItem::Kind::separator ? std::string()
                                                                          : item.title);
    }
    return titles;
}

std::optional<platform::Rect> helperWindowFrame(const LiveDesktop& live,
                                                const ProbeWindowHandle& handle) {
    const auto size = WindowControlProbeSupport::size(live, handle);
    if (!size) {
        return std::nullopt;
    }
    const auto position = WindowControlProbeSupport::position(live, handle);
    if (!position) {
        return std::nullopt;
    }
    return platform::Rect{*position, *size};
}

std::vector<std::int32_t> runningEditorPIDs(const platform::Workspace& workspace) {
    platform::assertMainThread("runningEditorPIDs");
    return runningPIDs(workspace, std::string(editorBundleID));
}

std::optional<std::string> runningEditorRefusal(const platform::Workspace& workspace) {
    if (runningEditorPIDs(workspace).empty()) {
        return std::nullopt;
    }
    return "a Fixture Editor is already running, and the bundle-id read every verb makes would "
           "resolve to the developer's own instance";
}

} // namespace vorlane::probes
