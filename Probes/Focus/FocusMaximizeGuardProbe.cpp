// The focus maximize guard probe.
#include "Probes/Focus/FocusMaximizeGuardProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Focus/FocusBehavior.h"
#include "Hosting/Services/MaximizeFrame.h"
#include "Platform/Desktop/KeyboardFocus.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Focus/FocusHelperApplications.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Kit/SharedProbeRoutines.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Probes/Support/WindowControlProbeSupport.h"
#include "Vorlane/Controller/ShellFacingPorts.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view maximizeGuardWired = "guard-wired";
constexpr std::string_view maximizeGuardSpawnCriterion = "guard-spawn-helper";
constexpr std::string_view frontmostCriterion = "guard-helper-is-frontmost";
constexpr std::string_view openCriterion = "guard-open-settings";
constexpr std::string_view divergenceCriterion = "guard-divergence-holds";
constexpr std::string_view untouchedCriterion = "guard-own-window-untouched";
constexpr std::string_view clampOpenCriterion = "clamp-open-system-settings";
constexpr std::string_view clampCriterion = "clamp-window-centered-at-its-own-max";

// After each batch of writes, and after each change of the frontmost application.
constexpr platform::Duration maximizeGuardSettle = 500ms;
// How long the settings window has to show in the element tree once opened.
constexpr int settingsWindowLookups = 20;
constexpr platform::Duration settingsWindowPoll = 100ms;

std::string pidText(std::optional<std::int32_t> pid) {
    return pid ? focusOptionalText(std::to_string(*pid)) : focusOptionalText(std::nullopt);
}

std::optional<std::int32_t> frontmostPID(const platform::Workspace& workspace) {
    const auto frontmost = workspace.frontmostApplication();
    return frontmost ? std::optional<std::int32_t>(frontmost->pid) : std::nullopt;
}

// The window of this program titled as its settings window, through the element tree.
std::optional<ProbeWindowHandle> ownSettingsWindow(const LiveDesktop& live, std::int32_t self) {
    namespace ax = platform::accessibility_names;
    auto& accessibility = *live.desktop.accessibility;
    const auto windows =
        accessibility.attribute(accessibility.applicationElement(self), ax::windows);
    if (!windows ||
        !std::holds_alternative<std::vector<platform::AccessibilityElement>>(*windows)) {
        return std::nullopt;
    }
    for (const auto& window : std::get<std::vector<platform::AccessibilityElement>>(*windows)) {
        const auto title = accessibility.attribute(window, ax::title);
        if (title && std::holds_alternative<std::string>(*title) &&
            std::get<std::string>(*title) == settingsWindowTitle) {
            return ProbeWindowHandle{window, self};
        }
    }
    return std::nullopt;
}

std::string frameText(const std::optional<platform::Rect>& frame) {
    return frame ? focusRectText(*frame) : std::string("nil");
}

struct MaximizeGuardSetting {
    std::string_view key;
    std::string_view value;
};

platform::Task<void> driveMaximizeGuard(ProbeRun probe) {
    platform::assertMainThread("FocusMaximizeGuardProbe.run");
    ProbeReport report(probe.output);
    if (!probeAllowsOnscreen(probe.launch)) {
        report.endWith(focusGuardRefusal, 2);
        co_return;
    }
    const auto bar = probe.bar;
    const bool takesWrites = bar && inspection::takesSettingsWrites(*bar);
    const bool focusMode = bar && inspection::hasFocusMode(*bar);
    const auto workspace = probe.desktop.workspace;
    if (!takesWrites || !focusMode || !workspace || !probe.desktop.accessibility) {
        report.criterion(maximizeGuardWired, false, "no running bar with Focus mode to drive");
        finishFocusProbe(report, focusGuardName, probe.tag);
        co_return;
    }
    auto& executor = *probe.executor;
    auto services = focusHelperServices(probe);
    const auto& live = services.live;
    const auto self = static_cast<std::int32_t>(getpid());

    const auto helper = co_await spawnFocusEditorHelper(services);
    if (!helper) {
        report.criterion(maximizeGuardSpawnCriterion, false,
                         "could not spawn the disposable helper");
        finishFocusProbe(report, focusGuardName, probe.tag);
        co_return;
    }
    report.precondition(maximizeGuardSpawnCriterion, "helper pid " + std::to_string(helper->pid));

    (void)WindowControlProbeSupport::makeAppFrontmost(live, helper->pid);
    co_await probePause(executor, maximizeGuardSettle);
    reportFocusCriterion(report, frontmostCriterion,
                         guardHelperFrontmostReading(frontmostPID(*workspace), helper->pid));

    if (probe.openSettings) {
        probe.openSettings();
    }
    if (!driving::bringSettingsWindowToFront(*bar)) {
        report.criterion(openCriterion, false, "openSettingsWindow returned nil");
        co_await services.spawner.terminateDisposableProcess(helper->pid);
        finishFocusProbe(report, focusGuardName, probe.tag);
        co_return;
    }
    std::optional<ProbeWindowHandle> settingsElement;
    for (int lookup = 1; lookup <= settingsWindowLookups && !settingsElement; ++lookup) {
        if (lookup > 1) {
            co_await probePause(executor, settingsWindowPoll);
        }
        settingsElement = ownSettingsWindow(live, self);
    }
    (void)WindowControlProbeSupport::makeAppFrontmost(live, self);

    const auto frontmost = frontmostPID(*workspace);
    const auto* focus = platform::keyboardFocusReading(probe.desktop.accessibility.get());
    const auto focused = focus ? focus->keyboardFocusedWindow() : std::nullopt;
    const auto owner = focused ? focus->elementOwner(*focused) : std::nullopt;
    report.fact("PROBE guard-diagnostic: frontmost=" + pidText(frontmost) +
                " focusedElementOwner=" + std::to_string(owner.value_or(-1)) +
                " self=" + std::to_string(self) + " helper=" + std::to_string(helper->pid));
    const auto divergence = guardDivergenceReading(frontmost, self);
    if (divergence.splitHeld) {
        report.criterion(divergenceCriterion, true, divergence.detail);
    } else {
        report.unmeasured(divergenceCriterion, divergence.detail);
    }

    const auto before = settingsElement ? helperWindowFrame(live, *settingsElement) : std::nullopt;
    report.fact("PROBE guard-settings-frame-before: " + frameText(before));
    driving::maximizeFocusedWindowAsFocusMode(*bar, 0.9, 0.9, MaximizeFrame::XAlignment::center,
                                              MaximizeFrame::YAlignment::center);
    const auto after = settingsElement ? helperWindowFrame(live, *settingsElement) : std::nullopt;
    report.fact("PROBE guard-settings-frame-after: " + frameText(after));
    reportFocusCriterion(report, untouchedCriterion, guardOwnWindowReading(before, after));

    driving::writeSetting(*bar, builtin::focus, "enabled", "false");
    co_await probePause(executor, maximizeGuardSettle);
    co_await services.spawner.terminateDisposableProcess(helper->pid);
    co_await probePause(executor, maximizeGuardSettle);

    // The clamp leg: our capped fixture, launched by its id, stands for the settings application
    // whose window has a maximum size of its own.
    const auto capped = co_await spawnCappedHelper(services, HelperWindowLookups{30, 300ms});
    if (!capped) {
        report.criterion(clampOpenCriterion, false, "Fixture Capped never resolved an AX window");
        finishFocusProbe(report, focusGuardName, probe.tag);
        co_return;
    }
    report.precondition(clampOpenCriterion, "pid " + std::to_string(capped->pid));
    (void)WindowControlProbeSupport::makeAppFrontmost(live, capped->pid);
    (void)WindowControlProbeSupport::makeWindowFocused(live, capped->handle);
    co_await probePause(executor, maximizeGuardSettle);

    const std::vector<MaximizeGuardSetting> clamp{
        {"enabled", "true"},       {"maximize", "true"},          {"maximizedWidth", "89"},
        {"maximizedHeight", "91"}, {"maximizedXAlign", "center"}, {"maximizedYAlign", "center"}};
    for (const auto& setting : clamp) {
        driving::writeSetting(*bar, builtin::focus, std::string(setting.key),
                              std::string(setting.value));
    }
    co_await probePause(executor, maximizeGuardSettle);

    const auto area = inspection::focusAvailableArea(*bar);
    const auto frame = helperWindowFrame(live, capped->handle);
    if (!frame) {
        report.criterion(clampCriterion, false, "could not read back Fixture Capped's frame");
    } else {
        const auto expected =
            MaximizeFrame::origin(area, frame->size, MaximizeFrame::XAlignment::center,
                                  MaximizeFrame::YAlignment::center);
        report.fact("PROBE clamp-system-settings: availableArea=" + focusRectText(area) +
                    " actualSize=" + focusSizeText(frame->size) + " actualOrigin=" +
                    focusPointText(frame->origin) + " expectedOrigin=" + focusPointText(expected));
        reportFocusCriterion(report, clampCriterion, guardClampReading(frame->origin, expected));
    }

    driving::writeSetting(*bar, builtin::focus, "enabled", "false");
    co_await probePause(executor, maximizeGuardSettle);
    WindowControlProbeSupport::close(live, capped->handle);
    // Our capped fixture is a disposable helper of this run: it ends before the verdict.
    co_await services.spawner.terminateDisposableProcess(capped->pid);
    finishFocusProbe(report, focusGuardName, probe.tag);
}

} // namespace

FocusCriterionReading guardHelperFrontmostReading(std::optional<std::int32_t> frontmost,
                                                  std::int32_t helper) {
    return {frontmost == helper,
            "frontmost=" + pidText(frontmost) + " helper=" + std::to_string(helper)};
}

GuardDivergence guardDivergenceReading(std::optional<std::int32_t> frontmost, std::int32_t self) {
    const std::string read =
        "frontmost read " + pidText(frontmost) + " right after keying Vorlane's own window, ";
    if (!frontmost || *frontmost != self) {
        return {true, read + "the exact frontmost-vs-focused split #521 reports"};
    }
    return {false, read + "so this window server shows one active window and the "
                          "frontmost-vs-focused split cannot be staged here"};
}

FocusCriterionReading guardOwnWindowReading(const std::optional<platform::Rect>& before,
                                            const std::optional<platform::Rect>& after) {
    return {before.has_value() && after.has_value() && *before == *after,
            "before=" + frameText(before) + " after=" + frameText(after)};
}

FocusCriterionReading guardClampReading(const platform::Point& actual,
                                        const platform::Point& expected) {
    return {std::abs(actual.x - expected.x) < 1.5 && std::abs(actual.y - expected.y) < 1.5,
            "actual=" + focusPointText(actual) + " expected=" + focusPointText(expected)};
}

void runFocusMaximizeGuardProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveMaximizeGuard, probe).detach();
}

} // namespace vorlane::probes
