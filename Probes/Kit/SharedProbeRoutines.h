// The small routines several live probes share: a disposable editor window that can be driven
// through the element tree (a fresh instance, its File > New window, with retries), a switch to
// a Space and a bounded wait until the display shows it, choosing a menu row by its title as a
// click would, and the running editor instances.
#pragma once

#include "Hosting/Services/WindowControl.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Menus.h"
#include "Probes/Kit/DisposableWindowSpawner.h"
#include "Probes/Support/SyntheticStageVerdict.h"
#include "Probes/Support/WindowControlProbeSupport.h"
#include "Sources/Windows/SpaceService.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::probes {

// The fixture editor the probes drive: a new process for each launch, File > New opens a window.
inline constexpr std::string_view editorBundleID = "app.vorlane.fixture.editor";
inline constexpr std::string_view editorMenuTitle = "File";
inline constexpr std::string_view editorNewItemTitle = "New";

struct EditorSpawnLimits {
    static constexpr int launches = 4;
    static constexpr int pressesPerInstance = 4;
    // After an instance came up before its first press, and before each further press.
    static constexpr platform::Duration pressPause = std::chrono::milliseconds(800);
    // How long a press has to bring up a window that resolves, and how often it is looked for.
    static constexpr platform::Duration resolutionDeadline = std::chrono::milliseconds(3000);
    static constexpr platform::Duration resolutionPoll = std::chrono::milliseconds(250);
    // After an instance that never resolved was ended, before the next launch.
    static constexpr platform::Duration relaunchPause = std::chrono::seconds(3);
};

// Which of the instance's windows counts as the one to drive.
enum class EditorWindowResolver {
    firstWindow,
    // The first whose full-screen state can be set.
    firstFullscreenableWindow,
};

// What the spawn does to an instance, besides launching and ending it: the window control of the
// probe support library and the window list's raw-window test. `Handle` is what the resolvers
// answer for one window.
template <typename Handle> struct EditorWindowSteps {
    // Presses the item of the application's menu; the answer is not used.
    std::function<bool(std::int32_t pid, const std::string& menuTitle,
                       const std::string& itemTitle)>
        pressMenuItem;
    std::function<std::optional<Handle>(std::int32_t ownerPID)> resolveWindow;
    std::function<std::optional<Handle>(std::int32_t ownerPID)> resolveFullscreenableWindow;
    // The window server's number of the handle's window; none (or 0) when it cannot be read.
    std::function<std::optional<std::uint32_t>(const Handle& handle)> cgWindowID;
    // Whether the window list shows an on-screen window of the application.
    std::function<bool(const std::string& ownerBundleID)> hasRawWindow;
};

// A new editor instance and the window of it that resolved.
template <typename Handle> struct DisposableEditorWindow {
    std::int32_t pid = 0;
    Handle handle;
    // Never 0.
    std::uint32_t windowNumber = 0;
};

// The progress lines of the spawn, each ending with a line feed.
void printLaunchProducedNoInstance(std::ostream& out, int attempt);
void printNeverResolved(std::ostream& out, int attempt, std::int32_t pid);

namespace detail {

template <typename Handle>
platform::Task<std::optional<DisposableEditorWindow<Handle>>>
spawnEditorWindow(DisposableWindowSpawner spawner, EditorWindowSteps<Handle> steps,
                  EditorWindowResolver resolver, platform::Executor* executor,
                  std::ostream* progress) {
    using Limits = EditorSpawnLimits;
    using NextAction = DisposableSpawnRetryDecision::NextAction;
    const std::string bundleID(editorBundleID);
    const std::string menuTitle(editorMenuTitle);
    const std::string itemTitle(editorNewItemTitle);
    const auto& resolve = resolver == EditorWindowResolver::firstFullscreenableWindow
                              ? steps.resolveFullscreenableWindow
                              : steps.resolveWindow;
    for (int attempt = 1;; ++attempt) {
        const std::optional<std::string> noDocument;
        const auto pid = co_await spawner.spawnDisposableAXWindow(bundleID, bundleID, noDocument);
        if (!pid) {
            printLaunchProducedNoInstance(*progress, attempt);
            if (attempt >= Limits::launches) {
                co_return std::nullopt;
            }
            continue;
        }
        int pressesLeft = Limits::pressesPerInstance;
        co_await platform::sleepFor(*executor, Limits::pressPause);
        for (;;) {
            (void)steps.pressMenuItem(*pid, menuTitle, itemTitle);
            const auto deadline = executor->now() + Limits::resolutionDeadline;
            while (executor->now() < deadline) {
                if (auto handle = resolve(*pid)) {
                    const auto number = steps.cgWindowID(*handle);
                    if (number && *number != 0) {
                        DisposableEditorWindow<Handle> resolved{*pid, std::move(*handle), *number};
                        co_return std::move(resolved);
                    }
                }
                co_await platform::sleepFor(*executor, Limits::resolutionPoll);
            }
            const bool rawWindow = steps.hasRawWindow(bundleID);
            if (DisposableSpawnRetryDecision::next(false, rawWindow, pressesLeft - 1) !=
                NextAction::pressAgain) {
                break;
            }
            --pressesLeft;
            co_await platform::sleepFor(*executor, Limits::pressPause);
        }
        printNeverResolved(*progress, attempt, *pid);
        co_await spawner.terminateDisposableProcess(*pid);
        if (attempt >= Limits::launches) {
            co_return std::nullopt;
        }
        co_await platform::sleepFor(*executor, Limits::relaunchPause);
    }
}

} // namespace detail

// The steps over a desktop: the probe support library's window control and the window list's
// raw-window test.
EditorWindowSteps<ProbeWindowHandle> desktopEditorWindowSteps(LiveDesktop live);

// Launches a fresh editor beside any the user runs and brings up one window of it that resolves
// with a window number: after the instance came up, 800 ms, then File > New and a look for the
// window at once and every 250 ms for 3 s; a further press 800 ms later while presses are left
// and the window list shows no editor window that the element tree cannot reach, otherwise the
// instance is ended and, 3 s later, another launched. At most four launches of four presses
// each; none after the fourth failed. Progress lines go to `progress`. The answered instance
// belongs to the caller; every other one it launched is ended. The steps, the executor and the
// stream outlive the call.
template <typename Handle>
platform::Task<std::optional<DisposableEditorWindow<Handle>>>
spawnDisposableEditorWindow(DisposableWindowSpawner spawner, EditorWindowSteps<Handle> steps,
                            EditorWindowResolver resolver, platform::Executor& executor,
                            std::ostream& progress = std::cout) {
    return detail::spawnEditorWindow<Handle>(std::move(spawner), std::move(steps), resolver,
                                             &executor, &progress);
}

// The window's frame through the element tree: its size read first, then its position (the
// element tree's top-left origin, y growing down); none when either cannot be read.
std::optional<platform::Rect> helperWindowFrame(const LiveDesktop& live,
                                                const ProbeWindowHandle& handle);

// Shows the target Space: nothing when the display shows it already; otherwise asks for the
// switch and, from the moment the request returned, reads the current Space every 250 ms until
// it is the target or `timeout` has passed. Reports nothing; the caller reads where it landed.
// A null service throws std::invalid_argument.
platform::Task<void> reachSpace(std::string target, std::shared_ptr<SpaceService> spaces,
                                platform::Duration timeout, platform::Executor& executor);

inline constexpr platform::Duration reachSpacePoll = std::chrono::milliseconds(250);

// Runs the handler of the menu's first row titled exactly `title` (case counts; a separator's
// title is empty), as a click on it would, before answering; whether a row was chosen. A first
// row without a handler answers false: a later row of the same title is not tried.
bool pressMenuRow(const std::string& title, const platform::Menu& menu);

// Every row's title in menu order, a separator's as the empty text.
std::vector<std::string> menuRowTitles(const platform::Menu& menu);

// The process identifiers of the running editor instances, in the workspace's order.
std::vector<std::int32_t> runningEditorPIDs(const platform::Workspace& workspace);

// Why a probe that drives editor instances of its own measures nothing while another runs:
// every verb acts on the first instance the workspace lists, which would be the user's. None
// while no editor runs.
std::optional<std::string> runningEditorRefusal(const platform::Workspace& workspace);

} // namespace vorlane::probes
