// The step header wiring check.
#include "Probes/Versions/StepHeaderWiringProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/Kit/ProbeEvidence.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view headerWiringTag = "HISTORY-STEP-WIRING";
constexpr std::string_view passSummary =
    "session-undo first, the second reach once exhausted, the commit pair visible only while "
    "open, and the unavailable state drawn dimmed; ";

double luma(std::uint32_t argb) {
    return 0.299 * platform::redOf(argb) + 0.587 * platform::greenOf(argb) +
           0.114 * platform::blueOf(argb);
}

std::string oneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

bool pairHidden(const driving::HeldStepHeader& header) {
    const auto shown = header.reading();
    return shown.applyHidden && shown.cancelHidden;
}

bool pairShown(const driving::HeldStepHeader& header) {
    const auto shown = header.reading();
    return !shown.applyHidden && !shown.cancelHidden;
}

// The picture of the unavailable state, written; its path, or why there is none.
struct Capture {
    std::optional<driving::StepHeaderDrawing> drawing;
    std::optional<fs::path> path;
    std::string problem;
};

Capture captureUnavailable(const driving::HeldStepHeader& header,
                           const std::optional<fs::path>& folder, std::string_view refusal) {
    Capture capture;
    capture.drawing = header.drawing(historyStepWiringPictureWidth, historyStepWiringPictureHeight);
    if (!capture.drawing) {
        capture.problem = "error=the header drew nothing";
        return capture;
    }
    const auto png = platform::pngBytes(capture.drawing->bitmap);
    if (!png) {
        capture.problem = "error=the picture could not be encoded";
        return capture;
    }
    if (!folder) {
        capture.problem = "error=no evidence folder: " + std::string(refusal);
        return capture;
    }
    capture.path = writeProbeEvidence(*folder, historyStepWiringPicture, *png);
    if (!capture.path) {
        capture.problem = "error=the picture could not be written to " + folder->string();
    }
    return capture;
}

} // namespace

driving::StepHeaderReach HistoryStepHeaderWiringRecorder::stepActions(
    const std::shared_ptr<HistoryStepHeaderWiringRecorder>& recorder) {
    using Recorder = HistoryStepHeaderWiringRecorder;
    const std::weak_ptr<Recorder> weak = recorder;
    const auto count = [weak](int Recorder::*counter) {
        return [weak, counter] {
            if (const auto held = weak.lock()) {
                ++((*held).*counter);
            }
        };
    };
    driving::StepHeaderReach actions;
    actions.presentationRead = [weak] {
        SettingsStepPresentation presentation;
        if (const auto held = weak.lock()) {
            presentation.canStepBack = held->sessionCanStepBack;
            presentation.canStepForward = held->sessionCanStepForward;
        }
        return presentation;
    };
    actions.historyStatusRead = [weak] {
        HistoryStepPresentation status = HistoryStepPresentation::unavailable();
        if (const auto held = weak.lock()) {
            status.canStepBack = held->historyCanStepBack;
            status.canStepForward = held->historyCanStepForward;
            status.isActive = held->historyIsActive;
        }
        return status;
    };
    actions.stepBack = count(&Recorder::sessionBackCalls);
    actions.stepForward = count(&Recorder::sessionForwardCalls);
    actions.stepHistoryBack = count(&Recorder::historyBackCalls);
    actions.stepHistoryForward = count(&Recorder::historyForwardCalls);
    actions.applyHistoryStep = count(&Recorder::applyCalls);
    actions.cancelHistoryStep = count(&Recorder::cancelCalls);
    return actions;
}

double lumaContrast(const platform::Bitmap& bitmap, const driving::PixelFrame& frame,
                    std::uint32_t background) {
    if (frame.width <= 0 || frame.height <= 0 || frame.x < 0 || frame.y < 0 ||
        frame.x + frame.width > bitmap.width || frame.y + frame.height > bitmap.height ||
        bitmap.pixels.size() != std::size_t(bitmap.width) * std::size_t(bitmap.height)) {
        return 0.0;
    }
    const double ground = luma(background);
    double sum = 0.0;
    for (int y = frame.y; y < frame.y + frame.height; ++y) {
        for (int x = frame.x; x < frame.x + frame.width; ++x) {
            sum += std::fabs(luma(bitmap.pixel(x, y)) - ground);
        }
    }
    return sum / (double(frame.width) * double(frame.height));
}

DimmedJudgement judgeDimmed(const driving::StepHeaderDrawing& available,
                            const driving::StepHeaderDrawing& unavailable) {
    DimmedJudgement judgement{true, {}};
    const auto judge = [&](std::string_view name, const driving::PixelFrame& on,
                           const driving::PixelFrame& off) {
        const double lit = lumaContrast(available.bitmap, on, available.background);
        const double dim = lumaContrast(unavailable.bitmap, off, unavailable.background);
        const bool dimmed = lit >= minimumContrast && dim <= dimmedRatio * lit;
        judgement.dimmed = judgement.dimmed && dimmed;
        if (!judgement.detail.empty()) {
            judgement.detail += " ";
        }
        judgement.detail += std::string(name) + "Enabled=" + oneDecimal(lit) + " " +
                            std::string(name) + "Disabled=" + oneDecimal(dim);
    };
    judge("back", available.stepBack, unavailable.stepBack);
    judge("forward", available.stepForward, unavailable.stepForward);
    return judgement;
}

void runStepHeaderWiring(ProbeReport& report, const std::optional<fs::path>& evidenceFolder,
                         std::string_view refusal) {
    platform::assertMainThread("runStepHeaderWiring");
    const auto recorder = std::make_shared<HistoryStepHeaderWiringRecorder>();
    auto& r = *recorder;
    driving::HeldStepHeader header(HistoryStepHeaderWiringRecorder::stepActions(recorder));
    const auto backEnabled = [&header] { return header.reading().stepBackEnabled; };
    const auto forwardEnabled = [&header] { return header.reading().stepForwardEnabled; };

    // At rest only the retained versions can step, and only back.
    report.criterion("wiring-back-enabled-at-rest", backEnabled());
    report.criterion("wiring-forward-disabled-at-rest", !forwardEnabled());
    report.criterion("wiring-commit-pair-hidden-at-rest", pairHidden(header));

    header.clickStepBack();
    report.criterion("wiring-click-back-routes-to-history",
                     r.historyBackCalls == 1 && r.sessionBackCalls == 0);

    r.historyCanStepForward = true;
    r.historyIsActive = true;
    header.update();
    report.criterion("wiring-commit-pair-visible-once-open", pairShown(header));
    report.criterion("wiring-forward-enabled-once-open", forwardEnabled());

    header.clickStepForward();
    report.criterion("wiring-click-forward-routes-to-history",
                     r.historyForwardCalls == 1 && r.sessionForwardCalls == 0);

    header.clickApply();
    report.criterion("wiring-apply-routes", r.applyCalls == 1);

    r.historyCanStepForward = false;
    r.historyIsActive = false;
    header.update();
    report.criterion("wiring-commit-pair-hidden-after-apply", pairHidden(header));

    // Both reaches can step back now: the undo stack goes first.
    r.sessionCanStepBack = true;
    header.update();
    header.clickStepBack();
    report.criterion("wiring-session-undo-wins-when-available",
                     r.sessionBackCalls == 1 && r.historyBackCalls == 1,
                     "session=" + std::to_string(r.sessionBackCalls) +
                         " history=" + std::to_string(r.historyBackCalls));

    r.sessionCanStepBack = false;
    r.historyIsActive = true;
    header.update();
    header.clickCancel();
    report.criterion("wiring-cancel-routes", r.cancelCalls == 1);

    r.historyCanStepBack = false;
    r.historyCanStepForward = false;
    r.historyIsActive = false;
    header.update();
    report.criterion("wiring-both-disabled-when-nothing-retained",
                     !backEnabled() && !forwardEnabled());

    const auto capture = captureUnavailable(header, evidenceFolder, refusal);
    report.criterion("wiring-capture-written", capture.path.has_value(),
                     capture.path ? capture.path->string() : capture.problem);

    // The same header with both ways open and no preview, so the layout is the same and only
    // the enabled state differs.
    r.historyCanStepBack = true;
    r.historyCanStepForward = true;
    header.update();
    const auto available =
        header.drawing(historyStepWiringPictureWidth, historyStepWiringPictureHeight);
    if (!capture.drawing || !available) {
        report.criterion("wiring-unavailable-drawn-dimmed", false, "error=the header drew nothing");
    } else {
        const auto judgement = judgeDimmed(*available, *capture.drawing);
        report.criterion("wiring-unavailable-drawn-dimmed", judgement.dimmed, judgement.detail);
    }

    const bool passed = report.passed();
    const std::string detail = passed && capture.path
                                   ? std::string(passSummary) + "image=" + capture.path->string()
                                   : report.verdictDetail();
    report.finishAfterCleanup(headerWiringTag, passed, detail, {});
}

void runHistoryStepHeaderWiringProbe(const ProbeRun& run) {
    ProbeReport report(run.output);
    // The launch has already refused an empty or relative folder value; a folder that could not
    // be made fails only the picture.
    const auto evidence = probeEvidenceFolder(run.launch, historyStepWiringDirVariable,
                                              "vorlane-history-step-wiring");
    runStepHeaderWiring(report, evidence.folder, evidence.refusal);
}

} // namespace vorlane::probes
