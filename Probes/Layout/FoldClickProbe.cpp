// The fold click probe.
#include "Probes/Layout/FoldClickProbe.h"

#include "Engine/Configuration/SettingsValue.h"
#include "Engine/Configuration/SettingsWriter.h"
#include "Engine/Extensions/Identity.h"
#include "Hosting/Interaction/CompactionExtension.h"
#include "Hosting/Interaction/CompactionStrategy.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Events.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFacts.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Vorlane/Shell/ProbeLaunch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

namespace vorlane::probes {

namespace FoldClickChecks {

std::size_t rosterSizeFor(double visibleWidth, double gapMinimum) {
    const double pitch = std::max(36.0 * (1.0 + gapMinimum * 2.0 / 9.0), 1.0);
    const double fitting = std::ceil(std::max(visibleWidth, 0.0) / pitch);
    return static_cast<std::size_t>(fitting) + rosterSurplus;
}

std::string describePipelineStep(const CompactionPipelineEntry& step) {
    const auto dot = step.strategyID.rfind('.');
    const std::string name =
        dot == std::string::npos ? step.strategyID : step.strategyID.substr(dot + 1);
    return name + "=" + (step.enabled ? "true" : "false");
}

bool clickPassed(const ClickReading& reading) {
    return reading.raised.size() == 1 && reading.raised.front() == reading.clicked;
}

std::string clickDetail(const ClickReading& reading) {
    std::string raised;
    for (std::size_t index = 0; index < reading.raised.size(); ++index) {
        raised += (index == 0 ? "" : ",") + reading.raised[index];
    }
    return "roster=" + std::to_string(reading.roster) +
           " foldedRun=" + std::to_string(reading.foldedRun) + " host=" + reading.host +
           " clicked=" + reading.clicked + " raised=[" + raised + "]";
}

std::string noFoldDetail(const NoFoldReading& reading) {
    const double sum = std::accumulate(reading.naturals.begin(), reading.naturals.end(), 0.0);
    std::string pipeline;
    for (std::size_t index = 0; index < reading.pipeline.size(); ++index) {
        pipeline += (index == 0 ? "" : ",") + describePipelineStep(reading.pipeline[index]);
    }
    return "no fold fired: roster=" + std::to_string(reading.roster) +
           " rendered=" + std::to_string(reading.rendered) +
           " screen=" + platform::formatDouble(reading.screenWidth) +
           "pt container=" + platform::formatDouble(reading.containerWidth.value_or(-1.0)) +
           "pt sizing=" + reading.sizing + " itemSize=" + platform::formatDouble(reading.itemSize) +
           " naturals=" + std::to_string(reading.naturals.size()) +
           " naturalSum=" + platform::formatDouble(sum) + " pipeline=" + pipeline;
}

std::string foldHostDetail(const std::string& host, std::size_t visibleMembers, bool hasWindow) {
    return "fold host " + host + " hosts " + std::to_string(visibleMembers) +
           " visible subviews, window=" + (hasWindow ? "true" : "false");
}

} // namespace FoldClickChecks

std::size_t foldClickRosterSize() {
    using namespace FoldClickChecks;
    auto screen = primaryScreenMetrics();
    if (!probeAllowsOnscreen(ProbeLaunch::current(0, nullptr))) {
        screen = offscreenProbeMetrics(screen);
    }
    return rosterSizeFor(screen.visibleFrame.size.width, CompactionExtension::defaultGapMinimum);
}

std::vector<WindowInfo> foldClickRoster(std::size_t count) {
    std::vector<WindowInfo> records;
    records.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        const auto number = std::to_string(index);
        records.push_back(makeDragProbeWindow("fold" + number, "Fold " + number));
    }
    return records;
}

platform::Task<void> waitForFoldClickRaise(platform::Executor& executor,
                                           std::shared_ptr<DragProbeWindowService> windows) {
    using namespace std::chrono_literals;
    using namespace FoldClickChecks;
    for (int poll = 0; poll < raisePolls && windows->raised.empty(); ++poll) {
        co_await probePause(executor, 20ms);
    }
    // A click that raises twice does so in two steps of the router's task: judged at the first
    // raise, the second would go unseen.
    if (!windows->raised.empty()) {
        co_await probePause(executor, 20ms);
    }
}

namespace FoldClickChecks {

namespace {

using namespace std::chrono_literals;

platform::Event leftButton(platform::EventType type, platform::Point at, std::uint64_t window) {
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

platform::Task<void> writeFullAxisSizing(std::shared_ptr<BarController> bar) {
    std::string key(BundledChromeStrategyExtension::sizingConfigKey);
    std::string owner = std::string(Identity::extensionNamespace) + ".chrome";
    co_await driving::writeSettingAsWindow(
        *bar, std::move(owner), std::move(key),
        std::string(BundledChromeStrategyExtension::sizingFullAxis));
}

NoFoldReading noFoldReading(const BarController& bar, const inspection::LayoutReading& layout,
                            std::size_t roster) {
    NoFoldReading reading;
    reading.roster = roster;
    reading.rendered = inspection::itemViews(bar).size();
    reading.screenWidth = inspection::barScreen(bar).visibleFrame.size.width;
    if (const auto container = inspection::contentContainerBounds(bar)) {
        reading.containerWidth = container->size.width;
    }
    const auto& chrome = layout.chrome;
    reading.sizing = std::string(caseName(chrome.sizing));
    reading.itemSize = chrome.itemSize;
    const bool vertical = probeBarIsVertical(bar);
    for (const auto& extent : inspection::itemViewExtents(bar)) {
        reading.naturals.push_back(vertical ? extent.height : extent.width);
    }
    reading.pipeline = inspection::compactionPipeline(bar);
    return reading;
}

platform::Task<FoldClickOutcome> measure(ProbeBarStage stage) {
    platform::assertMainThread("FoldClickProbe.measure");
    auto screen = primaryScreenMetrics(stage.screens.get());
    if (!stage.allowsOnscreen) {
        screen = offscreenProbeMetrics(screen);
    }
    const std::size_t roster =
        rosterSizeFor(screen.visibleFrame.size.width, CompactionExtension::defaultGapMinimum);
    const auto records = foldClickRoster(roster);
    auto windows = probeWindowsOf(records);
    auto spaces = probeSpaceOf("probe.space", records);
    platform::Executor* executor = stage.executor;
    const auto bar = co_await makeProbeBarController(windows, spaces, false, stage);
    if (!bar) {
        co_return FoldClickOutcome{bar, false, "no fixture bar could be built"};
    }
    co_await writeFullAxisSizing(bar);
    driving::setCompactionStepEnabled(*bar, std::string(HardItemCapCompactionStrategy::strategyID),
                                      true);
    co_await probePause(*executor, 500ms);
    co_await refreshProbeBarUnlessDragging(bar);

    const auto layout = inspection::layout(*bar);
    if (!layout) {
        co_return FoldClickOutcome{bar, false, "no render coordinator"};
    }
    const auto folded = inspection::foldedItemIndices(*bar);
    const auto views = inspection::itemViews(*bar);
    if (folded.empty() || folded.front() < 0 ||
        static_cast<std::size_t>(folded.front()) >= views.size()) {
        co_return FoldClickOutcome{bar, false, noFoldDetail(noFoldReading(*bar, *layout, roster))};
    }
    const auto host = views[static_cast<std::size_t>(folded.front())];
    std::vector<inspection::ShownSubview> members;
    bool hasWindow = false;
    inspection::readItemView(*bar, host.identity, [&](const BoxItemView& view) {
        members = inspection::shownItemSubviews(view);
        hasWindow = inspection::factsOf(view).inWindow;
    });
    if (members.size() < 2 || !hasWindow) {
        co_return FoldClickOutcome{bar, false,
                                   foldHostDetail(host.identity, members.size(), hasWindow)};
    }
    const auto& clicked = members[1];
    const auto at = clicked.centreInWindow;
    // A bar without the program's input router (no drag session to read) takes no click.
    const bool routed = inspection::dragSession(*bar).has_value();
    const std::uint64_t windowNumber = inspection::panelWindowNumber(*bar).value_or(0);
    if (!routed || windowNumber == 0) {
        co_return FoldClickOutcome{bar, false, "could not synthesize the pointer pair"};
    }
    driving::deliverClick(*bar, leftButton(platform::EventType::leftMouseDown, at, windowNumber));
    driving::deliverClick(*bar, leftButton(platform::EventType::leftMouseUp, at, windowNumber));
    co_await waitForFoldClickRaise(*executor, windows);

    ClickReading reading;
    reading.roster = roster;
    reading.foldedRun = folded.size();
    reading.host = host.identity;
    reading.clicked = clicked.identity;
    for (const auto& identity : windows->raised) {
        reading.raised.push_back(identity.token);
    }
    co_return FoldClickOutcome{bar, clickPassed(reading), clickDetail(reading)};
}

platform::Task<void> driveFoldClick(ProbeRun run) {
    platform::assertMainThread("FoldClickProbe.run");
    ProbeReport report(run.output);
    const std::string tag(criterion);
    const auto outcome = co_await measureFoldClick();
    finishDragProbe(report, run.output, tag, outcome.passed, outcome.detail, outcome.bar);
}

} // namespace

} // namespace FoldClickChecks

platform::Task<FoldClickOutcome> measureFoldClick(ProbeBarStage stage) {
    using namespace FoldClickChecks;
    return measure(std::move(stage));
}

void runFoldClickProbe(const ProbeRun& probe) {
    using namespace FoldClickChecks;
    platform::spawn(*probe.executor, &driveFoldClick, probe).detach();
}

} // namespace vorlane::probes
