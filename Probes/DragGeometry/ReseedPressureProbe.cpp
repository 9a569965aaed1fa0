// The reseed pressure probe.
#include "Probes/DragGeometry/ReseedPressureProbe.h"

#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Interaction/CompactionExtension.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarShapeReadings.h"
#include "Probes/Seam/SettingsWriting.h"
#include "Vorlane/Drag/DragSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace vorlane::probes {

namespace ReseedPressureChecks {

double renderedItemDrift(const RenderedItems& reference, const RenderedItems& current) {
    std::unordered_map<ItemIdentity, const DropRepositionMapping::RenderedItem*> byIdentity;
    for (const auto& item : current) {
        byIdentity.emplace(item.identity, &item);
    }
    double drift = 0;
    for (const auto& item : reference) {
        const auto found = byIdentity.find(item.identity);
        if (found == byIdentity.end()) {
            return std::numeric_limits<double>::infinity();
        }
        drift = std::max({drift, std::abs(item.mainStart - found->second->mainStart),
                          std::abs(item.mainEnd - found->second->mainEnd)});
    }
    return drift;
}

ContentFitBoundarySearch::ContentFitBoundarySearch(int baseCount, int estimate)
    : base_(baseCount), estimate_(estimate), size_(std::max(baseCount, estimate)) {}

void ContentFitBoundarySearch::advanceTo(int size) {
    if (steps_ >= stepLimit) {
        finishWith(std::nullopt);
        return;
    }
    ++steps_;
    size_ = size;
}

void ContentFitBoundarySearch::finishWith(std::optional<int> answer) {
    phase_ = Phase::finished;
    answer_ = answer;
}

void ContentFitBoundarySearch::record(bool shrunk) {
    switch (phase_) {
    case Phase::first:
        if (!shrunk) {
            phase_ = Phase::up;
            advanceTo(size_ + 1);
        } else if (estimate_ > base_) {
            phase_ = Phase::down;
            advanceTo(size_ - 1);
        } else {
            finishWith(size_);
        }
        return;
    case Phase::down:
        if (!shrunk) {
            phase_ = Phase::up;
            advanceTo(size_ + 1);
        } else if (size_ <= base_ || steps_ >= stepLimit) {
            finishWith(size_);
        } else {
            advanceTo(size_ - 1);
        }
        return;
    case Phase::up:
        if (shrunk) {
            finishWith(size_);
        } else {
            advanceTo(size_ + 1);
        }
        return;
    case Phase::finished:
        return;
    }
}

int contentFitEstimate(double band, double endPad, double pitch, int baseCount) {
    if (!(pitch > 1.0)) {
        return baseCount;
    }
    const double fitting = std::floor(std::max(band - 2 * endPad, 0.0) / pitch);
    return fitting >= static_cast<double>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(fitting);
}

namespace {

bool hugging(const SpanReading& reading) {
    return std::abs(reading.spanBefore - reading.contentBefore) <= 0.5;
}

bool contentMoved(const SpanReading& reading) {
    return std::abs(reading.contentAfter - reading.contentBefore) > 0.5;
}

bool spanFollowed(const SpanReading& reading) {
    const double dSpan = reading.spanAfter - reading.spanBefore;
    const double dContent = reading.contentAfter - reading.contentBefore;
    return std::abs(dSpan - dContent) <= 0.5;
}

bool barReflowed(const PressureReading& reading) {
    return reading.reflow > 0.5;
}

bool seedNamesWhatIsDrawn(const PressureReading& reading) {
    return reading.seedDrift <= 0.5;
}

} // namespace

bool spanPassed(const SpanReading& reading) {
    return contentMoved(reading) && hugging(reading) && spanFollowed(reading);
}

std::string spanDetail(const SpanReading& reading) {
    return "span=" + probeOneDecimal(reading.spanBefore) + ">" +
           probeOneDecimal(reading.spanAfter) +
           " content=" + probeOneDecimal(reading.contentBefore) + ">" +
           probeOneDecimal(reading.contentAfter) + " band=" + probeOneDecimal(reading.band) +
           " hugging=" + truthText(hugging(reading)) +
           " contentMoved=" + truthText(contentMoved(reading)) +
           " spanFollowed=" + truthText(spanFollowed(reading));
}

bool pressurePassed(const PressureReading& reading) {
    return seedNamesWhatIsDrawn(reading) && barReflowed(reading) && !reading.reseedPending;
}

std::string pressureDetail(const PressureReading& reading) {
    const bool scalarMoved = std::abs(reading.iconAfter - reading.iconBefore) > 0.001;
    return "windows=" + std::to_string(reading.windows) +
           " iconSide=" + probeOneDecimal(reading.iconBefore) + ">" +
           probeOneDecimal(reading.iconAfter) + " " +
           (scalarMoved ? "scalarMoved=true " : "unmeasured=scalarMoved(no rung crossed) ") +
           "barReflowed=" + truthText(barReflowed(reading)) +
           " seedDrift=" + probeOneDecimal(reading.seedDrift) +
           " seedNamesWhatIsDrawn=" + truthText(seedNamesWhatIsDrawn(reading)) +
           " gateHeldOpen=" + truthText(reading.reseedPending) +
           " topLevel=" + std::to_string(reading.topLevelBefore) + ">" +
           std::to_string(reading.topLevelAfter);
}

} // namespace ReseedPressureChecks

namespace ReseedPressureChecks {

namespace {

using namespace std::chrono_literals;

constexpr platform::Duration hoverStepWait = 250ms;

struct CreateHoverResult {
    RenderedItems seedRenderedItems;
    bool reseedPending = false;
    platform::Point sourcePoint;
};

std::vector<WindowInfo> fixtureWindows() {
    std::vector<WindowInfo> windows;
    for (const std::string name : {"create.a", "create.b"}) {
        windows.push_back(makeDragProbeWindow(name, "Create " + name));
    }
    return windows;
}

ChromeConfig chromeOf(const BarController& bar) {
    const auto layout = inspection::layout(bar);
    return layout ? layout->chrome : ChromeConfig{};
}

double currentIconSide(const BarController& bar) {
    const auto layout = inspection::layout(bar);
    std::optional<double> smallest;
    if (layout) {
        for (const double side : layout->degradedIconSides) {
            smallest = std::min(smallest.value_or(side), side);
        }
    }
    return smallest.value_or(chromeOf(bar).itemSize);
}

double barContentExtent(const BarController& bar) {
    if (const auto layout = inspection::layout(bar)) {
        if (const auto cached = layout->settledContentExtent) {
            return *cached;
        }
    }
    // No items: one item's room between the two end pads.
    const auto chrome = chromeOf(bar);
    return chrome.itemSize + 2 * chrome.endPad;
}

double barSpan(const BarController& bar) {
    const auto frame = inspection::panelFrame(bar);
    return frame ? inspection::mainAxisLength(bar, *frame) : 0.0;
}

double mainAxisAvailability(const BarController& bar) {
    const auto layout = inspection::layout(bar);
    return layout ? layout->mainAxisAvailability : 0.0;
}

// The render pass's item views in their stored order, each with its start and end along the
// main axis.
RenderedItems renderedBarItems(const BarController& bar) {
    RenderedItems items;
    for (const auto& view : probeTopLevelViews(bar)) {
        const double start = inspection::mainAxisMin(bar, view.frame());
        items.push_back({view.identity(), view.section(), start,
                         start + inspection::mainAxisLength(bar, view.frame())});
    }
    return items;
}

bool sessionHoldsDraft(const BarController& bar) {
    const auto session = probeDragSession(bar);
    return session && session->draft.has_value();
}

platform::Task<std::optional<CreateHoverResult>> holdCreateHover(std::shared_ptr<BarController> bar,
                                                                 std::vector<WindowInfo> windows,
                                                                 platform::Executor* executor) {
    const std::string source = windows.front().identity.token;
    const std::string target = windows.back().identity.token;
    const auto sourceView = probeFirstItemView(*bar, source);
    const auto targetView = probeFirstItemView(*bar, target);
    if (!sourceView || !targetView) {
        co_return std::nullopt;
    }
    const auto drag = DropTargetDrag::of(bar, source, source);
    if (!drag) {
        co_return std::nullopt;
    }
    const bool vertical = probeBarIsVertical(*bar);
    const double cross = probeCrossMid(sourceView->frame(), vertical);
    const auto sourcePoint =
        probeAxisPoint(inspection::mainAxisMin(*bar, sourceView->frame()) +
                           inspection::mainAxisLength(*bar, sourceView->frame()) / 2,
                       cross, vertical);
    const auto hoverPoint =
        probeAxisPoint(inspection::mainAxisMin(*bar, targetView->frame()) +
                           inspection::mainAxisLength(*bar, targetView->frame()) / 2,
                       cross, vertical);
    drag->holdAnchor();
    drag->holdImageSize();
    drag->enter(sourcePoint);
    co_await probePause(*executor, hoverStepWait);
    drag->move(hoverPoint);
    co_await probePause(*executor, hoverStepWait);

    const auto session = probeDragSession(*bar);
    if (!session || !session->draft) {
        co_return std::nullopt;
    }
    const auto groups = session->draft->groups();
    const bool created = std::any_of(groups.begin(), groups.end(), [&](const auto& group) {
        return std::any_of(group.second.begin(), group.second.end(),
                           [&](const ItemIdentity& member) { return member.token == source; });
    });
    if (!created || !session->seedGeometry) {
        co_return std::nullopt;
    }
    co_return CreateHoverResult{session->seedGeometry->renderedItems, session->reseedPending,
                                sourcePoint};
}

platform::Task<void> releaseCreateHover(std::shared_ptr<BarController> bar,
                                        std::vector<WindowInfo> windows, platform::Point point,
                                        platform::Executor* executor) {
    const std::string source = windows.front().identity.token;
    if (const auto drag = DropTargetDrag::of(bar, source, source)) {
        drag->exit();
        drag->end(point);
        drag->releaseAnchor();
        drag->releaseImageSize();
    }
    co_await probePause(*executor, hoverStepWait);
}

platform::Task<double> rosterStepIconSide(int count,
                                          std::shared_ptr<DragProbeWindowService> windowService,
                                          std::vector<WindowInfo> baseWindows,
                                          std::shared_ptr<BarController> bar) {
    auto roster = baseWindows;
    const int base = static_cast<int>(baseWindows.size());
    for (int index = 0; index < count - base; ++index) {
        const auto number = std::to_string(index);
        roster.push_back(makeDragProbeWindow("p" + number, "Plain " + number));
    }
    windowService->windows = std::move(roster);
    co_await refreshProbeBarUnlessDragging(bar);
    co_await refreshProbeBarUnlessDragging(bar);
    co_return currentIconSide(*bar);
}

platform::Task<std::optional<int>>
findContentFitBoundary(std::shared_ptr<BarController> bar,
                       std::shared_ptr<DragProbeWindowService> windowService,
                       std::vector<WindowInfo> baseWindows) {
    const auto chrome = chromeOf(*bar);
    const auto layout = inspection::layout(*bar);
    const auto settledGap = layout ? layout->settledGap : std::nullopt;
    const double gap = settledGap.value_or(chrome.itemSize * 2.0 / 9.0 * chrome.gapModifier);
    const int base = static_cast<int>(baseWindows.size());
    const int estimate =
        contentFitEstimate(mainAxisAvailability(*bar), chrome.endPad, chrome.itemSize + gap, base);
    ContentFitBoundarySearch search(base, estimate);
    while (!search.finished()) {
        const double side =
            co_await rosterStepIconSide(search.size(), windowService, baseWindows, bar);
        search.record(side < chrome.itemSize - 0.001);
    }
    co_return search.answer();
}

platform::Task<void> spanLive(ProbeRun run, std::shared_ptr<BarController> bar,
                              std::vector<WindowInfo> windows, ProbeReport* report) {
    const std::string tag(spanFrame);
    SpanReading reading;
    reading.spanBefore = barSpan(*bar);
    reading.contentBefore = barContentExtent(*bar);
    const auto hover = co_await holdCreateHover(bar, windows, run.executor);
    if (!hover) {
        finishDragProbe(*report, run.output, tag, false, "drag drove no create", bar);
        co_return;
    }
    reading.spanAfter = barSpan(*bar);
    reading.contentAfter = barContentExtent(*bar);
    co_await releaseCreateHover(bar, windows, hover->sourcePoint, run.executor);
    reading.band = mainAxisAvailability(*bar);
    finishDragProbe(*report, run.output, tag, spanPassed(reading), spanDetail(reading), bar);
}

// The bar's own crowding lets neighbours overlap far before any icon gives way, and folds the
// items past its cap first, so no roster within the search's budget would ever shrink an icon.
// Gaps that tighten no further than touching make the icon shrink the first step compaction
// takes once they are used up.
platform::Task<void> writeTouchingGapFloor(std::shared_ptr<BarController> bar) {
    co_await driving::writeSettingAsWindow(
        *bar, builtin::compaction, std::string(CompactionExtension::gapMinimumConfigKey), "0");
}

platform::Task<void> reseedPressure(ProbeRun run, std::shared_ptr<BarController> bar,
                                    std::shared_ptr<DragProbeWindowService> windowService,
                                    std::vector<WindowInfo> windows, ProbeReport* report) {
    const std::string tag(pressureFrame);
    co_await writeTouchingGapFloor(bar);
    const auto boundary = co_await findContentFitBoundary(bar, windowService, windows);
    if (!boundary) {
        finishDragProbe(*report, run.output, tag, false,
                        "fixture never settled at a content-fit boundary within " +
                            std::to_string(ContentFitBoundarySearch::stepLimit) + " roster steps",
                        bar);
        co_return;
    }
    PressureReading reading;
    reading.windows = *boundary;
    reading.iconBefore = currentIconSide(*bar);
    const auto renderedBefore = renderedBarItems(*bar);
    const auto hover = co_await holdCreateHover(bar, windows, run.executor);
    if (!hover) {
        finishDragProbe(*report, run.output, tag, false,
                        "drag drove no create: draft=" +
                            std::string(sessionHoldsDraft(*bar) ? "true" : "false") +
                            " count=" + std::to_string(*boundary),
                        bar);
        co_return;
    }
    reading.iconAfter = currentIconSide(*bar);
    const auto renderedAfter = renderedBarItems(*bar);
    reading.reflow = renderedItemDrift(renderedBefore, renderedAfter);
    reading.seedDrift = renderedItemDrift(hover->seedRenderedItems, renderedAfter);
    reading.reseedPending = hover->reseedPending;
    reading.topLevelBefore = renderedBefore.size();
    reading.topLevelAfter = renderedAfter.size();
    co_await releaseCreateHover(bar, windows, hover->sourcePoint, run.executor);
    finishDragProbe(*report, run.output, tag, pressurePassed(reading), pressureDetail(reading),
                    bar);
}

platform::Task<void> runReseedFrame(ProbeRun run) {
    ProbeReport report(run.output);
    const std::string frame = run.frame.value_or(std::string(pressureFrame));
    const auto windows = fixtureWindows();
    auto windowService = probeWindowsOf(windows);
    auto spaces = probeSpaceOf("probe.space", windows);
    const auto bar = co_await makeProbeBarController(windowService, spaces, false);
    if (!bar) {
        finishDragProbe(report, run.output, frame, false, "fixture items did not render", bar);
        co_return;
    }
    co_await writeGroupCreateDwellSetting(bar, "0");
    if (frame == spanFrame) {
        co_await spanLive(run, bar, windows, &report);
    } else {
        co_await reseedPressure(run, bar, windowService, windows, &report);
    }
}

} // namespace

} // namespace ReseedPressureChecks

void runDragReseedPressureProbe(const ProbeRun& probe) {
    using namespace ReseedPressureChecks;
    platform::spawn(*probe.executor, &runReseedFrame, probe).detach();
}

} // namespace vorlane::probes
