// The canvas capture probe's video legs, each handing back its criteria in order and printing
// its unmeasured lines at once; none prints a verdict or ends the process.
//   e: a video of the leg's own canvas plays with no gesture, muted, looping, autoplaying and
//      inline, stays muted in every fill mode, and the four modes, captured off a real screen,
//      draw differently;
//   j: its playback speed: the recorded speed before any choice, 0 % holds it still, 50 % and
//      100 % advance it (100 % further), the page asks for no frames at 0 % (its counter rests),
//      and a reveal returns to the chosen speed;
//   k: the probe video through the real pick path, held still at 0 % and advancing at 100 %
//      through the real speed setting;
//   i: a file a user reported (the owner's file), examined where it lies when the launch names
//      one: its brand, its sniffed type and kind, its pick, and that its picture advances.
// The video is the program's own probe video (ProbeVideoFixture).
#pragma once

#include "Platform/Scheduling/Task.h"
#include "Probes/BarMedia/CanvasCaptureKit.h"
#include "Probes/BarMedia/CanvasLegBench.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

// The owner's file of leg i: its absolute path; unset (or empty), leg i prints its unmeasured
// line.
inline constexpr std::string_view ownersFileVariable =
    "VORLANE_PROBE_BAR_MEDIA_CANVAS_CAPTURE_OWNERS_FILE";

// A page answer read as a flag: a JSON truth value, or a number other than 0; anything else
// (missing, text, null) is false.
bool pageAnswerFlag(const std::optional<std::string>& answerJson);
// A grid as a detail: "[[r, g, b, a], [r, g, b, a], ...]".
std::string pageGridText(const PageGrid& grid);
// The legs over a bench (tests give their own).
platform::Task<LegCriterionList> videoAutoplayLeg(std::shared_ptr<CanvasLegBench> bench,
                                                  std::optional<std::filesystem::path> evidence);
platform::Task<LegCriterionList> videoSpeedLeg(std::shared_ptr<CanvasLegBench> bench);
platform::Task<LegCriterionList> realVideoSpeedLeg(std::shared_ptr<CanvasLegBench> bench);
// `ownersFile` is the variable's value, none when unset.
platform::Task<LegCriterionList> ownersFileLeg(std::shared_ptr<CanvasLegBench> bench,
                                               std::optional<std::string> ownersFile);

// The legs on the fixture bar, as the run calls them.
// The panel's readings on screen (the kit's, made from the probe's run) come last.
platform::Task<LegCriterionList>
runVideoAutoplayLeg(std::shared_ptr<BarController> controller,
                    std::optional<std::filesystem::path> evidenceFolder, PanelOnScreen panel);
platform::Task<LegCriterionList> runVideoSpeedLeg(std::shared_ptr<BarController> controller,
                                                  PanelOnScreen panel);
platform::Task<LegCriterionList> runRealVideoSpeedLeg(std::shared_ptr<BarController> controller,
                                                      PanelOnScreen panel);
// Reads the owner's file from the launch's environment.
platform::Task<LegCriterionList> runOwnersFileLeg(std::shared_ptr<BarController> controller,
                                                  PanelOnScreen panel);

} // namespace vorlane::probes
