// The canvas click, focus and drag containment probe: with the media canvas installed as the
// bar's background, a click at an item still raises that item's window and the canvas lies below
// the items; a right click over a canvas opens no window and a left click takes no keyboard
// focus (both delivered as the window system delivers a person's press, with an unsealed web
// view pressed the same way as the control that must react); the canvas offers no drag and its
// pages carry nothing natively draggable; and the cursor over a canvas page is the default one.
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view canvasClickFocusDragVariable =
    "VORLANE_PROBE_CANVAS_CLICK_FOCUS_DRAG";
inline constexpr std::string_view canvasClickFocusDragTag = "CANVAS-CLICK-FOCUS-DRAG";
inline constexpr std::string_view canvasClickFocusDragPassText =
    "a real click still reaches the item with a canvas installed, the swallowed right-click raises "
    "no window, a left click over the surface leaves focus untouched, the drag source offers no "
    "operations, and the cursor over the canvas reads as the system default";
// The scratch folder of each canvas host, in the temporary folder, before a fresh UUID.
inline constexpr std::string_view canvasClickProbeFolderPrefix =
    "vorlane-probe-canvas-click-focus-drag-";
// Why the drag-source protocol criterion is skipped.
inline constexpr std::string_view dragSourceProtocolSkipReason =
    "this system has no drag-source protocol: a view offers a drag only by starting one, so the "
    "offer is measured on the page's dragstart and the window's drop instead";
inline constexpr std::string_view controlDidNotReact = "control did not react";

bool canvasClickFocusDragProbeRequested(const ProbeLaunch& launch);

// A criterion's verdict and its detail text.
struct CriterionJudgement {
    bool passed = false;
    std::string detail;
    bool operator==(const CriterionJudgement&) const = default;
};

// The page's own body: what follows its last "<body>" (the whole page without one), cut at the
// first "</body>" in it.
std::string canvasPageBodyText(std::string_view page);
// Passes when the body holds a draw target ("<canvas" or "<iframe") and nothing natively
// draggable ("<img", "<a " or "draggable"); detail "body=" and the body.
CriterionJudgement judgeCanvasPageBody(std::string_view body);
// The criterion's name for a page kind ("shader", "media").
std::string pageBodyCriterion(std::string_view kind);

// Passes when both containers sit among the panel's content subviews with the surface's index
// below the item container's; none for either index (or a canvas outside the surface container)
// is "not siblings".
CriterionJudgement judgeSurfaceBelowItems(std::optional<std::size_t> surfaceIndex,
                                          std::optional<std::size_t> itemIndex);
// Passes when exactly the expected window was raised.
CriterionJudgement judgeItemClick(std::string_view clicked, std::string_view expected,
                                  const std::vector<std::string>& raised);
// How a press on the canvas window was staged: whether that window was the active one when it
// was pressed, and whether the unsealed control reacted to the same press (took the focus or
// opened a menu). A press on an inactive window, or one the control ignored, measures nothing
// and fails.
struct PressStaging {
    bool canvasWindowActive = false;
    bool controlReacted = false;
};
inline constexpr std::string_view canvasWindowNotActive = "the canvas window was not active";
// The sealed canvas's right click passes when the count of shown windows did not grow.
CriterionJudgement judgeRightClick(std::size_t before, std::size_t after, PressStaging staging);
// The sealed canvas's left click passes when the canvas does not hold the keyboard focus after
// it.
CriterionJudgement judgeLeftClickFocus(std::string_view before, std::string_view after,
                                       bool canvasHoldsFocus, PressStaging staging);
// What a drag over the canvas could do: the page's dispatched dragstart came back prevented, no
// dragover in the page was accepted, and the window's drop took no operation. A reading that
// could not be made (none) fails.
struct CanvasDragReadings {
    std::optional<bool> dragstartPrevented;
    std::optional<bool> dragoverAccepted;
    unsigned dropOperation = 0;
};
CriterionJudgement judgeDragOffersNothing(const CanvasDragReadings& readings);
// Passes for the text "auto" or "default"; none fails with "nil".
CriterionJudgement judgeComputedCursor(const std::optional<std::string>& cursor);

// The verdict: the failure line and "FAIL ..." with status 1, or "OK ..." with status 0.
struct ClickFocusDragVerdict {
    std::vector<std::string> lines;
    int status = 0;
};
ClickFocusDragVerdict clickFocusDragVerdict(const std::vector<std::string>& failures);

// ---- The legs; each reports into the run's one report, whose failures are the run's list ----

using CriterionReporter =
    std::function<void(std::string_view name, bool passed, std::string_view detail)>;

platform::Task<void> checkCanvasKeepsItemClicks(std::shared_ptr<ProbeReport> report, ProbeRun run);
platform::Task<void> checkCanvasSwallowsRightClick(std::shared_ptr<ProbeReport> report,
                                                   ProbeRun run);
platform::Task<void> checkCanvasLeftClickKeepsFocus(std::shared_ptr<ProbeReport> report,
                                                    ProbeRun run);
platform::Task<void> checkCanvasOffersNoDrag(std::shared_ptr<ProbeReport> report, ProbeRun run);
platform::Task<void> checkCanvasCursorIsDefault(CriterionReporter report, ProbeRun run);

// Prints the verdict and ends the process.
void finishCanvasClickFocusDragProbe(ProbeReport& report);

void runCanvasClickFocusDragContainmentProbe(const ProbeRun& run);

} // namespace vorlane::probes
