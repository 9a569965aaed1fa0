// The transport window reach probe over the desktop the program chose: its workspace and
// accessibility for the player's windows and their actions, its window list for their numbers,
// its window capture for their motion, and the application menu switch the item menus use for
// the Playback menu and its press.
#include "Probes/System/TransportWindowReachProbe.h"

#include "Hosting/Capture/WindowCaptureSupport.h"
#include "Hosting/Verbs/ApplicationMenuBarSwitch.h"
#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Applications/DesktopEntryReader.h"
#include "Platform/Files/DesktopHandlers.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Scheduling/WorkerPool.h"
#include "Probes/Kit/DisposableWindowSpawner.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeScratch.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <set>
#include <system_error>
#include <variant>

namespace vorlane::probes {

namespace {
namespace transport_reach {

using namespace std::chrono_literals;

constexpr std::string_view tag = "TRANSPORT-WINDOW-REACH";
// The player as the desktop names it (its desktop-file id) and as its directory finds it.
constexpr std::string_view playerBundleID = "app.vorlane.fixture.player.desktop";
constexpr std::string_view playerEntryID = "app.vorlane.fixture.player";
constexpr std::string_view playerName = "Fixture Player";
// The two loops the player opens, written into a private folder of the run: the first (light)
// opens window A, the second (dark) window B.
constexpr std::string_view loopA = "transport-loop-light.movie";
constexpr std::string_view loopB = "transport-loop-dark.movie";

constexpr std::string_view twoWindowReach = "ac1-two-window-transport-reach";
constexpr std::string_view menuReach = "ac2-application-menu-bar-switch-reach";
constexpr std::string_view windowAction = "ac3-per-window-ax-element-carries-a-transport-action";
constexpr std::string_view pressLegible = "ac1-the-press-and-both-windows-measurements-are-legible";

constexpr int windowReads = 20;
constexpr platform::Duration windowPoll = 300ms;
constexpr platform::Duration raiseSettle = 300ms;
constexpr platform::Duration raisedBeforeMeasure = 200ms;
constexpr platform::Duration motionGap = 500ms;
constexpr platform::Duration pressSettle = 300ms;
// A player just started puts its menus on the accessibility bus a moment after its windows:
// the menu bar is read every 250 ms until 5 s have passed, then once more.
constexpr platform::Duration menuDeadline = 5s;
constexpr platform::Duration menuPoll = 250ms;
constexpr platform::Duration terminationWait = 2s;

struct RunState {
    std::shared_ptr<DisposableWindowSpawner> spawner;
    std::optional<std::int32_t> pid;
    std::optional<std::filesystem::path> loops;
};

std::string playerText(std::string_view rest) {
    return std::string(playerName) + std::string(rest);
}

// "A", "B", "other" or "none", as the fact lines name an element.
std::string windowName(const std::optional<platform::AccessibilityValue>& value,
                       const platform::AccessibilityElement& a,
                       const platform::AccessibilityElement& b) {
    if (!value || !std::holds_alternative<platform::AccessibilityElement>(*value)) {
        return "none";
    }
    const auto& element = std::get<platform::AccessibilityElement>(*value);
    if (element == a) {
        return "A";
    }
    if (element == b) {
        return "B";
    }
    return "other";
}

std::vector<platform::AccessibilityElement> elementsOf(const platform::Accessibility& accessibility,
                                                       const platform::AccessibilityElement& of,
                                                       std::string_view name) {
    const auto value = accessibility.attribute(of, name);
    if (value && std::holds_alternative<std::vector<platform::AccessibilityElement>>(*value)) {
        return std::get<std::vector<platform::AccessibilityElement>>(*value);
    }
    return {};
}

// The actions of the window and of each of its direct children, sorted, each once.
void collectActions(const platform::Accessibility& accessibility,
                    const platform::AccessibilityElement& window, std::set<std::string>& into) {
    for (auto& name : accessibility.actionNames(window)) {
        into.insert(std::move(name));
    }
    for (const auto& child :
         elementsOf(accessibility, window, platform::accessibility_names::children)) {
        for (auto& name : accessibility.actionNames(child)) {
            into.insert(std::move(name));
        }
    }
}

std::string pairListText(const std::vector<platform::WindowListEntry>& list, std::int32_t pid) {
    std::string text = "[";
    bool first = true;
    for (const auto& entry : list) {
        if (entry.ownerPID != pid) {
            continue;
        }
        text += first ? "(" : ", (";
        first = false;
        text += std::to_string(entry.number.value_or(-1)) + ", " +
                std::to_string(entry.layer.value_or(-999)) + ")";
    }
    return text + "]";
}

// Raises the window, lets the window manager restack, and answers the number of the process's
// front window on the ordinary layer.
platform::Task<std::optional<std::uint32_t>>
frontmostAfterRaising(ProbeRun run, ProbeReport& report, platform::AccessibilityElement window,
                      std::int32_t pid) {
    const bool raised =
        run.desktop.accessibility->performAction(window, platform::accessibility_names::raise);
    co_await probePause(*run.executor, raiseSettle);
    const auto list = run.desktop.windowServer->windowList(platform::WindowListScope::onScreen);
    // The desktop's facade answers whether the raise was taken; 0 says it was, as a status would.
    const std::string status = raised ? "0" : "-1";
    if (!list) {
        report.fact("PROBE FACT frontmost-lookup: raiseStatus=" + status +
                    " the window list could not be read");
        co_return std::nullopt;
    }
    report.fact("PROBE FACT frontmost-lookup: raiseStatus=" + status + " totalWindows=" +
                std::to_string(list->size()) + " pidEntries=" + pairListText(*list, pid));
    co_return frontOwnWindow(*list, pid);
}

platform::Task<std::optional<bool>> windowMotion(ProbeRun run, std::uint32_t number) {
    const auto first =
        co_await run.desktop.capture->captureImage(number, window_capture::productionVariant);
    if (!first) {
        co_return std::nullopt;
    }
    co_await probePause(*run.executor, motionGap);
    const auto second =
        co_await run.desktop.capture->captureImage(number, window_capture::productionVariant);
    if (!second) {
        co_return std::nullopt;
    }
    co_return capturesDiffer(*first, *second);
}

std::optional<std::size_t> playbackIndex(const std::vector<ApplicationMenuEntry>& menus) {
    for (std::size_t index = 0; index < menus.size(); ++index) {
        if (!menus[index].isSeparator() && menus[index].title() == "Playback") {
            const auto* submenu = menus[index].as<ApplicationMenuEntry::Submenu>();
            if (submenu && !submenu->items.empty()) {
                return index;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::string> firstRowTitle(const std::vector<ApplicationMenuEntry>& menus,
                                         std::size_t index) {
    if (index >= menus.size()) {
        return std::nullopt;
    }
    const auto* submenu = menus[index].as<ApplicationMenuEntry::Submenu>();
    if (!submenu || submenu->items.empty()) {
        return std::nullopt;
    }
    return submenu->items.front().title();
}

// A new process of the player handed both loops in one request, never an instance that runs.
// A desktop that brings its own applications (the simulated one) launches its scripted player,
// which the loops never reach.
DisposableLaunch twoLoopLaunch(std::shared_ptr<platform::ApplicationDirectory> applications,
                               bool desktopsOwn, std::vector<std::string> uris) {
    auto children = std::make_shared<std::atomic<std::size_t>>(0);
    return [applications = std::move(applications), desktopsOwn, uris = std::move(uris),
            children](const std::string& application, const std::optional<std::string>&) {
        if (desktopsOwn) {
            return applications->launch(application).started;
        }
        const auto entry = applications->lookup(application);
        if (!entry || entry->location.empty() || entry->location.front() != '/') {
            return false;
        }
        platform::DesktopEntryLaunchRequest request;
        request.uris = uris;
        request.watchedChildren = children;
        return platform::launchDesktopEntryFile(entry->location, request).started;
    };
}

std::optional<std::vector<std::string>> writeLoops(const std::filesystem::path& folder) {
    std::vector<std::string> uris;
    for (const auto name : {loopA, loopB}) {
        const auto path = folder / std::string(name);
        std::ofstream file(path, std::ios::binary);
        file << "Fixture loop " << name << "\n";
        file.close();
        const auto uri = file ? platform::fileURIOfPath(path.string()) : std::nullopt;
        if (!uri) {
            return std::nullopt;
        }
        uris.push_back(*uri);
    }
    return uris;
}

// Ends the player the probe started (only while its identifier still names it) and waits for it
// to go, then removes the loops, then the verdict.
platform::Task<void> finish(ProbeReport& report, RunState& state) {
    if (state.spawner && state.pid) {
        if (const auto instance = state.spawner->launchedInstance(*state.pid)) {
            state.spawner->forceTerminateLaunched(*state.pid);
            co_await state.spawner->waitForTermination(*instance, terminationWait);
        }
    }
    if (state.loops) {
        std::error_code ignored;
        std::filesystem::remove_all(*state.loops, ignored);
    }
    if (!report.failures().empty()) {
        report.endWith(std::string("FAIL ") + std::string(tag) +
                           " failed: " + joinedTexts(report.failures()),
                       1);
        co_return;
    }
    if (!report.measuredAnything()) {
        report.finishUnmeasured(tag, "no criterion of the reach could be measured on this stage");
        co_return;
    }
    report.endWith(std::string("OK ") + std::string(tag) + " every driven leg held; unmeasured: " +
                       joinedTexts(report.unmeasuredCriteria()),
                   0);
}

platform::Task<void> drive(ProbeRun run) {
    platform::assertMainThread("TransportWindowReachProbe.run");
    ProbeReport report(run.output);
    RunState state;
    const auto& desktop = run.desktop;
    if (!desktop.workspace || !desktop.accessibility || !desktop.windowServer || !desktop.capture) {
        report.unmeasured(twoWindowReach,
                          "the program's desktop gives no windows, accessibility or captures");
        co_await finish(report, state);
        co_return;
    }
    const auto applications =
        run.applications ? run.applications : platform::DesktopEntryDirectory::fromEnvironment();
    const std::string entryID(playerEntryID);
    const std::string bundleID(playerBundleID);
    if (!applications->lookup(entryID)) {
        report.unmeasured(twoWindowReach, playerText(" is not installed on this machine"));
        co_await finish(report, state);
        co_return;
    }
    if (!runningPIDs(*desktop.workspace, bundleID).empty()) {
        report.unmeasured(twoWindowReach,
                          playerText(" is already running; this probe never touches the "
                                     "developer's own windows"));
        co_await finish(report, state);
        co_return;
    }
    const auto entry = applications->lookup(entryID);
    if (!entry || entry->location.empty()) {
        report.unmeasured(twoWindowReach, playerText(" has no application URL"));
        co_await finish(report, state);
        co_return;
    }
    auto scratch = makeProbeScratch("vorlane-transport-reach-");
    if (!scratch.folder) {
        report.finishUnmeasured(tag, scratch.failure);
        co_return;
    }
    state.loops = scratch.folder;
    const auto uris = writeLoops(*scratch.folder);
    if (!uris) {
        report.finishUnmeasured(tag, "the two loops could not be written in " +
                                         scratch.folder->string());
        co_return;
    }

    // The launch: both loops in one request to a new process of the player.
    state.spawner = std::make_shared<DisposableWindowSpawner>(
        desktop.workspace, twoLoopLaunch(applications, run.applications != nullptr, *uris),
        *run.executor);
    state.pid = co_await state.spawner->spawnDisposableAXWindow(bundleID, entryID);
    if (!state.pid) {
        report.unmeasured(twoWindowReach, playerText(" did not launch"));
        co_await finish(report, state);
        co_return;
    }
    const std::int32_t pid = *state.pid;
    report.precondition("player-launched", "pid=" + std::to_string(pid));

    // Two windows, read at most 20 times 300 ms apart.
    auto& accessibility = *desktop.accessibility;
    const auto application = accessibility.applicationElement(pid);
    std::vector<platform::AccessibilityElement> windows;
    for (int read = 1; read <= windowReads; ++read) {
        windows = elementsOf(accessibility, application, platform::accessibility_names::windows);
        if (windows.size() >= 2) {
            break;
        }
        co_await probePause(*run.executor, windowPoll);
    }
    if (windows.size() != 2) {
        report.unmeasured(twoWindowReach,
                          playerText(" did not reach two AX windows within the bound (count=" +
                                     std::to_string(windows.size()) + ")"));
        co_await finish(report, state);
        co_return;
    }
    const auto windowA = windows[0];
    const auto windowB = windows[1];

    // The windows' own actions and their direct children's.
    std::set<std::string> actions;
    collectActions(accessibility, windowA, actions);
    collectActions(accessibility, windowB, actions);
    const std::vector<std::string> sortedActions(actions.begin(), actions.end());
    report.fact("PROBE FACT per-window-ax-actions: " + quotedTexts(sortedActions));
    report.criterion(windowAction, !namesTransportAction(sortedActions),
                     "actions=" + quotedTexts(sortedActions) +
                         " (FAIL here would mean one WAS found; this probe expects none)");

    // The windows' numbers, each the player's front window once it is raised.
    const auto numberA = co_await frontmostAfterRaising(run, report, windowA, pid);
    std::optional<std::uint32_t> numberB;
    if (numberA) {
        numberB = co_await frontmostAfterRaising(run, report, windowB, pid);
    }
    if (!numberA || !numberB || *numberA == *numberB) {
        report.unmeasured(twoWindowReach,
                          "could not correlate both AX windows to distinct CGWindowIDs by raising "
                          "each");
        co_await finish(report, state);
        co_return;
    }

    // The Playback menu through the switch the item menus use.
    platform::WorkerPool worker(1, "transport-menus");
    const auto menus =
        ApplicationMenuBarSwitch::create(desktop.menus, desktop.workspace, worker, *run.executor);
    std::optional<std::vector<ApplicationMenuEntry>> read;
    std::optional<std::size_t> playback;
    const auto menusBy = run.executor->now() + menuDeadline;
    for (;;) {
        const bool last = run.executor->now() >= menusBy;
        read = co_await menus->rawMenus(bundleID);
        playback = read ? playbackIndex(*read) : std::nullopt;
        if (playback || last) {
            break;
        }
        co_await probePause(*run.executor, menuPoll);
    }
    if (!playback) {
        report.unmeasured(menuReach, "no Playback menu found on " + playerText("'s menu bar"));
        co_await finish(report, state);
        co_return;
    }
    report.fact("PROBE FACT playback-row-pressed: " + firstRowTitle(*read, *playback).value_or(""));

    if (allDisplaysAsleep()) {
        report.unmeasured(twoWindowReach, "the display is asleep");
        co_await finish(report, state);
        co_return;
    }
    accessibility.performAction(windowA, platform::accessibility_names::raise);
    co_await probePause(*run.executor, raisedBeforeMeasure);

    const auto mainAndFocused = [&] {
        return "main=" +
               windowName(accessibility.attribute(application, "AXMainWindow"), windowA, windowB) +
               " focused=" +
               windowName(accessibility.attribute(application,
                                                  platform::accessibility_names::focusedWindow),
                          windowA, windowB);
    };
    report.fact("PROBE FACT main-window-before-press: " + mainAndFocused());
    const auto beforeA = co_await windowMotion(run, *numberA);
    const auto beforeB = co_await windowMotion(run, *numberB);

    // The press of the Playback menu's first row.
    const MenuBarPath path{static_cast<std::int64_t>(*playback), 0};
    const bool pressed = co_await menus->invokeMenuEntry(bundleID, path);
    co_await probePause(*run.executor, pressSettle);
    report.fact("PROBE FACT main-window-after-press: " + mainAndFocused());
    if (const auto again = co_await menus->rawMenus(bundleID)) {
        if (const auto title = firstRowTitle(*again, *playback)) {
            report.fact("PROBE FACT playback-row-after-press: " + *title);
        }
    }
    const auto afterA = co_await windowMotion(run, *numberA);
    const auto afterB = co_await windowMotion(run, *numberB);

    if (!beforeA || !afterA || !beforeB || !afterB) {
        report.unmeasured(
            twoWindowReach,
            "a capture leg returned no readable frame (A before=" + optionalTruthText(beforeA) +
                " after=" + optionalTruthText(afterA) + " B before=" + optionalTruthText(beforeB) +
                " after=" + optionalTruthText(afterB) + ")");
    } else {
        report.fact("PROBE FACT motion: raisedFirst=A pressed=" + truthText(pressed) +
                    " A(before=" + truthText(*beforeA) + " after=" + truthText(*afterA) +
                    ") B(before=" + truthText(*beforeB) + " after=" + truthText(*afterB) + ")");
        report.criterion(pressLegible, pressed,
                         "A changed=" + truthText(*beforeA != *afterA) +
                             " B changed=" + truthText(*beforeB != *afterB) +
                             " (this leg reports the measurement, not a reachability assertion)");
    }
    co_await finish(report, state);
}

} // namespace transport_reach
} // namespace

bool namesTransportAction(const std::vector<std::string>& actionNames) {
    return std::any_of(actionNames.begin(), actionNames.end(), [](const std::string& name) {
        std::string lowered = name;
        std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return std::any_of(
            transportWords.begin(), transportWords.end(),
            [&](std::string_view word) { return lowered.find(word) != std::string::npos; });
    });
}

std::optional<std::uint32_t> frontOwnWindow(const std::vector<platform::WindowListEntry>& list,
                                            std::int32_t pid) {
    for (const auto& entry : list) {
        if (entry.ownerPID == pid && entry.layer == 0) {
            if (!entry.number || *entry.number <= 0 || *entry.number > UINT32_MAX) {
                return std::nullopt;
            }
            return static_cast<std::uint32_t>(*entry.number);
        }
    }
    return std::nullopt;
}

bool capturesDiffer(const platform::CapturedImage& first, const platform::CapturedImage& second) {
    const auto legible = [](const platform::CapturedImage& image) {
        return image.width >= 2 && image.height >= 2 &&
               image.rgba.size() == static_cast<std::size_t>(image.width) *
                                        static_cast<std::size_t>(image.height) * 4;
    };
    if (first.width != second.width || first.height != second.height || !legible(first) ||
        !legible(second)) {
        return false;
    }
    return first.rgba != second.rgba;
}

std::string optionalTruthText(const std::optional<bool>& value) {
    return value ? truthText(*value) : std::string("nil");
}

void runTransportWindowReachProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &transport_reach::drive, run).detach();
}

} // namespace vorlane::probes
