/*
 * Crowds a fixture bar with plain windows, then compares one plain item's cell with the icon leaf
 * inside it. driveTerminalCommitFit builds the bar, takes both frames and reports;
 * terminalCommitFit holds the arithmetic alone, so it can be used without a bar. Both facts must
 * hold to pass, because a leaf that fits a roomy cell says nothing about the squeezed layout.
 */
#include "Probes/Settings/TerminalCommitFitProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/LentViewReadings.h"

#include <memory>
#include <optional>
#include <vector>

namespace vorlane::probes {

namespace {

constexpr std::string_view terminalTag = "TERMINAL-COMMIT-FIT-1";
constexpr std::string_view terminalSpaceID = "probe.space";
constexpr int terminalWindowCount = 300;

struct PlainCell {
    platform::Rect cell;
    platform::Rect leaf;
};

// Takes the run by value, so the detached task works on its own copy after the starter has
// returned.
platform::Task<void> driveTerminalCommitFit(ProbeRun probe) {
    platform::assertMainThread("TerminalCommitFitProbe.run");
    ProbeReport report(probe.output);
    std::vector<WindowInfo> records;
    records.reserve(terminalWindowCount);
    for (int index = 0; index < terminalWindowCount; ++index) {
        const auto number = std::to_string(index);
        // The index goes into both texts, so no two of the windows share either one.
        records.push_back(makeDragProbeWindow("t" + number, "Plain " + number));
    }
    auto windows = std::make_shared<DragProbeWindowService>();
    windows->windows = records;
    auto spaces = std::make_shared<DragProbeSpaceService>();
    spaces->currentSpaceID = std::string(terminalSpaceID);
    // The same records go to the window service and to the roster of the current space, under the
    // one ID, so the two services agree on what is open.
    spaces->rosterBySpace[std::string(terminalSpaceID)] = records;
    const auto bar = co_await makeProbeBarController(windows, spaces, false);
    if (!bar) {
        // There is no bar to stop yet, so this ending is given the stores' restore step instead of
        // the stop function used by the later ones.
        report.failEarly(terminalTag, "the fixture bar could not be built",
                         probe.output.restoreStores);
        co_return;
    }
    co_await refreshProbeBarUnlessDragging(bar);
    co_await refreshProbeBarUnlessDragging(bar);
    // Captures its own copy of the bar's handle for the report to call when it finishes.
    const auto stop = [bar] { driving::stopBar(*bar); };

    // The first item view hosting no members: no container box granted, no fold host, no
    // container declared.
    std::optional<PlainCell> plain;
    // Counts every item view visited, including those after the match, so both the failure text
    // and the precondition give the full number.
    std::size_t items = 0;
    inspection::readItemViews(*bar, [&](const BoxItemView& view) {
        ++items;
        if (plain || inspection::containerFootprintOf(view)) {
            return;
        }
        // A view without an image frame is passed over and the search goes on, so a found cell
        // always comes with its leaf.
        if (const auto leaf = inspection::imageViewFrame(view)) {
            plain = PlainCell{inspection::readingOf(view).frame, *leaf};
        }
    });
    if (!plain) {
        report.finishStoppingController(
            terminalTag, false,
            "fixture rendered no plain item view items=" + std::to_string(items), stop);
        co_return;
    }
    report.precondition("plain-item-view-found", "items=" + std::to_string(items));
    // Without an active chrome, the item size falls back to the default configuration's.
    const double itemSize = inspection::activeChrome(*bar).value_or(ChromeConfig{}).itemSize;
    const bool vertical = inspection::isVertical(*bar);
    // Only the extent along the bar matters: height on a vertical bar, width otherwise.
    const double cellMain = vertical ? plain->cell.size.height : plain->cell.size.width;
    const double leafMain = vertical ? plain->leaf.size.height : plain->leaf.size.width;
    const auto fit = terminalCommitFit(itemSize, cellMain, leafMain);
    const auto detail = terminalCommitFitDetail(fit, cellMain, leafMain);
    report.criterion("terminal-stage-engaged", fit.terminalEngaged);
    report.criterion("leaf-fits-cell", fit.leafFitsCell);
    report.finishStoppingController(terminalTag, fit.terminalEngaged && fit.leafFitsCell, detail,
                                    stop);
}

} // namespace

// With an item size of 40 the floor is 20, so a cell of 18.5 is engaged and one of exactly 19 is
// not. For the 18.5 cell, a leaf of 19.5 still fits and 19.6 doesn't.
TerminalCommitFit terminalCommitFit(double itemSize, double cellMain, double leafMain) {
    const double floor = itemSize * 0.5;
    return {floor, cellMain < floor - 1, leafMain <= cellMain + 1};
}

std::string terminalCommitFitDetail(const TerminalCommitFit& fit, double cellMain,
                                    double leafMain) {
    return "floorIconSide=" + platform::formatDouble(fit.floorIconSide) +
           " cellMain=" + platform::formatDouble(cellMain) +
           " leafMain=" + platform::formatDouble(leafMain) +
           " terminalEngaged=" + truthText(fit.terminalEngaged) +
           " leafFitsCell=" + truthText(fit.leafFitsCell);
}

void runTerminalCommitFitProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveTerminalCommitFit, run).detach();
}

} // namespace vorlane::probes
