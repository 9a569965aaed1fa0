// The wiring of the settings window's step header, checked against a recorder instead of a bar:
// back and forward take the settings undo stack's step when it can step that way and the
// retained versions' step otherwise, Apply and Cancel reach the versions' apply and cancel, the
// pair shows only while a version is previewed, and the step buttons are enabled when either
// reach can step, disabled and drawn dimmed when neither can (a picture of that state is left
// as evidence).
#pragma once

#include "Platform/UI/Bitmap.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarDriving.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view historyStepWiringVariable = "VORLANE_PROBE_HISTORY_STEP_WIRING";
inline constexpr std::string_view historyStepWiringDirVariable =
    "VORLANE_PROBE_HISTORY_STEP_WIRING_DIR";
inline constexpr std::string_view historyStepWiringPicture = "history-step-header-unavailable.png";
// The header's frame in the picture, in points.
inline constexpr int historyStepWiringPictureWidth = 120;
inline constexpr int historyStepWiringPictureHeight = 24;

// Stands in for the bar: what each reach reports, and how often each action was called.
struct HistoryStepHeaderWiringRecorder {
    bool sessionCanStepBack = false;
    bool sessionCanStepForward = false;
    bool historyCanStepBack = true;
    bool historyCanStepForward = false;
    bool historyIsActive = false;
    int sessionBackCalls = 0;
    int sessionForwardCalls = 0;
    int historyBackCalls = 0;
    int historyForwardCalls = 0;
    int applyCalls = 0;
    int cancelCalls = 0;

    // The header's actions over the recorder, held weakly: once it is gone every read answers
    // nothing to step and no preview, and every action does nothing.
    static driving::StepHeaderReach
    stepActions(const std::shared_ptr<HistoryStepHeaderWiringRecorder>& recorder);
};

// How far, on average, a button's pixels stand from the background: the mean absolute
// difference of their luma, 0 to 255. 0 for an empty frame or one outside the picture.
double lumaContrast(const platform::Bitmap& bitmap, const driving::PixelFrame& frame,
                    std::uint32_t background);

struct DimmedJudgement {
    bool dimmed = false;
    std::string detail;
};

// Whether both step buttons of `unavailable` are drawn dimmed against `available`, the same
// header with both enabled: each shows something when enabled (contrast at least
// `minimumContrast`) and stands at most `dimmedRatio` of that contrast from the background when
// disabled.
inline constexpr double minimumContrast = 2.0;
inline constexpr double dimmedRatio = 0.8;
DimmedJudgement judgeDimmed(const driving::StepHeaderDrawing& available,
                            const driving::StepHeaderDrawing& unavailable);

// Every step of the check on a new header and recorder, each criterion reported, then the
// verdict. The picture goes to `evidenceFolder`; without one (`refusal` says why) its criterion
// fails.
void runStepHeaderWiring(ProbeReport& report,
                         const std::optional<std::filesystem::path>& evidenceFolder,
                         std::string_view refusal);

void runHistoryStepHeaderWiringProbe(const ProbeRun& run);

} // namespace vorlane::probes
