// The key-window gesture reach probe.
#include "Probes/Menus/KeyWindowGestureReachProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Extensions/Identity.h"
#include "Hosting/Focus/FocusExtension.h"
#include "Hosting/Focus/FocusUnits.h"
#include "Hosting/SharedConfiguration/ShippedKeyDefaults.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/SupportDirectory.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/TitledWindow.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/LentViewReadings.h"
#include "Vorlane/Controller/SettingsBarPort.h"

#include <chrono>
#include <memory>
#include <optional>
#include <system_error>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;
using platform::Event;
using platform::EventType;

constexpr int activationAttempts = 6;
constexpr auto activationWait = 900ms;
constexpr auto eventWait = 250ms;
constexpr auto pointerWait = 300ms;
constexpr double offBarDistance = 400;
// Option's own key, as a flags-changed event names it.
constexpr std::uint16_t heldModifierKeyCode = 58;
constexpr std::string_view otherBundleID = "app.vorlane.probe.keywindow.other";
constexpr std::string_view spaceID = "probe.space.key-window-gestures";
constexpr std::string_view unmeasuredLine =
    "UNMEASURED KEY-WINDOW-GESTURE-REACH unmeasured=every-leg reason=a real event is posted into "
    "a key window of this app, which must be activated set VORLANE_PROBE_ALLOW_ONSCREEN=1 to run "
    "it on a physical display";

WindowInfo keyWindowReachFixtureWindow(std::string_view bundleID, std::string title) {
    WindowInfo window;
    window.identity = ItemIdentity{"window:" + std::string(bundleID) + ":1"};
    window.ownerBundleID = std::string(bundleID);
    window.title = std::move(title);
    return window;
}

using Bytes = std::optional<std::vector<std::uint8_t>>;

// The bar-state file as it lies on disk, read without the store: absent on any error.
Bytes readDirectly(const std::filesystem::path& location) {
    try {
        return platform::readFile(location);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

struct StoreFile {
    std::filesystem::path location;
    Bytes bytes;
    bool barState = false;

    Bytes readAgain() const {
        return barState ? readDirectly(location) : ConfigStore::read(location);
    }
    // Absent before and now, or the same bytes both times.
    bool untouched() const { return readAgain() == bytes; }
};

StoreFile configFile(const std::filesystem::path& location) {
    return StoreFile{location, ConfigStore::read(location), false};
}

StoreFile barStateFile(const std::filesystem::path& location) {
    return StoreFile{location, readDirectly(location), true};
}

// The user's own files: where the stores point before the fixture bar isolates them (in a probe
// launch, already the launch's scratch copies) and where they point with no redirection at all.
struct UserStores {
    StoreFile config;
    StoreFile realConfig;
    StoreFile barState;
    StoreFile realBarState;

    static UserStores read() {
        const auto support =
            SupportDirectory::urlFor(SupportDirectory::osOwnedSiblingApplicationSupportBase(),
                                     platform::runningProgramFolder());
        return UserStores{
            configFile(ConfigStore::url()), configFile(support / ConfigStore::fileName),
            barStateFile(BarStateStore::url()), barStateFile(support / BarStateStore::fileName)};
    }
};

double secondsOf(platform::MonotonicInstant instant) {
    return std::chrono::duration<double>(instant.time_since_epoch()).count();
}

Event windowEvent(EventType type, std::uint64_t flags, std::uint16_t keyCode,
                  const platform::TitledWindow& window, const platform::Executor& executor) {
    Event event;
    event.type = type;
    event.modifierFlags = flags;
    event.keyCode = keyCode;
    event.windowNumber = window.windowNumber();
    event.timestamp = secondsOf(executor.now());
    return event;
}

// Into our own window through the program's event dispatch: only this program's monitors see it.
void dispatch(const Event& event) {
    platform::EventMonitors::shared().dispatch(event);
}

platform::Point pointer() {
    return platform::EventMonitors::shared().mouseLocation();
}

std::optional<std::int32_t> ownProcess(const platform::DesktopServices& desktop) {
    if (!desktop.workspace) {
        return std::nullopt;
    }
    for (const auto& application : desktop.workspace->runningApplications()) {
        if (application.bundleID == Identity::bundleID) {
            return application.pid;
        }
    }
    return std::nullopt;
}

platform::Rect keyWindowFrame(const std::vector<platform::Screen>& screens) {
    platform::Point origin{40, 40};
    if (!screens.empty()) {
        const auto& visible = screens.front().visibleFrame;
        origin = {visible.midX() - 160, visible.midY() - 100};
    }
    return platform::Rect{origin, {320, 200}};
}

platform::Task<void> driveKeyWindowReach(ProbeRun probe) {
    platform::assertMainThread("KeyWindowGestureReachProbe.run");
    ProbeReport report(probe.output);
    if (!probeAllowsOnscreen(probe.launch)) {
        report.endWith(unmeasuredLine, 2);
        co_return;
    }
    auto& executor = *probe.executor;
    const UserStores before = UserStores::read();

    const std::vector<WindowInfo> records = {
        keyWindowReachFixtureWindow(Identity::bundleID, "Self"),
        keyWindowReachFixtureWindow(otherBundleID, "Other")};
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf(std::string(spaceID), records);
    const auto stage = ProbeBarStage::program();
    const auto screens = stage.screens ? stage.screens->screens() : std::vector<platform::Screen>{};
    auto made = makeProbeBarController(windows, spaces, true, stage);
    const std::shared_ptr<BarController> bar = co_await made;
    const auto restore = [&probe] {
        if (probe.output.restoreStores) {
            probe.output.restoreStores();
        }
    };
    const auto access = bar ? driving::settingsBarPort(*bar) : nullptr;
    if (!bar || !inspection::keyboardAccess(*bar) || !inspection::layout(*bar) || !access) {
        const auto stop = probeBarStopper(bar);
        report.failEarly(keyWindowGesturesTag, "the fixture bar could not be built", [&] {
            stop();
            restore();
        });
        co_return;
    }
    if (!inspection::barDragActive(*bar)) {
        co_await driving::refresh(*bar);
    }
    // Focus on in the scratch store, so the peek legs never follow whatever the machine holds.
    co_await driving::writeSettingAsWindow(*bar, builtin::focus, "enabled", "true");

    platform::TitledWindow window("Key window", keyWindowFrame(screens));
    const platform::Point savedPointer = pointer();
    auto activation = activateProbeKeyWindow(window, executor, true, screens);
    const bool keyAchieved = co_await activation;
    report.fact(key_window_gestures::achievedLine(keyAchieved, platform::applicationIsActive()));

    // The keyboard-access entry, turned on and off as its setting turns it.
    const KeyCombo& entry = ShippedKeyDefaults::keyboardAccessEntry;
    const auto sessionOpen = [&] {
        const auto reading = inspection::keyboardAccess(*bar);
        return reading && reading->sessionOpen;
    };
    access->setKeyboardAccessEnabled(true);
    const auto installed = inspection::keyboardAccess(*bar);
    report.criterion("entry-hotkey-installed", installed && installed->shortcutInstalled,
                     "combo=" + entry.description());
    report.criterion("entry-session-starts-closed", !sessionOpen());
    dispatch(windowEvent(EventType::keyDown, entry.modifiers, entry.keyCode, window, executor));
    co_await probePause(executor, eventWait);
    report.criterion("entry-in-app-press-opens-a-session", sessionOpen(),
                     "a real key event carrying this window's own number, through the "
                     "application's event dispatch");
    access->setKeyboardAccessEnabled(false);
    report.criterion("entry-session-ends-with-the-hotkey", !sessionOpen());
    access->setKeyboardAccessEnabled(true);
    driving::pressKeyboardAccessShortcut(
        *bar, windowEvent(EventType::keyDown, entry.modifiers, entry.keyCode, window, executor));
    co_await probePause(executor, eventWait);
    report.criterion("entry-out-of-app-reach-unchanged", sessionOpen(),
                     "the global monitor's own handler still opens a session");
    access->setKeyboardAccessEnabled(false);

    // Focus mode's peek, read afresh at every reading.
    const auto focus = [&] { return inspection::focusPeek(*bar); };
    report.criterion("peek-precondition-focus-enabled", focus() && focus()->enabled,
                     "read from the developer's own config; a peek only ever runs while Focus "
                     "is on");

    // The held-modifier peek.
    const std::string peekKey(FocusExtension::peekModifierConfigKey);
    // The write's live apply arms the peek's monitors again, as the settings window's own does.
    co_await driving::writeSettingAsWindow(*bar, builtin::focus, peekKey, "option");
    report.criterion("peek-held-modifier-global-reach-unchanged",
                     focus() && focus()->watchesTrigger,
                     "the global monitor is still armed for the out-of-app hold");
    if (!keyAchieved) {
        auto again = activateProbeKeyWindow(window, executor, true, screens);
        (void)co_await again;
    }
    dispatch(windowEvent(EventType::flagsChanged, platform::modifier::option, heldModifierKeyCode,
                         window, executor));
    co_await probePause(executor, eventWait);
    const bool peekStartedInApp = focus() && focus()->peeking;
    dispatch(windowEvent(EventType::flagsChanged, 0, heldModifierKeyCode, window, executor));
    co_await probePause(executor, eventWait);
    report.criterion("peek-held-modifier-in-app-starts", peekStartedInApp,
                     "modifier=option held, posted through the application's event dispatch");
    report.criterion("peek-held-modifier-in-app-ends", focus() && !focus()->peeking,
                     "the same modifier released");
    bool peekStartedOutOfApp = false;
    if (focus()) {
        driving::holdPeekModifierElsewhere(*bar, true);
        peekStartedOutOfApp = focus()->peeking;
        driving::holdPeekModifierElsewhere(*bar, false);
    }
    report.criterion("peek-held-modifier-out-of-app-unchanged",
                     peekStartedOutOfApp && !focus()->peeking,
                     "the global monitor's own handler still starts and ends a peek");

    // The hover peek.
    co_await driving::writeSettingAsWindow(*bar, builtin::focus, peekKey, "hover");
    report.criterion("peek-hover-global-reach-unchanged", focus() && focus()->watchesTrigger,
                     "the global monitor is still armed for the out-of-app move");
    if (!keyAchieved) {
        auto again = activateProbeKeyWindow(window, executor, true, screens);
        (void)co_await again;
    }

    const auto cleanUp = [&] {
        access->setKeyboardAccessEnabled(false);
        platform::warpPointer(savedPointer);
        window.orderOut();
        driving::stopBar(*bar);
        restore();
    };
    std::optional<platform::Rect> subjectRect;
    bool subjectFound = false;
    std::vector<std::string> rendered;
    inspection::readItemViews(*bar, [&](const BoxItemView& view) {
        const auto identity = inspection::itemFactsOf(view).identity;
        rendered.push_back(identity.token);
        if (!subjectFound && bundleIDOfIdentityToken(identity) == Identity::bundleID) {
            subjectFound = true;
            subjectRect = inspection::boundsOnScreen(view);
        }
    });
    if (!subjectRect) {
        cleanUp();
        report.endWith(key_window_gestures::voidLine(Identity::bundleID, rendered), 1);
        co_return;
    }
    const auto own = ownProcess(probe.desktop);
    const auto revealsOwn = [&] { return focus() && own && focus()->hoverPeekPID == own; };
    const platform::Point centre{subjectRect->midX(), subjectRect->midY()};
    const platform::Point offBar = key_window_gestures::offBarPoint(*subjectRect, screens);
    const Event move = windowEvent(EventType::mouseMoved, 0, 0, window, executor);

    platform::warpPointer(centre);
    co_await probePause(executor, pointerWait);
    dispatch(move);
    co_await probePause(executor, eventWait);
    const bool revealedInApp = revealsOwn();
    platform::warpPointer(offBar);
    co_await probePause(executor, pointerWait);
    dispatch(move);
    co_await probePause(executor, eventWait);
    const bool endedInApp = focus() && !focus()->hoverPeekPID;
    platform::warpPointer(centre);
    co_await probePause(executor, pointerWait);
    if (focus()) {
        driving::movePointerElsewhereForPeek(*bar, pointer());
    }
    const bool revealedOutOfApp = revealsOwn();
    platform::warpPointer(offBar);
    co_await probePause(executor, pointerWait);
    if (focus()) {
        driving::movePointerElsewhereForPeek(*bar, pointer());
    }
    platform::warpPointer(savedPointer);
    const std::string subjectName = "pointer over the item for " + std::string(Identity::bundleID);
    report.criterion("peek-hover-in-app-reveals", revealedInApp,
                     subjectName + ", move posted through the application's event dispatch");
    report.criterion("peek-hover-in-app-ends-off-the-item", endedInApp,
                     "pointer moved off the bar");
    report.criterion("peek-hover-out-of-app-unchanged",
                     focus() && !focus()->hoverPeekPID && revealedOutOfApp,
                     "the global monitor's own handler still reveals and ends");

    report.criterion("real-config-untouched",
                     before.config.untouched() && before.realConfig.untouched());
    report.criterion("real-usergroups-untouched",
                     before.barState.untouched() && before.realBarState.untouched());
    cleanUp();
    const auto [line, status] = key_window_gestures::verdict(report.failures());
    report.endWith(line, status);
}

} // namespace

void runKeyWindowGestureReachProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveKeyWindowReach, probe).detach();
}

platform::Task<bool> activateProbeKeyWindow(platform::TitledWindow& window,
                                            platform::Executor& executor, bool allowsOnscreen,
                                            std::vector<platform::Screen> screens) {
    for (int attempt = 0; attempt < activationAttempts; ++attempt) {
        if (allowsOnscreen || !rectIntersectsAnyScreen(window.frame(), screens)) {
            window.makeKeyAndOrderFront();
        }
        co_await probePause(executor, activationWait);
        if (window.isKey()) {
            co_return true;
        }
    }
    co_return false;
}

void removeKeyWindowProbeScratchStore(const std::filesystem::path& folder) {
    clearProbeStoreOverrides();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

namespace key_window_gestures {

std::string achievedLine(bool achieved, bool applicationActive) {
    if (achieved) {
        return "PROBE key-window-achieved: YES (the in-app legs below run with a window of this "
               "app holding key)";
    }
    return std::string("PROBE key-window-achieved: NO (BLIND SPOT: the window server refused "
                       "activation, so the in-app legs below measure the local vector without "
                       "that state, active=") +
           (applicationActive ? "true" : "false") + ")";
}

std::pair<std::string, int> verdict(const std::vector<std::string>& failures) {
    if (failures.empty()) {
        return {"OK " + std::string(keyWindowGesturesTag) + " every gesture answers in app and out",
                0};
    }
    std::string joined;
    for (const auto& failure : failures) {
        joined += (joined.empty() ? "" : ",") + failure;
    }
    return {"FAIL " + std::string(keyWindowGesturesTag) + " failed: " + joined, 1};
}

std::string voidLine(std::string_view bundleID,
                     const std::vector<std::string>& renderedIdentities) {
    std::string joined;
    for (const auto& identity : renderedIdentities) {
        joined += (joined.empty() ? "" : ",") + identity;
    }
    return "FAIL " + std::string(keyWindowGesturesTag) + " VOID: no rendered item resolved " +
           std::string(bundleID) + ", so the hover leg has no subject; rendered=" + joined;
}

platform::Point offBarPoint(const platform::Rect& subject,
                            const std::vector<platform::Screen>& screens) {
    const platform::Point below{subject.midX(), subject.minY() - offBarDistance};
    for (const auto& screen : screens) {
        if (screen.frame.contains(below)) {
            return below;
        }
    }
    return platform::Point{subject.midX(), subject.maxY() + offBarDistance};
}

} // namespace key_window_gestures

} // namespace vorlane::probes
