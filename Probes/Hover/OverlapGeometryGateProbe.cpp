// The overlap geometry gate probe.
#include "Probes/Hover/OverlapGeometryGateProbe.h"

#include "Engine/Configuration/ChromeConfig.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Hover/HoverProbeKit.h"
#include "Probes/Hover/OverlapProbeKit.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

namespace vorlane::probes {

namespace OverlapGeometryGateProbe {

// Grows a content-sized fixture bar twice and checks that hovering and panel geometry keep up.
// runGate fixes the chrome settings, derives a capacity from the live layout, and turns it into
// two total window counts. After the first growth legOne points at the trailing new item; after
// the second, the panel length and the hover evaluation count are compared with readings taken
// just before it. Both legs share one fixture, so the second growth builds on the first and the
// order matters.
int unpressuredCapacity(double available, double endPad, double itemSize, double gap) {
    const double slot = itemSize + gap;
    // The negated comparison also catches a slot that is not a number, which would otherwise reach
    // the division.
    if (!(slot > 1.0)) {
        return 65;
    }
    // With 1000 available, an end pad of 10, items of 40 and a gap of 9, this is 980 / 49 = 20.
    // The floor of 0 covers a bar shorter than its own padding.
    return static_cast<int>(std::trunc(std::max(0.0, available - 2 * endPad) / slot));
}

int firstTarget(int capacity) {
    // The minimum takes over on small bars: a capacity of 30 gives 12, raised to 15, while 100
    // gives 40.
    return std::max(static_cast<int>(std::trunc(capacity * 0.4)), 15);
}

int secondTarget(int capacity) {
    // The second total stays at least 10 above the first, so the second leg has windows to add. A
    // capacity of 30 gives max(25, 22) = 25, and 100 gives max(50, 75) = 75.
    return std::max(firstTarget(capacity) + 10, static_cast<int>(std::trunc(capacity * 0.75)));
}

} // namespace OverlapGeometryGateProbe

namespace {

using Chrome = BundledChromeStrategyExtension;
using namespace OverlapGeometryGateProbe;

constexpr double midPassTolerance = 0.5;
constexpr double movedThreshold = 0.5;

std::string whole(double value) {
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

// Appends the windows up to `target` in all, named after the leg; the identities appended.
std::set<std::string> grow(OverlapFixture& fixture, const std::string& prefix,
                           const std::string& titlePrefix, int target) {
    // The target is a total, not an increment: five windows and a target of 15 add ten. A roster
    // already at or past the target adds none.
    const int count = std::max(0, target - static_cast<int>(fixture.windows->windows.size()));
    std::set<std::string> added;
    for (auto& window : overlapFixtureWindows(prefix, titlePrefix, count)) {
        // The token is copied out before the window is moved into the roster, since a moved-from
        // window can no longer be relied on for it.
        added.insert(window.identity.token);
        fixture.windows->windows.push_back(std::move(window));
    }
    return added;
}

// The panel's length along the bar while it stands on the screen; −1 while it is slid away.
double panelMainLength(const BarController& bar) {
    const auto frame = inspection::panelShown(bar) ? inspection::panelFrame(bar) : std::nullopt;
    return frame ? inspection::mainAxisLength(bar, *frame) : -1;
}

std::string legOne(BarController& bar, const std::set<std::string>& added, bool& passed) {
    // Cleared first so that each early return below counts as a failure.
    passed = false;
    const std::string count = "leg1 count=" + std::to_string(added.size());
    const auto frame = inspection::panelShown(bar) ? inspection::panelFrame(bar) : std::nullopt;
    if (!frame) {
        return count + " chromeHitTestFrame=nil";
    }
    std::optional<inspection::HoverItemReading> trailing;
    double trailingEnd = 0;
    for (const auto& item : inspection::hoverItems(bar)) {
        if (!added.contains(item.identity)) {
            continue;
        }
        const double end =
            inspection::mainAxisMin(bar, item.frame) + inspection::mainAxisLength(bar, item.frame);
        // The trailing item is chosen by where it ends along the bar, not by its place in the
        // list. On a tie the earlier one stays.
        if (!trailing || end > trailingEnd) {
            trailing = item;
            trailingEnd = end;
        }
    }
    if (!trailing) {
        return count + " no added item view resolved";
    }
    const auto bounds = inspection::contentContainerBounds(bar);
    const double liveBounds = bounds ? inspection::mainAxisLength(bar, *bounds) : -1;
    const double target = inspection::mainAxisLength(bar, *frame);
    // Records whether the content container is still shorter than the panel, for example 400
    // against 600. It is only reported and does not affect the verdict; missing bounds show as -1.
    const bool midPass = liveBounds < target - midPassTolerance;
    bool hovered = false;
    bool hitTest = false;
    bool dwell = false;
    if (trailing->screenFrame) {
        const auto point = trailingPointOf(bar, *trailing->screenFrame);
        driving::movePointer(bar, point);
        // The item is read again after the pointer moves, because the trailing reading was taken
        // before and would hold the old hover mark.
        const auto after = hoverItem(bar, trailing->identity);
        hovered = after && after->hovered;
        hitTest = inspection::topLevelItemAtScreenPoint(bar, point) == trailing->identity;
        dwell = inspection::dwellItemAtScreenPoint(bar, point) == trailing->identity;
    }
    // The hover mark and the two hit tests are separate answers to the same point, and all three
    // must agree. An item without a screen frame leaves them false.
    passed = hovered && hitTest && dwell;
    return count + " trailing=" + trailing->identity + " midPassObserved=" + truthText(midPass) +
           " liveBoundsWidth=" + whole(liveBounds) + " targetWidth=" + whole(target) +
           " hovered=" + truthText(hovered) + " hitTestResolves=" + truthText(hitTest) +
           " groupDwellResolves=" + truthText(dwell);
}

platform::Task<void> runGate(ProbeRun probe) {
    platform::assertMainThread("OverlapGeometryGateProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(overlapGeometryGateTag);
    auto fixture = co_await makeOverlapFixture("base", "Base ", 5);
    const auto bar = fixture.bar;
    if (!bar) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    // The gate is about a bar that grows with its content, one item size a window, whatever the
    // seeded configuration: sized to its content, without labels.
    co_await writeChromeSettingValue(
        bar, std::string(Chrome::sizingConfigKey),
        SettingsValue::text(std::string(Chrome::sizingContentHugging)));
    co_await writeChromeSettingValue(bar, std::string(Chrome::showLabelsConfigKey),
                                     SettingsValue::boolean(false));
    // The settings are read back rather than assumed, since the capacity and the growth check mean
    // little on a bar of another sizing or with labels.
    const auto sized = inspection::activeChrome(*bar);
    if (!sized || sized->sizing != ChromeSizing::contentHugging || sized->showsItemLabels) {
        finishHoverProbe(report, probe.output, tag, false,
                         "the bar did not take the content-sized, unlabelled settings", bar);
        co_return;
    }
    report.precondition("content-sized bar without labels",
                        "sizing=" + std::string(Chrome::sizingContentHugging) +
                            " show-labels=false");
    co_await probePause(*probe.executor, std::chrono::seconds(1));

    const ChromeConfig chrome = inspection::activeChrome(*bar).value_or(ChromeConfig{});
    const auto layout = inspection::layout(*bar);
    // The gap the layout settled on is preferred; the computed one stands in when there is no
    // layout or no settled gap.
    const double gap =
        layout && layout->settledGap
            ? *layout->settledGap
            : chrome.itemSize * ChromeConfig::defaultGapProportion * chrome.gapModifier;
    const int capacity = unpressuredCapacity(layout ? layout->mainAxisAvailability : 0,
                                             chrome.endPad, chrome.itemSize, gap);

    const auto first = grow(fixture, "grow1_", "Grow1 ", firstTarget(capacity));
    co_await refreshProbeBarUnlessDragging(bar);
    bool firstPassed = false;
    // Runs directly after the refresh, without a pause, so that a container still catching up with
    // the panel can be observed.
    const std::string legOneDetail = legOne(*bar, first, firstPassed);

    // The pause gives the first growth time to finish before the baseline is read, so that its
    // movement is not credited to the second.
    co_await probePause(*probe.executor, std::chrono::seconds(1));
    const double widthBefore = panelMainLength(*bar);
    const auto countBefore = inspection::overlapHoverEvaluations();
    const auto second = grow(fixture, "grow2_", "Grow2 ", secondTarget(capacity));
    co_await refreshProbeBarUnlessDragging(bar);
    const double widthAfter = panelMainLength(*bar);
    // The probe does not move the pointer between the two counts, so a rise does not come from its
    // own pointer driving.
    const auto countAfter = inspection::overlapHoverEvaluations();
    const bool moved = std::abs(widthAfter - widthBefore) > movedThreshold;
    const bool reresolved = countAfter > countBefore;
    const std::string legTwoDetail =
        "leg2 count=" + std::to_string(second.size()) + " widthBefore=" + whole(widthBefore) +
        " widthAfter=" + whole(widthAfter) + " geometryMoved=" + truthText(moved) +
        " countBefore=" + std::to_string(countBefore) +
        " countAfter=" + std::to_string(countAfter) + " reresolved=" + truthText(reresolved);

    finishHoverProbe(report, probe.output, tag, firstPassed && moved && reresolved,
                     "unpressuredCapacity=" + std::to_string(capacity) + " " + legOneDetail +
                         " | " + legTwoDetail +
                         " | unmeasured=mid-pass-composited-pixels,real-AppKit-event-delivery",
                     bar);
}

} // namespace

void runOverlapGeometryGateProbe(const ProbeRun& probe) {
    // The task is detached: this call does not wait for the verdict, which the coroutine reports
    // itself.
    platform::spawn(*probe.executor, &runGate, probe).detach();
}

} // namespace vorlane::probes
