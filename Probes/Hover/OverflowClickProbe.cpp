// The overflow click routing probe.
#include "Probes/Hover/OverflowClickProbe.h"

#include "Engine/Configuration/ChromeConfig.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Hover/HoverProbeKit.h"
#include "Probes/Hover/OverlapProbeKit.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <chrono>

namespace vorlane::probes {

namespace OverflowClickProbe {

// The half-size test is strict: for an item size of 36, a first item 17.9 long passes and one of
// 18 does not. At least two items must be rendered, and the first must have a place on screen.
bool terminalEngaged(double firstMain, double itemSize, std::size_t rendered, bool window) {
    return firstMain < itemSize * 0.5 && rendered >= 2 && window;
}

// Compares the whole list, so no raise, a neighbour's raise, or the clicked item raised twice all
// fail.
bool raisedExactly(const std::vector<std::string>& raised, const std::string& clicked) {
    return raised == std::vector<std::string>{clicked};
}

} // namespace OverflowClickProbe

namespace {

using Chrome = BundledChromeStrategyExtension;
using namespace std::chrono_literals;

constexpr int overflowRoster = 300;
// With 20 ms between polls, this allows about a second for the click to raise a window.
constexpr int overflowPolls = 50;

// Builds one half of a plain single click, without modifiers. The time is read from the steady
// clock on each call, so the release is never stamped earlier than the press built before it.
platform::Event overflowButton(platform::EventType type, platform::Point at, std::uint64_t window) {
    platform::Event event;
    event.type = type;
    event.locationInWindow = at;
    event.windowNumber = window;
    event.timestamp =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    event.clickCount = 1;
    event.buttonNumber = 0;
    event.modifierFlags = 0;
    return event;
}

std::string overflowRectText(const platform::Rect& rect) {
    return "(" + platform::formatDouble(rect.minX()) + ", " + platform::formatDouble(rect.minY()) +
           ", " + platform::formatDouble(rect.size.width) + ", " +
           platform::formatDouble(rect.size.height) + ")";
}

// Squeezes a large roster into the bar, checks that the squeeze took hold, then clicks one item
// and compares what was raised. Each stage guards the next, so a bar that never reached the
// crowded state fails with its own reason instead of a misleading click result.
platform::Task<void> runOverflow(ProbeRun probe) {
    platform::assertMainThread("OverflowClickProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(overflowClickTag);
    const auto fixture = co_await makeOverlapFixture("of", "Overflow ", overflowRoster);
    const auto bar = fixture.bar;
    if (!bar) {
        report.failEarly(tag, "no fixture bar could be built");
        co_return;
    }
    // Reports the failure but does not leave the coroutine; each use must be followed by
    // co_return, or a second verdict would follow.
    const auto fail = [&](const std::string& detail) {
        finishHoverProbe(report, probe.output, tag, false, detail, bar);
    };
    // The setting is written first, then the pause and the refresh, so that the readings below are
    // taken after the new sizing has had time to apply.
    co_await writeChromeSettingValue(bar, std::string(Chrome::sizingConfigKey),
                                     SettingsValue::text(std::string(Chrome::sizingFullAxis)));
    co_await probePause(*probe.executor, 500ms);
    co_await refreshProbeBarUnlessDragging(bar);

    // Without an active chrome the default configuration's item size is used, so the threshold
    // still has a value.
    const double itemSize = inspection::activeChrome(*bar).value_or(ChromeConfig{}).itemSize;
    const double floorIconSide = itemSize * 0.5;
    const auto views = inspection::hoverItems(*bar);
    const std::string roster = "roster=" + std::to_string(overflowRoster);
    const std::string rendered = "rendered=" + std::to_string(views.size());
    // Must come before the front() calls below, which need at least one view.
    if (views.empty()) {
        fail("no item views rendered");
        co_return;
    }
    const double firstMain = inspection::mainAxisLength(*bar, views.front().frame);
    const bool window = views.front().screenFrame.has_value();
    if (!OverflowClickProbe::terminalEngaged(firstMain, itemSize, views.size(), window)) {
        fail("terminal did not engage: " + roster + " " + rendered +
             " firstMain=" + platform::formatDouble(firstMain) + " floorIconSide=" +
             platform::formatDouble(floorIconSide) + " window=" + truthText(window));
        co_return;
    }
    // Picks from the rendered views, not the roster: 300 views give index 150, and 2, the fewest
    // that get this far, give index 1. The reference stays valid over the later pauses because the
    // list lives in this coroutine and is not changed.
    const std::size_t targetIndex = views.size() / 2;
    const auto& target = views[targetIndex];
    const auto inWindow = inspection::contentRectInWindow(*bar, target.frame);
    // Zero stands for a missing panel window, which the next check turns into a failure.
    const std::uint64_t windowNumber = inspection::panelWindowNumber(*bar).value_or(0);
    if (!inWindow || windowNumber == 0 || !inspection::dragSession(*bar)) {
        fail("could not synthesize the pointer pair");
        co_return;
    }
    // Just inside its trailing edge, the part of a squeezed item no neighbour covers: at its
    // centre, 300 items across the bar stand a few points apart, so a neighbour drawn above it
    // covers the point and rightly takes the click.
    const platform::Point at = trailingPointOf(*bar, *inWindow);
    // Press and release share one point and one window, with the press first, so the pair
    // describes a click without movement.
    driving::deliverClick(*bar,
                          overflowButton(platform::EventType::leftMouseDown, at, windowNumber));
    driving::deliverClick(*bar, overflowButton(platform::EventType::leftMouseUp, at, windowNumber));
    // Ends at the first raise. If none comes, the list stays empty and the comparison below fails.
    for (int poll = 0; poll < overflowPolls && fixture.windows->raised.empty(); ++poll) {
        co_await probePause(*probe.executor, 20ms);
    }
    std::vector<std::string> raised;
    std::string raisedText;
    for (const auto& identity : fixture.windows->raised) {
        // The separator depends on the list still lacking this token, so the text must be extended
        // before the push.
        raisedText += (raised.empty() ? "" : ",") + identity.token;
        raised.push_back(identity.token);
    }
    finishHoverProbe(report, probe.output, tag,
                     OverflowClickProbe::raisedExactly(raised, target.identity),
                     roster + " " + rendered + " targetIndex=" + std::to_string(targetIndex) +
                         " targetFrame=" + overflowRectText(target.frame) + " targetMain=" +
                         platform::formatDouble(inspection::mainAxisLength(*bar, target.frame)) +
                         " floorIconSide=" + platform::formatDouble(floorIconSide) +
                         " clicked=" + target.identity + " raised=[" + raisedText + "]",
                     bar);
}

} // namespace

// The task is detached, so this returns while the probe may still be running.
void runOverflowClickProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &runOverflow, probe).detach();
}

} // namespace vorlane::probes
