// A click on an item folded away by the item-count cap raises exactly that item's window. The
// probe floods a fixture bar with more windows than the screen's width holds at the tightest
// pitch the compaction allows, turns the cap on so the overflow folds into a fold host, clicks
// the host's second visible member with a pressed and released left button handed to the input
// router as its monitor would, and reads which windows the bar raised. One verdict line.
#pragma once

#include "Engine/Layout/CompactionPipeline.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarHandle.h"
#include "Sources/Windows/WindowInfo.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {
class Executor;
} // namespace vorlane::platform

namespace vorlane::probes {

inline constexpr std::string_view foldClickVariable = "VORLANE_PROBE_FOLD_CLICK";

namespace FoldClickChecks {

inline constexpr std::string_view criterion = "FOLD-CLICK-1";
// Windows beyond what fits along the screen at the tightest pitch.
inline constexpr std::size_t rosterSurplus = 16;
// The raise is looked for every 20 ms, at most 20 times.
inline constexpr int raisePolls = 20;

// The roster for a visible frame `visibleWidth` wide: the pitch is
// max(36 × (1 + gapMinimum × 2/9), 1), and the roster holds ceil(width / pitch) + 16 windows.
std::size_t rosterSizeFor(double visibleWidth, double gapMinimum);

// The step's identifier after its last "." (all of it without one), "=" and its enabled flag.
std::string describePipelineStep(const CompactionPipelineEntry& step);

struct ClickReading {
    std::size_t roster = 0;
    std::size_t foldedRun = 0;
    std::string host;
    std::string clicked;
    std::vector<std::string> raised;
};

// The bar raised the clicked member's window and nothing else.
bool clickPassed(const ClickReading& reading);
// "roster=<n> foldedRun=<k> host=<id> clicked=<id> raised=[<a>,<b>]".
std::string clickDetail(const ClickReading& reading);

// Why the cap folded nothing, as far as the bar shows it.
struct NoFoldReading {
    std::size_t roster = 0;
    std::size_t rendered = 0;
    double screenWidth = 0;
    // None when the content container is gone.
    std::optional<double> containerWidth;
    std::string sizing;
    double itemSize = 0;
    std::vector<double> naturals;
    std::vector<CompactionPipelineEntry> pipeline;
};
std::string noFoldDetail(const NoFoldReading& reading);

// "fold host <id> hosts <n> visible subviews, window=<true|false>".
std::string foldHostDetail(const std::string& host, std::size_t visibleMembers, bool hasWindow);

} // namespace FoldClickChecks

// The roster size for the primary screen (moved off screen unless the launch allows on-screen
// running) at the compaction's default gap minimum.
std::size_t foldClickRosterSize();

// Windows "fold0" .. "fold<n-1>", each of an application of its own, titled "Fold <i>".
std::vector<WindowInfo> foldClickRoster(std::size_t count);

// Waits for the bar to raise: polls every 20 ms while nothing is raised, at most 20 times, and
// once something is, one poll more, so a second raise right after the first is seen too.
platform::Task<void> waitForFoldClickRaise(platform::Executor& executor,
                                           std::shared_ptr<DragProbeWindowService> windows);

struct FoldClickOutcome {
    // Null when no bar could be built; else left running for the caller to stop.
    std::shared_ptr<BarController> bar;
    bool passed = false;
    // The main detail once the click was judged, else the line of the step that failed.
    std::string detail;
};

// Builds the flooded fixture bar on the stage, lets the cap fold it, clicks the fold host's
// second visible member and judges what the bar raised.
platform::Task<FoldClickOutcome> measureFoldClick(ProbeBarStage stage = ProbeBarStage::program());

// The probe's entry; the run ends the process.
void runFoldClickProbe(const ProbeRun& run);

} // namespace vorlane::probes
